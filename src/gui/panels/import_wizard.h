// The import wizard panimport: the Options, Satellites, Favourites and Log pages, the second
// file's favourite lists (gfavx1..gfavx10) and the run that merges the checked satellites from
// the second file, ending with the rebuild and the global list.
#pragma once

#include "import/import_options.h"
#include "import/imported_file.h"
#include "widgets/log_memo.h"
#include "widgets/satellite_check_list.h"

#include <QFrame>
#include <memory>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace teshhd::gui {

class FavouriteViewModel;
class ListViews;
class RadioGroup;
struct FeatureContext;

class ImportWizard : public QFrame {
    Q_OBJECT
  public:
    // Adds mnuUpdateFile to the satellite menu and answers File > menu1_4; after a run the
    // lists of `views` show the global list.
    ImportWizard(const FeatureContext& ctx, ListViews& views);
    ~ImportWizard() override;

    void mnuUpdateFileClick(); // chooses the second file and opens the wizard
    void BtnNextImportClick();
    void BtnPrevImportClick();
    void BtnImportClick();
    void BtnCancelImportClick();
    void cbImportFavClick();
    void cbUpperNameBisClick();
    void impfClick(int n);   // n = 0..9
    void lbfavxClick(int n); // n = 1..10
    // FillFavx: the second file's ten lists in gfavx1..gfavx10.
    void FillFavx();

    bool running() const { return running_; }
    // The options as the Options and Favourites pages show them.
    import::ImportOptions options() const;
    // The lines of the log memoimp.
    QStringList logLines() const { return memoimp_->lines(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildOptionsPage(QWidget* page);
    void buildSatellitesPage(QWidget* page);
    void buildFavouritesPage(QWidget* page);
    void buildLogPage(QWidget* page);
    QString text(const char* label) const;
    void warning(const QString& message);
    void fillList();
    void uncheckAll();
    void setOptionPagesEnabled(bool on);
    QList<int> checkedSlots() const;
    void fillFavouriteCaptions();
    void appendLog(const QString& line);
    void flushLog();
    void clearLog();
    void hostClosed();

    const FeatureContext& ctx_;
    ListViews& views_;
    // The second file as last read; none before the first (it holds a whole database).
    std::unique_ptr<import::ImportedFile> file_;

    QLabel* ititre_ = nullptr;
    QTabWidget* pgimport_ = nullptr;
    std::array<QWidget*, 4> pages_{};
    RadioGroup* rgimport_ = nullptr;
    QCheckBox* cbNewTp_ = nullptr;
    QCheckBox* cbImportFav_ = nullptr;
    QCheckBox* cbOnlyFav_ = nullptr;
    QCheckBox* cbImportTitleFav_ = nullptr;
    QCheckBox* cbUpperNameBis_ = nullptr;
    RadioGroup* rgUpperNameBis_ = nullptr;
    QLabel* lbimp1_ = nullptr;
    SatelliteCheckList* implist_ = nullptr;
    std::array<QCheckBox*, 10> impf_{};
    std::array<QComboBox*, 10> cbimp_{};
    std::array<QToolButton*, 10> lbfavx_{};
    std::array<QTreeView*, 10> gfavx_{};
    std::array<FavouriteViewModel*, 10> favxModels_{};
    QStackedWidget* favxStack_ = nullptr;
    LogMemo* memoimp_ = nullptr;
    QPushButton* BtnPrevImport_ = nullptr;
    QPushButton* BtnCancelImport_ = nullptr;
    QPushButton* BtnNextImport_ = nullptr;
    QPushButton* BtnImport_ = nullptr;

    bool running_ = false; // the import runs; cleared by a confirmed Close
    bool shown_ = false;   // the panel is in the modal host
};

} // namespace teshhd::gui
