/*
 * Maps the first argument through a fixed table to a function and returns that function's exit
 * status. run() strips the name, and the handlers defined here check the count of what is left,
 * open or create a Document, then describe it as JSON or pass it to save(). A wrong call ends in
 * usage(), a refused file in refuse().
 */
#include "cli_commands.h"
#include "list_command.h"

#include "editing/file_commands.h"
#include "i18n/catalogue.h"
#include "base/cp1252.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <functional>
#include <map>

namespace teshhd::cli {

namespace {

constexpr int kUsage = 1;
constexpr int kRefused = 2;

void printErr(const QString& s) { std::fputs(s.toUtf8().constData(), stderr); }
void printOut(const QByteArray& s) { std::fwrite(s.constData(), 1, size_t(s.size()), stdout); }

int usage() {
    printErr("usage: teshhd-cli info FILE | resave IN OUT | new 0|1|2 OUT | list FILE [options]\n");
    return kUsage;
}

int refuse(const Refusal& r) {
    printErr(QString::fromStdString(r.message));
    // The title needs a line of its own; an empty message adds no blank line before it.
    if (!r.message.empty() && r.message.back() != '\n') printErr("\n");
    printErr(QString::fromStdString(r.title) + "\n");
    return kRefused;
}

int save(Document& doc, const QString& out) {
    SaveOutcome saved = saveContainer(doc, out);
    if (saved.status == SaveStatus::NoData) {
        printErr(i18n::Catalogue::builtIn().text("opd1_0") + "\nWarning\n");
        return kRefused;
    }
    if (saved.status == SaveStatus::Failed) {
        printErr(out + ": " + saved.error + "\nError\n");
        return kRefused;
    }
    return 0;
}

int info(const QStringList& a) {
    if (a.size() != 1) return usage();
    Document doc;
    // Asks for the CRC check explicitly, because the result is reported below as crc_ok.
    if (auto r = openContainer(doc, a[0], CrcCheck::Verify)) return refuse(*r);
    const Database& db = doc.db;
    QJsonArray favs;
    for (int n = 0; n < layout::kFavouriteLists; ++n) favs.append(int(db.favourite(n).count()));
    QJsonObject o;
    o["model"] = QString::fromStdString(text::cp1252ToUtf8(doc.header.model));
    // The header's model is converted from code page 1252 first, since fromStdString expects
    // UTF-8.
    o["satellites"] = int(db.satCount());
    o["channels"] = qint64(db.channelCount());
    o["tv"] = int(db.tvList().count());
    o["radio"] = int(db.radioList().count());
    o["favourites"] = favs;
    // An unset crcOk is reported as false. QJsonObject keeps its keys sorted, so the order of
    // these assignments does not show in the output.
    o["crc_ok"] = doc.header.crcOk.value_or(false);
    printOut(QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n");
    return 0;
}

int resave(const QStringList& a) {
    if (a.size() != 2) return usage();
    Document doc;
    if (auto r = openContainer(doc, a[0])) return refuse(*r);
    return save(doc, a[1]);
}

int newFileCommand(const QStringList& a) {
    if (a.size() != 2) return usage();
    bool ok = false;
    int option = a[0].toInt(&ok);
    // toInt returns 0 on failure, which is also a valid option, so `ok` must be tested as well:
    // "abc" and "3" both end in the usage text.
    if (!ok || option < 0 || option > 2) return usage();
    Document doc;
    if (auto r = newFile(doc, option)) return refuse(*r);
    return save(doc, a[1]);
}

using Command = std::function<int(const QStringList&)>;

const std::map<QString, Command>& commands() {
    static const std::map<QString, Command> table = {
        {"info", info},
        {"resave", resave},
        {"new", newFileCommand},
        {"list", listCommand},
    };
    return table;
}

} // namespace

int run(const QStringList& args) {
    if (args.isEmpty()) return usage();
    auto it = commands().find(args[0]);
    if (it == commands().end()) return usage();
    return it->second(args.mid(1));
}

} // namespace teshhd::cli
