// Fuzz target: arbitrary bytes read as a language file; an accepted file must survive a write
// and a second read unchanged, and a refused one must name the line.
#include "i18n/language_file.h"

#include <cstdio>
#include <cstdlib>

using namespace teshhd::i18n;

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    std::optional<LanguageFile> file = parseLanguageFile(input, &error);
    if (!file) {
        require(error.startsWith(QLatin1String("Line ")), "a refusal names the line");
        return 0;
    }
    // The writer turns line breaks inside a text into blanks; nothing else may change.
    for (LanguageEntry& e : file->entries)
        e.text.replace(u'\r', u' ');
    std::optional<LanguageFile> again = parseLanguageFile(writeLanguageFile(*file, true), &error);
    require(again.has_value(), "a written file reads back");
    require(again->entries == file->entries, "entries survive a write and a read");
    return 0;
}
