/*
 * Shows one comparison as a tree of titled groups and writes it to a text or JSON file.
 * setComparison() takes ownership of the comparison and calls fill(), which rebuilds the labels
 * and the tree through a TreeBuilder made for that one pass; a language change runs fill() again
 * on the same data. Channel rows of the new side carry their slot under ChannelRole, and a
 * double-click on one reports it through channelActivated, while other rows open or close. Both
 * exports read the held comparison, not the document, and share writeExport() for the dialog, the
 * overwrite question and the writing.
 */
#include "panels/compare_panel.h"

#include "base/atomic_file.h"

#include "base/cp1252.h"
#include "compare/comparison_text.h"
#include "compare/comparison_values.h"
#include "lists/channel_list_model.h"
#include "shell/prompter.h"
#include "shell/text_bindings.h"
#include "views/main_list.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

// Marks the title rows.
constexpr int TitleRole = Qt::UserRole + 2;

QString utf8(const std::string& s) {
    return QString::fromStdString(s);
}

// A title row: bold, its text across all columns.
QTreeWidgetItem* titleItem(const QString& title, int count) {
    auto* item = new QTreeWidgetItem(QStringList{QStringLiteral("%1 (%2)").arg(title).arg(count)});
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    // fill() finds the rows to span and to open by this mark.
    item->setData(0, TitleRole, true);
    return item;
}

// One changed field: its name and both values.
struct FieldValues {
    QString name;
    QString oldValue;
    QString newValue;
};

// Fills a row with the fields that changed and both values side by side; with more than one
// field, each field gets a row of its own below as well.
void setChanges(QTreeWidgetItem* item, const std::vector<FieldValues>& fields) {
    // The three lists run in step: the same position in each belongs to the same field.
    QStringList names, olds, news;
    for (const FieldValues& f : fields) {
        names << f.name;
        olds << f.oldValue;
        news << f.newValue;
    }
    // Two changed fields a and b, going from 1 to 3 and from 2 to 4, give "a, b", "1  |  2" and "3
    // |  4".
    item->setText(ComparePanel::FieldsColumn, names.join(QStringLiteral(", ")));
    item->setText(ComparePanel::OldColumn, olds.join(QStringLiteral("  |  ")));
    item->setText(ComparePanel::NewColumn, news.join(QStringLiteral("  |  ")));
    item->setToolTip(ComparePanel::OldColumn, olds.join(QStringLiteral("\n")));
    item->setToolTip(ComparePanel::NewColumn, news.join(QStringLiteral("\n")));
    // A single field is already complete in the row itself, so it gets no row below.
    if (fields.size() < 2) return;
    for (const FieldValues& f : fields) {
        auto* child = new QTreeWidgetItem(item);
        child->setText(ComparePanel::FieldsColumn, f.name);
        child->setText(ComparePanel::OldColumn, f.oldValue);
        child->setText(ComparePanel::NewColumn, f.newValue);
        child->setToolTip(ComparePanel::OldColumn, f.oldValue);
        child->setToolTip(ComparePanel::NewColumn, f.newValue);
        // The field rows repeat the channel's slot, so a double-click on them leads to the channel
        // too. Satellite and transponder rows carry no slot, and neither do their field rows.
        const QVariant slot = item->data(0, ComparePanel::ChannelRole);
        if (slot.isValid()) child->setData(0, ComparePanel::ChannelRole, slot);
    }
}

QString channelSlotText(int c) {
    // Pads with zeros to four digits: 37 gives "0037". A longer number is not cut.
    return QStringLiteral("%1").arg(c, 4, 10, QLatin1Char('0'));
}

// Builds the tree from one comparison, in the language of `text`. The field names stay the
// comparison's own.
class TreeBuilder {
  public:
    using Text = std::function<QString(const char*)>;
    // Keeps only a reference to the comparison, so the builder must not outlive it. The items it
    // builds hold their own texts and slot numbers and no longer need the builder.
    TreeBuilder(const ShownComparison& s, Text text)
        : s_(s), text_(std::move(text)), oldRows_(s.oldDb, s.decimal),
          newRows_(s.newDb, s.decimal) {}

