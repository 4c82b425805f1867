#include "link/DiscoveryDatagram.h"

#include "core/ModelNames.h"

#include <algorithm>

namespace DiscoveryDatagram {

QByteArray buildRequest(const QList<QByteArray> &macs, int maxListed)
{
    const int n = int(std::clamp<qsizetype>(macs.size(), 0, std::clamp(maxListed, 0, MaxListedMacs)));
    QByteArray d(RequestHeaderSize, '\0');
    d[4] = char(Request);
    d[5] = char(Protocol);
    d[6] = char(quint8(n));
    d.reserve(RequestHeaderSize + MacSize * n);
    for (int i = 0; i < n; ++i)
        d += macs[i].leftJustified(MacSize, '\0', true);
    return d;
}

std::optional<ModuleReply> parseReply(const QByteArray &datagram)
{
    if (datagram.size() < ReplySize)
        return std::nullopt;
    const auto byte = [&](int i) { return quint8(datagram[i]); };
    if (byte(0) || byte(1) || byte(2) || byte(3) || byte(4) != Reply || byte(5) != Protocol)
        return std::nullopt;
    ModuleReply r;
    r.modelCode = quint16(byte(6) | (byte(7) << 8));
    r.mac = datagram.mid(10, MacSize);
    r.ip = QStringLiteral("%1.%2.%3.%4").arg(byte(19)).arg(byte(18)).arg(byte(17)).arg(byte(16));
    // A module has a unicast address and a real MAC; anything else would put an entry in the
    // list that connects nowhere (or everywhere). Loopback is the search's own call: see
    // Discovery::announcedAddressUsable.
    const quint32 address = quint32(byte(19)) << 24 | quint32(byte(18)) << 16 | quint32(byte(17)) << 8 | byte(16);
    const bool unusable = address == 0 || address == 0xFFFFFFFFu || (byte(19) & 0xF0) == 0xE0;
    if (unusable || r.mac == QByteArray(MacSize, '\0') || r.mac == QByteArray(MacSize, '\xFF'))
        return std::nullopt;
    return r;
}

QString entryText(const QString &ip, quint16 modelCode, const QString &rememberedName)
{
    const QString emptyField;   // the second field stays empty: two blanks follow the address
    return ip + QLatin1Char(' ') + emptyField + QLatin1Char(' ') + ModelName(modelCode)
        + QLatin1Char(' ') + rememberedName;
}

QString entryAddress(const QString &entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank);
}

int indexOfAddress(const QStringList &entries, const QString &address)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entryAddress(entries[i]) == address)
            return i;
    return -1;
}

void sortEntries(QStringList &entries)
{
    // Case-insensitive like a sorted list box; equal texts keep their order.
    std::stable_sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

} // namespace DiscoveryDatagram
