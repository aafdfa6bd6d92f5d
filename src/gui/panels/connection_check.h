// The connection check of the Internet update: the system's network state in the form of the
// listed situations (modem, local network, proxy, offline ...) and the message for each.
#pragma once

#include "i18n/catalogue.h"

#include <QString>
#include <functional>

namespace teshhd::gui {

// The situations the message table knows.
enum ConnectionFlag : unsigned {
    kConnModem = 0x01,
    kConnLan = 0x02,
    kConnProxy = 0x04,
    kConnModemBusy = 0x08,
    kConnRasInstalled = 0x10,
    kConnOffline = 0x20,
    kConnConfigured = 0x40,
};

struct ConnectionState {
    bool connected = false;
    unsigned flags = 0;
    bool failed = false; // the state could not be asked at all
};

// Asks the system: Qt's network information when a backend is available, otherwise the
// network interfaces (one that is up, running and not loopback, with an address beyond its own
// link, counts as a connection).
ConnectionState queryConnection();

// The message for a state in the language of `texts`; empty when the update may go on
// (connected and not offline).
QString connectionMessage(const ConnectionState& state, const i18n::Catalogue& texts);

// Whether a host ("name" or "name:port") is this machine, where no Internet is needed.
bool isLocalHost(const QString& host);

} // namespace teshhd::gui
