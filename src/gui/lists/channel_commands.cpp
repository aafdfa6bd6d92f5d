/*
 * Turns menu choices and key presses in the channel views into edits of the document. A key press
 * first makes its view the source view, and the handlers then read that source to decide which
 * rows they act on and what the question says. Most handlers follow one path: read the rows,
 * report a cut selection, ask, and hand an editing function to the command runner under a caption.
 * Moving to a transponder and renaming a provider take two steps, as a panel is opened by one
 * handler and its OK button runs another. The enable rules are shared by the menu and the keys.
 */
#include "lists/channel_commands.h"

#include "base/cp1252.h"
#include "editing/channel_list_ops.h"
#include "editing/favourite_edits.h"
#include "lists/channel_list_model.h"
#include "lists/favourite_views.h"
#include "lists/list_views.h"
#include "lists/move_channels_panel.h"
#include "lists/provider_panel.h"
#include "lists/selection.h"
#include "menus/context_menus.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"
#include "views/transponder_picker.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTreeView>

namespace teshhd::gui {

namespace {

QString utf8(const std::string& s) {
    return QString::fromStdString(s);
}

// "The item <name> is ready to be <done>" for one row, "Warning ! <n> items are ready to be
// <done>" for several; `done` names the pair of labels ("Deleted": msgItemDeleted and
// msgItemsDeleted).
QString itemsReady(const FeatureContext& ctx, const SelectedRows& rows, const char* done) {
    const QString one = QStringLiteral("msgItem") + QLatin1String(done);
    const QString many = QStringLiteral("msgItems") + QLatin1String(done);
    // An empty selection would fall through to the plural with a count of 0, so callers return on
    // empty rows before they build the text.
    if (rows.selection.channels.size() == 1)
        return ctx.catalogue.text(one).arg(rows.names.value(0));
    return ctx.catalogue.text(many).arg(rows.selection.channels.size());
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// Keeps references to the context, views, sources and favourites, so all four must outlive this
// object. Both panels exist from the start and are only shown and hidden later, which lets the OK
// handlers read their fields at any time.
ChannelCommands::ChannelCommands(const FeatureContext& ctx, ListViews& views,
                                 SourceViews& sources, FavouritePage& favourites, QObject* parent)
    : QObject(parent), ctx_(ctx), views_(views), sources_(sources), favourites_(favourites) {
    move_ = new MoveChannelsPanel(ctx_.window);
    provider_ = new ProviderPanel(ctx_.window);
    connect(move_, &MoveChannelsPanel::okClicked, this, &ChannelCommands::btnValidMove2Click);
    connect(move_, &MoveChannelsPanel::cancelClicked, this,
            [this] { ctx_.host.closeInCommon(move_); });
    connect(provider_, &ProviderPanel::okClicked, this, &ChannelCommands::BtnValidProvClick);
    connect(provider_, &ProviderPanel::cancelClicked, this,
            [this] { ctx_.host.closeInCommon(provider_); });
    addEntries();
    connectViews();
}

void ChannelCommands::addEntries() {
    ContextMenus* menus = &ctx_.menus;
    const Popup chan = Popup::Channel;
    // The one name serves as the entry's name in the menu and as the key of its text. The order
    // number places the entry: 200 to 240 sit between the separators 199 and 299, and the submenus
    // 300 to 320 before 399.
    auto entry = [&](int order, const char* name, auto handler) {
        return menus->add(chan, order, QString::fromLatin1(name), ctx_.text(name), handler);
    };
    menus->addSeparator(chan, 199);
    entry(200, "mnuDelChan", [this] { mnuDelChanClick(); });
    entry(210, "mnuLock", [this] { mnuLockClick(true); });
    entry(220, "mnuUnLock", [this] { mnuLockClick(false); });
    mnuMove2_ = entry(230, "mnuMove2", [this] { mnuMove2Click(); });
    mnuProv_ = entry(240, "mnuProv", [this] { mnuProvClick(); });
    menus->addSeparator(chan, 299);

    // The three submenus of the favourite lists.
    struct Sub {
        int order;
        const char* name;
        const char* prefix;
        Qt::KeyboardModifiers keys;
        // Points at the member that receives the created action, so one loop can fill the members
        // of all three submenus.
        QAction** parent;
        std::array<QAction*, 10>* items;
        void (ChannelCommands::*run)(int);
    };
    // The table ties each submenu to its keys and handler: the second row, for example, makes
    // Shift+F3 the label of movfav3, which runs moveTo(3).
    const Sub subs[] = {
        {300, "mnuCopy", "cpyfav", Qt::ControlModifier, &mnuCopy_, &cpyfav_,
         &ChannelCommands::copyTo},
        {310, "mnuMove", "movfav", Qt::ShiftModifier, &mnuMove_, &movfav_,
         &ChannelCommands::moveTo},
        {320, "mnuSwap", "swpfav", Qt::ControlModifier | Qt::ShiftModifier, &mnuSwap_, &swpfav_,
         &ChannelCommands::swapWith},
    };
    for (const Sub& s : subs) {
        // The handler is empty because this entry only opens its submenu; the work hangs on the
        // ten actions inside.
        QAction* parent = entry(s.order, s.name, [] {});
        auto* sub = new QMenu(menus->popup(chan));
        sub->setObjectName(QString::fromLatin1(s.name) + QStringLiteral("Menu"));
        parent->setMenu(sub);
        *s.parent = parent;
        // List numbers run from 1 and array indexes from 0: n = 3 gives the key F1 + 2 = F3 and is
        // stored at index 2.
        for (int n = 1; n <= 10; ++n) {
            // Every submenu names the lists as the copy entries do (cpyfav1 to cpyfav10).
            QAction* a = sub->addAction(ctx_.catalogue.text(QStringLiteral("cpyfav%1").arg(n)));
            a->setObjectName(QString::fromLatin1(s.prefix) + QString::number(n));
            a->setProperty("tag", n);
            // Shown in the menu; the channel views act on the keys themselves.
            a->setShortcut(QKeyCombination(s.keys, Qt::Key(Qt::Key_F1 + n - 1)));
            // Widget scope keeps the shortcut from firing while a channel view has the focus. With
            // a wider scope the action could take the key before it reaches eventFilter.
            a->setShortcutContext(Qt::WidgetShortcut);
            // Copied out of the table because the lambda runs long after this function has
            // returned and the local table is gone.
            const auto run = s.run;
            connect(a, &QAction::triggered, this, [this, run, n] { (this->*run)(n); });
            (*s.items)[size_t(n - 1)] = a;
        }
    }
    menus->addSeparator(chan, 399);
    menus->onPrepare(chan, [this] { prepareChannelMenu(); });

    deleteAll_ = menus->add(Popup::Satellite, 300, QStringLiteral("mnuDeleteAll"),
                            ctx_.text("mnuDeleteAll"), [this] { mnuDeleteAllClick(); });
    // The label is rebuilt at each opening from the selected satellite row, since the selection
    // may have changed; without a row it ends after the space.
    menus->onPrepare(Popup::Satellite, [this] {
        deleteAll_->setEnabled(ctx_.doc.loaded());
        const QListWidgetItem* row = views_.satelliteList()->currentItem();
        deleteAll_->setText(ctx_.text("opd3_0") + QLatin1Char(' ') + (row ? row->text() : QString()));
    });
}

// The filter goes on eleven views, the main list and the ten favourite views. Only the favourite
// views get the channel menu attached here.
void ChannelCommands::connectViews() {
    QTreeView* main = views_.list();
    std::vector<QTreeView*> views{main};
    for (int n = 1; n <= 10; ++n)
        views.push_back(favourites_.view(n));
    for (QTreeView* v : views) {
        v->installEventFilter(this);
        if (v != main) ctx_.menus.attach(Popup::Channel, v);
    }
}

bool ChannelCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int source = sources_.sourceOf(watched);
        // Returning true swallows the key, so the view does not also react to it; keys not handled
        // here go on to the view.
        if (source != kNoView && keyPressed(source, static_cast<QKeyEvent*>(event))) return true;
    }
    return QObject::eventFilter(watched, event);
}

// Returns true when the key is used up. Without a loaded document nothing is taken and the source
// view stays as it was.
bool ChannelCommands::keyPressed(int source, QKeyEvent* e) {
    if (!ctx_.doc.loaded()) return false;
    // Must come before the enable checks and the commands, as they ask for the current source and
    // would otherwise act on the view used before.
    sources_.setSource(source);
    // The mask drops the keypad flag, so a digit or Delete from the keypad counts as a plain key.
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = e->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10) {
        const int n = key - Qt::Key_F1 + 1;
        if (mods == Qt::ControlModifier) {
            if (copyEnabled(n)) copyTo(n);
            // The combination is swallowed even when the copy is not offered, so that the view
            // does not give it another meaning. Shift and Ctrl+Shift below do the same, while a
            // bare F key or one with Alt passes on.
            return true;
        }
        if (mods == Qt::ShiftModifier) {
            if (moveEnabled(n)) moveTo(n);
            return true;
        }
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
            if (swapEnabled(n)) swapWith(n);
            return true;
        }
        return false;
    }
    if (mods != Qt::NoModifier && !(mods == Qt::KeypadModifier)) return false;
    switch (key) {
    case Qt::Key_Delete:
        mnuDelChanClick();
        return true;
    default:
        break;
    }
    // Keys 1..9 and 0 in a favourite view show list 1..10.
    if (isFavouriteView(source) && key >= Qt::Key_0 && key <= Qt::Key_9) {
        favourites_.showList(key == Qt::Key_0 ? 10 : key - Qt::Key_0);
        return true;
    }
    return false;
}

