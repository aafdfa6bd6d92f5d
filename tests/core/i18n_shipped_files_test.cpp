// The language files the package installs (resources/lang): English as the program writes it,
// every other file readable and complete.
#include "i18n/language_file.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace teshhd::i18n;

namespace {

const QString kLangDir = QStringLiteral(TESHHD_SOURCE_DIR "/resources/lang");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

} // namespace
