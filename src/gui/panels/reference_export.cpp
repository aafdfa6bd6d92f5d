/*
 * Writes the loaded database to a list file the user names. The menu action checks that there is
 * data and asks for a path, then passes it to exportTo, which completes the name, confirms a
 * replacement, runs the writer through the command runner and tells the outcome. exportTo can also
 * be called directly, so it checks for a loaded database again.
 */
#include "panels/reference_export.h"

#include "export/export_target.h"
#include "reference/reference_file.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/prompter.h"

#include <QAction>
#include <QFileInfo>

namespace teshhd::gui {

namespace {

const char* const kCommand = "menuExportReference";

// Dots go first and spaces after, so "Export ..." becomes "Export"; a space behind the dots would
// end the loop at once and keep them.
QString titleOf(QString caption) {
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

} // namespace

ReferenceExport::ReferenceExport(const FeatureContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx) {
    connect(ctx_.actions.action(QString::fromLatin1(kCommand)), &QAction::triggered, this,
            &ReferenceExport::menuExportReferenceClick);
}

void ReferenceExport::menuExportReferenceClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) {
        ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"), ctx_.text("opd1_0"));
        return;
    }
    const QFileInfo current(doc.filePath());
    // A new document or a relative path gives no folder to start from, so the dialog then opens in
    // the home folder.
    const QString folder =
        !doc.isNew() && current.isAbsolute() ? current.absolutePath() : ctx_.folders.home;
    const QString path = ctx_.prompter.saveFile(
        ctx_.window, titleOf(ctx_.caption(kCommand)), folder,
        QStringLiteral("Reference list (*.txt *.csv)"), QStringLiteral("txt"));
    if (path.isEmpty()) return;
    exportTo(path);
}

bool ReferenceExport::exportTo(QString path) {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return false;
    // Done before the existence test, so the question is about the file really written: "list"
    // becomes "list.txt", "list.csv" stays.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
    // A name the export refuses anyway (a container's, the open file's) is not asked about.
    const bool refusedName =
        isContainerName(path) || (!doc.isNew() && exports::isSameFile(path, doc.filePath()));
    if (!refusedName && QFileInfo::exists(path)) {
        const QString question = QLatin1Char('[') + path + QStringLiteral("]\r\n") +
                                 ctx_.text("opd3_17") + QStringLiteral("\r\n");
        if (ctx_.prompter.question(ctx_.window, BoxKind::Warning, ctx_.text("boxWarning"),
                                   question) != Answer::Yes)
            return false;
        // The old file is replaced only once the new one is complete.
    }
    // Two failures are kept apart: a false runReading returns without a message from here, while a
    // filled refusal means the writer declined and its reason is shown.
    std::optional<Refusal> refused;
    if (!ctx_.runner.runReading(titleOf(ctx_.caption(kCommand)),
                                [&] { refused = exportReferenceList(doc, path); }))
        return false;
    if (refused) {
        ctx_.runner.showRefusal(*refused);
        return false;
    }
    ctx_.prompter.information(ctx_.window, ctx_.text("boxInformation"),
                              path + QLatin1Char(' ') + ctx_.text("opd1_2"));
    return true;
}

} // namespace teshhd::gui
