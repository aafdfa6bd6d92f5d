// Item model of one favourite view: one group (the list's title) with one row per entry.
#pragma once

#include "views/favourite_rows.h"

#include <QAbstractItemModel>

namespace teshhd::gui {

class FavouriteViewModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    // Column 0 is the group column; columns 1..12 are the row columns of the core.
    static constexpr int columnOf(FavouriteColumn c) { return int(c) + 1; }
    static constexpr int kColumns = FavouriteColumnCount + 1;

    explicit FavouriteViewModel(QObject* parent = nullptr);

    // Replaces the content in one reset.
    void setView(const QString& title, std::vector<FavouriteRow> rows);
    const std::vector<FavouriteRow>& rows() const { return rows_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Drops are the view's: the model never decodes dragged rows itself.
    bool dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) override {
        return false;
    }
    Qt::DropActions supportedDragActions() const override {
        return Qt::CopyAction | Qt::MoveAction;
    }
    Qt::DropActions supportedDropActions() const override {
        return Qt::CopyAction | Qt::MoveAction;
    }

  private:
    QString title_;
    QStringList captions_; // by section, in the language in use
    std::vector<FavouriteRow> rows_;
};

} // namespace teshhd::gui
