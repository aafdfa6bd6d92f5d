// The panel panProv: renames a provider in every channel that bears its name.
#pragma once

#include <QFrame>

class QLineEdit;
class QPushButton;

namespace teshhd::gui {

class ProviderPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ProviderPanel(QWidget* parent = nullptr);

    // The old name shown, the new name empty, the new name focused.
    void start(const QString& oldName);
    QLineEdit* oldName() const { return eOldName_; }
    QLineEdit* newName() const { return eNewName_; }
    QPushButton* okButton() const { return ok_; }

  signals:
    void okClicked();     // BtnValidProvClick
    void cancelClicked(); // BtnCancelProvClick

  private:
    QLineEdit* eOldName_;
    QLineEdit* eNewName_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace teshhd::gui
