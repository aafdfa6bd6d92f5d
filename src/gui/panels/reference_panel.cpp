/*
 * Applies a reference file to the loaded database after showing what it would match. The menu asks
 * for a file, openReference loads it and puts the panel in the host with its counts, and OK runs
 * the change with the ticked choices. The loaded reference stays in the panel between these steps,
 * so the preview and the run use the same data. While the panel is shown, changes made elsewhere
 * renew the counts, or close it when no database is left.
 */
#include "panels/reference_panel.h"

#include "lists/list_views.h"
#include "reference/reference_file.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"
#include "shell/text_bindings.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

// Serves both as the key of the menu action and as the label whose caption titles the dialog, the
// runs and the host window.
const char* const kCommand = "menuApplyReference";
const char* const kFilter = "Reference lists and ZCL files (*.txt *.csv *.zcl *.ZCL);;"
                            "Reference list (*.txt *.csv);;ZCL file (*.zcl *.ZCL);;"
                            "All files (*)";
// The labels of the count lines, in the core's order.
const char* const kCountLabels[] = {"refCountTp", "refCountSat", "refCountName", "refCountNotIn",
                                    "refCountNotFound"};
// The file label's width: a long path is cut in the middle rather than widening the host.
constexpr int kFileWidth = 470;

// A command's caption as a title: without the dots that say a dialog follows.
QString titleOf(QString caption) {
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

// A choice captioned and hinted with the catalogue's texts of its name.
QCheckBox* choice(const char* name, const i18n::Catalogue& texts, bool on, QWidget* parent) {
    const QString label = QString::fromLatin1(name);
    auto* box = new QCheckBox(texts.text(label), parent);
    box->setObjectName(label);
    box->setToolTip(texts.hint(label));
    box->setChecked(on);
    return box;
}

} // namespace

