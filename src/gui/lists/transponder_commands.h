// The commands that delete transponders: "Delete selected transponder" (Delete in the
// transponder list), "Delete all transponders" and "Delete empty transponders" on the
// transponder and satellite menus.
#pragma once

#include <QObject>
#include <QString>

namespace teshhd::gui {

class ListViews;
struct FeatureContext;

class TransponderCommands : public QObject {
    Q_OBJECT
  public:
    TransponderCommands(const FeatureContext& ctx, ListViews& views, QObject* parent);

    void mnuDelTpClick();
    void mnuDelAllTpClick();
    void mnuDelEmptyTpClick();

  private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString satelliteName(int s) const;

    const FeatureContext& ctx_;
    ListViews& views_;
};

} // namespace teshhd::gui
