// The prompter that shows real message boxes and file dialogs.
#pragma once

#include "shell/prompter.h"

namespace teshhd::gui {

// Supplies the five virtual prompts that Prompter asks for: a message, a two-way and a three-way
// question, and the dialogs for opening and saving a file. The overrides are protected, so a
// caller holding a QtPrompter goes through the public members inherited from Prompter, as
// runEditor does with error(). It adds no state.
class QtPrompter : public Prompter {
  protected:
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
};

} // namespace teshhd::gui
