// The satellite list's commands that delete or move satellites: "Delete Satellite" (Delete),
// "Move Up"/"Move Down" (Ctrl+Up/Down, only in "Sort by default").
#pragma once

#include <QObject>

namespace teshhd::gui {

class ListViews;
struct FeatureContext;

class SatelliteCommands : public QObject {
    Q_OBJECT
  public:
    SatelliteCommands(const FeatureContext& ctx, ListViews& views, QObject* parent);

    void mnuDelSatClick();
    void mnuupsatClick();
    void mnudownsatClick();

  private:
    void move(int direction);
    bool eventFilter(QObject* watched, QEvent* event) override;

    const FeatureContext& ctx_;
    ListViews& views_;
};

} // namespace teshhd::gui
