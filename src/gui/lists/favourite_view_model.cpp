/*
 * Shows one favourite list as a tree with a single top-level group, whose heading carries the
 * title and the number of entries, and one row per entry beneath it. Roles, MIME type and column
 * labels are borrowed from ChannelListModel, so code that reads an index or a drag can treat both
 * models alike. setView() replaces title and rows together. The model produces drag data itself,
 * but for incoming drags it only checks the format and leaves the drop to the view.
 */
#include "lists/favourite_view_model.h"

#include "lists/channel_list_model.h"
#include "shell/text_bindings.h"

#include <QFont>
#include <QMimeData>

namespace teshhd::gui {

namespace {

// The main list's column that each favourite column shows.
constexpr Column kSameAs[FavouriteColumnCount] = {
    ColId,        ColCa,       ColLock,     ColName,        ColProvider,  ColTransponder,
    ColServiceId, ColAudioPid, ColVideoPid, ColTeletextPid, ColSatellite, ColServiceType};

} // namespace

FavouriteViewModel::FavouriteViewModel(QObject* parent) : QAbstractItemModel(parent) {
    bindTexts(this, [this](const i18n::Catalogue& c) {
        // The group column only carries the list's title across the row.
        captions_ = {QString()};
        // The order of kSameAs is the order of the favourite columns, so entry 0 ends up at
        // section 1. A new favourite column needs its entry at the same position.
        for (Column column : kSameAs)
            captions_.append(c.text(ChannelListModel::columnLabel(int(column))));
        emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
    });
}

void FavouriteViewModel::setView(const QString& title, std::vector<FavouriteRow> rows) {
    beginResetModel();
    title_ = title;
    rows_ = std::move(rows);
    endResetModel();
}

// The group carries internal id 0, rows carry 1.
QModelIndex FavouriteViewModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= kColumns) return {};
    // The group exists even without rows, so an empty list still has a heading to show.
    if (!parent.isValid()) return row == 0 ? createIndex(0, column, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || row >= int(rows_.size())) return {};
    // With only one group a constant id is enough; the row number alone finds the entry.
    return createIndex(row, column, quintptr(1));
}

QModelIndex FavouriteViewModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    return createIndex(0, 0, quintptr(0));
}

int FavouriteViewModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return 1;
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    return int(rows_.size());
}

int FavouriteViewModel::columnCount(const QModelIndex&) const {
    return kColumns;
}

QVariant FavouriteViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.internalId() == 0) {
        if (index.column() != 0) return {};
        if (role == Qt::DisplayRole) return title_ + QStringLiteral(" (%1)").arg(rows_.size());
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    const FavouriteRow& r = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // Column 0 is left empty in rows, which shifts the text columns by one: section 4 reads
        // columns[3].
        if (index.column() == 0) return {};
        return QString::fromStdString(r.columns[size_t(index.column() - 1)]);
    case Qt::FontRole:
        if (r.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case ChannelListModel::ChannelRole:
        return r.channel;
    case ChannelListModel::ShowsChannelRole:
        // Favourite rows have no blank state, so each one counts as showing its channel.
        return true;
    default:
        return {};
    }
}

QVariant FavouriteViewModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= kColumns || role != Qt::DisplayRole)
        return {};
    return captions_.value(section);
}

Qt::ItemFlags FavouriteViewModel::flags(const QModelIndex& index) const {
    // The invalid index stands for the empty area below the rows, which must take drops as well,
    // for instance to append to a list.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    if (index.internalId() == 0) return Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren |
           Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList FavouriteViewModel::mimeTypes() const {
    return {QString::fromLatin1(ChannelListModel::kMimeType)};
}

QMimeData* FavouriteViewModel::mimeData(const QModelIndexList& indexes) const {
    // The drop reads the source view's selection; the payload only names the rows' channels.
    QByteArray payload;
    int last = -1;
    for (const QModelIndex& i : indexes) {
        // One index arrives per cell, so neighbouring indexes of the same row count once: rows 4,
        // 4, 4, 7, 7 give two lines. Starting at -1 lets row 0 through.
        if (!i.isValid() || i.internalId() == 0 || i.row() == last) continue;
        last = i.row();
        payload += QByteArray::number(rows_[size_t(i.row())].channel) + '\n';
    }
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(ChannelListModel::kMimeType), payload);
    return mime;
}

bool FavouriteViewModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                         const QModelIndex&) const {
    // The target position plays no part here, because the view works out the insertion point
    // itself.
    return data && data->hasFormat(QString::fromLatin1(ChannelListModel::kMimeType));
}

} // namespace teshhd::gui
