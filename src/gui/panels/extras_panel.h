// The print window panExtra: one favourite list as the table listExtra, printed, previewed
// and converted to .xls, .htm or .doc.
#pragma once

#include "export/document_export.h"
#include "export/print_table.h"

#include <QButtonGroup>
#include <QFrame>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace teshhd::gui {

class SourceViews;
struct FeatureContext;

class ExtrasPanel : public QFrame {
    Q_OBJECT
  public:
    // Adds "Print/Preview/Extras..." (mnuExtra) to the channel context menu, offered while a
    // favourite view of `sources` is the source view.
    ExtrasPanel(const FeatureContext& ctx, const SourceViews& sources);
    ~ExtrasPanel() override;

    // mnuExtraClick: the no-data warning, or the panel on the print list number.
    void mnuExtraClick();
    // The panel on list n (1..10), which becomes the print list number.
    void openOnList(int n);
    // A list button: list n shown with its title.
    void extraspdClick(int n);
    // Fills the table from favourite view L (0..9) with the shown columns and takes the
    // title field as the print title.
    void FillExtra(int L);
    // Printer set-up, then the table printed; the preview window.
    void BtnOkExtraClick();
    void BtnPreviewExtraClick();
    // The conversion menu popupExtra at the button's top left corner.
    void BtnSaveExtraClick();
    // Save dialog, then the table written in `format`.
    void convert(exports::DocumentFormat format);
    void BtnCancelExtraClick();

    // Paints the table as printed (the title of the last fill, today's date).
    int paintPages(QPrinter& printer) const;

    // The printer set-up (true: print) and the preview window (it paints through `paint`).
    // Tests replace them so that nothing waits for a user.
    using PrintSetup = std::function<bool(QPrinter& printer)>;
    using PreviewWindow =
        std::function<void(QPrinter& printer, std::function<void(QPrinter*)> paint)>;
    void setPrintDialogs(PrintSetup setup, PreviewWindow preview);

    int printList() const { return printList_; }
    const exports::PrintTable& table() const { return table_; }
    QAction* menuEntry() const { return mnuExtra_; }
    QTableWidget* list() const { return listExtra_; }
    QMenu* conversionMenu() const { return popupExtra_; }

  private:
    void buildTable();
    void showTable();
    void setTitleField(int n);
    QPrinter& printer();

    const FeatureContext& ctx_;
    const SourceViews& sources_;
    int printList_ = 1; // kept while the program runs, so the panel reopens on it
    exports::PrintTable table_;
    QString lastConversion_; // the save dialog's file, without its extension
    std::unique_ptr<QPrinter> printer_;
    PrintSetup printSetup_;
    PreviewWindow preview_;

    QAction* mnuExtra_ = nullptr;
    QButtonGroup listButtons_;
    QCheckBox* cExtraSat_ = nullptr;
    QCheckBox* cExtra_ = nullptr;
    QLabel* lbExtraTitle_ = nullptr;
    QLineEdit* eExtraTitle_ = nullptr;
    QTableWidget* listExtra_ = nullptr;
    QPushButton* BtnOkExtra_ = nullptr;
    QPushButton* BtnPreviewExtra_ = nullptr;
    QPushButton* BtnSaveExtra_ = nullptr;
    QPushButton* BtnCancelExtra_ = nullptr;
    QMenu* popupExtra_ = nullptr;
};

} // namespace teshhd::gui
