// The language file builder's rows: the entries of a loaded language file, retyped one by one
// and saved as a new language file in the single-byte code page.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace teshhd::i18n {

// One entry line of the loaded file, split so that only its text is retyped.
struct BuilderRow {
    bool accepted = false; // taken from the edit field since the file was loaded
    QString loaded;        // the entry's text as loaded
    QString current;       // the text that is saved
    QString head;          // the line up to the first "=" and the character after it
    QString tail;          // the characters that close the entry: "/>

    QString line() const { return head + current + tail; }
    // The control and property the head names, for example "BtnImport Caption".
    QString label() const;
};

enum class BuilderLoadStatus {
    Loaded,
    WrongFrame, // the first two lines that are not blank are not "<Translation>" and
                // "<Form1>", or the last two not "</Form1>" and "</Translation>"
    BadLine,    // an entry line without "=" or without "/>" after it
    Unreadable, // the file cannot be opened or read, is no regular file, or is far too large
};

struct BuilderLoad {
    BuilderLoadStatus status = BuilderLoadStatus::Loaded;
    QString detail; // what is wrong, with the line number, when the load was refused
    // Rows, by index, whose text was changed while loading: texts longer than kMaxText
    // characters are cut, and characters the code page lacks become '?'.
    QList<qsizetype> cutRows;
    QList<qsizetype> lossyRows;

    bool ok() const { return status == BuilderLoadStatus::Loaded; }
};

enum class AcceptStatus {
    Accepted,
    NoRow,     // no row is selected
    Unsavable, // the text holds characters a language file cannot store
};

struct AcceptOutcome {
    AcceptStatus status = AcceptStatus::Accepted;
    QString text;    // Accepted: the row's new current text, which the edit field shows
    QString refused; // Unsavable: the offending characters, each once, separated by blanks
};

class LanguageBuilder {
  public:
    // The longest entry text a load keeps.
    static constexpr qsizetype kMaxText = 255;

    // MakeListOrig: replaces the rows by the entries of a language file (UTF-8 with a
    // byte-order mark, or the single-byte code page without one). A refused load leaves the
    // rows and the unsaved-changes flag as they were; a load clears the flag.
    BuilderLoad makeListOrig(const QByteArray& bytes);
    BuilderLoad makeListOrigFromFile(const QString& path);
    BuilderLoad makeListOrigBuiltIn();

    const QList<BuilderRow>& rows() const { return rows_; }
    bool modified() const { return modified_; }

    // Accepts the edit field's text for a row (-1: none selected). A text of nothing but
    // blanks puts back the loaded text; the row is marked accepted either way.
    AcceptOutcome accept(qsizetype row, const QString& edit);

    // The saved file: the frame and one line per row in list order, CR LF line ends,
    // Windows-1252 without a byte-order mark.
    QStringList lines() const;
    QByteArray fileBytes() const;
    // Writes the file (replacing the target only once the whole file is written) and clears
    // the unsaved-changes flag. False with `error` filled when it cannot be written; the flag
    // is left set then.
    bool save(const QString& path, QString* error);

    // The characters of `text` that a saved file cannot hold (outside Windows-1252, or line
    // breaks), each once; empty when the text can be saved.
    static QString unsavableCharacters(const QString& text);

  private:
    QList<BuilderRow> rows_;
    bool modified_ = false;
};

} // namespace teshhd::i18n