// Favourite views are numbered like their lists, so n can be compared with the source directly:
// from view 3, list 3 is refused and list 4 allowed. The main list may copy to any list unless it
// is itself showing favourites.
bool ChannelCommands::copyEnabled(int n) const {
    const int s = sources_.source();
    return !(s == kMainListView && ctx_.doc.view.displayMode == DisplayMode::ByFavourites) &&
           n != s;
}

// A move takes rows out of a favourite list, so the main list cannot be its source.
bool ChannelCommands::moveEnabled(int n) const {
    const int s = sources_.source();
    return s != kMainListView && n != s;
}

bool ChannelCommands::swapEnabled(int n) const {
    return moveEnabled(n);
}

// Runs before each opening of the menu. The submenu entries follow the same rules as copyEnabled,
// moveEnabled and swapEnabled, split in two: the parent entry covers the source view and the
// display mode, the inner entries cover n against the source. Change both places together.
void ChannelCommands::prepareChannelMenu() {
    const Document& doc = ctx_.doc;
    const int s = sources_.source();
    const bool main = s == kMainListView;
    mnuCopy_->setEnabled(!(main && doc.view.displayMode == DisplayMode::ByFavourites));
    mnuMove_->setEnabled(!main);
    mnuSwap_->setEnabled(!main);
    const QString mainOnly = ctx_.text("tipMainOnly");
    // Two reasons can block the entry: from a favourite view the tip says it works in the main
    // list only, from the main list it says what is still needed. A satChoice above 0 stands for
    // one chosen satellite.
    ContextMenus::enableOrSayWhy(mnuMove2_, main && doc.view.satChoice > 0,
                                 main ? ctx_.text("tipMove2Need") : mainOnly);
    ContextMenus::enableOrSayWhy(mnuProv_,
                                 main && doc.view.displayMode == DisplayMode::ByProvider,
                                 main ? ctx_.text("tipProvNeed") : mainOnly);
    // The captions below are read from the document, so without one the earlier texts stay.
    if (!doc.loaded()) return;
    for (int n = 1; n <= 10; ++n) {
        const QString title = favouriteListCaption(doc, n, ctx_.catalogue);
        for (QAction* a :
             {cpyfav_[size_t(n - 1)], movfav_[size_t(n - 1)], swpfav_[size_t(n - 1)]}) {
            a->setText(title);
            a->setEnabled(n != s);
        }
    }
    // The text persists between openings, so the plain wording has to be put back when the source
    // is not a favourite view.
    if (isFavouriteView(s))
        mnuSwap_->setText(
            ctx_.text("mnuSwapWith").arg(favouriteListCaption(doc, s, ctx_.catalogue)));
    else
        mnuSwap_->setText(ctx_.text("mnuSwap"));
}

