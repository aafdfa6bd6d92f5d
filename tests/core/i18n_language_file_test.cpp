// Language files: the built-in English file, the reader and the writer, and the format the
// reader and the builder share.
#include "i18n/language_builder.h"
#include "i18n/language_file.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace teshhd::i18n;

namespace {

// The UTF-8 byte-order mark. Its three bytes are what crlfLines removes, and its presence decides
// how the reader decodes the rest.
const QByteArray kBom("\xEF\xBB\xBF");

// A file in the builder's form around the given entry lines.
QByteArray framed(const QByteArray& body, const QByteArray& eol = "\r\n") {
    return "<Translation>" + eol + "<Form1>" + eol + body + "</Form1>" + eol + "</Translation>" +
           eol;
}

// Only for files whose lines end in CR LF: one character is cut from each piece without looking at
// it.
QList<QByteArray> crlfLines(QByteArray bytes) {
    if (bytes.startsWith(kBom)) bytes.remove(0, 3);
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the final line end
    for (QByteArray& l : lines)
        l.chop(1);
    return lines;
}

// A refused file is recorded as a failure and gives back an empty file, so the caller never reads
// an empty optional. Callers that index the entries assert the size first.
LanguageFile parsed(const QByteArray& bytes) {
    QString error;
    std::optional<LanguageFile> file = parseLanguageFile(bytes, &error);
    EXPECT_TRUE(file.has_value()) << error.toStdString();
    return file.value_or(LanguageFile{});
}

} // namespace

TEST(BuiltInEnglish, FrameBomAndCrLf) {
    const QByteArray file = builtInEnglishFile();
    ASSERT_TRUE(file.startsWith(kBom));
    EXPECT_TRUE(file.endsWith("</Translation>\r\n"));
    EXPECT_EQ(file.count("\n"), file.count("\r\n")) << "every line ends with CR LF";

    const QList<QByteArray> lines = crlfLines(file);
    // Four more lines than entries: two opening and two closing frame lines.
    ASSERT_EQ(lines.size(), builtInEnglishEntries().size() + 4);
    EXPECT_EQ(lines[0], "<Translation>");
    // The built-in file indents this line by one blank; the form written for the builder does not.
    EXPECT_EQ(lines[1], " <Form1>");
    EXPECT_EQ(lines[lines.size() - 2], "</Form1>");
    EXPECT_EQ(lines.last(), "</Translation>");
    EXPECT_EQ(lines[2], "<BtnCancelImport Caption=\"Close\"/>");
    // The classic entries end with their last hint; the window's own texts follow.
    EXPECT_EQ(lines[2 + kClassicEntryCount - 1],
              "<BtnCancelUpd Hint=\"Cancel update or quit module...\"/>");
}

TEST(BuiltInEnglish, EntriesInFileOrder) {
    const QList<LanguageEntry> entries = builtInEnglishEntries();
    // Strictly greater: there must be entries after the classic ones, and the loop below may then
    // index up to the classic count.
    ASSERT_GT(entries.size(), kClassicEntryCount);
    // The classic part is one block of captions followed by one block of hints. The positions
    // below fix the border: 252 is the last caption and 253 the first hint.
    for (int i = 0; i < kClassicEntryCount; ++i)
        EXPECT_EQ(entries[i].property, i < kClassicCaptionCount ? "Caption" : "Hint") << i;
    // Behind the classic part captions and hints may be mixed, so only the property itself is
    // checked.
    for (qsizetype i = kClassicEntryCount; i < entries.size(); ++i)
        EXPECT_TRUE(entries[i].property == "Caption" || entries[i].property == "Hint") << i;

    QSet<QString> seen;
    for (const LanguageEntry& e : entries) {
        // Control and property together make an entry unique. The control alone does not, since
        // cbsat_ has both a caption and a hint.
        const QString key = e.control + u' ' + e.property;
        EXPECT_FALSE(seen.contains(key)) << key.toStdString();
        seen.insert(key);
    }

    // Gives -1 when nothing matches. In the neighbour checks below a missing entry can't slip
    // through: a missing second one would be -1, and a missing first one would demand position 0,
    // which BtnCancelImport holds.
    auto indexOf = [&](const char* control, const char* property) {
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].control == control && entries[i].property == property) return i;
        return -1;
    };
    // Positions that a naive sort would break.
    EXPECT_EQ(indexOf("BtnCancelImport", "Caption"), 0);
    EXPECT_EQ(indexOf("btnApplyRestore", "Caption"), 252);
    EXPECT_EQ(indexOf("BtnColl", "Hint"), 253);
    EXPECT_EQ(indexOf("BtnCancelUpd", "Hint"), 265);
    // Here the longer name comes before its own beginning, while Label4 comes before Label40. No
    // single sorting rule gives both, so the order has to be kept as listed.
    EXPECT_EQ(indexOf("opd1_25_1", "Caption") + 1, indexOf("opd1_2", "Caption"));
    EXPECT_EQ(indexOf("opd4_6", "Caption") + 1, indexOf("mnufix", "Caption"));
    EXPECT_EQ(indexOf("mnumovelist", "Caption") + 1, indexOf("opd5_0", "Caption"));
    EXPECT_EQ(indexOf("Label4", "Caption") + 1, indexOf("Label40", "Caption"));
}

