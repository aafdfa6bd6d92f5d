// One column of a tree view that takes the width the other columns leave when the view grows.
#pragma once

#include <QObject>

class QTreeView;

namespace teshhd::gui {

// The column is never narrower than the width it was given or last dragged to (its base);
// when the view is wider than all columns together, it takes the spare width. The other
// columns keep their widths, dragged or not.
class SpareWidthColumn : public QObject {
  public:
    SpareWidthColumn(QTreeView* view, int column);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void resized(int column, int newSize);
    void fit();

    QTreeView* view_;
    int column_;
    int base_;
    bool fitting_ = false;
};

} // namespace teshhd::gui