// Tells the user when fewer rows were taken than selected: 40 taken of 55 shows the note, 40 of 40
// shows nothing. It only informs; the command carries on with the rows taken.
bool ChannelCommands::tellCut(int taken, int total) {
    if (total <= taken) return false;
    ctx_.prompter.information(ctx_.window, ctx_.text("boxInformation"),
                              ctx_.catalogue.render(cutNote(taken, size_t(total))));
    return true;
}

// Any answer other than Yes counts as a refusal.
bool ChannelCommands::confirm(const QString& question) {
    return ctx_.prompter.question(ctx_.window, BoxKind::Warning, ctx_.text("boxWarning"),
                                  question) == Answer::Yes;
}

// The source view decides the wording, since rows from the main list leave the global list while
// those from a favourite view leave only that favourite.
void ChannelCommands::mnuDelChanClick() {
    const int source = sources_.source();
    const SelectedRows rows = sources_.sourceRows();
    if (rows.empty()) return;
    tellCut(int(rows.selection.channels.size()), rows.total);
    const QString question =
        itemsReady(ctx_, rows, "Deleted") + QStringLiteral("\n ") +
        ctx_.text(source == kMainListView ? "msgFromGlobalList" : "msgOnlyFromFavourite") + kCrLf +
        QLatin1Char(' ') + ctx_.text("opd0_5") + kCrLf + kCrLf;
    if (!confirm(question)) {
        sources_.clearSelection(source);
        return;
    }
    // The rows were read before this, and the run below works from them and not from the view's
    // selection.
    sources_.clearSelection(source);
    ctx_.runner.run(ctx_.caption("mnuDelChan"),
                    [&](Document& doc) { return deleteChannels(doc, rows.selection); });
}

