/*
 * Finds out how this machine is connected and words the message that stops an update when the
 * connection will not do. queryConnection asks Qt's network information first and falls back to
 * the plain interface list when that has no usable answer. Its ConnectionState goes to
 * connectionMessage, where an empty result means go on. isLocalHost stands apart and tells from
 * the host name alone whether the target is this machine.
 */
#include "panels/connection_check.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QStringList>
#include <QUrl>

namespace teshhd::gui {

namespace {

ConnectionState fromInterfaces() {
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    // No interface at all, not even loopback, is taken as a failed query rather than as being
    // offline.
    if (all.isEmpty()) return {false, 0, true};
    for (const QNetworkInterface& i : all) {
        const auto f = i.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning) ||
            f.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // One usable address is enough. The kind of interface is not examined, so a link found
        // here is reported as kConnLan even if it is a modem.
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
    // Asked before the reachability, so a captive portal gives the proxy message whatever the
    // backend says about reachability.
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

QString connectionMessage(const ConnectionState& s, const i18n::Catalogue& texts) {
    // The message's lines, by label.
    auto lines = [&texts](std::initializer_list<const char*> labels) {
        QStringList out;
        for (const char* label : labels)
            out.append(texts.text(QString::fromLatin1(label)));
        return out.join(QStringLiteral(" \n "));
    };
    if (s.failed) return lines({"connFailed"});
    if (s.connected && !(s.flags & kConnOffline)) return {};
    // Flags are compared as a whole value, not bit by bit: kConnLan | kConnProxy is 0x06, matches
    // no case and gives connUnknown.
    switch (s.flags) {
    case kConnConfigured:
        return lines({"connConfigured1", "connConfigured2", "connImpossible"});
    case kConnLan:
        return lines({"connLan", "connCheckParameters"});
    case kConnModem:
        return lines({"connModem", "connCheckModem"});
    case kConnModemBusy:
        return lines({"connModemBusy", "connCheckModem"});
    case kConnOffline:
        return lines({"connOffline", "connCheckConnection"});
    case kConnProxy:
        return lines({"connProxy", "connCheckProxy"});
    case kConnRasInstalled:
        return lines({"connRas"});
    default:
        return lines({"connUnknown"});
    }
}

bool isLocalHost(const QString& host) {
    // The scheme is added only so that QUrl splits off the port: "localhost:8080" gives
    // "localhost".
    const QUrl url(QStringLiteral("http://") + host);
    const QString name = url.host();
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    // A name that is no IP address gives a null address; no lookup is made.
    const QHostAddress address(name);
    return !address.isNull() && address.isLoopback();
}

} // namespace teshhd::gui
