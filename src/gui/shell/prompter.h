// The one way the window asks and tells: message boxes, questions and file dialogs.
#pragma once

#include <QString>

class QWidget;

namespace teshhd::gui {

enum class BoxKind { Information, Warning, Question, Error };

// The user's answer to a question; Dismissed when the box was closed without a button.
// Cancel is the third button of a three-way question.
enum class Answer { Yes, No, Dismissed, Cancel };

class Prompter {
  public:
    virtual ~Prompter() = default;

    // A box with one OK button.
    virtual void message(QWidget* parent, BoxKind kind, const QString& title,
                         const QString& text) = 0;
    // A box with two buttons; yesText and noText replace the standard captions when given.
    virtual Answer question(QWidget* parent, BoxKind kind, const QString& title,
                            const QString& text, const QString& yesText = {},
                            const QString& noText = {}) = 0;
    // A box with three buttons: Yes, No and Cancel with the given captions.
    virtual Answer question3(QWidget* parent, BoxKind kind, const QString& title,
                             const QString& text, const QString& yesText, const QString& noText,
                             const QString& cancelText) = 0;
    // File dialogs: an empty result means the dialog was cancelled. `filter` is in Qt's
    // "Description (*.ext)" form.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter, const QString& defaultSuffix) = 0;

    void information(QWidget* p, const QString& title, const QString& text) {
        message(p, BoxKind::Information, title, text);
    }
    void warning(QWidget* p, const QString& title, const QString& text) {
        message(p, BoxKind::Warning, title, text);
    }
    void error(QWidget* p, const QString& title, const QString& text) {
        message(p, BoxKind::Error, title, text);
    }
};

} // namespace teshhd::gui
