// Feeds arbitrary datagrams to the discovery reply parser: a reply is accepted only with its
// magic bytes, and its fields always come from the first 20 bytes.
#include "link/DiscoveryDatagram.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    const auto reply = DiscoveryDatagram::parseReply(datagram);
    if (!reply)
        return 0;
    if (size < 20 || data[4] != 0x80 || data[5] != 0x10 || data[0] || data[1] || data[2] || data[3])
        std::abort();
    if (reply->mac.size() != 6 || reply->mac != datagram.mid(10, 6))
        std::abort();
    const QString entry = DiscoveryDatagram::entryText(reply->ip, reply->modelCode, QString());
    if (DiscoveryDatagram::entryAddress(entry) != reply->ip)
        std::abort();
    return 0;
}