    // The four top rows come back without a parent; they belong to the caller until they are added
    // to a tree.
    QList<QTreeWidgetItem*> build() {
        return {satellites(), transponders(), channels(), favourites()};
    }

  private:
    // The channel's row as the main list shows it: Id, Ca, L and Name, then provider,
    // transponder, satellite and service type; every column in the tooltip.
    QTreeWidgetItem* channelItem(ChannelRowTexts& rows, int c) {
        const std::vector<std::string> cols = rows.columns(c);
        // Blank columns are left out, so that no separator stands beside an empty text.
        QStringList more;
        for (Column col : {ColProvider, ColTransponder, ColSatellite, ColServiceType})
            if (!text::trimmed(cols[size_t(col)]).empty()) more << utf8(cols[size_t(col)]);
        // All four texts go into one arg() call, which replaces the markers in a single pass; a
        // channel name that contains "%1" is therefore shown as it is.
        QString text = QStringLiteral("%1 %2%3  %4")
                           .arg(utf8(cols[ColId]), utf8(cols[ColCa]), utf8(cols[ColLock]),
                                utf8(cols[ColName]));
        if (!more.isEmpty())
            text += QStringLiteral("   \u00B7   ") + more.join(QStringLiteral("   \u00B7   "));
        auto* item = new QTreeWidgetItem(QStringList{text});
        QStringList tip;
        // The columns as the main list names them.
        for (int col = 0; col < ColumnCount; ++col)
            tip << QStringLiteral("%1: %2").arg(
                text_(ChannelListModel::columnLabel(col).toLatin1().constData()),
                utf8(cols[size_t(col)]));
        item->setToolTip(ComparePanel::ItemColumn, tip.join(QLatin1Char('\n')));
        return item;
    }
    QTreeWidgetItem* newChannelItem(int c) {
        QTreeWidgetItem* item = channelItem(newRows_, c);
        // The slot counts in the new database, which selectInMainList() checks against the open
        // one.
        item->setData(0, ComparePanel::ChannelRole, c);
        return item;
    }
    QTreeWidgetItem* oldChannelItem(int c) {
        // No ChannelRole is set: the slot belongs to the old database, and in the open one it may
        // be empty or hold another channel.
        QTreeWidgetItem* item = channelItem(oldRows_, c);
        item->setToolTip(ComparePanel::ItemColumn, item->toolTip(ComparePanel::ItemColumn) +
                                                       QStringLiteral("\n\n") +
                                                       text_("cmpNotOpen"));
        return item;
    }

    static QTreeWidgetItem* textItem(const QString& text) {
        auto* item = new QTreeWidgetItem(QStringList{text});
        item->setToolTip(ComparePanel::ItemColumn, text);
        return item;
    }

