// u2c and export-fav: the U2C file and the print window's document conversions.
#include "command.h"

#include "document/fixups.h"
#include "export/document_export.h"
#include "export/print_table.h"
#include "export/u2c_export.h"

#include <QFileInfo>

namespace teshhd::cli {

namespace {

// The range given to intValue limits the option to 0 or 1, and `fallback` applies when the option
// is absent.
bool flag(const Args& args, const QString& name, bool fallback) {
    return args.intValue(name, 0, 1, fallback ? 1 : 0) == 1;
}

// Builds the exception but does not throw it; the caller writes `throw`, which keeps the exit
// visible there. The text is the path, a colon and the error.
Refused writeFailed(const QString& path, const QString& error) {
    return Refused{Refusal{Message("%s: %s", {path.toStdString(), error.toStdString()}), "Error"}};
}

// Arguments are checked first, then IN is opened and tested for data, and only then is OUT
// written. The document is changed in memory by writeBackFavourites but never saved, so IN stays
// as it was.
class U2CCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("u2c"); }
    QString synopsis() const override {
        return QStringLiteral("IN OUT.u2c [--exclude-hd 0|1] [--method 0|1] [--host HOST]");
    }
    QString summary() const override {
        return QStringLiteral(
            "\"Save as U2C File\": IN written to OUT as a U2C archive (IN is not saved).\n"
            "Its satellites, transponders and channels for the SD converter; OUT is replaced.");
    }
    std::vector<OptionSpec> options() const override {
        return {
            {"--exclude-hd", "0|1", "leave out HD channels (service types 17, 25); default 1"},
            {"--method", "0|1", "listing site page: 0 frequency list (default), 1 position page"},
            {"--host", "HOST", "host of the satellite listing web site"}};
    }
    int minPositional() const override { return 2; }
    int maxPositional() const override { return 2; }

    int run(const Args& args) override {
        exports::U2COptions options;
        options.excludeHD = flag(args, QStringLiteral("--exclude-hd"), true);
        // intValue has already limited the number to 0 or 1, so the cast can yield only those two
        // page methods.
        options.method = exports::PageMethod(args.intValue(QStringLiteral("--method"), 0, 1, 0));
        // Without --host the default in U2COptions stays. A host of nothing but blanks is refused
        // here and never reaches the export.
        if (const std::optional<QString> host = args.value(QStringLiteral("--host"))) {
            if (host->trimmed().isEmpty()) throw UsageError{QStringLiteral("--host: empty host")};
            options.host = host->toStdString();
        }
        const QString out = args.positional[1];
        // Runs before the document is opened, so an unsuitable target ends the command without any
        // work on IN.
        requireExportTarget(out, args.positional[0]);

        Document doc;
        openOrRefuse(doc, args.positional[0]);
        // A file that opens well can still lack what a U2C file needs; that is a refusal with the
        // label as its text, and OUT is not touched.
        if (!exports::canExportU2C(doc.loaded(), doc.db()))
            throw Refused{Refusal{exports::kU2CNoDataLabel, "Warning"}};
        // The favourite lists are read from the working copy, as the window does.
        writeBackFavourites(doc);
        // The outcome carries a status, an error text used for a failed write, and a separate
        // notConverted mark that can accompany a successful save.
        const exports::U2COutcome outcome = exports::saveU2CFile(doc.db(), options, out);
        // Both failures leave by exception, so the lines after the switch run only for a saved
        // file.
        switch (outcome.status) {
        case exports::U2CStatus::BuildFailed:
            throw Refused{Refusal{exports::kU2CBuildFailedText, "Information"}};
        case exports::U2CStatus::WriteFailed:
            throw writeFailed(out, outcome.error);
        case exports::U2CStatus::Saved:
            break;
        }
        printOut(exports::u2cSavedText(out, render("opd1_2")) + QLatin1Char('\n'));
        // Standard output carries only the success line; the window's second box goes here.
        if (outcome.notConverted)
            printErr(QString::fromLatin1(exports::kU2CNotConvertedText).replace("\r\n", "\n"));
        return kOk;
    }
};

// Reads one favourite list through the document's views, turns it into a print table and writes
// that in the format chosen by OUT's extension. Nothing is saved back to IN.
class ExportFavCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("export-fav"); }
    QString synopsis() const override {
        return QStringLiteral("IN N OUT [--satellites 0|1] [--ids 0|1]");
    }
    QString summary() const override {
        return QStringLiteral(
            "Favourite list N (1..10) of IN written to OUT as the print window converts it.\n"
            "The format follows OUT's extension: .xls, .htm or .html, .doc. OUT is replaced.");
    }
    std::vector<OptionSpec> options() const override {
        return {{"--satellites", "0|1", "\"Display Satellites\"; default 0"},
                {"--ids", "0|1", "\"Display Service ID, Audio ID and  Video  ID\"; default 0"}};
    }
    int minPositional() const override { return 3; }
    int maxPositional() const override { return 3; }

    int run(const Args& args) override {
        const int n = parseInt(args.positional[1], 1, layout::kFavouriteLists, QStringLiteral("N"));
        const QString out = args.positional[2];
        requireExportTarget(out, args.positional[0]);
        // Settled before IN is opened, so an unknown extension is reported without loading the
        // container. The value is dereferenced further down, which this check makes valid.
        const std::optional<exports::DocumentFormat> format = exports::documentFormatFor(out);
        if (!format)
            throw UsageError{QStringLiteral("OUT: \"%1\" does not end in .xls, .htm, .html or .doc")
                                 .arg(QFileInfo(out).fileName())};
        exports::PrintOptions options;
        // Both extras are off unless asked for, unlike --exclude-hd of u2c, which is on by
        // default.
        options.satellites = flag(args, QStringLiteral("--satellites"), false);
        options.ids = flag(args, QStringLiteral("--ids"), false);

        Document doc;
        openOrRefuse(doc, args.positional[0]);
        // The view of the list as the window shows it after the open: its valid entries.
        const FavouriteView& view = doc.favViews()[size_t(n - 1)];
        // `view` refers into `doc`, so the document must outlive this call. The table is complete
        // before saveDocument starts on OUT.
        const exports::PrintTable table =
            exports::buildPrintTable(doc.db(), view.rows, exports::printTitle(view.title), options);
        // An empty string means success; anything else is the reason for the failure and is
        // reported together with the path.
        const QString error = exports::saveDocument(table, *format, out);
        if (!error.isEmpty()) throw writeFailed(out, error);
        return kOk;
    }
};

// Each instantiation is a plain function without arguments, which lets both commands hand their
// own factory to CommandRegistration.
template <typename C> std::unique_ptr<Command> make() {
    return std::make_unique<C>();
}
CommandRegistration u2c(make<U2CCommand>, 70);
CommandRegistration exportFav(make<ExportFavCommand>, 71);

} // namespace

} // namespace teshhd::cli
