/*
 * Stands in for a user at the keyboard. A prompt is first recorded in asked_, then a question
 * takes its answer from answers_ and a file dialog its name from files_, both first in, first out.
 * Two-way and three-way questions share one queue, so a script must be filled in the order the
 * questions will come. clear() forgets the record but leaves the queues and the unanswered count.
 */
#include "shell/scripted_prompter.h"

namespace teshhd::gui {

QList<ScriptedPrompter::Prompt> ScriptedPrompter::asked(const QString& type) const {
    QList<Prompt> out;
    for (const Prompt& p : asked_)
        if (p.type == type) out.append(p);
    return out;
}

void ScriptedPrompter::showMessage(QWidget* parent, BoxKind kind, const QString& title, const QString& text) {
    // The values follow the order of Prompt's fields; the empty braces are the folder, which a
    // message does not have.
    asked_.append({QStringLiteral("message"), kind, title, text, {}, parent});
}

Answer ScriptedPrompter::askQuestion(QWidget* parent, BoxKind kind, const QString& title, const QString& text,
                                  const QString&, const QString&) {
    asked_.append({QStringLiteral("question"), kind, title, text, {}, parent});
    return nextAnswer(fallback_);
}

Answer ScriptedPrompter::askQuestion3(QWidget* parent, BoxKind kind, const QString& title,
                                   const QString& text, const QString&, const QString&,
                                   const QString&) {
    // Recorded under the same type as a two-way question, so asked("question") returns both kinds
    // mixed, in order.
    asked_.append({QStringLiteral("question"), kind, title, text, {}, parent});
    return nextAnswer(fallback3_);
}

Answer ScriptedPrompter::nextAnswer(Answer fallback) {
    if (!answers_.isEmpty()) return answers_.dequeue();
    // With one answer queued and no fallback set, a first question gets that answer; a second
    // raises unanswered_ to 1 and is dismissed.
    if (!hasFallback_) ++unanswered_;
    return hasFallback_ ? fallback : Answer::Dismissed;
}

QString ScriptedPrompter::nextFile() {
    if (files_.isEmpty()) {
        ++unanswered_;
        return {};
    }
    return files_.dequeue();
}

QString ScriptedPrompter::chooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filter) {
    asked_.append({QStringLiteral("open"), BoxKind::Question, title, filter, folder, parent});
    return nextFile();
}

QString ScriptedPrompter::chooseSaveFile(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filter, const QString&) {
    asked_.append({QStringLiteral("save"), BoxKind::Question, title, filter, folder, parent});
    return nextFile();
}

} // namespace teshhd::gui
