// The language file builder: loading the rows, accepting edits and the saved file.
#include "i18n/language_builder.h"

#include "i18n/language_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd::i18n;

namespace {

// The body must bring its own line ends. Its first entry becomes the third line of the file, so it
// stands at lines()[2] after loading.
QByteArray framed(const QByteArray& body) {
    return "<Translation>\r\n<Form1>\r\n" + body + "</Form1>\r\n</Translation>\r\n";
}

std::string str(const QString& s) {
    return s.toStdString();
}

// Needs CR LF after each line, the last one included. The split leaves an empty piece behind the
// final LF, which is removed, and chop(1) takes the CR off the others. With bare LF ends it would
// eat the last character of each line instead.
QList<QByteArray> crlfLines(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    for (QByteArray& l : lines)
        l.chop(1);
    return lines;
}

// A builder holding one edited row, to show that refused loads keep rows and flag.
LanguageBuilder editedBuilder() {
    // EXPECT and not ASSERT in here: the fatal form returns without a value and does not compile
    // in a function that returns one.
    LanguageBuilder b;
    EXPECT_TRUE(b.makeListOrig(framed("<A Caption=\"one\"/>\r\n<B Caption=\"two\"/>\r\n")).ok());
    EXPECT_EQ(b.accept(1, "deux").status, AcceptStatus::Accepted);
    return b;
}

} // namespace

// A fresh load leaves each row with current equal to loaded and not accepted, so modified() stays
// false. Rows and entries are paired by index, which is why their sizes are asserted before the
// loop.
TEST(LanguageBuilder, BuiltInEnglishGivesOneUnchangedRowPerEntry) {
    LanguageBuilder b;
    const BuilderLoad load = b.makeListOrigBuiltIn();
    ASSERT_TRUE(load.ok()) << str(load.detail);
    EXPECT_TRUE(load.cutRows.isEmpty());
    EXPECT_TRUE(load.lossyRows.isEmpty());
    ASSERT_EQ(b.rows().size(), builtInEnglishEntries().size());
    EXPECT_FALSE(b.modified());

    const QList<LanguageEntry> entries = builtInEnglishEntries();
    for (qsizetype i = 0; i < b.rows().size(); ++i) {
        const BuilderRow& r = b.rows()[i];
        EXPECT_FALSE(r.accepted) << i;
        EXPECT_EQ(r.label(), entries[i].control + u' ' + entries[i].property) << i;
        // The builder strips blanks around the text on loading, while the entry list keeps them as
        // they stand in the file.
        EXPECT_EQ(r.loaded, entries[i].text.trimmed()) << i;
        EXPECT_EQ(r.current, r.loaded) << i;
        EXPECT_EQ(r.tail, "\"/>") << i;
    }
    EXPECT_EQ(b.rows()[0].head, "<BtnCancelImport Caption=\"");
    EXPECT_EQ(b.rows()[26].loaded, "CA System"); // " CA System" in the file
}

// Only the indentation of "<Form1>", the byte-order mark and texts with outer blanks differ.
TEST(LanguageBuilder, SavingWithoutEditsDiffersFromTheBuiltInFileOnlyWhereExpected) {
    LanguageBuilder b;
    ASSERT_TRUE(b.makeListOrigBuiltIn().ok());
    const QByteArray saved = b.fileBytes();
    const QByteArray original = builtInEnglishFile();

    EXPECT_FALSE(saved.startsWith("\xEF\xBB\xBF"));
    // Equal counts mean that no LF stands without its CR, which crlfLines relies on below.
    EXPECT_EQ(saved.count("\n"), saved.count("\r\n"));
    const QList<QByteArray> a = crlfLines(original);
    const QList<QByteArray> s = crlfLines(saved);
    // Fatal, because the lines are compared by index from here on.
    ASSERT_EQ(s.size(), a.size());
    EXPECT_EQ(a[1], " <Form1>");
    EXPECT_EQ(s[1], "<Form1>");

    int outerBlanks = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (i == 1 || a[i] == s[i]) continue;
        // The only other change: blanks just inside the quotes are gone.
        const qsizetype open = a[i].indexOf("=\"") + 2;
        // The 3 is the length of the closing quote, slash and bracket. For <GroupBox2 Caption=" CA
        // System"/> the line has 33 characters and open is 20, so 33 - 20 - 3 = 10 characters are
        // taken: the text with its leading blank.
        const QByteArray text = a[i].mid(open, a[i].size() - open - 3);
        // If the text had no outer blanks, the line should not have changed at all, so any other
        // difference fails here.
        EXPECT_NE(text, text.trimmed()) << a[i].constData();
        EXPECT_EQ(s[i], a[i].left(open) + text.trimmed() + "\"/>") << a[i].constData();
        ++outerBlanks;
    }
    // Without this the loop would also pass if no line had differed.
    EXPECT_GT(outerBlanks, 0); // " CA System" and the framed group captions

    QString error;
    // The reader keeps blanks inside the quotes, so the missing one in entry 26 shows that it was
    // really left out of the saved bytes.
    const std::optional<LanguageFile> reread = parseLanguageFile(saved, &error);
    ASSERT_TRUE(reread) << str(error);
    ASSERT_EQ(reread->entries.size(), builtInEnglishEntries().size());
    EXPECT_EQ(reread->entries[26].control, "GroupBox2");
    EXPECT_EQ(reread->entries[26].text, "CA System");
}

