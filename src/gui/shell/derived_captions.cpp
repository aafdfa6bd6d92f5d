/*
 * Keeps a table of controls whose text repeats another one and copies those texts on request. The
 * table is built once, then walked in order: each target is looked up under the root, its source
 * names are turned into text by the caller's function, and the result is written according to the
 * row's kind. Missing targets and unknown sources leave things as they are, so the copy can run
 * again after each change of language.
 */
#include "shell/derived_captions.h"

#include "shell/control_texts.h"
#include "widgets/radio_group.h"

namespace teshhd::gui {

namespace {

using Kind = DerivedCaption::Kind;

// Appends one Caption row per target, all with the same single source, in the order the targets
// are listed.
void add(QList<DerivedCaption>& t, const QStringList& targets, const QString& source) {
    for (const QString& target : targets)
        t.append({target, {source}, Kind::Caption});
}

QList<DerivedCaption> buildTable() {
    QList<DerivedCaption> t;
    add(t, {"BtnValidSat", "BtnValidTp", "BtnValidChan"}, "opd7_0");
    add(t, {"btnValidMove2", "BtnNewOk", "BtnOkMulti"}, "BtnValidProv");
    add(t, {"BtnNewCancel", "BtnCancelMulti", "btnCancelMove2", "BtnCancelMove", "BtnCancelExtra"},
        "opd2_1");
    add(t, {"rgimport2"}, "rgimport");
    add(t, {"BtnValidMove"}, "BtnCancelImport");
    add(t, {"mnuDelAllTp2"}, "mnuDelAllTp");
    add(t, {"mnuDelEmptyTp2"}, "mnuDelEmptyTp");
    add(t, {"BtnValidVer"}, "BtnValidProv");
    add(t, {"BtnCancelVer"}, "opd2_1");
    add(t, {"lbv4"}, "opd0_5");
    add(t, {"BtnNextUpd"}, "BtnNextImport");
    add(t, {"BtnPrevUpd"}, "BtnPrevImport");
    add(t, {"BtnCancelProv"}, "opd2_1");
    add(t, {"BtnCancelUpd"}, "BtnCancelImport");
    // The second row for this control: the one further up asks for its caption, this one fills its
    // items in the order of the three sources.
    t.append({"rgimport2", {"opd1_24", "opd1_25", "opd1_25_1"}, Kind::Items});
    // For n = 3, movfav3 and swpfav3 take the text of cpyfav3.
    for (int n = 1; n <= 10; ++n) {
        const QString fav = QStringLiteral("cpyfav%1").arg(n);
        add(t, {QStringLiteral("movfav%1").arg(n), QStringLiteral("swpfav%1").arg(n)}, fav);
    }
    // n = 1 pairs Label77 with cpyfav1, and n = 10 pairs Label86 with cpyfav10.
    for (int n = 1; n <= 10; ++n)
        add(t, {QStringLiteral("Label%1").arg(76 + n)}, QStringLiteral("cpyfav%1").arg(n));
    t.append({"menu1_7", {"Language"}, Kind::Fixed});
    // The edit drop-downs' header and footer buttons are child objects of the drop-down.
    for (const char* editor : {"eEditChannel", "eEditTp", "eEditSat"})
        add(t, {QString::fromLatin1(editor) + "/footer0"}, "opd5_0");
    add(t, {"eEditChannel/header0"}, "opd5_1");
    add(t, {"eEditChannel/header1"}, "opd5_2");
    add(t, {"eEditTp/header0"}, "opd6_1");
    add(t, {"eEditTp/header1"}, "opd6_2");
    add(t, {"eEditSat/header0"}, "opd7_1");
    add(t, {"eEditSat/header1"}, "opd7_2");
    add(t, {"efavleft/footer0"}, "opd5_0");
    add(t, {"efavleft/footer1"}, "opd6_0");
    return t;
}

// "eEditTp/footer0" is cut at the slash into the owner eEditTp and its child footer0. The owner is
// needed because footer0 exists under four different controls, and a search by that name alone
// would stop at the first.
QObject* resolve(QObject* root, const QString& target) {
    const qsizetype slash = target.indexOf(QLatin1Char('/'));
    if (slash < 0) return findControl(root, target);
    QObject* owner = findControl(root, target.left(slash));
    return owner ? owner->findChild<QObject*>(target.mid(slash + 1)) : nullptr;
}

} // namespace

const QList<DerivedCaption>& derivedCaptions() {
    static const QList<DerivedCaption> table = buildTable();
    return table;
}

int showAdditif(QObject* root, const SourceText& textOf) {
    int changed = 0;
    for (const DerivedCaption& d : derivedCaptions()) {
        QObject* target = resolve(root, d.target);
        if (!target) continue;
        switch (d.kind) {
        case Kind::Fixed:
            changed += setControlCaption(target, d.sources.value(0)) ? 1 : 0;
            break;
        case Kind::Caption:
            // An unknown source leaves the target's present text alone and is not counted.
            if (std::optional<QString> text = textOf(d.sources.value(0)))
                changed += setControlCaption(target, *text) ? 1 : 0;
            break;
        case Kind::Items: {
            auto* group = qobject_cast<RadioGroup*>(target);
            if (!group) break;
            QStringList items;
            for (const QString& source : d.sources)
                if (std::optional<QString> text = textOf(source)) items.append(*text);
            if (items.size() != d.sources.size()) break; // never a partial list
            group->setItems(items);
            // An earlier choice does not survive a change of language, since each refill ends on
            // the first item.
            group->setItemIndex(0);
            ++changed;
            break;
        }
        }
    }
    return changed;
}

} // namespace teshhd::gui
