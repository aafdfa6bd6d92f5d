// A randomised test of the window: seeded sequences of what a user does on the real main window
// (two files opened in turn and a new file, satellites, transponders and rows picked at random,
// blank rows included, editor panels opened and left open while other commands run, Validate
// in them, deletes, moves, locks, favourites, the saved order, satellite moves, the optimise
// pass, undo and redo). After every step: the invariants every command keeps, no write outside
// the step's own target, no editor panel left open across a change it did not make; at the end
// undo all returns the bytes as opened and redo all the last state.
//
// TESHHD_WINDOW_SEED=N replays the sequence of seed N alone; TESHHD_WINDOW_STEPS=N sets the
// steps per sequence (default 60) and TESHHD_WINDOW_RUNS=N the number of seeds (default 4);
// TESHHD_WINDOW_TRACE=1 prints each step.
#include "window_fixture.h"

#include "document/favourite_views.h"
#include "editors/channel_editor.h"
#include "lists/channel_list_model.h"
#include "support/builder.h"
#include "support/invariants.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <cstring>
#include <optional>
#include <random>
#include <set>

using namespace teshhd;
using namespace teshhd::test;
using namespace teshhd::layout;

namespace {

int envNumber(const char* name, int fallback) {
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : fallback;
}

// Two different files: satellites with transponders and channels (radio, scrambled, locked,
// unnamed, one on a transponder slot that is not in use: a blank row), favourite lists.
QString fileA(const QString& dir) {
    Builder b;
    const int astra = b.addSatellite("Astra", 192, 2);
    const int hotbird = b.addSatellite("Hotbird", 130, 2);
    const int thor = b.addSatellite("Thor", 8, 1);
    b.addSatellite("Empty", 300, 2);
    std::vector<int> tps[3];
    for (uint32_t f : {10714000u, 10744000u, 11954000u})
        tps[0].push_back(b.addTransponder(astra, f));
    for (uint32_t f : {11034000u, 11200000u})
        tps[1].push_back(b.addTransponder(hotbird, f, 1));
    tps[2].push_back(b.addTransponder(thor, 10872000u));
    int n = 0;
    for (int s : {astra, hotbird, thor})
        for (int t : tps[s])
            for (int i = 0; i < 3; ++i, ++n) {
                ChannelSpec ch = channelSpec("Ch " + std::to_string(n), i == 2 ? 2 : 1,
                                             n % 4 == 0 ? std::vector<uint16_t>{0x0500}
                                                        : std::vector<uint16_t>{},
                                             n % 5 == 0 ? 1 : 0);
                ch.serviceId = uint16_t(100 + n);
                if (n == 7) ch.name = "";
                b.addChannel(s, t, ch);
            }
    b.addChannel(astra, 9, channelSpec("Hidden")); // transponder slot 9 is not in use
    b.setFavourites(0, {0, 3, 5, 8});
    b.setFavourites(2, {1, 2});
    return b.write(dir, "a.zcl");
}

QString fileB(const QString& dir) {
    Builder b;
    const int eutelsat = b.addSatellite("Eutelsat", 50, 1);
    const int turksat = b.addSatellite("Turksat", 420, 2);
    const int t0 = b.addTransponder(eutelsat, 12000000);
    const int t1 = b.addTransponder(eutelsat, 12100000);
    const int t2 = b.addTransponder(turksat, 11500000);
    for (int i = 0; i < 8; ++i) {
        ChannelSpec ch = channelSpec("B " + std::to_string(i), i % 3 == 2 ? 2 : 1);
        ch.serviceId = uint16_t(500 + i);
        b.addChannel(i < 3 ? eutelsat : turksat, i < 2 ? t0 : i < 3 ? t1 : t2, ch);
    }
    b.setFavourites(1, {0, 4});
    return b.write(dir, "b.zcl");
}

// What a step may change beside the fix-ups (names given to unnamed channels, favourite views
// written back).
struct Allowed {
    bool any = false;
    std::set<int> satellites; // records
    bool satSettings = false; // the tuners' shared settings and satCount
    std::set<int> blocks;     // a whole transponder block
    std::set<std::pair<int, int>> transponders;
    std::set<int> channels;
    std::optional<std::pair<int, int>> newChannelOn; // a free slot filled on (satellite, tp)
    bool lists = false;                              // channelCount, TV and radio lists
    bool favourites = false;
};

// One editor panel as the test filled it: what it shows and whether a change made elsewhere
// has happened since.
struct Panel {
    const char* name;
    bool add = false;
    int sat = -1, tp = -1, channel = -1;
    bool stale = false;
};

class Run {
  public:
    Run(uint32_t seed, int steps) : rng_(seed), seed_(seed), steps_(steps) {}

