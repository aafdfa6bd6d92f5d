// The prompter that shows real message boxes and file dialogs.
#pragma once

#include "shell/prompter.h"

namespace teshhd::gui {

class QtPrompter : public Prompter {
  public:
    void message(QWidget* parent, BoxKind kind, const QString& title, const QString& text) override;
    Answer question(QWidget* parent, BoxKind kind, const QString& title, const QString& text,
                    const QString& yesText, const QString& noText) override;
    Answer question3(QWidget* parent, BoxKind kind, const QString& title, const QString& text,
                     const QString& yesText, const QString& noText,
                     const QString& cancelText) override;
    QString openFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter, const QString& defaultSuffix) override;
};

} // namespace teshhd::gui
