// The one way the window asks and tells: message boxes, questions and file dialogs.
#pragma once

#include <QString>

class QWidget;

namespace teshhd::gui {

// Plain: a box without an icon, for counts and reports.
enum class BoxKind { Information, Warning, Question, Error, Plain };

// The user's answer to a question; Dismissed when the box was closed without a button.
// Cancel is the third button of a three-way question.
enum class Answer { Yes, No, Dismissed, Cancel };

// Every box and dialog belongs on top of what is open: while a modal dialog (the panel host)
// is shown, a box asked for the main window is given that dialog as its parent, so it is
// never hidden behind it.
class Prompter {
  public:
    virtual ~Prompter() = default;

    // A box with one OK button.
    void message(QWidget* parent, BoxKind kind, const QString& title, const QString& text) {
        showMessage(boxParent(parent), kind, title, text);
    }
    // A box with two buttons; yesText and noText replace the standard captions when given.
    Answer question(QWidget* parent, BoxKind kind, const QString& title, const QString& text,
                    const QString& yesText = {}, const QString& noText = {}) {
        return askQuestion(boxParent(parent), kind, title, text, yesText, noText);
    }
    // A box with three buttons: Yes, No and Cancel with the given captions.
    Answer question3(QWidget* parent, BoxKind kind, const QString& title, const QString& text,
                     const QString& yesText, const QString& noText, const QString& cancelText) {
        return askQuestion3(boxParent(parent), kind, title, text, yesText, noText, cancelText);
    }
    // File dialogs: an empty result means the dialog was cancelled. `filter` is in Qt's
    // "Description (*.ext)" form.
    QString openFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) {
        return chooseOpenFile(boxParent(parent), title, folder, filter);
    }
    QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter, const QString& defaultSuffix) {
        return chooseSaveFile(boxParent(parent), title, folder, filter, defaultSuffix);
    }

    void information(QWidget* p, const QString& title, const QString& text) {
        message(p, BoxKind::Information, title, text);
    }
    void warning(QWidget* p, const QString& title, const QString& text) {
        message(p, BoxKind::Warning, title, text);
    }
    void error(QWidget* p, const QString& title, const QString& text) {
        message(p, BoxKind::Error, title, text);
    }

    // The parent a box asked for `requested` gets: the modal dialog on top when one is shown
    // and `requested` is not inside it, otherwise `requested`.
    static QWidget* boxParent(QWidget* requested);

    // The captions of the boxes' own buttons (OK, and Yes and No where a question names none)
    // in the language in use; empty texts leave the toolkit's.
    struct ButtonTexts {
        QString ok, yes, no;
    };
    void setButtonTexts(const ButtonTexts& texts) { buttons_ = texts; }
    const ButtonTexts& buttonTexts() const { return buttons_; }

  protected:
    virtual void showMessage(QWidget* parent, BoxKind kind, const QString& title,
                             const QString& text) = 0;
    virtual Answer askQuestion(QWidget* parent, BoxKind kind, const QString& title,
                               const QString& text, const QString& yesText,
                               const QString& noText) = 0;
    virtual Answer askQuestion3(QWidget* parent, BoxKind kind, const QString& title,
                                const QString& text, const QString& yesText,
                                const QString& noText, const QString& cancelText) = 0;
    virtual QString chooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filter) = 0;
    virtual QString chooseSaveFile(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filter, const QString& defaultSuffix) = 0;

  private:
    ButtonTexts buttons_;
};

} // namespace teshhd::gui