// The head runs up to and including the opening quote and keeps the indentation; blanks after the
// closing bracket are dropped. The tail is the same in each case, even where the text ended at
// "/>" with no quote before it, so such a line gains its quote on saving.
TEST(LanguageBuilder, EntryLinesSplitIntoHeadTextAndTail) {
    const QString long300 = QString(300, u'x');
    // 255 characters is the longest text kept whole. The 300-character one is cut to its first 255
    // and its row reported, which pins the limit from both sides.
    const QString long255 = QString(255, u'y');
    const struct {
        QByteArray line;
        QString head;
        QString text;
        bool cut;
    } cases[] = {
        {"<A Caption=\"Import\"/>", "<A Caption=\"", "Import", false},
        {"   <A Hint=\"Tip\"/>   ", "   <A Hint=\"", "Tip", false},
        {"<A Caption=\"  CA System \"/>", "<A Caption=\"", "CA System", false},
        {"<A Caption=\"default=No\"/>", "<A Caption=\"", "default=No", false},
        {"<A Caption=\"<< Previous\"/>", "<A Caption=\"", "<< Previous", false},
        // The text ends at the first "/>", with or without a quote before it.
        {"<A Caption=\"a\"/>b\"/>", "<A Caption=\"", "a", false},
        {"<A Caption=\"a/>b\"/>", "<A Caption=\"", "a", false},
        {"<A Caption=\"\"/>", "<A Caption=\"", "", false},
        {"<A Caption=\"" + long255.toLatin1() + "\"/>", "<A Caption=\"", long255, false},
        {"<A Caption=\"" + long300.toLatin1() + "\"/>", "<A Caption=\"", long300.left(255), true},
    };
    for (const auto& c : cases) {
        // Shortened so that a failure in the two long cases doesn't print hundreds of letters.
        SCOPED_TRACE(c.line.left(60).constData());
        LanguageBuilder b;
        const BuilderLoad load = b.makeListOrig(framed(c.line + "\r\n"));
        ASSERT_TRUE(load.ok()) << str(load.detail);
        ASSERT_EQ(b.rows().size(), 1);
        const BuilderRow& r = b.rows()[0];
        EXPECT_EQ(r.head, c.head);
        EXPECT_EQ(r.loaded, c.text);
        EXPECT_EQ(r.current, c.text);
        EXPECT_EQ(r.tail, "\"/>");
        // cutRows holds row indexes, not counts: the only row here is 0, so a cut gives a list
        // with that single 0.
        EXPECT_EQ(load.cutRows, c.cut ? QList<qsizetype>{0} : QList<qsizetype>{});
        // Whatever was cut, the saved line is a well-formed entry again.
        EXPECT_EQ(b.lines()[2], c.head + c.text + "\"/>");
    }
}

