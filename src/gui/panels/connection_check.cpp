#include "panels/connection_check.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QUrl>

namespace teshhd::gui {

namespace {

ConnectionState fromInterfaces() {
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    if (all.isEmpty()) return {false, 0, true};
    for (const QNetworkInterface& i : all) {
        const auto f = i.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning) ||
            f.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& a : i.addressEntries())
            if (!a.ip().isLoopback() && !a.ip().isLinkLocal()) return {true, kConnLan, false};
    }
    return {false, kConnOffline, false};
}

} // namespace

ConnectionState queryConnection() {
    using Info = QNetworkInformation;
    if (!Info::instance()) Info::loadBackendByFeatures(Info::Feature::Reachability);
    Info* info = Info::instance();
    if (!info || !info->supports(Info::Feature::Reachability)) return fromInterfaces();
    const bool modem = info->supports(Info::Feature::TransportMedium) &&
                       info->transportMedium() == Info::TransportMedium::Cellular;
    const unsigned medium = modem ? kConnModem : kConnLan;
    if (info->supports(Info::Feature::CaptivePortal) && info->isBehindCaptivePortal())
        return {false, kConnProxy, false};
    switch (info->reachability()) {
    case Info::Reachability::Online:
        return {true, medium, false};
    case Info::Reachability::Disconnected:
        return {false, kConnOffline, false};
    case Info::Reachability::Local:
    case Info::Reachability::Site:
        // A network, but not the Internet.
        return {false, medium, false};
    case Info::Reachability::Unknown:
        break;
    }
    // The backend cannot tell (no network service to ask): look at the interfaces.
    return fromInterfaces();
}

QString connectionMessage(const ConnectionState& s) {
    if (s.failed) return QStringLiteral("Impossible to verify the Internet connection ...");
    if (s.connected && !(s.flags & kConnOffline)) return {};
    switch (s.flags) {
    case kConnConfigured:
        return QStringLiteral("Local system has a valid connection to the Internet, \n but it "
                              "might or might not be currently connected. \n Operation "
                              "impossible.");
    case kConnLan:
        return QStringLiteral("Local system uses a local area network to connect to the "
                              "Internet. \n Check your internet parameters.");
    case kConnModem:
        return QStringLiteral(
            "Local system uses a modem to connect to the Internet. `\n Check your modem.");
    case kConnModemBusy:
        return QStringLiteral("No longer used. Modem busy `\n Check your modem.");
    case kConnOffline:
        return QStringLiteral("Local system is in offline mode. \n Check your connection.");
    case kConnProxy:
        return QStringLiteral("Local system uses a proxy server to connect to the Internet. \n "
                              "Check your proxy or firewall.");
    case kConnRasInstalled:
        return QStringLiteral("Local system has RAS installed.");
    default:
        return QStringLiteral("Unknown error. Please contact us!");
    }
}

bool isLocalHost(const QString& host) {
    const QUrl url(QStringLiteral("http://") + host);
    const QString name = url.host();
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(name);
    return !address.isNull() && address.isLoopback();
}

} // namespace teshhd::gui