    // The four groups of one kind; only the groups that hold something.
    template <typename Slot, typename MakeOld, typename MakeNew, typename Fields>
    QTreeWidgetItem* kind(const QString& title, const KindChanges<Slot>& c, MakeOld&& oldItem,
                          MakeNew&& newItem, Fields&& changedFields,
                          const std::function<QString(Slot)>& slotText) {
        // An entry counts once however many of its fields changed: 2 added, 1 removed and 3
        // changed give 6.
        const int count =
            int(c.added.size() + c.removed.size() + c.changed.size() + c.moved.size());
        QTreeWidgetItem* top = titleItem(title, count);
        auto group = [&](const QString& name, size_t n) {
            QTreeWidgetItem* g = titleItem(name, int(n));
            top->addChild(g);
            return g;
        };
        if (!c.added.empty()) {
            QTreeWidgetItem* g = group(text_("cmpAdded"), c.added.size());
            for (const Slot& s : c.added)
                g->addChild(newItem(s));
        }
        if (!c.removed.empty()) {
            // Rows of this group are built from the old database; those of the other three groups
            // come from the new one.
            QTreeWidgetItem* g = group(text_("cmpRemoved"), c.removed.size());
            for (const Slot& s : c.removed)
                g->addChild(oldItem(s));
        }
        if (!c.changed.empty()) {
            QTreeWidgetItem* g = group(text_("cmpChanged"), c.changed.size());
            for (const SlotChange<Slot>& ch : c.changed) {
                QTreeWidgetItem* item = newItem(ch.newSlot);
                std::vector<FieldValues> fields = changedFields(ch);
                // A changed item that also stands in another slot gets the slot as one more field,
                // after its own.
                if (ch.oldSlot != ch.newSlot)
                    fields.push_back(
                        {QStringLiteral("slot"), slotText(ch.oldSlot), slotText(ch.newSlot)});
                g->addChild(item);
                setChanges(item, fields);
            }
        }
        if (!c.moved.empty()) {
            QTreeWidgetItem* g = group(text_("cmpMoved"), c.moved.size());
            for (const SlotChange<Slot>& ch : c.moved) {
                QTreeWidgetItem* item = newItem(ch.newSlot);
                g->addChild(item);
                // The slot is the only field given here, so setChanges() adds no rows below a
                // moved item.
                setChanges(item,
                           {{QStringLiteral("slot"), slotText(ch.oldSlot), slotText(ch.newSlot)}});
            }
        }
        return top;
    }

    QTreeWidgetItem* satellites() {
        // Gives a row maker tied to one database, so that kind() can be handed one for each side.
        // The pointer stays good as long as the comparison lives.
        auto item = [](const Database& db) {
            return [p = &db](int k) { return textItem(utf8(satelliteText(*p, k))); };
        };
        auto fields = [this](const SlotChange<int>& c) {
            std::vector<FieldValues> out;
            // Walks the mask bit by bit: a mask of 5 gives entries for bits 1 and 4. The test of
            // `bit` ends the loop once the shift has pushed the highest bit out; the resulting 0
            // would otherwise pass the comparison forever.
            for (uint32_t bit = 1; bit && bit <= c.fields; bit <<= 1)
                if (c.fields & bit)
                    out.push_back({fieldName(ItemKind::Satellite, bit),
                                   utf8(satelliteFieldText(s_.oldDb, c.oldSlot, bit)),
                                   utf8(satelliteFieldText(s_.newDb, c.newSlot, bit))});
            return out;
        };
        return kind<int>(text_("cmpSatellites"), s_.diff.satellites, item(s_.oldDb), item(s_.newDb),
                         fields, [this](int k) { return text_("cmpSlot").arg(k); });
    }

    QTreeWidgetItem* transponders() {
        auto item = [](const Database& db) {
            return [p = &db](TpSlot s) {
                // Tabs in the text become the same dot separator that the channel rows use.
                return textItem(utf8(transponderText(*p, s))
                                    .replace(QLatin1Char('\t'), QStringLiteral("   \u00B7   ")));
            };
        };
        auto fields = [this](const SlotChange<TpSlot>& c) {
            std::vector<FieldValues> out;
            // Each value is read with the slot of its own side, because a changed transponder may
            // stand in different slots of the two databases.
            for (uint32_t bit = 1; bit && bit <= c.fields; bit <<= 1)
                if (c.fields & bit)
                    out.push_back({fieldName(ItemKind::Transponder, bit),
                                   utf8(transponderFieldText(s_.oldDb, c.oldSlot, bit)),
                                   utf8(transponderFieldText(s_.newDb, c.newSlot, bit))});
            return out;
        };
        // A transponder's slot is a pair, so its text takes two numbers, the satellite's and the
        // transponder's.
        return kind<TpSlot>(text_("cmpTransponders"), s_.diff.transponders, item(s_.oldDb),
                            item(s_.newDb), fields,
                            [this](TpSlot s) { return text_("cmpTpSlot").arg(s.sat).arg(s.tp); });
    }