void ChannelCommands::mnuLockClick(bool lock) {
    const int source = sources_.source();
    const SelectedRows rows = sources_.sourceRows();
    if (rows.empty()) return;
    tellCut(int(rows.selection.channels.size()), rows.total);
    QString question;
    if (lock) {
        question = itemsReady(ctx_, rows, "Locked") + kCrLf + ctx_.text("opd0_5") + kCrLf + kCrLf;
    } else {
        question = itemsReady(ctx_, rows, "Unlocked") + QStringLiteral("\n ") +
                   ctx_.text(source == kMainListView ? "msgUnlockGlobal" : "msgUnlockFavourite") +
                   kCrLf + QLatin1Char(' ') + ctx_.text("opd0_5") + kCrLf + kCrLf;
    }
    // Asked before clearing so that the selection stays visible behind the question; it is then
    // cleared whatever the answer.
    const bool yes = confirm(question);
    sources_.clearSelection(source);
    if (!yes) return;
    ctx_.runner.run(ctx_.caption(lock ? "mnuLock" : "mnuUnLock"),
                    [&](Document& doc) { return lockChannels(doc, rows.selection, lock); });
}

void ChannelCommands::mnuMove2Click() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    move_->fill(buildTransponderPicker(doc.db(), doc.view.satChoice), ctx_.catalogue);
    ctx_.host.setWindowTitle(ctx_.text("dlgMoveChannels"));
    ctx_.host.showInCommon(move_);
}

// The rows are read now and not when the panel opened, because the selection and the source view
// can change while it is open. With another source view the click does nothing and the panel
// stays.
void ChannelCommands::btnValidMove2Click() {
    PanelHost* host = &ctx_.host;
    // Only rows of the main list are moved.
    if (sources_.source() != kMainListView) return;
    const SelectedRows rows = sources_.selectedRows(kMainListView);
    if (rows.empty()) {
        host->closeInCommon(move_);
        return;
    }
    // Read before the panel closes, so the command uses the transponder that was chosen when OK
    // was clicked.
    const int target = move_->target();
    tellCut(int(rows.selection.channels.size()), rows.total);
    const QString question =
        itemsReady(ctx_, rows, "Moved") + kCrLf + ctx_.text("opd0_5") + kCrLf + kCrLf;
    if (!confirm(question)) {
        sources_.clearSelection(kMainListView);
        host->closeInCommon(move_);
        return;
    }
    host->closeInCommon(move_);
    // satChoice counts from 1 and satellite slots from 0, so choice 1 is slot 0. A choice of 0
    // would give -1, which the menu entry rules out by requiring a choice above 0.
    const int sat = ctx_.doc.view.satChoice - 1;
    ctx_.runner.run(ctx_.caption("mnuMove2"), [&](Document& doc) {
        return moveChannelsToTransponder(doc, sat, target, rows.selection.channels);
    });
}

