// info, resave and new: the editor's file commands.
#include "command.h"

#include "base/cp1252.h"
#include "document/file_commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace teshhd::cli {

namespace {

// Opens the container with CRC verification, collects the figures from the database and header,
// and prints them on one line. The document is only read.
class InfoCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("info"); }
    QString synopsis() const override { return QStringLiteral("FILE"); }
    QString summary() const override {
        return QStringLiteral("Model, counts and CRC check of a container, as one JSON object.");
    }
    int minPositional() const override { return 1; }
    int maxPositional() const override { return 1; }
    int run(const Args& args) override {
        Document doc;
        // Verification is requested here because the header's crcOk is reported below; resave
        // opens its file without asking for it.
        openOrRefuse(doc, args.positional[0], CrcCheck::Verify);
        const Database& db = doc.db();
        QJsonArray favs;
        // The array position is the list number less one: the first element is the count of
        // favourite list 1.
        for (int n = 0; n < layout::kFavouriteLists; ++n)
            favs.append(int(db.favourite(n).count()));
        // QJsonObject keeps its keys sorted, so the printed order is alphabetical and not the
        // order of these assignments.
        QJsonObject o;
        // The header holds the model in CP1252; it goes through UTF-8 to become a QString.
        o["model"] = QString::fromStdString(text::cp1252ToUtf8(doc.header().model));
        o["satellites"] = int(db.satCount());
        o["channels"] = qint64(db.channelCount());
        o["tv"] = int(db.tvList().count());
        o["radio"] = int(db.radioList().count());
        o["favourites"] = favs;
        // crcOk is optional, and a check without a result is reported as false, so "true" always
        // stands for a CRC that was found right.
        o["crc_ok"] = doc.header().crcOk.value_or(false);
        // Compact output has no line end of its own, so one is added to give a complete line.
        printOut(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n"));
        return kOk;
    }
};

// Nothing is edited between opening and saving. If the open is refused, the save is not reached
// and OUT stays untouched.
class ResaveCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("resave"); }
    QString synopsis() const override { return QStringLiteral("IN OUT"); }
    QString summary() const override {
        return QStringLiteral(
            "Opens IN and saves it to OUT, as the editor does (OUT is replaced).");
    }
    int minPositional() const override { return 2; }
    int maxPositional() const override { return 2; }
    int run(const Args& args) override {
        Document doc;
        openOrRefuse(doc, args.positional[0]);
        saveOrRefuse(doc, args.positional[1]);
        return kOk;
    }
};

class NewCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("new"); }
    QString synopsis() const override { return QStringLiteral("0|1|2 OUT"); }
    QString summary() const override {
        return QStringLiteral("\"New empty file\" with option 0, 1 or 2, saved to OUT.\n"
                              "0: older satellite names, 1: updated names, 2: no satellites.");
    }
    int minPositional() const override { return 2; }
    int maxPositional() const override { return 2; }
    int run(const Args& args) override {
        // The number is checked before a document exists and is then handed to newFile unchanged.
        const int option = parseInt(args.positional[0], 0, 2, QStringLiteral("option"));
        Document doc;
        // newFile returns a refusal on failure and nothing on success; the refusal becomes the
        // exception with which commands end.
        if (auto refused = newFile(doc, option)) throw Refused{*refused};
        saveOrRefuse(doc, args.positional[1]);
        return kOk;
    }
};

template <typename C> std::unique_ptr<Command> make() {
    return std::make_unique<C>();
}
CommandRegistration info(make<InfoCommand>, 10);
CommandRegistration resave(make<ResaveCommand>, 20);
// Shares its name with the function that NewCommand::run calls. It has to stay below the class,
// since declared above it this object would hide the function there.
CommandRegistration newFile(make<NewCommand>, 30);

} // namespace

} // namespace teshhd::cli
