#pragma once
// Whether this test runs in the private network made by scripts/isolated.sh --lan: a network
// namespace of our own holding the terminal's side of the pair (10.99.0.1). Tests that broadcast
// or may reach addresses beyond loopback run only there.
#include <QHostAddress>
#include <QNetworkInterface>
#include <QString>

#include <unistd.h>

namespace PrivateLan {

inline QString netNamespace(const QByteArray &pid)
{
    char link[128] = {};
    const QByteArray path = "/proc/" + pid + "/ns/net";
    const ssize_t n = ::readlink(path.constData(), link, sizeof link - 1);
    return n > 0 ? QString::fromLatin1(link, int(n)) : QString();
}

// Ours differs from the machine's (process 1, where it may be read) and from the one of whoever
// started us (isolated.sh makes the namespace on its way to this program).
inline bool inside()
{
    const QString self = netNamespace("self");
    const QString machine = netNamespace("1"), parent = netNamespace(QByteArray::number(getppid()));
    if (self.isEmpty() || (machine.isEmpty() && parent.isEmpty()) || self == machine || self == parent)
        return false;
    return QNetworkInterface::allAddresses().contains(QHostAddress(QStringLiteral("10.99.0.1")));
}

} // namespace PrivateLan