TEST(LanguageBuilder, FrameAndLineEndings) {
    // These cover CR LF, LF and lone CR as line ends, blanks around the frame lines, empty lines
    // between entries and after the end, a last line without a line end, and a frame with nothing
    // in it, which is a valid file of zero rows.
    const struct {
        QByteArray file;
        int rows;
    } accepted[] = {
        {" <Translation> \r\n <Form1>\r\n<A Caption=\"a\"/>\r\n</Form1>\r\n</Translation>", 1},
        {"<Translation>\n<Form1>\n<A Caption=\"a\"/>\n\n<B Caption=\"b\"/>\n</Form1>\n"
         "</Translation>\n\n\n",
         2},
        {"<Translation>\r<Form1>\r<A Caption=\"a\"/>\r</Form1>\r</Translation>\r", 1},
        {"<Translation>\r\n<Form1>\r\n</Form1>\r\n</Translation>\r\n", 0},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.file.constData());
        // Starting from a builder with an unsaved edit makes the flag check below mean something;
        // a new builder would report false anyway. Its two old rows must also be gone, as the row
        // counts 1 and 0 show.
        LanguageBuilder b = editedBuilder();
        const BuilderLoad load = b.makeListOrig(c.file);
        ASSERT_TRUE(load.ok()) << str(load.detail);
        EXPECT_EQ(b.rows().size(), c.rows);
        EXPECT_FALSE(b.modified()) << "a load clears the unsaved-changes flag";
    }

    // WrongFrame is for files whose two opening or two closing lines are not as expected. BadLine
    // needs a correct frame and an entry that can't be split: the three bodies lack the equals
    // sign, the closing "/>", or both the quote and the end.
    const struct {
        QByteArray file;
        BuilderLoadStatus status;
    } refused[] = {
        {"", BuilderLoadStatus::WrongFrame},
        {"<Translation>\r\n<Form1>\r\n</Form1>\r\n", BuilderLoadStatus::WrongFrame},
        {"<Form1>\r\n<Translation>\r\n</Form1>\r\n</Translation>\r\n",
         BuilderLoadStatus::WrongFrame},
        {"<Translation>\r\n<Form2>\r\n</Form1>\r\n</Translation>\r\n",
         BuilderLoadStatus::WrongFrame},
        // Cut off before the end: the last entries would be taken for the closing lines.
        {"<Translation>\r\n<Form1>\r\n<A Caption=\"a\"/>\r\n<B Caption=\"b\"/>\r\n",
         BuilderLoadStatus::WrongFrame},
        {framed("<A Caption \"a\"/>\r\n"), BuilderLoadStatus::BadLine},
        {framed("<A Caption=\"a\"\r\n"), BuilderLoadStatus::BadLine},
        {framed("<A Caption=\r\n"), BuilderLoadStatus::BadLine},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file.constData());
        LanguageBuilder b = editedBuilder();
        const BuilderLoad load = b.makeListOrig(c.file);
        // A refused load has to be decided before the old rows are touched, since the user's edits
        // live only in them.
        EXPECT_EQ(load.status, c.status);
        EXPECT_FALSE(load.detail.isEmpty());
        ASSERT_EQ(b.rows().size(), 2) << "the rows stay";
        EXPECT_EQ(b.rows()[1].current, "deux");
        EXPECT_TRUE(b.modified()) << "and so does the flag";
    }
}

TEST(LanguageBuilder, TextsAreKeptInTheSingleByteCodePage) {
    // Windows-1252 without a mark: é, € and the ellipsis arrive whole; 0x81 is unassigned.
    LanguageBuilder b;
    // No byte-order mark, so each byte is one character. 0xE9, 0x80 and 0x85 have a meaning in the
    // code page and row 0 is not reported; 0x81 has none, turns into '?' and puts row 1 on the
    // list.
    BuilderLoad load = b.makeListOrig(framed("<A Caption=\"caf\xE9 \x80\x85\"/>\r\n"
                                             "<B Caption=\"x\x81y\"/>\r\n"));
    ASSERT_TRUE(load.ok()) << str(load.detail);
    EXPECT_EQ(b.rows()[0].loaded, QString::fromUtf8("café €…"));
    EXPECT_EQ(b.rows()[1].loaded, "x?y");
    EXPECT_EQ(load.lossyRows, QList<qsizetype>{1});

    // UTF-8 with a mark: what the code page lacks becomes '?' and the row is reported.
    load = b.makeListOrig("\xEF\xBB\xBF" + framed(QString::fromUtf8("<A Caption=\"été\"/>\r\n"
                                                                    "<B Caption=\"Канал 😀\"/>\r\n")
                                                      .toUtf8()));
    ASSERT_TRUE(load.ok()) << str(load.detail);
    EXPECT_EQ(b.rows()[0].loaded, QString::fromUtf8("été"));
    // Five Cyrillic letters give five marks, the blank stays, and the emoji gives one mark
    // although it takes two UTF-16 units.
    EXPECT_EQ(b.rows()[1].loaded, "????? ?");
    EXPECT_EQ(load.lossyRows, QList<qsizetype>{1});
}