    QTreeWidgetItem* channels() {
        auto fields = [this](const SlotChange<int>& c) {
            std::vector<FieldValues> out;
            // The number format is the view setting copied when the comparison was made; a later
            // switch shows only after comparing again.
            for (uint32_t bit = 1; bit && bit <= c.fields; bit <<= 1)
                if (c.fields & bit)
                    out.push_back({fieldName(ItemKind::Channel, bit),
                                   utf8(channelFieldText(s_.oldDb, c.oldSlot, bit, s_.decimal)),
                                   utf8(channelFieldText(s_.newDb, c.newSlot, bit, s_.decimal))});
            return out;
        };
        return kind<int>(
            text_("cmpChannels"), s_.diff.channels, [this](int c) { return oldChannelItem(c); },
            [this](int c) { return newChannelItem(c); }, fields, channelSlotText);
    }

    QTreeWidgetItem* favourites() {
        // This number counts the lists that differ, not the differences in them; each list below
        // shows its own count.
        QTreeWidgetItem* top = titleItem(text_("cmpFavourites"), int(s_.diff.favourites.size()));
        for (const FavouriteChanges& f : s_.diff.favourites) {
            // A new title and a new order count one each: 2 added, 1 removed and a new title give
            // 4.
            const int changes =
                int(f.added.size() + f.removed.size()) + (f.title ? 1 : 0) + (f.reordered ? 1 : 0);
            QTreeWidgetItem* list = titleItem(listTitle(s_.newDb, f.list), changes);
            top->addChild(list);
            auto group = [&](const QString& name, size_t n) {
                QTreeWidgetItem* g = titleItem(name, int(n));
                list->addChild(g);
                return g;
            };
            if (!f.added.empty()) {
                QTreeWidgetItem* g = group(text_("cmpAdded"), f.added.size());
                for (int c : f.added)
                    g->addChild(newChannelItem(c));
            }
            if (!f.removed.empty()) {
                QTreeWidgetItem* g = group(text_("cmpRemoved"), f.removed.size());
                for (int c : f.removed)
                    g->addChild(oldChannelItem(c));
            }
            if (f.title) {
                QTreeWidgetItem* item = textItem(text_("cmpListTitle"));
                group(text_("cmpChanged"), 1)->addChild(item);
                setChanges(item, {{QStringLiteral("title"), titleText(s_.oldDb, f.list),
                                   titleText(s_.newDb, f.list)}});
            }
            // What moved where is not listed: the row names the field "order" and leaves both
            // value columns empty.
            if (f.reordered) {
                QTreeWidgetItem* item = textItem(text_("cmpReordered"));
                group(text_("cmpMoved"), 1)->addChild(item);
                item->setText(ComparePanel::FieldsColumn, QStringLiteral("order"));
            }
        }
        return top;
    }

    static QString fieldName(ItemKind kind, uint32_t bit) {
        // The callers pass a single bit, so the first name is the one wanted; without a name the
        // text is empty. The length is passed along because a string_view need not end in a zero.
        const std::vector<std::string_view> names = fieldNames(kind, bit);
        return names.empty() ? QString()
                             : QString::fromLatin1(names[0].data(), qsizetype(names[0].size()));
    }
    static QString titleText(const Database& db, int list) {
        // List numbers start at 1 while favourite() is indexed from 0, so list 1 reads
        // favourite(0). The title is converted from Windows-1252 to UTF-8 first, as utf8()
        // expects.
        return utf8(text::cp1252ToUtf8(db.favourite(list - 1).title()));
    }
    QString listTitle(const Database& db, int list) const {
        return text_("cmpFavList").arg(list).arg(titleText(db, list));
    }

    const ShownComparison& s_;
    Text text_;
    ChannelRowTexts oldRows_, newRows_;
};

