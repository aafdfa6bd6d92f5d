/*
 * Gathers log lines and inserts them into the view in batches, with lines_ holding what has been
 * inserted.
 */
#include "widgets/log_memo.h"

#include <QTextCursor>

namespace teshhd::gui {

LogMemo::LogMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void LogMemo::flush() {
    if (pending_.isEmpty()) return;
    QString chunk = pending_.join(QLatin1Char('\n'));
    // Flushing an empty line and later "a" must give two lines; lines_ then holds one entry, so
    // the break is added.
    if (!lines_.isEmpty()) chunk.prepend(QLatin1Char('\n'));
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(chunk);
    lines_ += pending_;
    pending_.clear();
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

void LogMemo::clearLog() {
    clear();
    lines_.clear();
    pending_.clear();
}

} // namespace teshhd::gui
