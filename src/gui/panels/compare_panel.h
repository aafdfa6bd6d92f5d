// The comparison window: what the open database changes against another state of it, as a
// grouped tree (kind, then added / removed / changed / moved), with text and JSON export.
#pragma once

#include "compare/comparison.h"
#include "database/database.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace teshhd::gui {

class Prompter;

// One comparison as the window shows it: both sides as they were compared, and the result.
// The new side is always the open database at the time of the comparison.
struct ShownComparison {
    Database oldDb;
    Database newDb;
    DatabaseComparison diff;
    QString title;    // the window title
    QString oldLabel; // what the old side is ("As opened: <file>")
    QString newLabel; // what the new side is
    QString folder;   // where the export dialogs start
    bool decimal = false;
};

class ComparePanel : public QDialog {
    Q_OBJECT
  public:
    // Tree columns.
    enum { ItemColumn, FieldsColumn, OldColumn, NewColumn, ColumnCount };
    // The channel slot in the new database of a channel row (added, changed, moved, entered a
    // favourite list), under this role of column 0; absent on every other row.
    static constexpr int ChannelRole = Qt::UserRole + 1;

    // `text` gives the current caption of a message label (the overwrite question).
    ComparePanel(QWidget* parent, Prompter& prompter, std::function<QString(const char*)> text);
    ~ComparePanel() override;

    // Replaces what the window shows.
    void setComparison(std::unique_ptr<ShownComparison> shown);
    const ShownComparison* comparison() const { return shown_.get(); }
    // A line under the tree, for what a double-click could not do.
    void setStatus(const QString& text);

    QTreeWidget* tree() const { return tree_; }
    // The export commands, as the buttons run them.
    void exportText();
    void exportJson();

  signals:
    // A channel row was double-clicked: its slot in the new database.
    void channelActivated(int slot);
    void refreshRequested();

  private:
    void fill();
    void writeExport(const QString& title, const QString& filter, const QString& suffix,
                     const QByteArray& bytes);

    Prompter& prompter_;
    std::function<QString(const char*)> text_;
    std::unique_ptr<ShownComparison> shown_;
    QLabel* sides_ = nullptr;
    QLabel* summary_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* exportText_ = nullptr;
    QPushButton* exportJson_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace teshhd::gui
