/*
 * Ties texts to the objects that show them, so that a change of language can set them again.
 * bindTexts runs a setter at once and stores it in a TextBinding, a child of the target;
 * applyBoundTexts later finds these children under a root and runs them with another catalogue.
 * The remaining bind functions pass bindTexts a setter for one kind of control. Their setters hold
 * raw pointers to the target, which works because Qt deletes the binding along with its parent.
 */
#include "shell/text_bindings.h"

#include "shell/control_texts.h"
#include "widgets/radio_group.h"

#include <QComboBox>
#include <QTreeWidget>

namespace teshhd::gui {

namespace {

// A child of the object whose text it keeps, so that it is found under any root holding that
// object and goes away with it.
class TextBinding : public QObject {
    Q_OBJECT
  public:
    TextBinding(QObject* target, TextSetter set) : QObject(target), set_(std::move(set)) {}
    void apply(const i18n::Catalogue& c) const { set_(c); }

  private:
    TextSetter set_;
};

QStringList textsOf(const QStringList& labels, const i18n::Catalogue& c) {
    QStringList out;
    out.reserve(labels.size());
    for (const QString& label : labels)
        out.append(c.text(label));
    return out;
}

} // namespace

const i18n::Catalogue& builtInCatalogue() {
    // Built on the first call and kept until the program ends, so the reference can serve as a
    // default argument.
    static const i18n::Catalogue catalogue = i18n::Catalogue::builtIn();
    return catalogue;
}

void bindTexts(QObject* target, TextSetter set, const i18n::Catalogue& now) {
    if (!target || !set) return;
    set(now);
    // The target owns the binding. The setter is moved only after its first run, since a
    // moved-from function must not be called. Binding a target twice keeps both setters.
    new TextBinding(target, std::move(set));
}

void bindCaption(QObject* control, const QString& label, const i18n::Catalogue& now) {
    bindTexts(
        control,
        [control, label](const i18n::Catalogue& c) { setControlCaption(control, c.text(label)); },
        now);
}

void bindHint(QObject* control, const QString& label, const i18n::Catalogue& now) {
    bindTexts(
        control,
        [control, label](const i18n::Catalogue& c) { setControlHint(control, c.hint(label)); },
        now);
}

void bindItems(QComboBox* box, const QStringList& labels, const i18n::Catalogue& now) {
    bindTexts(
        box,
        [box, labels](const i18n::Catalogue& c) {
            const QStringList texts = textsOf(labels, c);
            // An empty box with three labels is filled here; at the next language the counts match
            // and the items are renamed in place, which leaves the current item and any item data
            // alone.
            if (box->count() != texts.size()) {
                const int current = box->currentIndex();
                box->clear();
                box->addItems(texts);
                // An index the shorter list no longer has is not restored: with item 4 current and
                // three new texts, the box keeps what addItems selected.
                if (current >= 0 && current < box->count()) box->setCurrentIndex(current);
                return;
            }
            for (int i = 0; i < texts.size(); ++i)
                box->setItemText(i, texts[i]);
        },
        now);
}

void bindItems(RadioGroup* group, const QStringList& labels, const i18n::Catalogue& now) {
    bindTexts(
        group, [group, labels](const i18n::Catalogue& c) { group->setItems(textsOf(labels, c)); },
        now);
}

void bindHeader(QTreeWidget* tree, const QStringList& labels, const i18n::Catalogue& now) {
    bindTexts(
        tree,
        [tree, labels](const i18n::Catalogue& c) { tree->setHeaderLabels(textsOf(labels, c)); },
        now);
}

// The search covers all levels below the root and also finds the root's own bindings, as they are
// its children. Bindings created during the run are not in the list and not counted; bindTexts has
// already run them once.
int applyBoundTexts(QObject* root, const i18n::Catalogue& catalogue) {
    if (!root) return 0;
    int ran = 0;
    // The bindings first, then run: a binding may build widgets (and bindings) of its own.
    const QList<TextBinding*> bindings = root->findChildren<TextBinding*>();
    for (const TextBinding* b : bindings) {
        b->apply(catalogue);
        ++ran;
    }
    return ran;
}

QStringList itemLabels(const QString& name, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(name + QString::number(i));
    return out;
}

} // namespace teshhd::gui

#include "text_bindings.moc"
