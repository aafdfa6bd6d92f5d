// The application object: an exception that escapes an event handler is shown, not fatal.
#pragma once

#include <QApplication>
#include <functional>

namespace teshhd::gui {

class EditorApplication : public QApplication {
  public:
    using QApplication::QApplication;
    // Commands catch their own errors (the command runner); this is the last net for the
    // rest: the error goes to the handler the window installs (its prompter, then every view
    // rebuilt), or to a plain box while there is none; the event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;

    using Handler = std::function<void(const QString& failure)>;
    // The window's handler; an empty one restores the plain box.
    static void setUnexpectedHandler(Handler handler);
};

} // namespace teshhd::gui
