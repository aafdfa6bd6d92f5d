#include "panels/reference_panel.h"

#include "lists/list_views.h"
#include "reference/reference_file.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"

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

const char* const kCommand = "menuApplyReference";
const char* const kFilter = "Reference lists and ZCL files (*.txt *.csv *.zcl *.ZCL);;"
                            "Reference list (*.txt *.csv);;ZCL file (*.zcl *.ZCL);;"
                            "All files (*)";
const char* const kNote = "Nothing has changed yet. OK applies the choices as one step, which "
                          "Edit > Undo takes back.";
const char* const kNoChoice = "Choose at least one thing to take from the reference.";
// The file label's width: a long path is cut in the middle rather than widening the host.
constexpr int kFileWidth = 470;

// A command's caption as a title: without the dots that say a dialog follows.
QString titleOf(QString caption) {
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

QCheckBox* choice(const char* name, const char* text, const char* hint, bool on, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromUtf8(hint));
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

    auto* counts = new QGroupBox(QStringLiteral(" Pairing with the open database "), this);
    counts->setObjectName(QStringLiteral("gbRefCounts"));
    auto* countLayout = new QVBoxLayout(counts);
    for (size_t i = 0; i < lbRefCount_.size(); ++i) {
        lbRefCount_[i] = new QLabel(counts);
        lbRefCount_[i]->setObjectName(QStringLiteral("lbRefCount%1").arg(i + 1));
        countLayout->addWidget(lbRefCount_[i]);
    }

    auto* choices = new QGroupBox(QStringLiteral(" Take from the reference "), this);
    choices->setObjectName(QStringLiteral("gbRefChoices"));
    cbRefOrder_ = choice("cbRefOrder", "The channel order",
                         "The paired channels in the reference's order, then the others in "
                         "their own order.",
                         true, choices);
    cbRefFavourites_ = choice("cbRefFavourites", "The favourite lists and their titles",
                              "Each favourite list becomes the reference's list of the paired "
                              "channels.",
                              true, choices);
    cbRefNames_ = choice("cbRefNames", "The names of the paired channels",
                         "Paired channels take the reference's name.", false, choices);
    cbRefLocks_ =
        choice("cbRefLocks", "The locks of the paired channels",
               "Paired channels are locked or unlocked as in the reference.", false, choices);
    auto* choiceLayout = new QVBoxLayout(choices);
    for (QCheckBox* box : {cbRefOrder_, cbRefFavourites_, cbRefNames_, cbRefLocks_})
        choiceLayout->addWidget(box);

    lbRefNote_ = new QLabel(this);
    lbRefNote_->setObjectName(QStringLiteral("lbRefNote"));
    lbRefNote_->setWordWrap(true);
    QFont note = lbRefNote_->font();
    note.setItalic(true);
    lbRefNote_->setFont(note);

    BtnRefOk_ = new QPushButton(QStringLiteral("OK"), this);
    BtnRefOk_->setObjectName(QStringLiteral("BtnRefOk"));
    BtnRefOk_->setDefault(true);
    BtnRefCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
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
    setMinimumWidth(kFileWidth + 32);

    for (QCheckBox* box : {cbRefOrder_, cbRefFavourites_, cbRefNames_, cbRefLocks_})
        connect(box, &QCheckBox::toggled, this, &ReferencePanel::choicesChanged);
    connect(BtnRefOk_, &QPushButton::clicked, this, &ReferencePanel::BtnRefOkClick);
    connect(BtnRefCancel_, &QPushButton::clicked, this, &ReferencePanel::BtnRefCancelClick);
    connect(ctx_.actions.action(QString::fromLatin1(kCommand)), &QAction::triggered, this,
            &ReferencePanel::menuApplyReferenceClick);
    connect(&ctx_.runner, &CommandRunner::documentChanged, this,
            [this](DocumentChange, QObject* origin) {
                if (origin != this) documentChanged();
            });
    choicesChanged();
    setEnabled(false);
    hide();
}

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
    const QString folder =
        !doc.isNew() && current.isAbsolute() ? current.absolutePath() : ctx_.folders.home;
    const QString path = ctx_.prompter.openFile(ctx_.window, titleOf(ctx_.caption(kCommand)),
                                                folder, QString::fromLatin1(kFilter));
    if (path.isEmpty()) return;
    openReference(path);
}

bool ReferencePanel::openReference(const QString& path) {
    if (!ctx_.doc.loaded()) return false;
    // Read into a scratch reference: a refused one leaves the panel's as it was.
    Reference read;
    std::optional<Refusal> refused;
    if (!ctx_.runner.runReading(titleOf(ctx_.caption(kCommand)),
                                [&] { refused = loadReference(path, read); }))
        return false;
    if (refused) {
        ctx_.runner.showRefusal(*refused);
        return false;
    }
    reference_ = std::move(read);
    const QString shown = QDir::toNativeSeparators(path);
    lbRefFile_->setText(lbRefFile_->fontMetrics().elidedText(QStringLiteral("Reference: ") + shown,
                                                             Qt::ElideMiddle, kFileWidth));
    lbRefFile_->setToolTip(shown);
    showCounts();
    ctx_.host.setWindowTitle(titleOf(ctx_.caption(kCommand)));
    ctx_.host.showInCommon(this);
    return true;
}

// The counts come from the pairing alone, which no choice changes.
void ReferencePanel::showCounts() {
    counts_ = previewReference(ctx_.doc, reference_);
    const std::vector<Message> lines = referenceCountLines(counts_);
    for (size_t i = 0; i < lbRefCount_.size(); ++i)
        lbRefCount_[i]->setText(i < lines.size() ? ctx_.catalogue.render(lines[i]) : QString());
}

void ReferencePanel::choicesChanged() {
    const ReferenceOptions o = options();
    const bool any = o.order || o.favourites || o.names || o.locks;
    BtnRefOk_->setEnabled(any);
    lbRefNote_->setText(QString::fromUtf8(any ? kNote : kNoChoice));
}

// A change the panel did not make: the counts are those of the database as it now stands.
void ReferencePanel::documentChanged() {
    if (ctx_.host.currentPanel() != this) return;
    if (!ctx_.doc.loaded()) {
        ctx_.host.closeInCommon(this);
        return;
    }
    showCounts();
}

void ReferencePanel::BtnRefCancelClick() {
    ctx_.host.closeInCommon(this);
}

void ReferencePanel::BtnRefOkClick() {
    const ReferenceOptions o = options();
    ctx_.host.closeInCommon(this);
    ReferenceCounts applied;
    RunOptions run;
    run.origin = this;
    run.notLoaded = Message("opd1_4");
    const bool ok = ctx_.runner.run(
        titleOf(ctx_.caption(kCommand)),
        [&](Document& doc) { return applyReference(doc, reference_, o, &applied); }, run);
    if (!ok) return;
    counts_ = applied;
    // The new order as the channel table holds it.
    views_.showGlobalList(true);
}

} // namespace teshhd::gui