// Favourites count by their changes here, unlike on their top row: one list with 3 added channels
// adds 3 to this total but shows as 1 there.
int differenceCount(const DatabaseComparison& d) {
    auto count = [](const auto& k) {
        return int(k.added.size() + k.removed.size() + k.changed.size() + k.moved.size());
    };
    int n = count(d.satellites) + count(d.transponders) + count(d.channels);
    for (const FavouriteChanges& f : d.favourites)
        n += int(f.added.size() + f.removed.size()) + (f.title ? 1 : 0) + (f.reordered ? 1 : 0);
    return n;
}

} // namespace

ComparePanel::ComparePanel(QWidget* parent, Prompter& prompter,
                           std::function<QString(const char*)> text)
    : QDialog(parent), prompter_(prompter), text_(std::move(text)) {
    setObjectName(QStringLiteral("FormCompare"));
    // The main window has to stay usable beside this one, as a double-click here selects a row
    // there.
    setModal(false);
    setSizeGripEnabled(true);

    // fill() writes to both labels, the tree and the status line, so all of them are created
    // before bindTexts() hooks it up below.
    sides_ = new QLabel(this);
    sides_->setObjectName(QStringLiteral("lbCompareSides"));
    sides_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("lbCompareSummary"));
    QFont bold = summary_->font();
    bold.setBold(true);
    summary_->setFont(bold);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tvCompare"));
    tree_->setColumnCount(ColumnCount);
    bindHeader(tree_, {"cmpItem", "cmpFields", "cmpOldValue", "cmpNewValue"});
    // Lets the view measure one row for all, which saves time on long comparisons but requires
    // that all rows be equally high.
    tree_->setUniformRowHeights(true);
    tree_->setAlternatingRowColors(true);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setAllColumnsShowFocus(true);
    // The itemDoubleClicked handler below decides what a double-click does. With the built-in
    // expanding left on, a title row would toggle twice, and a changed channel would open as well
    // as being reported.
    tree_->setExpandsOnDoubleClick(false);
    tree_->header()->setStretchLastSection(true);
    tree_->setColumnWidth(ItemColumn, 560);
    tree_->setColumnWidth(FieldsColumn, 150);
    tree_->setColumnWidth(OldColumn, 230);

    status_ = new QLabel(text_("lbCompareStatus"), this);
    status_->setObjectName(QStringLiteral("lbCompareStatus"));

    refresh_ = new QPushButton(text_("BtnCompareRefresh"), this);
    refresh_->setObjectName(QStringLiteral("BtnCompareRefresh"));
    bindHint(refresh_, refresh_->objectName());
    exportText_ = new QPushButton(text_("BtnCompareText"), this);
    exportText_->setObjectName(QStringLiteral("BtnCompareText"));
    exportJson_ = new QPushButton(text_("BtnCompareJson"), this);
    exportJson_->setObjectName(QStringLiteral("BtnCompareJson"));
    close_ = new QPushButton(text_("BtnCompareClose"), this);
    close_->setObjectName(QStringLiteral("BtnCompareClose"));
    // A comparison on screen is shown again in the language in use.
    bindTexts(this, [this](const i18n::Catalogue&) { fill(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(refresh_);
    buttons->addWidget(exportText_);
    buttons->addWidget(exportJson_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sides_);
    layout->addWidget(summary_);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    resize(1180, 640);

    connect(refresh_, &QPushButton::clicked, this, &ComparePanel::refreshRequested);
    connect(exportText_, &QPushButton::clicked, this, &ComparePanel::exportText);
    connect(exportJson_, &QPushButton::clicked, this, &ComparePanel::exportJson);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QVariant slot = item->data(0, ChannelRole);
        if (slot.isValid())
            emit channelActivated(slot.toInt());
        else
            item->setExpanded(!item->isExpanded());
    });
}

ComparePanel::~ComparePanel() = default;

void ComparePanel::setComparison(std::unique_ptr<ShownComparison> shown) {
    // The earlier comparison is freed here while its rows are still in the tree; they hold copies
    // of their texts and do not refer to it.
    shown_ = std::move(shown);
    fill();
}

void ComparePanel::setStatus(const QString& text) {
    // The text lasts until the next fill(), which puts the standing line back, so a message about
    // a new comparison must be set after setComparison().
    status_->setText(text);
}

