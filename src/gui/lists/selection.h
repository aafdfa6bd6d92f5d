// The channel views the channel commands act on: the main list (source view 99) and the ten
// favourite views (1..10), which of them is the source view, and their selected rows read in
// view order.
#pragma once

#include "editing/channel_selection.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <vector>

class QAbstractItemView;
class QModelIndex;
class QTreeView;

namespace teshhd::gui {

// The rows a command reads from a view: at most the limit, in view order.
struct SelectedRows {
    ChannelSelection selection; // source, channels, and positions in a favourite view
    std::vector<int> positions; // the view-order position of each row taken
    QStringList names;          // the Name column of each row taken
    int total = 0;              // rows selected in the view
    bool cut() const { return total > int(selection.channels.size()); }
    bool empty() const { return selection.empty(); }
};

class SourceViews : public QObject {
    Q_OBJECT
  public:
    // Both kinds of view show groups on the top level and channel rows below them; each row
    // carries its channel slot under `channelRole`, whether it shows that channel under
    // `showsRole`, and its name in column `nameColumn`.
    SourceViews(QTreeView* mainList, int channelRole, int showsRole, int mainNameColumn,
                QObject* parent);
    void addFavouriteView(int n, QTreeView* view, int nameColumn);

    // The source view: 99, 1..10, or -1 before any view was used. A press of any mouse button
    // in a view, its focus and showing a favourite list make it the source view.
    int source() const { return source_; }
    void setSource(int source);

    QTreeView* view(int source) const;
    // The source view number of a view (or of its viewport); -1 for other widgets.
    int sourceOf(const QObject* widget) const;

    // The selected rows of `source` that show a channel, in view order, at most `limit`.
    SelectedRows selectedRows(int source, int limit = kSelectionLimit) const;
    // The selected rows of the source view.
    SelectedRows sourceRows(int limit = kSelectionLimit) const {
        return selectedRows(source_, limit);
    }
    // Number of channel rows of a view, and the row at a view-order position (invalid
    // index when out of range). Positions count the rows of every group in order.
    int rowCount(int source) const;
    QModelIndex rowAt(int source, int position) const;
    int positionOf(int source, const QModelIndex& row) const;
    // The position of the first row showing channel c, -1 when none does.
    int positionOfChannel(int source, int c) const;

    void clearSelection(int source);
    // Selects exactly the rows at these positions; the first becomes current and is scrolled to.
    void selectRows(int source, const std::vector<int>& positions);

  signals:
    void sourceChanged(int source);

  private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void watch(QTreeView* view);

    QTreeView* main_;
    std::array<QTreeView*, layout::kFavouriteLists> favourites_{};
    std::array<int, layout::kFavouriteLists + 1> nameColumns_{};
    int role_;
    int showsRole_;
    int source_ = kNoView;
};

} // namespace teshhd::gui
