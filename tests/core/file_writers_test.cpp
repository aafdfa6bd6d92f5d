// Every file the core writes goes through one atomic writer: a device that fills up and a full
// file system are reported with the device's reason, and the old file stays as it was.
#include "base/atomic_file.h"
#include "document/file_commands.h"
#include "export/document_export.h"
#include "export/print_table.h"
#include "export/u2c_export.h"
#include "i18n/language_builder.h"
#include "i18n/language_file.h"
#include "support/builder.h"
#include "support/documents.h"
#include "support/failing_device.h"
#include "support/small_filesystem.h"
#include "update/bonus_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace teshhd;

namespace {

const QString kNoSpace = QStringLiteral("No space left on device");

// The material of every writer, made once: a full database, its first favourite list as a
// print table, the built-in language file in the builder, the lines of a bonus file.
struct Material {
    std::vector<uint8_t> file;
    Document doc;
    exports::PrintTable table;
    i18n::LanguageBuilder builder;
    std::vector<std::string> bonusLines;

    Material() {
        file = test::fullDatabase().file();
        test::openBytes(doc, file);
        const FavouriteView& view = doc.favViews()[0];
        table = exports::buildPrintTable(doc.db(), view.rows, "Favourites", {true, true});
        builder.makeListOrigBuiltIn();
        for (int i = 0; i < 2000; ++i)
            bonusLines.push_back("Channel " + std::to_string(i) + ";12345;H;27500;5/6");
    }
};

Material& material() {
    static Material m;
    return m;
}

QByteArray joinedLines(const std::vector<std::string>& lines) {
    QByteArray bytes;
    for (const std::string& line : lines)
        bytes.append(line.data(), qsizetype(line.size())).append("\r\n");
    return bytes;
}

struct Writer {
    const char* name;
    const char* file;
    // What the writer puts into a device, as its file's bytes.
    std::function<bool(QIODevice&, QString*)> toDevice;
    // Writes the file at a path; the reason of a failure, empty on success.
    std::function<QString(const QString&)> toPath;
};

std::function<bool(QIODevice&, QString*)> bytesToDevice(std::function<QByteArray()> bytes) {
    return [bytes](QIODevice& dev, QString* error) {
        const QByteArray b = bytes();
        return writeAll(dev, b.constData(), b.size(), error);
    };
}

QByteArray documentBytes(exports::DocumentFormat format) {
    const std::string s = exports::documentBytes(material().table, format);
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::vector<Writer> writers() {
    using exports::DocumentFormat;
    auto document = [](const char* name, const char* file, DocumentFormat format) {
        return Writer{name, file, bytesToDevice([format] { return documentBytes(format); }),
                      [format](const QString& path) {
                          return exports::saveDocument(material().table, format, path);
                      }};
    };
    auto container = [](const char* name, const char* file, bool backup) {
        return Writer{name, file,
                      [](QIODevice& dev, QString* error) {
                          const Document& doc = material().doc;
                          return writeContainer(dev, doc.header().header, doc.db(), error);
                      },
                      [backup](const QString& path) {
                          // A document just opened: it has kept no backup yet.
                          Document doc;
                          test::openBytes(doc, material().file);
                          SaveOptions options;
                          options.keepBackup = backup;
                          return saveContainer(doc, path, options).error;
                      }};
    };
    return {
        container("container", "db.zcl", false),
        container("container with backup", "kept.zcl", true),
        document("spreadsheet", "list.xls", DocumentFormat::Xls),
        document("web page", "list.htm", DocumentFormat::Html),
        document("text document", "list.doc", DocumentFormat::Doc),
        {"U2C archive", "db.u2c", bytesToDevice([] {
             const std::string s = exports::buildU2CFile(material().doc.db(), {}).bytes;
             return QByteArray(s.data(), qsizetype(s.size()));
         }),
         [](const QString& path) {
             return exports::saveU2CFile(material().doc.db(), {}, path).error;
         }},
        {"language file (builder)", "French.xml",
         bytesToDevice([] { return material().builder.fileBytes(); }),
         [](const QString& path) {
             QString error;
             material().builder.save(path, &error);
             return error;
         }},
        {"language file (built-in)", "English.xml",
         bytesToDevice([] { return i18n::builtInEnglishFile(); }),
         [](const QString& path) { return writeFileAtomically(path, i18n::builtInEnglishFile()); }},
        {"bonus file or log", "Astra.ini",
         bytesToDevice([] { return joinedLines(material().bonusLines); }),
         [](const QString& path) {
             QString error;
             update::writeBonusFile(path, material().bonusLines, &error);
             return error;
         }},
    };
}

std::vector<uint8_t> oldContent(const char* name) {
    const std::string text = std::string("the old file ") + name + "\n";
    std::vector<uint8_t> bytes;
    // Larger than the room the full-disk test leaves, so that no backup of it fits either.
    for (int i = 0; i < 500; ++i)
        bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

} // namespace

// A device that fills up at any point of the file: the writer stops and names its reason; with
// room for every byte it succeeds.
TEST(FileWriters, DeviceThatFillsUpIsReportedWithItsReason) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        QByteArray whole;
        {
            QBuffer buffer(&whole);
            buffer.open(QIODevice::WriteOnly);
            QString error;
            ASSERT_TRUE(w.toDevice(buffer, &error)) << error.toStdString();
        }
        ASSERT_GT(whole.size(), 8 * 1024) << "larger than the room the full-disk test leaves";
        for (qint64 limit : {qint64(0), qint64(1), qint64(4096), qint64(whole.size() - 1)}) {
            test::FailingDevice device(limit);
            QString error;
            EXPECT_FALSE(w.toDevice(device, &error)) << "limit " << limit;
            EXPECT_EQ(error, kNoSpace) << "limit " << limit;
        }
        test::FailingDevice roomy(whole.size());
        QString error;
        EXPECT_TRUE(w.toDevice(roomy, &error)) << error.toStdString();
    }
}

