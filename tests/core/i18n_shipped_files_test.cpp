// The language files the package installs (resources/lang): English as the program writes it,
// every other file readable and complete.
#include "i18n/language_builder.h"
#include "i18n/language_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace teshhd::i18n;

namespace {

const QString kLangDir = QStringLiteral(TESHHD_SOURCE_DIR "/resources/lang");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The placeholders of a text, sorted: "%1", "%2", and the printf forms "%s", "%d".
QStringList placeholders(const QString& text) {
    static const QRegularExpression mark(QStringLiteral("%(\\d|s|d)"));
    QStringList out;
    for (auto it = mark.globalMatch(text); it.hasNext();)
        out.append(it.next().captured());
    out.sort();
    return out;
}

TEST(ShippedLanguageFiles, EnglishIsTheBuiltInFileByteForByte) {
    const QByteArray shipped = readAll(kLangDir + "/English.xml");
    if (shipped != builtInEnglishFile()) {
        // After a change of the built-in texts: the file to copy over the shipped one.
        const QString fresh = QDir::current().absoluteFilePath("English.xml");
        QFile f(fresh);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(builtInEnglishFile()) > 0);
        FAIL() << "resources/lang/English.xml differs from the built-in English file; copy "
               << fresh.toStdString() << " over it";
    }
}

TEST(ShippedLanguageFiles, EveryFileReadsAndNamesEveryBuiltInEntry) {
    QSet<QString> keys;
    for (const LanguageEntry& e : builtInEnglishEntries())
        keys.insert(e.control + '.' + e.property);
    const QStringList files = QDir(kLangDir).entryList({"*.xml"}, QDir::Files);
    ASSERT_TRUE(files.contains("English.xml"));
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QString error;
        const std::optional<LanguageFile> file = readLanguageFile(kLangDir + '/' + name, &error);
        ASSERT_TRUE(file) << error.toStdString();
        QSet<QString> named;
        for (const LanguageEntry& e : file->entries) {
            EXPECT_FALSE(named.contains(e.control + '.' + e.property))
                << "twice: " << e.control.toStdString();
            named.insert(e.control + '.' + e.property);
            EXPECT_FALSE(e.text.isEmpty()) << e.control.toStdString();
        }
        for (const QString& k : keys)
            EXPECT_TRUE(named.contains(k)) << "missing: " << k.toStdString();
    }
}

// The translations as the builder writes them: the single-byte code page without a mark, one
// line per entry that the builder reads back whole, and the English text's placeholders kept.
TEST(ShippedLanguageFiles, TranslationsAreBuilderFilesKeepingEveryPlaceholder) {
    QHash<QString, QString> english;
    for (const LanguageEntry& e : builtInEnglishEntries())
        english.insert(e.control + ' ' + e.property, e.text);
    for (const QString name : {"French.xml", "German.xml"}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readAll(kLangDir + '/' + name);
        ASSERT_TRUE(bytes.startsWith("<Translation>\r\n<Form1>\r\n"));
        EXPECT_TRUE(bytes.endsWith("</Form1>\r\n</Translation>\r\n"));
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));

        LanguageBuilder builder;
        const BuilderLoad load = builder.makeListOrig(bytes);
        ASSERT_TRUE(load.ok()) << load.detail.toStdString();
        EXPECT_TRUE(load.cutRows.isEmpty());
        EXPECT_TRUE(load.lossyRows.isEmpty());
        // One row per entry of the built-in file.
        EXPECT_EQ(builder.rows().size(), english.size());

        const std::optional<LanguageFile> file = parseLanguageFile(bytes, nullptr);
        ASSERT_TRUE(file);
        for (const LanguageEntry& e : file->entries) {
            const QString key = e.control + ' ' + e.property;
            EXPECT_EQ(placeholders(e.text), placeholders(english.value(key))) << key.toStdString();
            EXPECT_FALSE(e.text.contains("/>")) << key.toStdString();
        }
    }
}

} // namespace
