// Item model of the grouped channel list: groups on the top level, channel rows below.
#pragma once

#include "views/main_list.h"

#include <QAbstractItemModel>

namespace teshhd::gui {

class ChannelListModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    // Column 0 is the group column; columns 1..15 are the row columns of the core.
    static constexpr int kGroupColumn = 0;
    static constexpr int columnOf(Column c) { return int(c) + 1; }
    static constexpr int kColumns = ColumnCount + 1;
    // The channel slot of a row.
    static constexpr int ChannelRole = Qt::UserRole + 1;
    // Whether a row shows its channel (its first column a channel number): a blank row (its
    // transponder slot not in use) does not, and row commands never act on it.
    static constexpr int ShowsChannelRole = Qt::UserRole + 2;
    // MIME type of dragged rows: the channel slots as text, one per line.
    static const char* const kMimeType;

    explicit ChannelListModel(QObject* parent = nullptr);

    // The label of the caption (and hint) of a row column of the core: "listChanCol<n>".
    static QString columnLabel(int column);

    // Replaces the whole content in one reset.
    void setList(MainList list);
    const MainList& list() const { return list_; }
    void setDragEnabled(bool on) { dragEnabled_ = on; }

    // The channel slot of a row index, or -1 for a group or an invalid index.
    int channelAt(const QModelIndex& index) const;
    bool isGroup(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }

  private:
    // Row indexes carry their group number + 1 as internal id; groups carry 0.
    MainList list_;
    bool dragEnabled_ = true;
    QStringList captions_; // by section, in the language in use
    QStringList hints_;
};

} // namespace teshhd::gui
