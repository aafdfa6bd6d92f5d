/*
 * Builds the main panel: a splitter with the satellite and favourites tabs on the left, and on the
 * right a grid of mode buttons above three channel tabs. The channel tabs share one frame for the
 * channel list, which moves into whichever tab becomes current. The constructor has to create the
 * tabs and the frame before followChannelPage can run. The mode buttons form an exclusive group
 * keyed by mode number, so a mode can be marked from outside without a click. The left side can
 * later be widened to suit its list, at the expense of the right side.
 */
#include "lists/main_panel.h"

#include "shell/text_bindings.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace teshhd::gui {

namespace {

// The display modes' buttons, in the order of the bar; each is named "spd" + its mode, and its
// caption and hint are the catalogue's texts of that name.
const int kModeButtons[] = {100, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15};

// The widest the side pages grow by themselves to fit the satellite names.
constexpr int kMaxSideWidth = 420;

// Every page gets a box layout here. followChannelPage relies on it, since it adds the list frame
// through the page's layout without checking for one.
QWidget* page(const QString& name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(4, 4, 4, 4);
    return w;
}

} // namespace

MainPanel::MainPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panMain"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitMain"));
    splitter->setChildrenCollapsible(false);
    outer->addWidget(splitter);
    splitter_ = splitter;

    auto* left = new QWidget(splitter);
    left->setObjectName(QStringLiteral("panSatFav"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    buildLeft(left, leftLayout);

    auto* centre = new QWidget(splitter);
    centre->setObjectName(QStringLiteral("panCentre"));
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(4);
    centreLayout->addWidget(buildModeBar());

    pgChan_ = new QTabWidget(centre);
    pgChan_->setObjectName(QStringLiteral("pgChan"));
    for (const char* name : {"tbc1", "tbc2", "tbc3"})
        pgChan_->addTab(page(QString::fromLatin1(name), pgChan_),
                        builtInCatalogue().text(QString::fromLatin1(name)));
    centreLayout->addWidget(pgChan_, 1);

    // The first page is only the starting parent; followChannelPage puts the frame into that
    // page's layout just below.
    listArea_ = new QFrame(pgChan_->widget(0));
    listArea_->setObjectName(QStringLiteral("listChanArea"));
    listArea_->setFrameShape(QFrame::StyledPanel);
    new QVBoxLayout(listArea_);
    listArea_->layout()->setContentsMargins(0, 0, 0, 0);
    // Called by hand because the tabs were added before the connection was made, so the signal for
    // the first current tab reached nobody. Without this call the frame would stay outside the
    // page's layout until the user changed tabs.
    followChannelPage(0);
    connect(pgChan_, &QTabWidget::currentChanged, this, &MainPanel::followChannelPage);

    // Extra window width goes to the centre; the left side keeps its width when the window grows.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 900});
}

void MainPanel::buildLeft(QWidget* host, QVBoxLayout* layout) {
    pgSatFav_ = new QTabWidget(host);
    pgSatFav_->setObjectName(QStringLiteral("pgSatFav"));
    pageSat_ = page(QStringLiteral("pageSat"), pgSatFav_);
    pageFav_ = page(QStringLiteral("pageFav"), pgSatFav_);
    pgSatFav_->addTab(pageSat_, builtInCatalogue().text(pageSat_->objectName()));
    pgSatFav_->addTab(pageFav_, builtInCatalogue().text(pageFav_->objectName()));
    pgSatFav_->setMinimumWidth(240);
    layout->addWidget(pgSatFav_);
}

QWidget* MainPanel::buildModeBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("panModes"));
    // Two rows, so that the bar never forces the window wider than a small screen.
    auto* layout = new QGridLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // Rounds up, so an odd number of buttons still fits in two rows. With the 14 modes listed this
    // gives 7 per row: index 6 ends row 0 and index 7 starts row 1 at column 0.
    const int perRow = (int(std::size(kModeButtons)) + 1) / 2;
    int index = 0;
    modes_.setExclusive(true);
    for (const int mode : kModeButtons) {
        auto* b = new QToolButton(bar);
        const QString name = QStringLiteral("spd%1").arg(mode);
        b->setObjectName(name);
        b->setText(builtInCatalogue().text(name));
        b->setToolTip(builtInCatalogue().hint(name));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setProperty("tag", mode);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The mode number serves as the button's id in the group, which is how setModeButton finds
        // it again.
        modes_.addButton(b, mode);
        layout->addWidget(b, index / perRow, index % perRow);
        ++index;
    }
    setModeButton(100);
    return bar;
}

// setChecked emits no clicked signal, and the exclusive group releases the button that was down. A
// mode without a button, such as 13, changes nothing: the earlier button stays down.
void MainPanel::setModeButton(int mode) {
    if (QAbstractButton* b = modes_.button(mode)) b->setChecked(true);
}

// The index is -1 when no page is current; widget() then gives null and the frame stays where it
// is.
void MainPanel::followChannelPage(int index) {
    QWidget* target = pgChan_->widget(index);
    if (!target) return;
    // Adding the frame to another page's layout also takes it out of the former page. Qt hides a
    // widget when its parent changes, hence the show() that follows.
    target->layout()->addWidget(listArea_);
    listArea_->show();
}

void MainPanel::widenSidePagesFor(const QWidget* list, int listWidth) {
    // Only while the satellite page shows: the favourites page sets its own width.
    if (pgSatFav_->currentWidget() != pageSat_) return;
    QList<int> sizes = splitter_->sizes();
    if (sizes.size() < 2) return;
    // What lies around the list: page margins and the tab frame (estimated before it shows).
    const QWidget* side = splitter_->widget(0);
    // The difference in widths is measured only when the list is on screen and narrower than its
    // side; before that the widths are not yet laid out.
    const int around = list->isVisible() && side->width() > list->width()
                           ? side->width() - list->width()
                           : 16;
    // For example, a list width of 280 with 16 around it asks for 296, so sizes of 240 and 960
    // become 296 and 904. A list width of 500 would ask for 516 and is held at 420.
    const int wanted = std::min(listWidth + around, kMaxSideWidth);
    if (sizes[0] >= wanted) return;
    const int total = sizes[0] + sizes[1];
    sizes[0] = wanted;
    // The sum of both sides is kept. The lower bound of 0 matters when the whole splitter is
    // narrower than the wanted width.
    sizes[1] = std::max(total - wanted, 0);
    splitter_->setSizes(sizes);
}

} // namespace teshhd::gui
