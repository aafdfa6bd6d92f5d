// The language file builder window (TForm2): the entries of a language file retyped one by one
// and saved as a new language file.
#pragma once

#include "i18n/language_builder.h"
#include "shell/text_bindings.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace teshhd::i18n {
class Catalogue;
}

namespace teshhd::gui {

class Prompter;

class LanguageBuilderWindow : public QDialog {
    Q_OBJECT
  public:
    // `languageDir`: the folder new files are saved in and loaded from ("LanguageHD").
    LanguageBuilderWindow(Prompter& prompter, const QString& languageDir,
                          QWidget* parent = nullptr);

    // menu1_8Click: captions from the catalogue (as the current language file left them),
    // the built-in English file in the list, then the window runs modally.
    int menu1_8Click(const i18n::Catalogue& catalogue);
    // The same without running modally: captions and the built-in English file.
    void prepare(const i18n::Catalogue& catalogue);

    // The window's commands.
    void Button1Click(); // save a language file
    void Button2Click(); // close, through the close question
    void Button3Click(); // load another language file
    void acceptEdit();   // Enter in the edit field
    // True when the window may close: no unsaved changes, or the user answered Yes.
    bool FormCloseQuery();

    const i18n::LanguageBuilder& builder() const { return builder_; }
    QTreeWidget* list() const { return list1_; }
    QLineEdit* edit() const { return edit1_; }
    // The selected row's index in builder().rows(), or -1.
    qsizetype selectedRow() const;
    // The list item of a row.
    QTreeWidgetItem* rowItem(qsizetype row) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape, the title bar's close button and Button2 all end here.
    void reject() override;

  private:
    struct Texts {
        QString caption, validate, close, load, hintList, hintEdit;
        QString overwrite, warning, notSaved, proceed;
    };

    void loadBuiltIn();
    void loadFile(const QString& path);
    void showLoad(const i18n::BuilderLoad& load, const QString& path);
    void fillList();
    void refreshRow(qsizetype row);
    void showRowText(QTreeWidgetItem* item, bool focusEdit);
    bool confirmDiscard();
    bool makeLanguageDir();
    QString text(const char* label) const;

    Prompter& prompter_;
    QString languageDir_;
    Texts texts_;
    // The texts in use: the built-in ones until prepare() takes the window's.
    i18n::Catalogue catalogue_ = builtInCatalogue();
    i18n::LanguageBuilder builder_;

    QLabel* fx1_ = nullptr;
    QLabel* fx2_ = nullptr;
    QTreeWidget* list1_ = nullptr;
    QTreeWidgetItem* group_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button3_ = nullptr;
};

// Opens the builder modally over `parent` (the main window's menu1_8): one window per
// opening, so each opening starts again from the built-in English file.
void runLanguageBuilder(QWidget* parent, Prompter& prompter, const QString& languageDir,
                        const i18n::Catalogue& catalogue);

} // namespace teshhd::gui
