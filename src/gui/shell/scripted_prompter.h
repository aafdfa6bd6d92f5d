// A prompter that answers from a script and records what was asked (tests, batch use).
#pragma once

#include "shell/prompter.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace teshhd::gui {

class ScriptedPrompter : public Prompter {
  public:
    struct Prompt {
        QString type; // "message", "question", "open", "save"
        BoxKind kind = BoxKind::Information;
        QString title;
        QString text;   // the box text, or the dialog's filter
        QString folder; // file dialogs only
        QWidget* parent = nullptr; // the box's parent
    };

    // The next question's answer and the next file dialog's result. A question with no
    // scripted answer is dismissed; a file dialog with no scripted name is cancelled; both
    // are counted in unanswered().
    void answer(Answer a) { answers_.enqueue(a); }
    void fileName(const QString& path) { files_.enqueue(path); }
    // What a question gets when no answer is scripted (Dismissed unless set); such answers
    // are not counted in unanswered().
    void setFallback(Answer twoWay, Answer threeWay) {
        fallback_ = twoWay;
        fallback3_ = threeWay;
        hasFallback_ = true;
    }

    const QList<Prompt>& asked() const { return asked_; }
    int unanswered() const { return unanswered_; }
    bool pending() const { return !answers_.isEmpty() || !files_.isEmpty(); }
    void clear() { asked_.clear(); }
    // The prompts of one type, in order.
    QList<Prompt> asked(const QString& type) const;

    void showMessage(QWidget* parent, BoxKind kind, const QString& title,
                     const QString& text) override;
    Answer askQuestion(QWidget* parent, BoxKind kind, const QString& title, const QString& text,
                       const QString& yesText, const QString& noText) override;
    Answer askQuestion3(QWidget* parent, BoxKind kind, const QString& title,
                        const QString& text, const QString& yesText, const QString& noText,
                        const QString& cancelText) override;
    QString chooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filter) override;
    QString chooseSaveFile(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filter, const QString& defaultSuffix) override;

  private:
    QString nextFile();
    Answer nextAnswer(Answer fallback);

    QQueue<Answer> answers_;
    QQueue<QString> files_;
    QList<Prompt> asked_;
    int unanswered_ = 0;
    bool hasFallback_ = false;
    Answer fallback_ = Answer::Dismissed, fallback3_ = Answer::Dismissed;
};

} // namespace teshhd::gui