TEST(BuiltInEnglish, Texts) {
    const QList<LanguageEntry> entries = builtInEnglishEntries();
    // Both names are compared because a control can appear with each property. The marker returned
    // at the end is not an expected text, so a missing entry fails visibly, which an empty string
    // might not.
    auto textOf = [&](const QString& control, const QString& property) {
        for (const LanguageEntry& e : entries)
            if (e.control == control && e.property == property) return e.text;
        return QStringLiteral("<missing>");
    };
    // Outer and double blanks are part of these texts, for instance in " CA System", "File (new):
    // " and the padding before a shortcut; they must be compared untrimmed.
    const struct {
        const char* control;
        const char* property;
        const char* text;
    } cases[] = {
        {"BtnPrevImport", "Caption", "<< Previous"},
        {"BtnNextImport", "Caption", "Next >>"},
        {"GroupBox2", "Caption", " CA System"},
        {"opd1_0", "Caption", "No file or data loaded ! Could not save..."},
        {"opd1_8", "Caption", "You can not add a satellite. Maximum is reached."},
        {"cbsat_", "Hint", "Filter channels by satellite -  Right mouse for menu"},
        {"cbsat_", "Caption", "Satellite List"},
        {"BtnCancelUpd", "Hint", "Cancel update or quit module..."},
        {"btnApplyAll", "Caption", "Apply to all favorites lists "},
        {"cbv8", "Caption", "Remove the channels named 'Test' (default=No)"},
        {"tbc1", "Caption", " TV Channels + Radio Channels "},
        {"menu1_1", "Caption", "Open ZCL File"},
        {"mnuMoveUp", "Caption", "Move Up Channel(s)       (Ctrl+Up)"},
        {"opd0_0", "Caption", "File: "},
        {"opd0_1", "Caption", "File (new):  "},
        {"opd0_7", "Caption", "Do you really wish to close this module ?"},
        {"cpyfav10", "Caption", "Favourite 10"},
        {"lbwait", "Caption", "Please wait... Parsing item"},
        // The verify panel's first help sentence repeats the panel's own text.
        {"lbv1", "Caption",
         "This function is very useful and allows a better reading of the data in the receiver. "
         "The response time is significantly improved."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(c.control, c.property), QString::fromUtf8(c.text)) << c.control;
}

TEST(BuiltInEnglish, RoundTripsThroughTheReaderInBothForms) {
    const QList<LanguageEntry> entries = builtInEnglishEntries();
    // Full equality, outer blanks included, since the reader does not trim texts.
    EXPECT_EQ(parsed(builtInEnglishFile()).entries, entries);

    // The form without a mark uses the single-byte code page. That the entries come back equal
    // also shows that the English texts hold no character it lacks and no line break, as the
    // writer would have replaced either.
    const QByteArray builderForm = writeLanguageFile({entries}, false);
    EXPECT_FALSE(builderForm.startsWith(kBom));
    EXPECT_EQ(crlfLines(builderForm)[1], "<Form1>");
    EXPECT_EQ(parsed(builderForm).entries, entries);
}

// Blanks outside the brackets are dropped, those inside the quotes kept. The closing mark is
// looked for at the end of the line, so inner quotes and "/>" belong to the text and need no
// escaping. The property name is not restricted here: Tag is read like the others, and the
// catalogue is what ignores it.
TEST(LanguageFileReader, EntryTexts) {
    const struct {
        const char* line;
        const char* control;
        const char* property;
        const char* text;
    } cases[] = {
        {"<BtnPrevImport Caption=\"<< Previous\"/>", "BtnPrevImport", "Caption", "<< Previous"},
        {"<a Caption=\"Say \"hi\" now\"/>", "a", "Caption", "Say \"hi\" now"},
        {"<a Caption=\"x/>y\"/>", "a", "Caption", "x/>y"},
        {"<a Caption=\"\"/>", "a", "Caption", ""},
        {"<a Caption=\"=\"/>", "a", "Caption", "="},
        {"<cbsat_ Hint=\"  kept blanks  \"/>", "cbsat_", "Hint", "  kept blanks  "},
        {"    <a Caption=\"indented\"/>   ", "a", "Caption", "indented"},
        {"\t<a Caption=\"tab\"/>", "a", "Caption", "tab"},
        {"<a Tag=\"7\"/>", "a", "Tag", "7"},
    };
    for (const auto& c : cases) {
        const LanguageFile file = parsed(framed(QByteArray(c.line) + "\r\n"));
        ASSERT_EQ(file.entries.size(), 1) << c.line;
        // The extra parentheses are needed: the macro would otherwise take the commas between the
        // braces as separators of its own arguments.
        EXPECT_EQ(file.entries[0],
                  (LanguageEntry{c.control, c.property, QString::fromUtf8(c.text)}))
            << c.line;
    }
}

TEST(LanguageFileReader, Encodings) {
    // Without a mark the bytes are Windows-1252: 0xE9 is é, 0x80 the euro sign, 0x93/0x94 quotes.
    LanguageFile cp = parsed(framed("<a Caption=\"Caf\xE9 \x80 \x93ok\x94\"/>\r\n"));
    ASSERT_EQ(cp.entries.size(), 1);
    EXPECT_EQ(cp.entries[0].text, QString::fromUtf8("Café € “ok”"));

    // The Ω does not exist in Windows-1252, so it can only arrive whole if the mark switched the
    // decoding to UTF-8.
    LanguageFile utf8 =
        parsed(kBom + framed(QString::fromUtf8("<a Caption=\"Café € Ω\"/>\r\n").toUtf8()));
    ASSERT_EQ(utf8.entries.size(), 1);
    EXPECT_EQ(utf8.entries[0].text, QString::fromUtf8("Café € Ω"));
}

TEST(LanguageFileReader, LayoutTolerance) {
    // The second argument changes only the frame's line ends; the body spells out its own LF to
    // match.
    const QByteArray lf = framed("<a Caption=\"1\"/>\n<b Hint=\"2\"/>\n", "\n");
    const QByteArray loose = "\r\n  <Translation>\r\n <Form1>\r\n\r\n  <a Caption=\"1\"/>\r\n"
                             "\r\n<b Hint=\"2\"/>\r\n</Form1>  \r\n</Translation>\r\n\r\n\r\n";
    // Both layouts must give the same two entries: indentation, empty lines before, between and
    // after the content, and the kind of line end leave no trace.
    for (const QByteArray& bytes : {lf, loose}) {
        const LanguageFile file = parsed(bytes);
        ASSERT_EQ(file.entries.size(), 2);
        EXPECT_EQ(file.entries[0], (LanguageEntry{"a", "Caption", "1"}));
        EXPECT_EQ(file.entries[1], (LanguageEntry{"b", "Hint", "2"}));
    }
    // A frame without entries is a valid file, not an error.
    EXPECT_TRUE(parsed(framed("")).entries.isEmpty());
}

TEST(LanguageFileReader, RefusesBrokenFilesNamingTheLine) {
    const QByteArray good = "<a Caption=\"x\"/>\r\n";
    const struct {
        QByteArray bytes;
        const char* prefix;
    } cases[] = {
        {"", "Line 1:"},
        {"\r\n\r\n", "Line 1:"},
        {"<Translations>\r\n<Form1>\r\n</Form1>\r\n</Translation>\r\n", "Line 1:"},
        {"<Translation>\r\n" + good + "</Form1>\r\n</Translation>\r\n", "Line 2:"},
        {"<Translation>\r\n<Form1>\r\n" + good + "</Translation>\r\n", "Line 3:"},
        {"<Translation>\r\n<Form1>\r\n" + good + "</Form1>\r\n", "Line 4:"},
        {"<Translation>\r\n<Form1>\r\n</Form1>\r\n</Translation>\r\nextra\r\n", "Line 5:"},
        {framed(good + good + "a Caption=\"x\"/>\r\n"), "Line 5:"},
        {framed(good + "<aCaption=\"x\"/>\r\n"), "Line 4:"},
        {framed(good + "<a b Caption=\"x\"/>\r\n"), "Line 4:"},
        {framed(good + "<a Caption=x/>\r\n"), "Line 4:"},
        {framed(good + "<a Caption=\"x/>\r\n"), "Line 4:"},
        {framed(good + "<a Caption=\"x\">\r\n"), "Line 4:"},
        {framed(good + "<a Caption=\"x\"/> tail\r\n"), "Line 4:"},
        {framed(good + "< Caption=\"x\"/>\r\n"), "Line 4:"},
        {framed(good + "<Form1>\r\n"), "Line 4:"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(parseLanguageFile(c.bytes, &error).has_value()) << c.bytes.toStdString();
        EXPECT_TRUE(error.startsWith(QLatin1String(c.prefix)))
            << c.bytes.toStdString() << " -> " << error.toStdString();
    }
    // The error pointer is optional; a caller that only wants to know whether the file is usable
    // may pass null.
    EXPECT_FALSE(parseLanguageFile("junk", nullptr).has_value());
}

TEST(LanguageFileWriter, SingleByteForm) {
    // The three entries stand for what is kept, what is replaced and what is left alone:
    // characters of the code page, a character outside it together with a line break, and quotes
    // and angle brackets.
    const LanguageFile file{{{"a", "Caption", QString::fromUtf8("Café €")},
                             {"b", "Hint", QString::fromUtf8("Ω two\r\nlines")},
                             {"c", "Caption", "<< \"q\" >>"}}};
    const QByteArray bytes = writeLanguageFile(file, false);
    // Ω becomes '?', and CR and LF become one blank each, hence the two blanks in "two  lines". A
    // real line break would split the entry in two and make the file unreadable. The inner quotes
    // are written unescaped, which the reader expects.
    EXPECT_EQ(bytes, "<Translation>\r\n<Form1>\r\n"
                     "<a Caption=\"Caf\xE9 \x80\"/>\r\n"
                     "<b Hint=\"? two  lines\"/>\r\n"
                     "<c Caption=\"<< \"q\" >>\"/>\r\n"
                     "</Form1>\r\n</Translation>\r\n");
    // The middle entry is left out of the comparison because its replaced characters can't be
    // recovered.
    const LanguageFile back = parsed(bytes);
    ASSERT_EQ(back.entries.size(), 3);
    EXPECT_EQ(back.entries[0], file.entries[0]);
    EXPECT_EQ(back.entries[2], file.entries[2]);
}

TEST(LanguageFileReader, ReadsFilesAndReportsFailures) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the full path so that the call can stand directly in the reader's argument. The file
    // object closes on leaving the lambda, which flushes the bytes before the reader opens the
    // file.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QString error;
    std::optional<LanguageFile> english =
        readLanguageFile(write("English.xml", builtInEnglishFile()), &error);
    ASSERT_TRUE(english.has_value()) << error.toStdString();
    EXPECT_EQ(english->entries.size(), builtInEnglishEntries().size());

    // The error text is reused from call to call, so each check looks for the name of its own file
    // and can't be met by an older message.
    EXPECT_FALSE(readLanguageFile(dir.filePath("missing.xml"), &error).has_value());
    EXPECT_TRUE(error.contains("missing.xml")) << error.toStdString();

    EXPECT_FALSE(
        readLanguageFile(write("bad.xml", framed("<a Caption=\"x\">\r\n")), &error).has_value());
    EXPECT_TRUE(error.contains("bad.xml") && error.contains("Line 3:")) << error.toStdString();
}

// The reader and the builder take the same files: the same blanks (every character up to the
// space), the same line ends, blank lines skipped wherever they stand, the same frame.
TEST(LanguageFileFormat, ReaderAndBuilderAgreeOnEveryFile) {
    // The bytes 0x01 and 0x1F are the telling ones: Qt's trimmed() does not count them as white
    // space, so a parser relying on it would refuse the first file. A tab may also separate
    // control and property, as in the fourth.
    const struct {
        QByteArray bytes;
        int entries; // -1: refused
    } cases[] = {
        {"\t<Translation>\x0B\r\n<Form1>\x0C\r\n<a Caption=\"x\"/>\x01\r\n</Form1>\r\n"
         "</Translation>\x1F",
         1},
        {" \t\r\n\r\n<Translation>\r\n<Form1>\r\n<a Caption=\"x\"/>\r\n</Form1>\r\n"
         "</Translation>\r\n",
         1},
        {"<Translation>\r\n<Form1>\r\n<a Caption=\"x\"/>\r\n</Form1>\r\n\t\r\n"
         "</Translation>\r\n \r\n",
         1},
        {framed("<a Caption=\"x\"/>\r\n\t\x0B \r\n<b\tHint=\"y\"/>\r\n"), 2},
        {"<Translation>\r<Form1>\r<a Caption=\"x\"/>\r<b Hint=\"y\"/>\r</Form1>\r</Translation>",
         2},
        {"<Translation>\n<Form1>\n</Form1>\n</Translation>\n", 0},
        {"", -1},
        {" \r\n\t\r\n", -1},
        {"<Translation>\r\n<Form1>\r\n<a Caption=\"x\"/>\r\n</Form1>\r\n", -1},
        {"<Translation>\r\n<a Caption=\"x\"/>\r\n</Form1>\r\n</Translation>\r\n", -1},
        {"<Translation>\r\n<Form1>\r\n</Translation>\r\n</Form1>\r\n", -1},
        {framed("<a Caption \"x\"/>\r\n"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        QString error;
        const std::optional<LanguageFile> file = parseLanguageFile(c.bytes, &error);
        // A new builder for each case, so the row count can't come from an earlier load.
        LanguageBuilder builder;
        const BuilderLoad load = builder.makeListOrig(c.bytes);
        // Agreement on a refusal includes the form of the message: both name a line. The loop then
        // goes on to the next case, since there is no file to look into.
        if (c.entries < 0) {
            EXPECT_FALSE(file.has_value());
            EXPECT_FALSE(load.ok());
            EXPECT_TRUE(error.startsWith("Line ")) << error.toStdString();
            EXPECT_TRUE(load.detail.startsWith("Line ")) << load.detail.toStdString();
            continue;
        }
        ASSERT_TRUE(file.has_value()) << error.toStdString();
        ASSERT_TRUE(load.ok()) << load.detail.toStdString();
        EXPECT_EQ(file->entries.size(), c.entries);
        EXPECT_EQ(builder.rows().size(), c.entries);
        // Holds because the texts in these cases have no outer blanks; the builder trims them
        // while the reader keeps them.
        for (qsizetype i = 0; i < c.entries; ++i)
            EXPECT_EQ(builder.rows()[i].loaded, file->entries[i].text);
    }
}

// A language file that is a named pipe (or a folder) is refused before it is opened, by the
// reader and by the builder alike; a read that waited on the pipe is released after a while
// and fails the test.
TEST(LanguageFileFormat, PipesAndFoldersAreRefusedAtOnce) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.xml");
    // Nothing ever writes to this pipe, so a plain open for reading would block for good; that
    // makes it a test of checking the file type first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Both ways in are wrapped to the same shape, a path in and the error text out, so that one
    // loop can run them against the pipe and the folder.
    const std::function<QString(const QString&)> readers[] = {
        [](const QString& path) {
            QString error;
            EXPECT_FALSE(readLanguageFile(path, &error).has_value());
            return error;
        },
        [](const QString& path) {
            LanguageBuilder builder;
            const BuilderLoad load = builder.makeListOrigFromFile(path);
            EXPECT_EQ(load.status, BuilderLoadStatus::Unreadable);
            return load.detail;
        },
    };
    for (const auto& read : readers) {
        for (const QString& path : {pipe, dir.path()}) {
            SCOPED_TRACE(path.toStdString());
            // The launch policy forces a separate thread. A deferred call would run only inside
            // get(), where a blocked read could not be timed or released.
            std::future<QString> error = std::async(std::launch::async, read, path);
            // A refusal comes at once, so the long limit costs nothing on a pass and only keeps a
            // slow machine from failing.
            if (error.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                // Opening the other end lets the waiting read go on.
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
                if (fd >= 0) ::close(fd);
                ADD_FAILURE() << "the read waited on the pipe";
            }
            // Reached after a timeout too, so the thread has finished before the next path is
            // tried. The same wording is expected for the pipe and for the folder.
            EXPECT_TRUE(error.get().contains("is not a regular file"));
        }
    }
}
