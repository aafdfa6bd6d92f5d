// The U2C export panel panU2C: its notes, cbExcludeHD, "Start Convert" and "Cancel".
#pragma once

#include "export/u2c_tables.h"

#include <QFrame>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace teshhd::gui {

struct FeatureContext;

class U2CPanel : public QFrame {
    Q_OBJECT
  public:
    // Answers File > "Save as U2C File" (menu1_2_bis).
    explicit U2CPanel(const FeatureContext& ctx);

    // File > "Save as U2C File": the no-data warning, or the panel in the modal host.
    void menu1_2_bisClick();
    // Asks for the target file (and whether to replace it), writes the archive, tells the
    // outcome and closes the panel. The database is only read.
    void BtnStartU2CClick();
    void BtnCancelU2CClick();

    // Where the page method of the satellites' addresses comes from (the update wizard's
    // choice); method #1 while none is set.
    void setPageMethod(std::function<exports::PageMethod()> method) {
        pageMethod_ = std::move(method);
    }
    // The export's options as the panel, the page method and the settings file give them.
    exports::U2COptions options() const;
    QCheckBox* excludeHD() const { return cbExcludeHD_; }

  private:
    void startConvert();

    const FeatureContext& ctx_;
    std::function<exports::PageMethod()> pageMethod_;
    QLabel* lbU2C2_;
    QCheckBox* cbExcludeHD_;
    QLabel* lbU2C1_;
    QPushButton* BtnStartU2C_;
    QPushButton* BtnCancelU2C_;
};

} // namespace teshhd::gui