TEST(LanguageBuilder, AcceptingEdits) {
    LanguageBuilder b;
    ASSERT_TRUE(
        b.makeListOrig(framed("<A Caption=\"Import\"/>\r\n<B Caption=\"Close\"/>\r\n")).ok());

    // With two rows the valid indexes are 0 and 1, so -1 and 2 lie just outside on either side. A
    // refused index must not set the unsaved-changes flag.
    EXPECT_EQ(b.accept(-1, "x").status, AcceptStatus::NoRow);
    EXPECT_EQ(b.accept(2, "x").status, AcceptStatus::NoRow);
    EXPECT_FALSE(b.modified());

    // Nothing but blanks puts back the loaded text, yet the row counts as accepted.
    AcceptOutcome out = b.accept(0, "   ");
    ASSERT_EQ(out.status, AcceptStatus::Accepted);
    EXPECT_EQ(out.text, "Import");
    EXPECT_TRUE(b.rows()[0].accepted);
    EXPECT_EQ(b.rows()[0].current, "Import");
    EXPECT_TRUE(b.modified());

    // Typed text is kept as typed, blanks included; the loaded text, head and tail stay.
    out = b.accept(1, QString::fromUtf8(" Fermer € "));
    ASSERT_EQ(out.status, AcceptStatus::Accepted);
    EXPECT_EQ(b.rows()[1].current, QString::fromUtf8(" Fermer € "));
    EXPECT_EQ(b.rows()[1].loaded, "Close");
    // line() joins head, current and tail. Unlike loading, accepting does not trim, so the outer
    // blanks reach the entry line.
    EXPECT_EQ(b.rows()[1].line(), QString::fromUtf8("<B Caption=\" Fermer € \"/>"));

    // Characters the saved file cannot hold are refused, named once each; nothing changes.
    const struct {
        const char* typed;
        const char* refused;
    } unsavable[] = {
        {"Закрыть", "З а к р ы т ь"}, {"ok ☺ ☺", "☺"},           {"a😀b", "😀"},
        {"two\nlines", "LF"},         {"two\r\nlines", "CR LF"},
    };
    // Each case runs against row 0, which still holds "Import" from the first edit. The refused
    // characters are listed in order of appearance with a blank between them; the emoji counts as
    // one character, and line breaks appear by name because they can't be shown.
    for (const auto& c : unsavable) {
        out = b.accept(0, QString::fromUtf8(c.typed));
        EXPECT_EQ(out.status, AcceptStatus::Unsavable) << c.typed;
        EXPECT_EQ(out.refused, QString::fromUtf8(c.refused)) << c.typed;
        EXPECT_EQ(b.rows()[0].current, "Import") << c.typed;
    }
}

TEST(LanguageBuilder, SavedFileReadsBackAndClearsTheFlag) {
    QTemporaryDir dir;
    LanguageBuilder b;
    ASSERT_TRUE(b.makeListOrigBuiltIn().ok());
    // Row 1 is the BtnImport entry, which the byte check further down looks for.
    ASSERT_EQ(b.accept(1, QString::fromUtf8("Importer é")).status, AcceptStatus::Accepted);

    // A folder that does not exist: nothing written, the flag stays.
    QString error;
    // The failing save comes first, while the edit is still pending; after the successful one the
    // flag would be clear and could not show that a failure leaves it set.
    EXPECT_FALSE(b.save(dir.path() + "/missing/French.xml", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(b.modified());

    const QString path = dir.path() + "/French.xml";
    ASSERT_TRUE(b.save(path, &error)) << str(error);
    EXPECT_FALSE(b.modified());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file opens directly with the frame, without a byte-order mark, and the é below is the
    // single byte 0xE9. On reading, the missing mark is what selects the single-byte code page, so
    // the two belong together.
    EXPECT_TRUE(
        bytes.startsWith("<Translation>\r\n<Form1>\r\n<BtnCancelImport Caption=\"Close\"/>"));
    EXPECT_TRUE(bytes.contains("<BtnImport Caption=\"Importer \xE9\"/>\r\n"));

    LanguageBuilder again;
    ASSERT_TRUE(again.makeListOrigFromFile(path).ok());
    ASSERT_EQ(again.rows().size(), builtInEnglishEntries().size());
    EXPECT_EQ(again.rows()[1].loaded, QString::fromUtf8("Importer é"));
    // The lines match only because no text has outer blanks: the built-in ones were trimmed on
    // loading and the edit has none. An accepted text such as " x " would come back from the file
    // as "x".
    EXPECT_EQ(again.lines(), b.lines());

    // A file that can't be read is refused like a broken one, with the rows of the earlier load
    // kept.
    const BuilderLoad missing = again.makeListOrigFromFile(dir.path() + "/none.xml");
    EXPECT_EQ(missing.status, BuilderLoadStatus::Unreadable);
    EXPECT_EQ(again.rows().size(), builtInEnglishEntries().size());
}
