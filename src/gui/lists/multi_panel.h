// The multi-choice panel panMulti: satellites, languages, display type, CAS type and systems.
#pragma once

#include "views/multi_choice.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace teshhd::gui {

class RadioGroup;

class MultiPanel : public QWidget {
    Q_OBJECT
  public:
    explicit MultiPanel(QWidget* parent = nullptr);

    // UpdateMultiList: fills the lists and sets the initial choices of a fresh opening.
    void fill(const Database& db, const MultiChoice& initial);
    // The choices as the panel shows them.
    MultiChoice choice() const;
    // Keyboard focus for the two warnings.
    void focusSatellites();
    void focusLanguages();

    QListWidget* satellites() const { return multisat_; }
    QListWidget* languages() const { return multilang_; }
    QListWidget* casSystems() const { return multicas_; }
    RadioGroup* displayType() const { return rgmultiTri_; }
    RadioGroup* casType() const { return rgmultiCAS_; }

  signals:
    void okClicked();
    void cancelClicked();

  private:
    // rgmultiCASClick: the CAS systems are shown unless the CAS type is "Free".
    void rgmultiCASClick();

    QListWidget* multisat_ = nullptr;
    QListWidget* multilang_ = nullptr;
    QListWidget* multicas_ = nullptr;
    RadioGroup* rgmultiTri_ = nullptr;
    RadioGroup* rgmultiCAS_ = nullptr;
};

} // namespace teshhd::gui