    // Empty when the sequence kept every rule; else what broke, with the seed and the step.
    QString play();

  private:
    using Action = void (Run::*)();
    struct Step {
        const char* name;
        Action act;
        int weight;
    };

    int pick(int n) { return n <= 0 ? 0 : int(rng_() % uint32_t(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    template <typename T> T* find(const char* name) const { return f_.find<T>(name); }
    gui::MainWindow* w() const { return f_.window.get(); }
    const Document& doc() const { return w()->document(); }
    const Database& db() const { return doc().db(); }
    bool visible(const char* panel) const {
        auto* p = find<QWidget>(panel);
        return p && p->isVisible();
    }
    void trigger(const char* action, const char* popup = nullptr) {
        if (popup)
            if (auto* menu = find<QMenu>(popup)) emit menu->aboutToShow();
        f_.trigger(action);
    }
    QTreeView* mainList() const { return find<QTreeView>("listChan"); }
    void focus(QWidget* view) {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(view, &in);
    }
    struct ListRow {
        QModelIndex index;
        int channel = -1;
        bool blank = false;
    };
    std::vector<ListRow> rows(QTreeView* view) const;
    std::vector<ListRow> selectedRows(QTreeView* view) const;

    // The steps.
    void openA() { openFile(a_); }
    void openB() { openFile(b_); }
    void openFile(const QString& path);
    void newFile();
    void chooseSatellite();
    void chooseTransponder();
    void chooseMode();
    void selectRows();
    void editSatellite();
    void addSatellite();
    void editTransponder();
    void addTransponder();
    void editChannel();
    void addChannel();
    void typeIntoPanels();
    void validate();
    void deleteRows();
    void lockRows();
    void copyToFavourite();
    void moveSatellite();
    void deleteTransponder();
    void deleteEmptyTransponders();
    void deleteSatellite();
    void saveOrder();
    void optimise();
    void undo();
    void redo();

    void afterStep(const char* name, const Database& before, bool changedDoc);
    void checkWrites(const Database& before, const Database& after, const FavouriteViews& views);
    void fail(const QString& what) {
        if (failure_.isEmpty()) failure_ = what;
    }
    void panelOpened(Panel& p, bool add);
    bool opened(const Panel& p, int boxesBefore) const;

    std::mt19937 rng_;
    uint32_t seed_;
    int steps_;
    WindowFixture f_;
    QString a_, b_;
    Database start_; // the state undo all must give back
    Allowed allowed_;
    const Panel* validated_ = nullptr; // the panel whose Validate ran in this step
    bool replaced_ = false;            // the step opened a file or made a new one
    Panel sat_{"eEditSat"}, tp_{"eEditTp"}, chan_{"eEditChannel"};
    int step_ = 0;
    QString failure_;
    QStringList trace_;
};

std::vector<Run::ListRow> Run::rows(QTreeView* view) const {
    std::vector<ListRow> out;
    const QAbstractItemModel* m = view->model();
    for (int g = 0; g < m->rowCount(); ++g) {
        const QModelIndex group = m->index(g, 0);
        for (int r = 0; r < m->rowCount(group); ++r) {
            const QModelIndex i = m->index(r, 0, group);
            const QString id =
                m->index(r, gui::ChannelListModel::columnOf(ColId), group).data().toString();
            out.push_back({i, i.data(gui::ChannelListModel::ChannelRole).toInt(), id.isEmpty()});
        }
    }
    return out;
}

std::vector<Run::ListRow> Run::selectedRows(QTreeView* view) const {
    std::vector<ListRow> out;
    for (const ListRow& r : rows(view))
        if (view->selectionModel()->isSelected(r.index)) out.push_back(r);
    return out;
}

void Run::openFile(const QString& path) {
    f_.prompter.fileName(path);
    trigger("menu1_1");
    allowed_.any = replaced_ = true;
}

void Run::newFile() {
    trigger("menu1_0");
    if (auto* ok = find<QPushButton>("BtnNewOk"); ok && ok->isVisible()) {
        ok->click();
        replaced_ = true;
    }
    allowed_.any = true;
}

void Run::chooseSatellite() {
    auto* list = find<QListWidget>("cbsat_");
    if (list->count() > 0) list->setCurrentRow(pick(list->count()));
}

void Run::chooseTransponder() {
    auto* list = find<QListWidget>("cbtp_");
    if (list->count() > 0) list->setCurrentRow(pick(list->count()));
}

void Run::chooseMode() {
    static const int modes[] = {100, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14};
    const int mode = modes[pick(int(std::size(modes)))];
    if (auto* b = f_.find<QAbstractButton>(QStringLiteral("spd%1").arg(mode))) b->click();
}

void Run::selectRows() {
    QTreeView* view = mainList();
    const std::vector<ListRow> all = rows(view);
    QItemSelection selection;
    if (!all.empty()) {
        const int first = pick(int(all.size()));
        const int count = 1 + pick(3);
        for (int i = first; i < first + count && i < int(all.size()); ++i)
            selection.select(all[size_t(i)].index, all[size_t(i)].index);
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    if (!selection.isEmpty())
        view->selectionModel()->setCurrentIndex(selection.indexes().first(),
                                                QItemSelectionModel::NoUpdate);
    focus(view);
}

void Run::panelOpened(Panel& p, bool add) {
    p.add = add;
    p.stale = false;
}

// A box during an opening means it was refused: a panel open before keeps what it showed.
bool Run::opened(const Panel& p, int boxesBefore) const {
    return visible(p.name) && f_.prompter.asked().size() == boxesBefore;
}

void Run::editSatellite() {
    const int s = doc().view.satChoice - 1;
    const int boxes = int(f_.prompter.asked().size());
    trigger("mnuEditSat", "PopupSat");
    if (!opened(sat_, boxes)) return;
    panelOpened(sat_, false);
    sat_.sat = s;
}

void Run::addSatellite() {
    const int boxes = int(f_.prompter.asked().size());
    trigger("mnuAddSat", "PopupSat");
    if (opened(sat_, boxes)) panelOpened(sat_, true);
}

void Run::editTransponder() {
    const int s = doc().view.satChoice - 1;
    const QListWidgetItem* item = find<QListWidget>("cbtp_")->currentItem();
    const int boxes = int(f_.prompter.asked().size());
    trigger("mnuEditTp", "PopupTp");
    if (!opened(tp_, boxes)) return;
    panelOpened(tp_, false);
    tp_.sat = s;
    tp_.tp = item ? item->data(Qt::UserRole).toInt() : -1;
}

void Run::addTransponder() {
    const int s = doc().view.satChoice - 1;
    const int boxes = int(f_.prompter.asked().size());
    trigger("mnuAddTp", "PopupTp");
    if (!opened(tp_, boxes)) return;
    panelOpened(tp_, true);
    tp_.sat = s;
}

void Run::editChannel() {
    QTreeView* view = mainList();
    const std::vector<ListRow> chosen = selectedRows(view);
    if (chosen.empty()) return;
    focus(view);
    const bool wasOpen = visible(chan_.name);
    const int before = w()->channelEditor()->currentChannel();
    emit view->doubleClicked(chosen.front().index);
    if (!visible(chan_.name)) return;
    const int now = w()->channelEditor()->currentChannel();
    if (wasOpen && now == before && now != chosen.front().channel) return; // not opened
    if (chosen.front().blank) fail("the channel editor opened on a row that shows no channel");
    panelOpened(chan_, false);
    chan_.channel = chosen.front().channel;
}

void Run::addChannel() {
    const int s = doc().view.satChoice - 1;
    const int boxes = int(f_.prompter.asked().size());
    trigger("mnuAddChan", "PopupChan");
    if (!opened(chan_, boxes)) return;
    panelOpened(chan_, true);
    chan_.sat = s;
    auto* tps = find<QComboBox>("ecbTp");
    if (tps->count() > 0) tps->setCurrentIndex(pick(tps->count()));
    chan_.tp = tps->currentIndex();
}

void Run::typeIntoPanels() {
    const QString word = QStringLiteral("Typed %1").arg(pick(1000));
    if (visible(sat_.name)) find<QLineEdit>("ename")->setText(word);
    if (visible(tp_.name)) find<QLineEdit>("e1frequency")->setText(QString::number(10700 + pick(2000)));
    if (visible(chan_.name)) find<QLineEdit>("eservicename")->setText(word.toUpper());
}

// Validate in one of the three editors: the one shown, or now and then one that is closed
// (a stale panel must not write even when its button is reached).
void Run::validate() {
    Panel* panels[] = {&sat_, &tp_, &chan_};
    Panel& p = *panels[pick(3)];
    const bool shown = visible(p.name);
    if (!shown && !chance(30)) return;
    validated_ = &p;
    if (qEnvironmentVariableIsSet("TESHHD_WINDOW_TRACE"))
        qInfo("   %s shown %d stale %d add %d sat %d tp %d channel %d", p.name, shown, p.stale,
              p.add, p.sat, p.tp, p.channel);
    if (shown && !p.stale) {
        if (&p == &sat_) {
            allowed_.satSettings = true;
            if (p.add) {
                for (int k = 0; k < kMaxSatellites; ++k)
                    if (!db().isSatUsed(k)) allowed_.satellites.insert(k), allowed_.blocks.insert(k);
            } else {
                allowed_.satellites.insert(p.sat);
            }
        } else if (&p == &tp_) {
            if (p.add)
                allowed_.blocks.insert(p.sat);
            else
                allowed_.transponders.insert({p.sat, p.tp});
        } else if (p.add) {
            // A new channel also activates its satellite.
            allowed_.newChannelOn = {p.sat, p.tp};
            allowed_.satellites.insert(p.sat);
            allowed_.lists = allowed_.favourites = true;
        } else {
            allowed_.channels.insert(p.channel);
            allowed_.lists = allowed_.favourites = true;
        }
    }
    const char* button = &p == &sat_ ? "BtnValidSat" : &p == &tp_ ? "BtnValidTp" : "BtnValidChan";
    find<QPushButton>(button)->click();
}

// Row commands act on the rows that show a channel, never on a blank row's hidden channel.
void Run::deleteRows() {
    QTreeView* view = mainList();
    for (const ListRow& r : selectedRows(view))
        if (!r.blank) allowed_.channels.insert(r.channel);
    focus(view);
    QTest::keyClick(view, Qt::Key_Delete);
    allowed_.lists = allowed_.favourites = true;
}

void Run::lockRows() {
    for (const ListRow& r : selectedRows(mainList()))
        if (!r.blank) allowed_.channels.insert(r.channel);
    trigger(chance(50) ? "mnuLock" : "mnuUnLock", "PopupChan");
}

void Run::copyToFavourite() {
    QTreeView* view = mainList();
    focus(view);
    QTest::keyClick(view, Qt::Key(Qt::Key_F1 + pick(10)), Qt::ControlModifier);
    allowed_.favourites = true;
}

void Run::moveSatellite() {
    auto* list = find<QListWidget>("cbsat_");
    QTest::keyClick(list, chance(50) ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
    allowed_.any = true;
}

void Run::deleteTransponder() {
    trigger("mnuDelTp", "PopupTp");
    allowed_.any = true;
}

void Run::deleteEmptyTransponders() {
    trigger("mnuDelEmptyTp", "PopupSat");
    allowed_.any = true;
}

void Run::deleteSatellite() {
    trigger("mnuDelSat", "PopupSat");
    allowed_.any = true;
}

void Run::saveOrder() {
    trigger("mnufix", "PopupChan");
    allowed_.any = true;
}

void Run::optimise() {
    trigger("menu1_6");
    if (auto* ok = find<QPushButton>("BtnValidVer"); ok && ok->isVisible()) ok->click();
    if (auto* close = find<QPushButton>("BtnCancelVer"); close && close->isVisible())
        close->click();
    allowed_.any = true;
}

void Run::undo() {
    trigger("mnuUndo");
    allowed_.any = true;
}

void Run::redo() {
    trigger("mnuRedo");
    allowed_.any = true;
}

// Fix-ups change the names of unnamed channels and write the favourite views back; anything
// else a step changes must lie inside what it was allowed to change.
void Run::checkWrites(const Database& before, const Database& after, const FavouriteViews& views) {
    if (allowed_.any) return;
    const Allowed& a = allowed_;
    QStringList outside;
    auto changed = [](const std::vector<uint8_t>& x, const std::vector<uint8_t>& y, size_t from,
                      size_t size) { return std::memcmp(&x[from], &y[from], size) != 0; };

    const auto& s0 = before.satSection();
    const auto& s1 = after.satSection();
    if (changed(s0, s1, 0, kSatRecordsOffset) && !a.satSettings) outside << "satellite settings";
    for (int k = 0; k < kMaxSatellites; ++k)
        if (changed(s0, s1, kSatRecordsOffset + size_t(k) * kSatRecordSize, kSatRecordSize) &&
            !a.satellites.count(k))
            outside << QStringLiteral("satellite %1").arg(k);
    if (changed(s0, s1, kSatCountOffset, s0.size() - kSatCountOffset) && !a.satSettings)
        outside << "satCount";

    const auto& t0 = before.tpSection();
    const auto& t1 = after.tpSection();
    for (int k = 0; k < kBlockCount; ++k) {
        const size_t block = kBlocksOffset + size_t(k) * kBlockSize;
        if (!changed(t0, t1, block, kBlockSize) || a.blocks.count(k)) continue;
        for (int t = 0; t < kMaxTransponders; ++t)
            if (changed(t0, t1, block + kTpRecordsOffset + size_t(t) * kTpRecordSize,
                        kTpRecordSize) &&
                !a.transponders.count({k, t}))
                outside << QStringLiteral("transponder %1/%2").arg(k).arg(t);
        if (changed(t0, t1, block, kTpRecordsOffset) ||
            changed(t0, t1, block + kTpOrderOffset, kBlockSize - kTpOrderOffset))
            outside << QStringLiteral("block %1").arg(k);
    }

    const auto& c0 = before.chSection();
    const auto& c1 = after.chSection();
    for (int c = 0; c < kMaxChannels; ++c) {
        const size_t at = kChRecordsOffset + size_t(c) * kChRecordSize;
        if (!changed(c0, c1, at, kChRecordSize) || a.channels.count(c)) continue;
        if (a.newChannelOn && !before.isChannelUsed(c) && after.isChannelUsed(c) &&
            after.channel(c).satId() == a.newChannelOn->first &&
            after.channel(c).tpIndex() == a.newChannelOn->second)
            continue;
        // The add ends with the table's rebuild, which clears what free slots still held.
        if (a.newChannelOn && !before.isChannelUsed(c) && !after.isChannelUsed(c)) continue;
        // A name given to an unnamed channel is a fix-up.
        Database named = before;
        named.channel(c).setServicename(after.channel(c).servicename());
        if (before.channel(c).servicename().empty() &&
            !changed(named.chSection(), c1, at, kChRecordSize))
            continue;
        outside << QStringLiteral("channel %1").arg(c);
    }
    if (changed(c0, c1, kChannelCountOffset, kFavListsOffset - kChannelCountOffset) && !a.lists)
        outside << "channel count or order lists";
    if (changed(c0, c1, kFavListsOffset, c0.size() - kFavListsOffset) && !a.favourites &&
        !favouritesWrittenBack(after, views))
        outside << "favourite lists";
    if (!outside.isEmpty())
        fail(QStringLiteral("wrote outside its target: ") + outside.join(QStringLiteral(", ")));
}

void Run::afterStep(const char* name, const Database& before, bool changedDoc) {
    try {
        checkEditInvariants(doc());
    } catch (const BrokenInvariant& e) {
        fail(QStringLiteral("invariant: ") + QString::fromLatin1(e.what()));
    }
    checkWrites(before, db(), doc().favViews());
    // A step that made, undid or redid a step of the history, or replaced the document, makes
    // every panel it did not validate stale: such a panel must have closed.
    if (changedDoc)
        for (Panel* p : {&sat_, &tp_, &chan_})
            if (p != validated_ && !p->stale) {
                p->stale = true;
                if (visible(p->name))
                    fail(QStringLiteral("%1 stayed open after \"%2\" changed the document")
                             .arg(QLatin1String(p->name), QLatin1String(name)));
            }
    if (validated_ && before != db() && validated_->stale)
        fail(QStringLiteral("Validate in the stale panel %1 changed the document")
                 .arg(QLatin1String(validated_->name)));
    // Changes at the start of the history are fix-ups of the starting state.
    if (!doc().history().canUndo()) start_ = db();
}

QString Run::play() {
    if (!f_.start()) return QStringLiteral("the window did not start");
    f_.prompter.setFallback(gui::Answer::Yes, gui::Answer::No);
    a_ = fileA(f_.dir.path());
    b_ = fileB(f_.dir.path());
    if (!w()->openFile(a_)) return QStringLiteral("file A did not open");
    start_ = db();
    const bool trace = qEnvironmentVariableIsSet("TESHHD_WINDOW_TRACE");
    static const Step steps[] = {
        {"open A", &Run::openA, 2},
        {"open B", &Run::openB, 2},
        {"new file", &Run::newFile, 1},
        {"choose satellite", &Run::chooseSatellite, 12},
        {"choose transponder", &Run::chooseTransponder, 6},
        {"choose display mode", &Run::chooseMode, 6},
        {"select rows", &Run::selectRows, 12},
        {"edit satellite", &Run::editSatellite, 5},
        {"add satellite", &Run::addSatellite, 2},
        {"edit transponder", &Run::editTransponder, 5},
        {"add transponder", &Run::addTransponder, 2},
        {"edit channel", &Run::editChannel, 6},
        {"add channel", &Run::addChannel, 4},
        {"type into panels", &Run::typeIntoPanels, 6},
        {"validate", &Run::validate, 10},
        {"delete rows", &Run::deleteRows, 4},
        {"lock rows", &Run::lockRows, 3},
        {"copy to a favourite list", &Run::copyToFavourite, 3},
        {"move satellite", &Run::moveSatellite, 4},
        {"delete transponder", &Run::deleteTransponder, 2},
        {"delete empty transponders", &Run::deleteEmptyTransponders, 1},
        {"delete satellite", &Run::deleteSatellite, 1},
        {"save the global order", &Run::saveOrder, 2},
        {"optimise and verify", &Run::optimise, 1},
        {"undo", &Run::undo, 6},
        {"redo", &Run::redo, 3},
    };
    int total = 0;
    for (const Step& s : steps)
        total += s.weight;
    for (step_ = 1; step_ <= steps_ && failure_.isEmpty(); ++step_) {
        int roll = pick(total);
        const Step* chosen = &steps[0];
        for (const Step& s : steps) {
            if (roll < s.weight) {
                chosen = &s;
                break;
            }
            roll -= s.weight;
        }
        trace_ << QString::fromLatin1(chosen->name);
        if (trace) qInfo("%d: %s", step_, chosen->name);
        const Database before = db();
        allowed_ = {};
        validated_ = nullptr;
        replaced_ = false;
        const size_t positionBefore = doc().history().position();
        const size_t sizeBefore = doc().history().size();
        (this->*chosen->act)();
        QApplication::processEvents();
        const bool changedDoc = replaced_ || doc().history().position() != positionBefore ||
                                doc().history().size() != sizeBefore;
        afterStep(chosen->name, before, changedDoc);
        // Opening and new files start again from their own bytes.
        if (replaced_) start_ = db();
    }
    if (failure_.isEmpty()) {
        const Database end = db();
        const size_t position = doc().history().position();
        while (doc().history().canUndo())
            trigger("mnuUndo");
        if (db() != start_) fail(QStringLiteral("undo all did not return the opened bytes"));
        while (doc().history().position() < position && doc().history().canRedo())
            trigger("mnuRedo");
        if (db() != end) fail(QStringLiteral("redo back to the end did not return the last state"));
    }
    if (failure_.isEmpty()) return {};
    return QStringLiteral("seed %1, step %2 (%3): %4\n  steps: %5")
        .arg(seed_)
        .arg(step_ - 1)
        .arg(trace_.value(step_ - 2), failure_, trace_.join(QStringLiteral(" / ")));
}

} // namespace

class WindowRandomTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void randomSequencesKeepTheRules();
};

void WindowRandomTest::randomSequencesKeepTheRules() {
    const int steps = envNumber("TESHHD_WINDOW_STEPS", 60);
    const int seed = envNumber("TESHHD_WINDOW_SEED", -1);
    const int runs = seed >= 0 ? 1 : envNumber("TESHHD_WINDOW_RUNS", 4);
    int played = 0;
    for (int i = 0; i < runs; ++i) {
        const uint32_t s = seed >= 0 ? uint32_t(seed) : uint32_t(1000 + i);
        const QString failure = Run(s, steps).play();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        played += steps;
    }
    qInfo("%d sequences, %d steps", runs, played);
}

QTEST_MAIN(WindowRandomTest)
#include "window_random_test.moc"
