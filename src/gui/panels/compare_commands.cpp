/*
 * Compares the open database with an older one, either the copy kept when it was opened or one
 * read from a chosen file, and leads back from a compared channel to the main list. Both menu
 * commands end in show(), which packs copies of the two databases, their differences and the
 * labels into a ShownComparison for the panel. A refresh repeats show() with the source in shown_.
 * A channel activated in the panel comes back through selectInMainList(), which first checks it
 * against the copy that was compared, since the document may have been edited meanwhile.
 */
#include "panels/compare_commands.h"

#include "compare/comparison.h"
#include "document/file_commands.h"
#include "lists/channel_list_model.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "panels/compare_panel.h"
#include "panels/dialog_folder.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/prompter.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTreeView>
#include <algorithm>

namespace teshhd::gui {

namespace {

// A command's caption as a title: without the dots that say a dialog follows.
QString titleOf(QString caption) {
    // Takes off every trailing dot, so the caption "Compare with file..." gives the title "Compare
    // with file".
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

QString fileName(const FeatureContext& ctx) {
    // A new document goes by a menu caption here instead of a path.
    if (ctx.doc.isNew()) return ctx.caption("menu1_0");
    return QDir::toNativeSeparators(ctx.doc.filePath());
}

// The row of channel slot `c` in the list the model shows; invalid when none.
QModelIndex rowOf(const ChannelListModel* model, int c) {
    // The model has two levels, groups at the top and channel rows below them, so the groups are
    // searched in turn and the first match wins.
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        for (int r = 0; r < model->rowCount(group); ++r) {
            const QModelIndex row = model->index(r, 0, group);
            if (model->channelAt(row) == c) return row;
        }
    }
    return {};
}

// The same channel: in use on both sides with the same service and transponder reference.
bool sameChannel(const Database& a, const Database& b, int c) {
    // An edited name or other field does not matter here; a slot freed or given to another service
    // does.
    if (!a.isChannelUsed(c) || !b.isChannelUsed(c)) return false;
    ConstChannel x = a.channel(c), y = b.channel(c);
    return x.serviceId() == y.serviceId() && x.satId() == y.satId() && x.tpIndex() == y.tpIndex();
}

} // namespace

// The panel's text callback and ctx_ both refer to the caller's context, which must therefore
// outlive this object and the panel.
CompareCommands::CompareCommands(const FeatureContext& ctx, ListViews& views, MainPanel& panel,
                                 QObject* parent)
    : QObject(parent), ctx_(ctx), views_(views), main_(panel),
      panel_(new ComparePanel(ctx.window, ctx.prompter, [&ctx](const char* label) {
          return ctx.catalogue.text(QString::fromUtf8(label));
      })) {
    connect(ctx_.actions.action(QStringLiteral("menuCompareFile")), &QAction::triggered, this,
            &CompareCommands::compareWithFile);
    connect(ctx_.actions.action(QStringLiteral("menuCompareOpened")), &QAction::triggered, this,
            &CompareCommands::changesSinceOpening);
    connect(panel_, &ComparePanel::channelActivated, this, &CompareCommands::selectInMainList);
    // A refresh compares the same kept source with the document as it is now; a file is not read
    // again from disk.
    connect(panel_, &ComparePanel::refreshRequested, this, [this] { show(shown_); });
    connect(&ctx_.runner, &CommandRunner::documentChanged, this, [this](DocumentChange change) {
        if (change == DocumentChange::Replaced) rememberOpened();
    });
}

void CompareCommands::rememberOpened() {
    const Document& doc = ctx_.doc;
    // A copy of its own, so that later edits in the document leave the old side as it was.
    opened_ = doc.db();
    openedName_ = fileName(ctx_);
    // A comparison on screen now speaks of another database: compare again.
    if (panel_->isVisible()) show(shown_);
}

bool CompareCommands::loadedOrWarn() {
    if (ctx_.doc.loaded()) return true;
    ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"), ctx_.text("msgNoCompare"));
    return false;
}

void CompareCommands::compareWithFile() {
    if (!loadedOrWarn()) return;
    const QString path = ctx_.prompter.openFile(
        ctx_.window, titleOf(ctx_.caption("menuCompareFile")), dialogFolder(ctx_.doc, ctx_.folders),
        QStringLiteral("ZCL file (*.zcl)"));
    if (path.isEmpty()) return;
    // Opened as the editor opens a file, into a document of its own.
    Document other;
    if (std::optional<Refusal> refused = openContainer(other, path)) {
        // The box the open command shows for a refused file.
        ctx_.prompter.error(ctx_.window, ctx_.catalogue.render(refused->title),
                            ctx_.catalogue.render(refused->message));
        return;
    }
    // Reached only after a successful open, so a cancelled or refused choice keeps the earlier
    // file. The copy is needed because `other` ends with this call.
    file_ = other.db();
    filePath_ = QDir::toNativeSeparators(path);
    show(Source::File);
}

void CompareCommands::changesSinceOpening() {
    if (!loadedOrWarn() || !opened_) return;
    show(Source::Opened);
}

void CompareCommands::show(Source source) {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    // Stays null for Source::None and for a source not filled yet; the call then ends without
    // touching the panel.
    const Database* old = source == Source::Opened ? (opened_ ? &*opened_ : nullptr)
                          : source == Source::File ? (file_ ? &*file_ : nullptr)
                                                   : nullptr;
    if (!old) return;
    shown_ = source;
    // The comparison holds its own copies of both databases, so the window shows and exports one
    // consistent state while the document is edited.
    auto shown = std::make_unique<ShownComparison>();
    shown->oldDb = *old;
    shown->newDb = doc.db();
    shown->diff = compareDatabases(shown->oldDb, shown->newDb);
    shown->decimal = doc.view.decimal;
    if (source == Source::Opened) {
        shown->title = titleOf(ctx_.caption("menuCompareOpened"));
        shown->oldLabel = ctx_.text("cmpAsOpened").arg(openedName_);
        shown->newLabel = ctx_.text("cmpOpenNow");
    } else {
        shown->title = titleOf(ctx_.caption("menuCompareFile")) + QStringLiteral(" - ") + filePath_;
        shown->oldLabel = ctx_.text("cmpTheFile").arg(filePath_);
        shown->newLabel = ctx_.text("cmpOpenDatabase").arg(fileName(ctx_));
    }
    shown->folder = dialogFolder(doc, ctx_.folders);
    panel_->setComparison(std::move(shown));
    if (!placed_) {
        // The first time: along the bottom of the screen, so that the upper part of the main
        // list, where a double-click brings the chosen row, stays in sight.
        placed_ = true;
        if (QScreen* screen = ctx_.window->screen()) {
            const QRect area = screen->availableGeometry();
            const QRect main = ctx_.window->frameGeometry();
            // With a free area of 1920 by 1040 at 0,0 the window becomes 1180 by 520 (half the
            // height, below the cap of 560), x is held within 0 to 740, and y is 1040 - 520 - 24 =
            // 496. Capping the width at the area's keeps the upper bound of the clamp from falling
            // below the lower one.
            const int width = std::min(1180, area.width());
            const int height = std::min(560, area.height() / 2);
            const int x =
                std::clamp(main.center().x() - width / 2, area.left(), area.right() + 1 - width);
            panel_->resize(width, height);
            panel_->move(x, area.bottom() + 1 - height - 24);
        }
    }
    panel_->show();
    panel_->raise();
    panel_->activateWindow();
}

bool CompareCommands::selectInMainList(int c) {
    const Document& doc = ctx_.doc;
    const ShownComparison* shown = panel_->comparison();
    const QString id = QStringLiteral("%1").arg(c, 4, 10, QLatin1Char('0'));
    // After edits the slot number alone proves nothing, so the open database must still hold in it
    // the channel that was compared.
    if (!doc.loaded() || !shown || !sameChannel(doc.db(), shown->newDb, c)) {
        panel_->setStatus(ctx_.text("cmpGone").arg(id));
        return false;
    }
    main_.setModeButton(100);
    views_.sOptionsClick(100);
    // Looked up only after the switch to the global list, because a model index is good only for
    // the list as it stands.
    QModelIndex row = rowOf(views_.model(), c);
    if (!row.isValid() && doc.view.page != ChannelPage::All) {
        // The channel page shown hides it: all channels (the tab rebuilds the list).
        main_.channelPages()->setCurrentIndex(int(ChannelPage::All));
        row = rowOf(views_.model(), c);
    }
    if (!row.isValid()) {
        panel_->setStatus(ctx_.text("cmpNotGlobal").arg(id));
        return false;
    }
    QTreeView* list = views_.list();
    list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    list->scrollTo(row, QAbstractItemView::PositionAtTop);
    ctx_.window->raise();
    ctx_.window->activateWindow();
    list->setFocus();
    panel_->setStatus(ctx_.text("cmpSelected").arg(id));
    return true;
}

} // namespace teshhd::gui
