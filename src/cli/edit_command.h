// teshhd-cli edit: runs editing commands on a file, each as the editor's command would.
#pragma once

#include "command.h"
#include "document/outcome.h"

#include <functional>

namespace teshhd::cli {

// One operation of `edit`: an option such as "--delete-channels C,..." and what it runs.
struct EditOp {
    QString name;      // "--delete-channels"
    QString valueName; // "C,..."; empty for an operation without a value
    QString help;
    // Runs the operation on the document. A value naming something that is not there is a
    // UsageError; the editor's refusals come back in the outcome.
    std::function<Outcome(Document& doc, const QString& value)> run;
    int order = 0;      // place in the help
    int valueCount = 1; // 2: the value is two arguments, joined by a blank
};

// Registers an operation (one static object per operation, in the file that implements it).
struct EditOpRegistration {
    explicit EditOpRegistration(EditOp op);
};
const std::vector<EditOp>& editOps();

// Values of operations.
// "3,17,4": channel, satellite or transponder slots in lo..hi, in the order given.
std::vector<int> parseSlotList(const QString& text, int lo, int hi, const QString& what);
// "S:T" or "S:up": the two halves around the first colon.
std::pair<QString, QString> splitPair(const QString& text, const QString& what);

// Checks for operations: a usage error naming `what` unless the slot is in use.
void requireSatellite(const Database& db, int s, const QString& what);
void requireChannel(const Database& db, int c, const QString& what);

} // namespace teshhd::cli
