/*
 * Presents a grouped channel list to Qt as a two-level tree, with groups on top and channel rows
 * beneath. No node objects exist: an index's internal id alone says whether it is a group or a row
 * and to which group a row belongs, and index(), parent(), channelAt() and data() must all read it
 * alike. Content arrives whole through setList(), while header texts come separately through the
 * text binding. Dragged rows leave the model as plain text.
 */
#include "lists/channel_list_model.h"

#include "shell/text_bindings.h"

#include <QFont>
#include <QMimeData>
#include <QSet>

namespace teshhd::gui {

const char* const ChannelListModel::kMimeType = "application/x-teshhd-channels";

ChannelListModel::ChannelListModel(QObject* parent) : QAbstractItemModel(parent) {
    bindTexts(this, [this](const i18n::Catalogue& c) {
        // The group column's caption goes in first so that a position in captions_ equals the
        // header section: column 0 of the core lands at section 1. hints_ must stay in step, hence
        // its empty first entry.
        captions_ = {c.text(QStringLiteral("listChanGroup"))};
        hints_ = {QString()};
        for (int column = 0; column < ColumnCount; ++column) {
            captions_.append(c.text(columnLabel(column)));
            hints_.append(c.hint(columnLabel(column)));
        }
        emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
    });
}

QString ChannelListModel::columnLabel(int column) {
    return QStringLiteral("listChanCol%1").arg(column);
}

void ChannelListModel::setList(MainList list) {
    // Internal ids are positions inside list_, so indexes handed out earlier mean nothing after
    // the swap; the reset makes views and selections drop them.
    beginResetModel();
    list_ = std::move(list);
    endResetModel();
}

bool ChannelListModel::isGroup(const QModelIndex& index) const {
    return index.isValid() && index.internalId() == 0;
}

int ChannelListModel::channelAt(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == 0) return -1;
    // The id is one above the group's position: id 3 with row 5 reads groups[2].rows[5].
    const Group& g = list_.groups[size_t(index.internalId() - 1)];
    const Row& r = g.rows[size_t(index.row())];
    return r.channel;
}

QModelIndex ChannelListModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= kColumns) return {};
    if (!parent.isValid()) {
        if (row >= int(list_.groups.size())) return {};
        return createIndex(row, column, quintptr(0));
    }
    // Rows have no children, so a parent with a non-zero id gives an invalid index.
    if (parent.internalId() != 0) return {};
    const Group& g = list_.groups[size_t(parent.row())];
    if (row >= int(g.rows.size())) return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex ChannelListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int ChannelListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(list_.groups.size());
    // By Qt's tree convention only column 0 of a group has children.
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    return int(list_.groups[size_t(parent.row())].rows.size());
}

int ChannelListModel::columnCount(const QModelIndex&) const { return kColumns; }

QVariant ChannelListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.internalId() == 0) {
        const Group& g = list_.groups[size_t(index.row())];
        if (index.column() != kGroupColumn) return {};
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(g.title) + QStringLiteral(" (%1)").arg(g.rows.size());
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    const Row& r = list_.groups[size_t(index.internalId() - 1)].rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // A blank row shows no text but still answers ChannelRole, so callers must ask
        // ShowsChannelRole before using its channel.
        if (index.column() == kGroupColumn || r.blank) return {};
        return QString::fromUtf8(r.columns[size_t(index.column() - 1)]);
    case Qt::FontRole:
        if (r.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case ChannelRole:
        return r.channel;
    case ShowsChannelRole:
        return !r.blank;
    default:
        return {};
    }
}

QVariant ChannelListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    if (role == Qt::DisplayRole) return captions_.value(section);
    // A section with an empty hint falls through to the invalid variant and gets no tooltip.
    if (role == Qt::ToolTipRole && !hints_.value(section).isEmpty()) return hints_.value(section);
    return {};
}

Qt::ItemFlags ChannelListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    // Groups stay enabled but cannot be selected or dragged.
    if (index.internalId() == 0) return f;
    f |= Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (dragEnabled_) f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList ChannelListModel::mimeTypes() const { return {QString::fromLatin1(kMimeType)}; }

QMimeData* ChannelListModel::mimeData(const QModelIndexList& indexes) const {
    // A selected row brings one index per column: each row is taken once, in order. Blank
    // rows carry no channel along.
    QByteArray payload;
    // The key needs the group id as well, because row numbers start again at 0 in each group.
    QSet<QPair<quintptr, int>> seen;
    for (const QModelIndex& i : indexes) {
        int c = channelAt(i);
        if (c < 0 || !i.data(ShowsChannelRole).toBool() || seen.contains({i.internalId(), i.row()}))
            continue;
        seen.insert({i.internalId(), i.row()});
        payload += QByteArray::number(c) + '\n';
    }
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kMimeType), payload);
    return mime;
}

} // namespace teshhd::gui
