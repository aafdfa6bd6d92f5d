// File > "Compare with file..." and "Changes since opening": the database as each open left
// it, the comparisons shown in the comparison window, and a compared channel selected in the
// main list. Comparing only reads the document.
#pragma once

#include "database/database.h"

#include <QObject>
#include <QString>
#include <optional>

namespace teshhd::gui {

class ComparePanel;
class ListViews;
class MainPanel;
struct FeatureContext;

class CompareCommands : public QObject {
    Q_OBJECT
  public:
    // Answers the Files menu's menuCompareFile and menuCompareOpened; a double-click in the
    // comparison window selects the channel in the main list of `views`.
    CompareCommands(const FeatureContext& ctx, ListViews& views, MainPanel& panel,
                    QObject* parent);

    // Keeps the open database as it is now as the state "as opened": after every successful
    // open and new file; a save leaves it as it is.
    void rememberOpened();

    // The menu commands.
    void compareWithFile();
    void changesSinceOpening();

    // Shows the global list and selects the row of channel slot `c` of the open database;
    // false (with the reason in the comparison window) when the open database no longer holds
    // the channel the comparison showed in that slot.
    bool selectInMainList(int c);

    ComparePanel* panel() const { return panel_; }

  private:
    enum class Source { None, Opened, File };
    // Compares the source's database (old) with the open one (new) and shows the result.
    void show(Source source);
    bool loadedOrWarn();

    const FeatureContext& ctx_;
    ListViews& views_;
    MainPanel& main_;
    ComparePanel* panel_;
    std::optional<Database> opened_;
    QString openedName_;
    std::optional<Database> file_;
    QString filePath_;
    Source shown_ = Source::None;
    bool placed_ = false; // the window was given its first place
};

} // namespace teshhd::gui
