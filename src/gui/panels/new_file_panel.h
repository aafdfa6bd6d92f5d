// The new-file panel pannewfile: the template choice rgimport2 with OK and Abandon.
#pragma once

#include <QFrame>

class QPushButton;

namespace teshhd::gui {

class RadioGroup;

class NewFilePanel : public QFrame {
    Q_OBJECT
  public:
    explicit NewFilePanel(QWidget* parent = nullptr);

    // 0 older satellite names, 1 updated names, 2 no satellites.
    int option() const;
    RadioGroup* choices() const { return rgimport2_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  signals:
    void accepted(int option); // BtnNewOkClick
    void abandoned();          // BtnNewCancelClick

  private:
    RadioGroup* rgimport2_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace teshhd::gui
