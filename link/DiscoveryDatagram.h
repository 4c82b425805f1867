#pragma once
// The add-on modules' search datagrams as bytes, and the device-list entries made from the
// replies, without any socket.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace DiscoveryDatagram {

constexpr quint16 Port = 65000;        // where the modules listen
constexpr int RequestHeaderSize = 10;  // then 6 bytes per MAC address listed
constexpr int MacSize = 6;
constexpr int ReplySize = 20;          // bytes of a reply that are read; the rest is cut off
constexpr quint8 Request = 0x00, Reply = 0x80, Protocol = 0x10;
// The request counts its MAC addresses in one byte: listing more would wrap the count.
constexpr int MaxListedMacs = 255;

// 0,0,0,0, 0x00, 0x10, n, 0,0,0, then n MAC addresses in the given order. n is the number of
// addresses in `macs`, bounded to maxListed (and never above MaxListedMacs); the first ones are
// listed. Entries that are not 6 bytes long are padded or cut to 6.
QByteArray buildRequest(const QList<QByteArray> &macs, int maxListed = MaxListedMacs);

struct ModuleReply {
    quint16 modelCode = 0;
    QByteArray mac;                    // 6 bytes
    QString ip;                        // dotted decimal
};
// A module's answer, or nothing when the datagram is no answer: bytes 0..3 must be 0, byte 4
// 0x80 (a request has 0x00 there, so our own request echoed back is ignored), byte 5 0x10.
// Only the first 20 bytes count; a shorter datagram carries no MAC and address and is ignored.
// A reply announcing 0.0.0.0, 255.255.255.255 or a multicast address, or an all-zero or all-FF
// MAC is no module either.
std::optional<ModuleReply> parseReply(const QByteArray &datagram);

// The device-list line of a module: address, an empty field, model name, remembered name, joined
// by single blanks, so two blanks follow the address. Other screens take the address back with
// entryAddress; the name comes from the settings again, never from this text.
QString entryText(const QString &ip, quint16 modelCode, const QString &rememberedName);
// The address of a device-list entry or of a typed text: up to the first blank, or all of it.
QString entryAddress(const QString &entry);
// The first entry whose address is `address`; -1 when none is.
int indexOfAddress(const QStringList &entries, const QString &address);
// The device list's order: alphabetical by text, so 192.168.1.100 comes before 192.168.1.20.
void sortEntries(QStringList &entries);

} // namespace DiscoveryDatagram
