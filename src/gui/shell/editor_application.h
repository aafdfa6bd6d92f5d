// The application object: an exception that escapes an event handler is shown, not fatal.
#pragma once

#include <QApplication>

namespace teshhd::gui {

class EditorApplication : public QApplication {
  public:
    using QApplication::QApplication;
    // Commands catch their own errors (the command runner); this is the last net for the
    // rest: the error is shown and the event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace teshhd::gui
