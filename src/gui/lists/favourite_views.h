// The " Favourites " page: the ten favourite views gfav1..gfav10 (one shown at a time) with
// their list buttons, dropping rows onto them, sorting by column, the titles drop-down
// efavleft, and the Favoris menu built from the titles (MakeMenuFav).
#pragma once

#include "editing/favourite_edits.h"
#include "i18n/catalogue.h"

#include <QObject>
#include <QTreeView>
#include <array>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace teshhd::gui {

class DropDownPanel;
class FavouriteViewModel;
class MainPanel;
class SourceViews;
struct FeatureContext;

// One favourite view: a drop target for rows of the channel views.
class FavouriteListView : public QTreeView {
    Q_OBJECT
  public:
    FavouriteListView(int n, QWidget* parent);
    int number() const { return n_; }
    FavouriteViewModel* favouriteModel() const { return model_; }
    // The insertion index of a drop at `pos`: the row under it (the row after it in its lower
    // half), 0 on the group heading, the end below the last row.
    int insertionIndex(const QPoint& pos) const;

  signals:
    // Rows dragged from `source` dropped before row `insertIndex`; `copy` while Ctrl is held.
    void dropped(QObject* source, int insertIndex, bool copy);

  protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    int n_;
    FavouriteViewModel* model_;
};

// The caption of favourite list n (1 to 10): its title, or "Favori #n" in the language in use
// when it has none.
QString favouriteListCaption(const Document& doc, int n, const i18n::Catalogue& texts);

class FavouritePage : public QObject {
    Q_OBJECT
  public:
    // The page is the main panel's favourites page; the views join `sources`. The views are
    // shown again whenever a command names the favourites.
    FavouritePage(const FeatureContext& ctx, MainPanel& panel, SourceViews& sources,
                  QObject* parent);

    // All ten views, their titles, the title fields and the Favoris menu from the document.
    void refresh();
    // Shows list n (1..10): the only visible view, its button down, the source view, focused.
    void showList(int n);
    int shownList() const { return shown_; }
    // The list whose button is down; 0 when none is.
    int pressedList() const;
    FavouriteListView* view(int n) const;
    // mnufavClick: the favourites page with list n.
    void mnufavClick(int n);
    // MakeMenuFav: the Favoris menu and the hints of the list buttons.
    void MakeMenuFav();
    // editfavorite1: the titles drop-down, its fields filled from the views.
    void openTitles();
    void validateTitles();
    DropDownPanel* titlesPanel() const { return efavleft_; }
    // Sorting options: btnApplyAll, btnApplyOnly, btnApplyRestore.
    void btnApplyAllClick();
    void btnApplyOnlyClick();
    void btnApplyRestoreClick();
    bool sortable(int n, FavouriteSort column) const;
    // A drop on view `target` of the rows selected in view `source` (99 or 1..10), before row
    // `at`; `copy` while Ctrl is held. The rows land selected in the target.
    void dropRows(int target, int source, int at, bool copy);

  private:
    void build();
    QWidget* buildSorting(QWidget* parent);
    void headerClicked(int n, int section);
    void applySorting(int n);
    void pageShown(int index);

    const FeatureContext& ctx_;
    MainPanel& panel_;
    SourceViews& sources_;
    std::array<FavouriteListView*, 10> views_{};
    std::array<QToolButton*, 10> lbfav_{};
    std::array<QLineEdit*, 10> efav_{};
    std::array<std::array<bool, 4>, 10> sortable_{};
    std::array<std::pair<int, Qt::SortOrder>, 10> sorted_{}; // last sorted column and order
    std::array<QCheckBox*, 4> cbTriFav_{};
    QButtonGroup* buttons_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    DropDownPanel* efavleft_ = nullptr;
    QAction* editfavorite1_ = nullptr;
    QMenu* menu07_ = nullptr;
    int shown_ = 1;
    QList<int> satelliteSizes_; // the splitter's sizes while the satellites page showed
};

} // namespace teshhd::gui
