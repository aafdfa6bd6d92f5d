// A read-only log of a long run: lines wait in a buffer and reach the memo in one insertion at
// each flush, so that a merge logging hundreds of lines between two event-loop turns costs one
// layout, not hundreds. The lines are kept beside the text: a memo cannot tell an empty first
// line from none.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace teshhd::gui {

class LogMemo : public QPlainTextEdit {
  public:
    explicit LogMemo(QWidget* parent = nullptr);

    void appendLine(const QString& line) { pending_.append(line); }
    // Moves the waiting lines into the memo and scrolls to the end.
    void flush();
    void clearLog();
    // The lines shown so far (those still waiting are not).
    const QStringList& lines() const { return lines_; }

  private:
    QStringList lines_;
    QStringList pending_;
};

} // namespace teshhd::gui