// On a full file system, and on one with a few kilobytes left (where a write gets part way
// before it fails), every writer names the system's reason, leaves an old file byte for byte
// and creates no new file, not even a temporary one.
TEST(FileWriters, FullFileSystemKeepsTheOldFileAndNamesTheReason) {
    for (qint64 free : {qint64(0), qint64(8 * 1024)}) {
        SCOPED_TRACE("free bytes: " + std::to_string(free));
        test::SmallFileSystem fs(8 * 1024 * 1024);
        if (!fs.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
        const std::vector<Writer> all = writers();
        QStringList present{"filler"};
        for (const Writer& w : all) {
            test::writeFile(fs.filePath(w.file), oldContent(w.file));
            present << w.file;
        }
        present.sort();
        ASSERT_TRUE(fs.fill(free));

        for (const Writer& w : all) {
            SCOPED_TRACE(w.name);
            const QString error = w.toPath(fs.filePath(w.file));
            EXPECT_TRUE(error.contains(kNoSpace)) << error.toStdString();
            EXPECT_EQ(test::readFile(fs.filePath(w.file)), oldContent(w.file));

            const QString fresh = fs.filePath(QStringLiteral("new-") + w.file);
            const QString freshError = w.toPath(fresh);
            EXPECT_TRUE(freshError.contains(kNoSpace)) << freshError.toStdString();
            EXPECT_FALSE(QFile::exists(fresh));
            EXPECT_EQ(QDir(fs.path())
                          .entryList(QDir::Files | QDir::Hidden, QDir::Name)
                          .join(' ')
                          .toStdString(),
                      present.join(' ').toStdString());
        }
    }
}

// The writer itself: pieces after a failure are skipped, the first reason is kept, and a
// commit never puts a partial file in place.
TEST(AtomicFile, FirstFailureWinsAndNothingIsPutInPlace) {
    QTemporaryDir dir;
    {
        AtomicFile file(dir.filePath("missing/out.bin"));
        EXPECT_FALSE(file.write(std::string_view("abc")));
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.error(), QStringLiteral("No such file or directory"));
    }
    const QString path = dir.filePath("out.bin");
    test::writeFile(path, {1, 2, 3});
    {
        AtomicFile file(path);
        EXPECT_TRUE(file.write(std::string_view("new ")));
        EXPECT_TRUE(file.write(QByteArrayView("content")));
        // Destroyed without a commit: the old file stays.
    }
    EXPECT_EQ(test::readFile(path), std::vector<uint8_t>({1, 2, 3}));
    EXPECT_TRUE(writeFileAtomically(path, QByteArrayView("new content")).isEmpty());
    const std::vector<uint8_t> written = test::readFile(path);
    EXPECT_EQ(std::string(written.begin(), written.end()), "new content");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.bin"});

    test::SmallFileSystem fs(256 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    test::writeFile(fs.filePath("old.bin"), {7, 7});
    ASSERT_TRUE(fs.fill(4096));
    AtomicFile file(fs.filePath("old.bin"));
    EXPECT_FALSE(file.write(QByteArray(64 * 1024, 'x')));
    EXPECT_FALSE(file.write(std::string_view("fits")));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), kNoSpace);
    EXPECT_EQ(test::readFile(fs.filePath("old.bin")), std::vector<uint8_t>({7, 7}));
}
