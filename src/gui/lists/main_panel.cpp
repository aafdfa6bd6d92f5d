#include "lists/main_panel.h"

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

struct ModeButton {
    int mode;
    const char* caption;
    const char* hint;
};

const char* const kHintGlobal =
    "Displays the global list of channels, depending on the filters selected above.";
const char* const kHintQuick =
    "Displays the channel list, by quick search, according to the selected filters above.";

// The display modes' buttons, in the order of the bar.
const ModeButton kModeButtons[] = {
    {100, "Global list", kHintGlobal},
    {0, "by Satellite", kHintGlobal},
    {3, "by Transponder",
     "Displays the list of transponders, depending on the filters selected above."},
    {4, "by Service Type", "Lists the types of channels, depending on the filters selected above."},
    {5, "by Provider", "Displays a list of providers, depending on the filters selected above."},
    {6, "by C.A.S",
     "Displays the list of Conditional Access Systems, based on filters selected above."},
    {7, "by FTA", "Displays a list of FTA channels, depending on the filters selected above."},
    {8, "by Locked",
     "Displays a list of locked channels, depending on the filters selected above."},
    {9, "by Lang",
     "Displays the channel list, by language, according to the selected filters above."},
    {10, "by A..Z",
     "Displays the channel list, by alphabetical order, according to the selected filters above."},
    {11, "by Pol.",
     "Displays the channel list, by polarization, according to the selected filters above."},
    {12, "Quick", kHintQuick},
    {14, "by Favoris", nullptr},
    {15, "by Multi Choice", kHintQuick},
};

// The widest the side pages grow by themselves to fit the satellite names.
constexpr int kMaxSideWidth = 420;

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
    pgChan_->addTab(page(QStringLiteral("tbc1"), pgChan_),
                    QStringLiteral(" TV Channels + Radio Channels "));
    pgChan_->addTab(page(QStringLiteral("tbc2"), pgChan_), QStringLiteral(" TV Channels "));
    pgChan_->addTab(page(QStringLiteral("tbc3"), pgChan_), QStringLiteral(" Radio Channels "));
    centreLayout->addWidget(pgChan_, 1);

    listArea_ = new QFrame(pgChan_->widget(0));
    listArea_->setObjectName(QStringLiteral("listChanArea"));
    listArea_->setFrameShape(QFrame::StyledPanel);
    new QVBoxLayout(listArea_);
    listArea_->layout()->setContentsMargins(0, 0, 0, 0);
    followChannelPage(0);
    connect(pgChan_, &QTabWidget::currentChanged, this, &MainPanel::followChannelPage);

    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 900});
}

void MainPanel::buildLeft(QWidget* host, QVBoxLayout* layout) {
    pgSatFav_ = new QTabWidget(host);
    pgSatFav_->setObjectName(QStringLiteral("pgSatFav"));
    pageSat_ = page(QStringLiteral("pageSat"), pgSatFav_);
    pageFav_ = page(QStringLiteral("pageFav"), pgSatFav_);
    pgSatFav_->addTab(pageSat_, QStringLiteral("Satellites"));
    pgSatFav_->addTab(pageFav_, QStringLiteral("Favourites"));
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
    const int perRow = (int(std::size(kModeButtons)) + 1) / 2;
    int index = 0;
    modes_.setExclusive(true);
    for (const ModeButton& m : kModeButtons) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("spd%1").arg(m.mode));
        b->setText(QString::fromLatin1(m.caption));
        if (m.hint) b->setToolTip(QString::fromLatin1(m.hint));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setProperty("tag", m.mode);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        modes_.addButton(b, m.mode);
        layout->addWidget(b, index / perRow, index % perRow);
        ++index;
    }
    setModeButton(100);
    return bar;
}

void MainPanel::setModeButton(int mode) {
    if (QAbstractButton* b = modes_.button(mode)) b->setChecked(true);
}

void MainPanel::followChannelPage(int index) {
    QWidget* target = pgChan_->widget(index);
    if (!target) return;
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
    const int around = list->isVisible() && side->width() > list->width()
                           ? side->width() - list->width()
                           : 16;
    const int wanted = std::min(listWidth + around, kMaxSideWidth);
    if (sizes[0] >= wanted) return;
    const int total = sizes[0] + sizes[1];
    sizes[0] = wanted;
    sizes[1] = std::max(total - wanted, 0);
    splitter_->setSizes(sizes);
}

} // namespace teshhd::gui
