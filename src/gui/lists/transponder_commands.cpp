/*
 * Adds three transponder deletions to the transponder and satellite menus, and the Delete key to
 * the transponder list. Each command checks the document and the chosen satellite, asks for
 * confirmation, and hands the change to the command runner. satChoice is one-based with 0 for no
 * single satellite, so a slot is satChoice - 1. Slot and transponder numbers are fixed before the
 * question and used unchanged in the runner's callback.
 */
#include "lists/transponder_commands.h"

#include "base/cp1252.h"
#include "editing/transponder_editing.h"
#include "lists/list_views.h"
#include "menus/context_menus.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/prompter.h"

#include <QKeyEvent>
#include <QListWidget>

namespace teshhd::gui {

TransponderCommands::TransponderCommands(const FeatureContext& ctx, ListViews& views,
                                         QObject* parent)
    : QObject(parent), ctx_(ctx), views_(views) {
    ContextMenus& menus = ctx_.menus;
    menus.add(Popup::Transponder, 120, QStringLiteral("mnuDelTp"), ctx_.text("mnuDelTp"),
              [this] { mnuDelTpClick(); });
    menus.addSeparator(Popup::Transponder, 130);
    // The "2" entries repeat the captions of the entries without it (derived captions).
    menus.add(Popup::Transponder, 140, QStringLiteral("mnuDelAllTp2"), ctx_.text("mnuDelAllTp"),
              [this] { mnuDelAllTpClick(); });
    menus.add(Popup::Transponder, 150, QStringLiteral("mnuDelEmptyTp"), ctx_.text("mnuDelEmptyTp"),
              [this] { mnuDelEmptyTpClick(); });
    // Orders 210 and 220 place these after the separator that SatelliteCommands adds at 199.
    menus.add(Popup::Satellite, 210, QStringLiteral("mnuDelAllTp"), ctx_.text("mnuDelAllTp"),
              [this] { mnuDelAllTpClick(); });
    menus.add(Popup::Satellite, 220, QStringLiteral("mnuDelEmptyTp2"), ctx_.text("mnuDelEmptyTp"),
              [this] { mnuDelEmptyTpClick(); });
    views_.transponderList()->installEventFilter(this);
}

bool TransponderCommands::eventFilter(QObject* watched, QEvent* event) {
    // Without a current item the key is left to the list. The cast is valid because the event type
    // is tested first.
    if (event->type() == QEvent::KeyPress && watched == views_.transponderList() &&
        ctx_.doc.loaded() && views_.transponderList()->currentItem() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        mnuDelTpClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The stored name is Windows-1252 and goes through UTF-8 to a QString. A number that is no
// satellite slot gives an empty string.
QString TransponderCommands::satelliteName(int s) const {
    const Database& db = ctx_.doc.db();
    return Database::isSatSlot(s)
               ? QString::fromStdString(text::cp1252ToUtf8(db.satellite(s).name()))
               : QString();
}

void TransponderCommands::mnuDelTpClick() {
    Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    // Transponder numbers are checked against the limit of one satellite, so the command can't go
    // on without a chosen one.
    if (doc.view.satChoice <= 0) {
        ctx_.prompter.information(ctx_.window, ctx_.text("boxInformation"),
                                  ctx_.text("opd1_21") + QLatin1Char('\n') + ctx_.text("opd1_22") +
                                      QLatin1Char('\n'));
        return;
    }
    const int s = doc.view.satChoice - 1;
    const QListWidgetItem* item = views_.transponderList()->currentItem();
    // -1 stands for no current item; the range check below refuses it, as well as a number beyond
    // the satellite's own limit.
    const int t = item ? item->data(Qt::UserRole).toInt() : -1;
    if (t < 0 || t >= doc.db().tpLimit(s)) return;
    // Set before the question, so the choice stays on this transponder even when the answer is No.
    doc.view.tpChoice = t;
    const QString question = ctx_.text("msgTpReady").arg(item->text()) + QStringLiteral("\r\n") +
                             ctx_.text("msgTpChannels") + QStringLiteral("\r\n ") +
                             ctx_.text("opd0_5") + QStringLiteral("\r\n");
    if (ctx_.prompter.question(ctx_.window, BoxKind::Warning, ctx_.text("boxWarning"), question) !=
        Answer::Yes)
        return;
    ctx_.runner.run(ctx_.caption("mnuDelTp"),
                    [&](Document& d) { return deleteTransponder(d, s, t); });
}

void TransponderCommands::mnuDelAllTpClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    const int s = doc.view.satChoice - 1;
    // Ends without a message when no used satellite is chosen, where the other two commands inform
    // the user if none is chosen.
    if (s < 0 || !doc.db().isSatUsed(s)) return;
    // arg() fills in only the short bracket pattern, before the joining, so a percent sign in a
    // caption isn't taken for a placeholder.
    const QString rest = QLatin1Char('\n') + QStringLiteral("[%1]").arg(satelliteName(s)) +
                         QLatin1Char('\n') + ctx_.text("opd1_14") + QLatin1Char('\n') +
                         ctx_.text("opd0_5") + QLatin1Char('\n');
    for (const char* first : {"opd1_10", "opd1_11"})
        if (ctx_.prompter.question(ctx_.window, BoxKind::Warning, ctx_.text("boxWarning"),
                                   ctx_.text(first) + rest) != Answer::Yes)
            return;
    // The views switch only when run() returns true; otherwise they stay where the command began.
    if (ctx_.runner.run(ctx_.caption("mnuDelAllTp"),
                        [&](Document& d) { return deleteAllTransponders(d, s); }))
        views_.showGlobalList(false);
}

void TransponderCommands::mnuDelEmptyTpClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    if (doc.view.satChoice <= 0) {
        ctx_.prompter.information(ctx_.window, ctx_.text("boxInformation"),
                                  ctx_.text("opd1_21") + QLatin1Char('\n'));
        return;
    }
    const int s = doc.view.satChoice - 1;
    const QString question = ctx_.text("opd1_10") + QLatin1Char('\n') +
                             QStringLiteral("[%1]").arg(satelliteName(s)) + QLatin1Char('\n') +
                             ctx_.text("opd1_23") + QLatin1Char('\n') + ctx_.text("opd0_5") +
                             QLatin1Char('\n');
    if (ctx_.prompter.question(ctx_.window, BoxKind::Warning, ctx_.text("boxWarning"), question) !=
        Answer::Yes)
        return;
    ctx_.runner.run(ctx_.caption("mnuDelEmptyTp"),
                    [&](Document& d) { return deleteEmptyTransponders(d, s); });
}

} // namespace teshhd::gui
