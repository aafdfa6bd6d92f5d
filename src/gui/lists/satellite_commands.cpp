/*
 * Puts the delete and move commands for satellites on the satellite menu and on the keys of the
 * satellite list. Menu entries and keys end in the same methods, which check the state again
 * because a key press bypasses the greyed menu entries. Changes go through the command runner,
 * whose callback edits the document and then adjusts satChoice, the one-based slot of the chosen
 * satellite.
 */
#include "lists/satellite_commands.h"

#include "editing/satellite_editing.h"
#include "lists/list_views.h"
#include "menus/context_menus.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/prompter.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>

namespace teshhd::gui {

// Both references are kept, so the context and the views must outlive this object.
SatelliteCommands::SatelliteCommands(const FeatureContext& ctx, ListViews& views, QObject* parent)
    : QObject(parent), ctx_(ctx), views_(views) {
    ContextMenus& menus = ctx_.menus;
    menus.add(Popup::Satellite, 120, QStringLiteral("mnuDelSat"), ctx_.text("mnuDelSat"),
              [this] { mnuDelSatClick(); });
    menus.addSeparator(Popup::Satellite, 130);
    QAction* up = menus.add(Popup::Satellite, 140, QStringLiteral("mnuupsat"),
                            ctx_.text("mnuupsat"), [this] { mnuupsatClick(); });
    QAction* down = menus.add(Popup::Satellite, 150, QStringLiteral("mnudownsat"),
                              ctx_.text("mnudownsat"), [this] { mnudownsatClick(); });
    menus.addSeparator(Popup::Satellite, 199);
    // Runs each time the popup or its copy is about to open, so the two entries follow the current
    // sort order.
    menus.onPrepare(Popup::Satellite, [this, up, down] {
        up->setEnabled(views_.defaultOrder());
        down->setEnabled(views_.defaultOrder());
    });
    views_.satelliteList()->installEventFilter(this);
}

bool SatelliteCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched != views_.satelliteList() ||
        !ctx_.doc.loaded())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
    case Qt::Key_Delete:
        mnuDelSatClick();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Without Ctrl the arrows go on to the list, which uses them to change the row.
        if (!ctrl) break;
        // Only the slot order moves satellites; the key does nothing in the other orders.
        if (key->key() == Qt::Key_Up)
            mnuupsatClick();
        else
            mnudownsatClick();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void SatelliteCommands::mnuDelSatClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    // satChoice 5 means slot 4; 0 means no single satellite and gives -1, which is refused below
    // together with an unused slot.
    const int d = doc.view.satChoice - 1;
    if (d < 0 || !doc.db().isSatUsed(d)) {
        ctx_.prompter.information(ctx_.window, ctx_.text("boxInformation"), ctx_.text("opd1_9"));
        QListWidget* list = views_.satelliteList();
        if (list->isEnabled() && list->isVisible()) list->setFocus();
        return;
    }
    const QString rest = ctx_.text("opd1_12") + QLatin1Char('\n') + ctx_.text("opd1_13") +
                         QLatin1Char('\n') + ctx_.text("opd0_5") + QLatin1Char('\n');
    // Two different warnings in a row; any answer but Yes to either ends the command with nothing
    // changed.
    for (const char* first : {"opd1_10", "opd1_11"})
        if (ctx_.prompter.question(ctx_.window, BoxKind::Warning, ctx_.text("boxWarning"),
                                   ctx_.text(first) + QLatin1Char('\n') + rest) != Answer::Yes)
            return;
    ctx_.runner.run(ctx_.caption("mnuDelSat"), [&](Document& doc) {
        Outcome out = deleteSatellite(doc, d);
        // The deleted slot can no longer be the choice; on failure the choice stays as it was.
        if (out.ok()) doc.view.satChoice = 0;
        return out;
    });
}

void SatelliteCommands::mnuupsatClick() {
    move(-1);
}

void SatelliteCommands::mnudownsatClick() {
    move(1);
}

void SatelliteCommands::move(int direction) {
    QListWidget* list = views_.satelliteList();
    if (!ctx_.doc.loaded() || !views_.defaultOrder()) return;
    const int row = list->currentRow();
    const int neighbour = row + direction;
    // Row 0 is "<All Satellites>": a satellite row with a satellite row beside it.
    if (row < 1 || neighbour < 1 || neighbour >= list->count()) return;
    // Slots come from the items, so rows and slots need not run in step. If row 2 holds 7 and row
    // 1 holds 3, moving row 2 up gives a = 6 and b = 2, and satChoice becomes 3.
    const int a = list->item(row)->data(Qt::UserRole).toInt() - 1;
    const int b = list->item(neighbour)->data(Qt::UserRole).toInt() - 1;
    ctx_.runner.run(ctx_.caption(direction < 0 ? "mnuupsat" : "mnudownsat"), [&](Document& doc) {
        Outcome out = moveSatellite(doc, a, b);
        // The selection follows the moved satellite.
        if (out.ok() && out.refresh != Refresh::None) doc.view.satChoice = b + 1;
        return out;
    });
}

} // namespace teshhd::gui
