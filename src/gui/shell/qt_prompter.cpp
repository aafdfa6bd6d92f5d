/*
 * Shows the prompter's boxes and file dialogs with Qt widgets, each call blocking until the user
 * has answered. The public methods of Prompter have already chosen the parent, so it is used here
 * as given. In a two-button question a caption comes from the caller, else from buttonTexts(),
 * else from Qt.
 */
#include "shell/qt_prompter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace teshhd::gui {

namespace {

QMessageBox::Icon iconOf(BoxKind kind) {
    switch (kind) {
    case BoxKind::Information:
        return QMessageBox::Information;
    case BoxKind::Warning:
        return QMessageBox::Warning;
    case BoxKind::Question:
        return QMessageBox::Question;
    case BoxKind::Error:
        return QMessageBox::Critical;
    case BoxKind::Plain:
        return QMessageBox::NoIcon;
    }
    // Reached only by a value outside the enum; without a default case, the compiler can warn
    // about a kind left out above.
    return QMessageBox::NoIcon;
}

} // namespace

void QtPrompter::showMessage(QWidget* parent, BoxKind kind, const QString& title, const QString& text) {
    QMessageBox box(iconOf(kind), title, text, QMessageBox::Ok, parent);
    if (!buttonTexts().ok.isEmpty()) box.button(QMessageBox::Ok)->setText(buttonTexts().ok);
    box.exec();
}

Answer QtPrompter::askQuestion(QWidget* parent, BoxKind kind, const QString& title,
                            const QString& text, const QString& yesText, const QString& noText) {
    QMessageBox box(iconOf(kind), title, text, QMessageBox::NoButton, parent);
    const QString yesCaption = yesText.isEmpty() ? buttonTexts().yes : yesText;
    const QString noCaption = noText.isEmpty() ? buttonTexts().no : noText;
    // With no caption from either source, the standard button brings Qt's own text; otherwise a
    // custom button takes the same role, which keeps its usual place in the row.
    QAbstractButton* yes = yesCaption.isEmpty() ? box.addButton(QMessageBox::Yes)
                                                : box.addButton(yesCaption, QMessageBox::YesRole);
    QAbstractButton* no = noCaption.isEmpty() ? box.addButton(QMessageBox::No)
                                              : box.addButton(noCaption, QMessageBox::NoRole);
    // Enter therefore answers No unless the user moves the focus.
    box.setDefaultButton(qobject_cast<QPushButton*>(no));
    box.exec();
    // The buttons are compared by pointer because exec() returns no standard button code for
    // custom ones.
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Dismissed;
}

Answer QtPrompter::askQuestion3(QWidget* parent, BoxKind kind, const QString& title,
                             const QString& text, const QString& yesText, const QString& noText,
                             const QString& cancelText) {
    QMessageBox box(iconOf(kind), title, text, QMessageBox::NoButton, parent);
    QAbstractButton* yes = box.addButton(yesText, QMessageBox::AcceptRole);
    QAbstractButton* no = box.addButton(noText, QMessageBox::DestructiveRole);
    QAbstractButton* cancel = box.addButton(cancelText, QMessageBox::RejectRole);
    // Unlike in askQuestion, Enter picks the first button here.
    box.setDefaultButton(qobject_cast<QPushButton*>(yes));
    // Escape or closing the box counts as Cancel, so the last return covers both.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Cancel;
}

QString QtPrompter::chooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString QtPrompter::chooseSaveFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter, const QString& defaultSuffix) {
    // The dialog is built by hand because the static getSaveFileName() takes no default suffix.
    // With the suffix "txt", a typed "list" becomes "list.txt", while "list.dat" stays as it is.
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // The command asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace teshhd::gui