void ComparePanel::fill() {
    // Deletes the items, so no pointer to a row may be kept across a fill. Before the first
    // comparison a language change gets no further than the test below.
    tree_->clear();
    if (!shown_) return;
    setWindowTitle(shown_->title);
    sides_->setText(text_("cmpOldSide").arg(shown_->oldLabel) + QLatin1Char('\n') +
                    text_("cmpNewSide").arg(shown_->newLabel));
    const int n = differenceCount(shown_->diff);
    summary_->setText(n == 0   ? text_("cmpNoDifference")
                      : n == 1 ? text_("cmpOneDifference")
                               : text_("cmpDifferences").arg(n));
    status_->setText(text_("lbCompareStatus"));
    // Painting is held back while the rows are added and opened; it must be switched on again at
    // the end, or the tree would stay frozen.
    tree_->setUpdatesEnabled(false);
    TreeBuilder builder(*shown_, text_);
    tree_->addTopLevelItems(builder.build());
    // Title rows (kinds, groups, favourite lists) span the columns and are open; the field
    // rows of changed items stay closed.
    std::function<void(QTreeWidgetItem*)> open = [&](QTreeWidgetItem* item) {
        // A row without the mark ends the descent, so nothing below a changed item is visited.
        if (!item->data(0, TitleRole).toBool()) return;
        // Spanning and expanding work only on items that already belong to a tree widget, so this
        // pass has to follow addTopLevelItems().
        item->setFirstColumnSpanned(true);
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            open(item->child(i));
    };
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        open(tree_->topLevelItem(i));
    tree_->setUpdatesEnabled(true);
}

void ComparePanel::exportText() {
    if (!shown_) return;
    QByteArray bytes;
    // Each line ends in a bare line feed, also on Windows, since the bytes are put together here
    // by hand.
    for (const std::string& line :
         comparisonLines(shown_->diff, shown_->oldDb, shown_->newDb, shown_->decimal)) {
        bytes.append(line.data(), qsizetype(line.size()));
        bytes.append('\n');
    }
    writeExport(text_("cmpExportText"), QStringLiteral("Text file (*.txt)"), QStringLiteral("txt"),
                bytes);
}

void ComparePanel::exportJson() {
    if (!shown_) return;
    // The JSON is made from the differences alone, while the text export is also given both
    // databases and the number format.
    const std::string json = comparisonJson(shown_->diff) + "\n";
    writeExport(text_("cmpExportJson"), QStringLiteral("JSON file (*.json)"),
                QStringLiteral("json"), QByteArray(json.data(), qsizetype(json.size())));
}

void ComparePanel::writeExport(const QString& title, const QString& filter, const QString& suffix,
                               const QByteArray& bytes) {
    // The folder proposed was fixed when the comparison was made. An empty path means no file was
    // chosen, and nothing is written.
    QString path = prompter_.saveFile(this, title, shown_->folder, filter, suffix);
    if (path.isEmpty()) return;
    // With the suffix "txt" the name "changes" becomes "changes.txt", while "changes.old" stays.
    // This has to come before the test for an existing file, so that the question concerns the
    // name really written.
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
    if (QFileInfo::exists(path)) {
        const QString question = QLatin1Char('[') + path + QStringLiteral("]\r\n") +
                                 text_("opd3_17") + QStringLiteral("\r\n");
        // Any answer but Yes ends the export and leaves the existing file as it is.
        if (prompter_.question(this, BoxKind::Warning, text_("boxWarning"), question) !=
            Answer::Yes)
            return;
    }
    // Written whole to a temporary file, then renamed over the target.
    if (const QString error = writeFileAtomically(path, bytes); !error.isEmpty()) {
        // The result is the error text and is empty on success. After an error the status line
        // keeps its earlier text.
        prompter_.error(this, text_("boxError"), path + QLatin1Char('\n') + error);
        return;
    }
    setStatus(text_("cmpWritten").arg(path));
}

} // namespace teshhd::gui