ReferencePanel::ReferencePanel(const FeatureContext& ctx, ListViews& views)
    : QFrame(ctx.window), ctx_(ctx), views_(views) {
    setObjectName(QStringLiteral("panReference"));
    lbRefFile_ = new QLabel(this);
    lbRefFile_->setObjectName(QStringLiteral("lbRefFile"));
    lbRefFile_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* counts = new QGroupBox(ctx_.text("gbRefCounts"), this);
    counts->setObjectName(QStringLiteral("gbRefCounts"));
    auto* countLayout = new QVBoxLayout(counts);
    // The position in this array ties a label to its line: index 0 is named lbRefCount1 and later
    // takes the first count line.
    for (size_t i = 0; i < lbRefCount_.size(); ++i) {
        lbRefCount_[i] = new QLabel(counts);
        lbRefCount_[i]->setObjectName(QStringLiteral("lbRefCount%1").arg(i + 1));
        countLayout->addWidget(lbRefCount_[i]);
    }

    auto* choices = new QGroupBox(ctx_.text("gbRefChoices"), this);
    choices->setObjectName(QStringLiteral("gbRefChoices"));
    // Order and favourites start ticked, names and locks do not. The boxes get these states before
    // their toggled signals are connected, so choicesChanged does not run for them here.
    cbRefOrder_ = choice("cbRefOrder", ctx_.catalogue, true, choices);
    cbRefFavourites_ = choice("cbRefFavourites", ctx_.catalogue, true, choices);
    cbRefNames_ = choice("cbRefNames", ctx_.catalogue, false, choices);
    cbRefLocks_ = choice("cbRefLocks", ctx_.catalogue, false, choices);
    auto* choiceLayout = new QVBoxLayout(choices);
    for (QCheckBox* box : {cbRefOrder_, cbRefFavourites_, cbRefNames_, cbRefLocks_})
        choiceLayout->addWidget(box);

    lbRefNote_ = new QLabel(this);
    lbRefNote_->setObjectName(QStringLiteral("lbRefNote"));
    lbRefNote_->setWordWrap(true);
    QFont note = lbRefNote_->font();
    note.setItalic(true);
    lbRefNote_->setFont(note);

    BtnRefOk_ = new QPushButton(this);
    bindCaption(BtnRefOk_, QStringLiteral("BtnValidProv"), ctx_.catalogue);
    BtnRefOk_->setObjectName(QStringLiteral("BtnRefOk"));
    BtnRefOk_->setDefault(true);
    BtnRefCancel_ = new QPushButton(this);
    bindCaption(BtnRefCancel_, QStringLiteral("opd2_1"), ctx_.catalogue);
    BtnRefCancel_->setObjectName(QStringLiteral("BtnRefCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnRefOk_);
    buttons->addWidget(BtnRefCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(lbRefFile_);
    layout->addWidget(counts);
    layout->addWidget(choices);
    layout->addWidget(lbRefNote_);
    layout->addLayout(buttons);
    // The 32 is the left and right margins of 16 each, which leaves the file label its full 470
    // pixels.
    setMinimumWidth(kFileWidth + 32);

    for (QCheckBox* box : {cbRefOrder_, cbRefFavourites_, cbRefNames_, cbRefLocks_})
        connect(box, &QCheckBox::toggled, this, &ReferencePanel::choicesChanged);
    connect(BtnRefOk_, &QPushButton::clicked, this, &ReferencePanel::BtnRefOkClick);
    connect(BtnRefCancel_, &QPushButton::clicked, this, &ReferencePanel::BtnRefCancelClick);
    connect(ctx_.actions.action(QString::fromLatin1(kCommand)), &QAction::triggered, this,
            &ReferencePanel::menuApplyReferenceClick);
    // A run started by this panel names it as the origin and is skipped here; BtnRefOkClick takes
    // over the counts of that run itself.
    connect(&ctx_.runner, &CommandRunner::documentChanged, this,
            [this](DocumentChange, QObject* origin) {
                if (origin != this) documentChanged();
            });
    // The note follows the choices and the language in use.
    bindTexts(
        lbRefNote_, [this](const i18n::Catalogue&) { choicesChanged(); }, ctx_.catalogue);
    setEnabled(false);
    hide();
}

// Returns a copy of the four ticks, so a run that has taken it no longer depends on the boxes.
ReferenceOptions ReferencePanel::options() const {
    ReferenceOptions o;
    o.order = cbRefOrder_->isChecked();
    o.favourites = cbRefFavourites_->isChecked();
    o.names = cbRefNames_->isChecked();
    o.locks = cbRefLocks_->isChecked();
    return o;
}

void ReferencePanel::menuApplyReferenceClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) {
        ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"), ctx_.text("opd1_4"));
        return;
    }
    // The reference is usually kept beside the file it was made for.
    const QFileInfo current(doc.filePath());
    // Without an absolute path of a saved file there is no folder to begin in, so the home folder
    // is used.
    const QString folder =
        !doc.isNew() && current.isAbsolute() ? current.absolutePath() : ctx_.folders.home;
    const QString path = ctx_.prompter.openFile(ctx_.window, titleOf(ctx_.caption(kCommand)),
                                                folder, QString::fromLatin1(kFilter));
    if (path.isEmpty()) return;
    openReference(path);
}

bool ReferencePanel::openReference(const QString& path) {
    // The menu has already warned about missing data; a direct caller just gets false.
    if (!ctx_.doc.loaded()) return false;
    // Read into a scratch reference: a refused one leaves the panel's as it was.
    Reference read;
    // Set only when the loader declines the file. If runReading itself returns false, the method
    // ends before looking at it and shows nothing of its own.
    std::optional<Refusal> refused;
    if (!ctx_.runner.runReading(titleOf(ctx_.caption(kCommand)),
                                [&] { refused = loadReference(path, read); }))
        return false;
    if (refused) {
        ctx_.runner.showRefusal(*refused);
        return false;
    }
    // Must come before showCounts, which pairs the database with this member, and it is also what
    // OK applies later.
    reference_ = std::move(read);
    const QString shown = QDir::toNativeSeparators(path);
    // The whole sentence with the path in it is measured in the label's font and shortened to 470
    // pixels; the tooltip keeps the full path.
    lbRefFile_->setText(lbRefFile_->fontMetrics().elidedText(ctx_.text("refFile").arg(shown),
                                                             Qt::ElideMiddle, kFileWidth));
    lbRefFile_->setToolTip(shown);
    showCounts();
    ctx_.host.setWindowTitle(titleOf(ctx_.caption(kCommand)));
    ctx_.host.showInCommon(this);
    return true;
}

// The counts come from the pairing alone, which no choice changes.
void ReferencePanel::showCounts() {
    // Works on the database as it is now, so it has to be called again after a change to the
    // database or a newly loaded reference.
    counts_ = previewReference(ctx_.doc, reference_);
    // The core's lines, each with its count, in the language in use.
    const std::vector<Message> lines = referenceCountLines(counts_);
    // A label gets text only if the core gave a line at its index, a caption exists for it and the
    // line has a first argument. Otherwise it is emptied, so no old count stays: with four lines
    // returned, a label at index 4 turns blank.
    for (size_t i = 0; i < lbRefCount_.size(); ++i)
        lbRefCount_[i]->setText(
            i < lines.size() && i < std::size(kCountLabels) && !lines[i].args.empty()
                ? ctx_.text(kCountLabels[i]).arg(QString::fromStdString(lines[i].args[0]))
                : QString());
}

// Also called by the text binding made in the constructor, so the boxes, the note and the OK
// button must exist before that binding.
void ReferencePanel::choicesChanged() {
    const ReferenceOptions o = options();
    // One tick is enough to enable OK. With all four off, OK is disabled and the note shows
    // msgRefNoChoice instead.
    const bool any = o.order || o.favourites || o.names || o.locks;
    BtnRefOk_->setEnabled(any);
    lbRefNote_->setText(ctx_.text(any ? "lbRefNote" : "msgRefNoChoice"));
}

// A change the panel did not make: the counts are those of the database as it now stands.
void ReferencePanel::documentChanged() {
    // Counts are not kept up to date while another panel or none is shown; openReference computes
    // them again before the next showing.
    if (ctx_.host.currentPanel() != this) return;
    if (!ctx_.doc.loaded()) {
        ctx_.host.closeInCommon(this);
        return;
    }
    showCounts();
}

// Leaves the database alone. The loaded reference stays in the member until the next successful
// openReference replaces it.
void ReferencePanel::BtnRefCancelClick() {
    ctx_.host.closeInCommon(this);
}

void ReferencePanel::BtnRefOkClick() {
    // The choices are taken before the panel closes, and the run works with this copy.
    const ReferenceOptions o = options();
    ctx_.host.closeInCommon(this);
    // Receives the counts of the real run. It is a local, so a failed run cannot overwrite the
    // preview counts.
    ReferenceCounts applied;
    RunOptions run;
    // Marks the change as the panel's own, which the documentChanged connection tests for.
    run.origin = this;
    run.notLoaded = Message("opd1_4");
    const bool ok = ctx_.runner.run(
        titleOf(ctx_.caption(kCommand)),
        [&](Document& doc) { return applyReference(doc, reference_, o, &applied); }, run);
    // After a failed run the panel stays closed, and neither its counts nor the lists are touched
    // from here.
    if (!ok) return;
    counts_ = applied;
    // The new order as the channel table holds it.
    views_.showGlobalList(true);
}

} // namespace teshhd::gui
