/*
 * Lets the user combine satellites, languages, a display type and CAS systems in one panel. fill
 * rebuilds the check lists from the database and sets the starting choices; choice later turns the
 * ticks and radio positions back into a MultiChoice. Satellites are identified by the slot stored
 * with each item, languages and CAS systems by their text, which is converted from code page 1252
 * for display and back again on reading. The buttons only emit signals, so the owner calls choice
 * when okClicked arrives.
 */
#include "lists/multi_panel.h"

#include "base/cp1252.h"
#include "shell/text_bindings.h"
#include "views/satellite_picker.h"
#include "views/working_lists.h"
#include "widgets/radio_group.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace teshhd::gui {

namespace {

// The single selection is just the highlighted row; what counts as chosen is the tick of each
// item, which is independent of it.
QListWidget* checkList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    return list;
}

// The flags replace the default ones, so ItemIsUserCheckable must be among them for the user to
// change a tick. `data` is left empty for lists whose items are known by their text alone.
void addChecked(QListWidget* list, const QString& text, bool checked, QVariant data = {}) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, data);
}

// Used for language codes and CAS names. Satellite captions do not pass through here, as they are
// handed to Qt as UTF-8 already.
QString fromCp1252(const std::string& s) { return QString::fromStdString(text::cp1252ToUtf8(s)); }

} // namespace

MultiPanel::MultiPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panMulti"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);

    multisat_ = checkList("multisat", this);
    multilang_ = checkList("multilang", this);
    multicas_ = checkList("multicas", this);
    multisat_->setMinimumSize(260, 320);
    multilang_->setMinimumSize(110, 320);
    multicas_->setMinimumSize(170, 200);

    const i18n::Catalogue& texts = builtInCatalogue();
    rgmultiTri_ = new RadioGroup(QStringLiteral("rgmultiTri"),
                                 texts.text(QStringLiteral("rgmultiTri")), {}, this);
    bindItems(rgmultiTri_, {"typeTv", "typeRadio", "typeTvRadio"});
    rgmultiCAS_ = new RadioGroup(QStringLiteral("rgmultiCAS"),
                                 texts.text(QStringLiteral("rgmultiCAS")), {}, this);
    bindItems(rgmultiCAS_, itemLabels(rgmultiCAS_->objectName(), 3));

    auto* right = new QVBoxLayout;
    right->addWidget(rgmultiTri_);
    right->addWidget(rgmultiCAS_);
    right->addWidget(multicas_, 1);

    grid->addWidget(multisat_, 0, 0);
    grid->addWidget(multilang_, 0, 1);
    grid->addLayout(right, 0, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(texts.text(QStringLiteral("BtnValidProv")), this);
    ok->setObjectName(QStringLiteral("BtnOkMulti"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(texts.text(QStringLiteral("opd2_1")), this);
    cancel->setObjectName(QStringLiteral("BtnCancelMulti"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 1, 0, 1, 3);

    connect(ok, &QPushButton::clicked, this, &MultiPanel::okClicked);
    connect(cancel, &QPushButton::clicked, this, &MultiPanel::cancelClicked);
    // Keeps the CAS list's visibility in step with the radio group while the panel is in use.
    connect(rgmultiCAS_, &RadioGroup::itemIndexChanged, this, &MultiPanel::rgmultiCASClick);
    hide();
}

// Each call starts afresh and drops earlier ticks: no satellite is ticked, only "<ALL>" among the
// languages, and every CAS system. Only the display type and the CAS type are taken from
// `initial`; any lists in it are not looked at.
void MultiPanel::fill(const Database& db, const MultiChoice& initial) {
    multisat_->clear();
    for (const SatelliteRow& row : buildSatellitePicker(db, SatelliteOrder::Default).panelRows)
        addChecked(multisat_, QString::fromStdString(row.caption), false, row.slot);
    multilang_->clear();
    for (const std::string& code : FillLang())
        addChecked(multilang_, fromCp1252(code), code == "<ALL>");
    multicas_->clear();
    for (const std::string& name : FillCAS(db)) addChecked(multicas_, fromCp1252(name), true);
    rgmultiTri_->setItemIndex(initial.displayType);
    rgmultiCAS_->setItemIndex(initial.casType);
    // Called directly so that the CAS list is shown or hidden correctly even if setting the index
    // brought no change to signal.
    rgmultiCASClick();
    // Highlights the first satellite without ticking it, which gives the keyboard a place to
    // start.
    if (multisat_->count() > 0) multisat_->setCurrentRow(0);
}

// Collects the ticks in list order: with the satellites of slots 4 and 9 ticked, `satellites`
// becomes {4, 9}. "<ALL>" is returned as an ordinary language entry, and nothing ticked gives
// empty vectors, so the caller has to interpret both.
MultiChoice MultiPanel::choice() const {
    MultiChoice c;
    for (int i = 0; i < multisat_->count(); ++i)
        if (multisat_->item(i)->checkState() == Qt::Checked)
            c.satellites.push_back(multisat_->item(i)->data(Qt::UserRole).toInt());
    for (int i = 0; i < multilang_->count(); ++i)
        if (multilang_->item(i)->checkState() == Qt::Checked)
            c.languages.push_back(text::utf8ToCp1252(multilang_->item(i)->text().toStdString()));
    // Ticks are read whether or not the list is visible, so with CAS type 1 the systems are still
    // returned and casType tells the caller which type applies.
    for (int i = 0; i < multicas_->count(); ++i)
        if (multicas_->item(i)->checkState() == Qt::Checked)
            c.casSystems.push_back(text::utf8ToCp1252(multicas_->item(i)->text().toStdString()));
    c.displayType = rgmultiTri_->itemIndex();
    c.casType = rgmultiCAS_->itemIndex();
    return c;
}

void MultiPanel::focusSatellites() { multisat_->setFocus(); }
void MultiPanel::focusLanguages() { multilang_->setFocus(); }

// Index 1 alone hides the list. Its items and ticks are kept, so they reappear unchanged when
// another type is chosen.
void MultiPanel::rgmultiCASClick() { multicas_->setVisible(rgmultiCAS_->itemIndex() != 1); }

} // namespace teshhd::gui
