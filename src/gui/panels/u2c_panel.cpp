/*
 * Takes the user from the menu entry to a written U2C archive. The menu handler shows the panel
 * only when there is something to export; the start button first writes the favourite views back
 * to the document and then runs startConvert as a reading command. startConvert settles the target
 * path before it touches the disk, and closes the panel only after a successful save. Where it
 * stops earlier, the panel stays open with its choices, so the user can start again or cancel.
 */
#include "panels/u2c_panel.h"

#include "document/fixups.h"
#include "export/export_target.h"
#include "export/u2c_export.h"
#include "panels/dialog_folder.h"
#include "shell/app_settings.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace teshhd::gui {

// `ctx` is kept by reference and used by the later handlers, so it must outlive the panel.
U2CPanel::U2CPanel(const FeatureContext& ctx) : QFrame(ctx.window), ctx_(ctx) {
    setObjectName(QStringLiteral("panU2C"));
    lbU2C2_ = new QLabel(ctx_.text("lbU2C2"), this);
    lbU2C2_->setObjectName(QStringLiteral("lbU2C2"));
    lbU2C2_->setWordWrap(true);
    cbExcludeHD_ = new QCheckBox(ctx_.text("cbExcludeHD"), this);
    cbExcludeHD_->setObjectName(QStringLiteral("cbExcludeHD"));
    cbExcludeHD_->setChecked(true);
    lbU2C1_ = new QLabel(ctx_.text("lbU2C1"), this);
    lbU2C1_->setObjectName(QStringLiteral("lbU2C1"));
    lbU2C1_->setWordWrap(true);
    QFont note = lbU2C1_->font();
    note.setItalic(true);
    lbU2C1_->setFont(note);
    BtnStartU2C_ = new QPushButton(ctx_.text("BtnStartU2C"), this);
    BtnStartU2C_->setObjectName(QStringLiteral("BtnStartU2C"));
    BtnStartU2C_->setDefault(true);
    BtnCancelU2C_ = new QPushButton(ctx_.text("BtnCancelU2C"), this);
    BtnCancelU2C_->setObjectName(QStringLiteral("BtnCancelU2C"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnStartU2C_);
    buttons->addWidget(BtnCancelU2C_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(lbU2C2_);
    layout->addSpacing(6);
    layout->addWidget(cbExcludeHD_);
    layout->addWidget(lbU2C1_);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    connect(BtnStartU2C_, &QPushButton::clicked, this, &U2CPanel::BtnStartU2CClick);
    connect(BtnCancelU2C_, &QPushButton::clicked, this, &U2CPanel::BtnCancelU2CClick);
    connect(ctx_.actions.action(QStringLiteral("menu1_2_bis")), &QAction::triggered, this,
            &U2CPanel::menu1_2_bisClick);
    // The panel starts out disabled and hidden; menu1_2_bisClick hands it to the host when it is
    // wanted.
    setEnabled(false);
    hide();
}

// The values are read at the time of the call, so a change in the wizard or the settings made
// after the panel was built still counts.
exports::U2COptions U2CPanel::options() const {
    exports::U2COptions o;
    o.excludeHD = cbExcludeHD_->isChecked();
    // The page addresses follow the update wizard: its method and its host.
    o.method = pageMethod_ ? pageMethod_() : exports::PageMethod::FrequencyList;
    o.host = siteHost(ctx_.settings).toStdString();
    return o;
}

void U2CPanel::menu1_2_bisClick() {
    if (!exports::canExportU2C(ctx_.doc.loaded(), ctx_.doc.db())) {
        ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"),
                              ctx_.catalogue.text(QString::fromLatin1(exports::kU2CNoDataLabel)));
        return;
    }
    ctx_.host.setWindowTitle(ctx_.caption("menu1_2_bis"));
    ctx_.host.showInCommon(this);
}

void U2CPanel::BtnCancelU2CClick() {
    ctx_.host.closeInCommon(this);
}

void U2CPanel::BtnStartU2CClick() {
    // The favourite lists are read from their working copy, the favourite views.
    if (!ctx_.runner.fixUp(ctx_.caption("menu1_2_bis"), writeBackFavourites)) return;
    ctx_.runner.runReading(ctx_.caption("menu1_2_bis"), [this] { startConvert(); });
}

void U2CPanel::startConvert() {
    const Document& doc = ctx_.doc;
    // Tested here as well as in the menu handler, because BtnStartU2CClick is public and can be
    // called without passing through the menu.
    if (!exports::canExportU2C(doc.loaded(), doc.db())) return;
    Prompter& prompter = ctx_.prompter;
    QString path =
        prompter.saveFile(this, ctx_.caption("menu1_2_bis"), dialogFolder(doc, ctx_.folders),
                          QStringLiteral("U2C file (*.u2c)"), QStringLiteral("u2c"));
    if (path.isEmpty()) return;
    // Done before the checks below, so that they judge the name that will really be written.
    // "list" becomes "list.u2c", while "list.old" already has a suffix and is kept.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".u2c");
    // Never over the database it is made from, never under a container's name.
    if (std::optional<Message> why =
            exports::exportTargetRefusal(path, doc.isNew() ? QString() : doc.filePath())) {
        prompter.warning(this, ctx_.text("boxWarning"), ctx_.catalogue.render(*why));
        return;
    }
    if (QFileInfo::exists(path)) {
        const QString question = QLatin1Char('[') + path + QStringLiteral("]\r\n") +
                                 ctx_.catalogue.text(QStringLiteral("opd3_17")) +
                                 QStringLiteral("\r\n");
        // Only an explicit Yes goes on; closing the box or any other answer leaves both the file
        // and the panel as they are.
        if (prompter.question(this, BoxKind::Warning, ctx_.text("boxWarning"), question) !=
            Answer::Yes)
            return;
        // The old file is replaced only once the new one is complete, so a failed export
        // leaves it as it was.
    }
    // options() is evaluated here, after the dialogs, so the archive gets the choices as they
    // stand at the moment of writing.
    const exports::U2COutcome outcome = exports::saveU2CFile(doc.db(), options(), path);
    // Both failures return with the panel still open, so another attempt needs no new trip through
    // the menu. Only the write failure names the path, since a failed build does not depend on the
    // target.
    switch (outcome.status) {
    case exports::U2CStatus::BuildFailed:
        prompter.information(this, ctx_.text("boxInformation"), outcome.error);
        return;
    case exports::U2CStatus::WriteFailed:
        prompter.error(this, ctx_.text("boxError"), path + QLatin1Char('\n') + outcome.error);
        return;
    case exports::U2CStatus::Saved:
        break;
    }
    prompter.information(
        this, ctx_.text("boxInformation"),
        exports::u2cSavedText(path, ctx_.catalogue.text(QStringLiteral("opd1_2"))));
    // This notice follows the saved message because the archive has been written all the same; it
    // only tells that not everything was converted.
    if (outcome.notConverted)
        prompter.information(this, ctx_.text("boxInformation"),
                             ctx_.text("msgNotConverted1") + QStringLiteral("\r\n") +
                                 ctx_.text("msgNotConverted2") + QStringLiteral("\r\n"));
    ctx_.host.closeInCommon(this);
}

} // namespace teshhd::gui
