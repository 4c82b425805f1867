#pragma once
// The search for the units' LAN/Wifi modules: a UDP request broadcast on the local network, the
// modules' replies collected as device-list entries. The search runs in passes; from the second
// pass on the request lists every MAC address heard, so that those modules stay silent and the
// others get through. It runs on the UI thread, letting pending events run at least every 20 ms
// while it waits for replies.
#include "link/DiscoveryDatagram.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The pace and bounds of a search. Tests shorten the windows.
struct DiscoveryLimits {
    int windowMs = 1000;   // a pass listens at least this long after its request...
    int waitMs = 900;      // ...waiting up to this long for each datagram, so it may run over by this much
    // A module that answers although its MAC is listed would keep the search going for ever;
    // the passes stop here (at least two always run).
    int maxPasses = 16;
    // The request counts its MACs in one byte: list no more than it can count.
    int maxListedMacs = DiscoveryDatagram::MaxListedMacs;
    // The device list's bound: as many modules as one request can name.
    int maxEntries = DiscoveryDatagram::MaxListedMacs;
};

class Discovery {
public:
    Discovery();
    Discovery(const Discovery &) = delete;
    Discovery &operator=(const Discovery &) = delete;

    // Where the requests go. Empty (the default): 255.255.255.255 and the broadcast address of
    // every IPv4 interface that is up and can broadcast, looked up again for each search.
    QList<QHostAddress> Targets;
    quint16 Port = DiscoveryDatagram::Port;
    DiscoveryLimits Limits;
    // The name remembered for a module's address (normally Settings::unitName); unset: no name.
    std::function<QString(const QString &ip)> RememberedName;
    // Lets the user interface run after every receive attempt. Default: the application's
    // pending events are processed.
    std::function<void()> ProcessEvents;
    // Each entry as it is added, before the list is sorted.
    std::function<void(const QString &entry)> OnEntry;

    // Runs a complete search and returns its entries sorted as text, one per module that
    // answered (empty when none did). Raises SocketError when the socket cannot be opened, when
    // a request reaches none of the targets (no interface up, no route) or when receiving fails;
    // entries() then still holds what was found before. Raises std::logic_error when called
    // while a search is running (from an event processed during the search).
    QStringList DoSearchKEPLANwithMAC();

    // Of the running or the last search.
    QStringList entries() const { return m_entries; }       // in arrival order
    QList<QByteArray> macsHeard() const { return m_macs; }  // distinct, in arrival order
    int passes() const { return m_passes; }
    bool running() const { return m_running; }

    // 255.255.255.255, then every up, broadcast-capable, non-loopback interface's IPv4 broadcast
    // address (from its netmask when the interface announces none), each once.
    static QList<QHostAddress> broadcastTargets();
    // A module announcing a loopback address is somebody's own machine talking, not a unit on
    // the network: it is listed only by a search aimed at loopback (tests, a simulator here).
    static bool announcedAddressUsable(const QString &announced, const QList<QHostAddress> &targets);

private:
    bool runPass(int fd, const QList<QHostAddress> &targets);

    QStringList m_entries;
    QList<QByteArray> m_macs;
    int m_passes = 0;
    bool m_running = false;
};