// Fills the panel from the first selected channel whose slot is in use; if there is none, the
// panel does not open.
void ChannelCommands::mnuProvClick() {
    const Document& doc = ctx_.doc;
    const SelectedRows rows = sources_.sourceRows();
    int c = -1;
    for (int slot : rows.selection.channels)
        if (doc.db().isChannelUsed(slot)) {
            c = slot;
            break;
        }
    if (c < 0) return;
    ctx_.host.setWindowTitle(ctx_.text("opd3_9"));
    provider_->start(utf8(text::cp1252ToUtf8(doc.db().channel(c).provider())));
    ctx_.host.showInCommon(provider_);
    provider_->newName()->setFocus();
}

// The texts go back to cp1252, the encoding provider names are stored in. The rename is given only
// the two names and no rows, so the selection plays no part in it. An empty new name closes the
// panel and changes nothing.
void ChannelCommands::BtnValidProvClick() {
    const std::string oldName = text::utf8ToCp1252(provider_->oldName()->text().toStdString());
    const std::string newName = text::utf8ToCp1252(provider_->newName()->text().toStdString());
    ctx_.host.closeInCommon(provider_);
    if (provider_->newName()->text().isEmpty()) return;
    ctx_.runner.run(ctx_.caption("mnuProv"),
                    [&](Document& doc) { return renameProvider(doc, oldName, newName); });
}

void ChannelCommands::copyTo(int n) {
    sendRows("mnuCopy", copyToFavourite, n);
}

void ChannelCommands::moveTo(int n) {
    sendRows("mnuMove", moveToFavourite, n);
}

// The selected rows of the source view go to favourite list n; the cut message first.
void ChannelCommands::sendRows(const char* action, SendRows send, int n) {
    // Shared by copy and move, which differ only in the caption and the editing function passed
    // in. Unlike deleting and locking, no question is asked.
    const int source = sources_.source();
    const SelectedRows rows = sources_.sourceRows();
    if (rows.empty()) return;
    tellCut(int(rows.selection.channels.size()), rows.total);
    sources_.clearSelection(source);
    ctx_.runner.run(ctx_.caption(action),
                    [&](Document& doc) { return send(doc, rows.selection, n); });
}

// Exchanges whole lists, so the selected rows do not matter. The guard is needed because the
// source number is passed on as a list number, which only a favourite view has.
void ChannelCommands::swapWith(int n) {
    const int shown = sources_.source();
    if (!isFavouriteView(shown)) return;
    ctx_.runner.run(ctx_.caption("mnuSwap"),
                    [&](Document& doc) { return swapFavourites(doc, shown, n); });
}

void ChannelCommands::mnuDeleteAllClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    // Kept in a local so that the questions and the deletion refer to the same choice.
    const int choice = doc.view.satChoice;
    // The satellite's stored name, or all satellites; in capitals.
    const QString target = (Database::isSatSlot(choice - 1)
                                ? utf8(text::cp1252ToUtf8(doc.db().satellite(choice - 1).name()))
                                : QLatin1Char(' ') + ctx_.text("opd3_1"))
                               .toUpper();
    const QString rest = QStringLiteral("\n") + target + QStringLiteral(": ") +
                         ctx_.text("opd3_2") + QStringLiteral("\n") + ctx_.text("opd0_5") +
                         QStringLiteral("\n \n");
    // The second question appears only after a Yes to the first, and both must be confirmed.
    if (!confirm(ctx_.text("opd1_10") + rest) || !confirm(ctx_.text("opd1_11") + rest)) return;
    // Set after the questions, so the boxes keep the normal cursor. Override cursors stack, so
    // this one needs exactly one restore, whether the run succeeds or not.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = ctx_.runner.run(ctx_.caption("mnuDeleteAll"), [&](Document& d) {
        return deleteAllChannels(d, choice);
    });
    QApplication::restoreOverrideCursor();
    // The global list of all satellites, its button down.
    if (done && doc.view.displayMode == DisplayMode::Global) views_.markMode(100);
}

} // namespace teshhd::gui
