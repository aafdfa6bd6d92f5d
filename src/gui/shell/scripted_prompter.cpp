#include "shell/scripted_prompter.h"

namespace teshhd::gui {

QList<ScriptedPrompter::Prompt> ScriptedPrompter::asked(const QString& type) const {
    QList<Prompt> out;
    for (const Prompt& p : asked_)
        if (p.type == type) out.append(p);
    return out;
}

void ScriptedPrompter::message(QWidget*, BoxKind kind, const QString& title, const QString& text) {
    asked_.append({QStringLiteral("message"), kind, title, text, {}});
}

Answer ScriptedPrompter::question(QWidget*, BoxKind kind, const QString& title, const QString& text,
                                  const QString&, const QString&) {
    asked_.append({QStringLiteral("question"), kind, title, text, {}});
    if (answers_.isEmpty()) {
        ++unanswered_;
        return Answer::Dismissed;
    }
    return answers_.dequeue();
}

Answer ScriptedPrompter::question3(QWidget* parent, BoxKind kind, const QString& title,
                                   const QString& text, const QString& yesText,
                                   const QString& noText, const QString&) {
    return question(parent, kind, title, text, yesText, noText);
}

QString ScriptedPrompter::nextFile() {
    if (files_.isEmpty()) {
        ++unanswered_;
        return {};
    }
    return files_.dequeue();
}

QString ScriptedPrompter::openFile(QWidget*, const QString& title, const QString& folder,
                                   const QString& filter) {
    asked_.append({QStringLiteral("open"), BoxKind::Question, title, filter, folder});
    return nextFile();
}

QString ScriptedPrompter::saveFile(QWidget*, const QString& title, const QString& folder,
                                   const QString& filter, const QString&) {
    asked_.append({QStringLiteral("save"), BoxKind::Question, title, filter, folder});
    return nextFile();
}

} // namespace teshhd::gui
