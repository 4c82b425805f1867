#pragma once
// Modbus TCP frames as bytes: building requests and checking replies, without any socket.
#include "core/Device.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace ModbusFrame {

constexpr int HeaderSize = 7;          // MBAP: transaction id, protocol id, length, unit id
constexpr int MaxLength = 254;         // largest MBAP length field (unit id + 253 bytes of PDU)
constexpr int MaxReadQuantity = Device::MaxReadRegisters;   // registers per function-3 request
constexpr quint8 ReadHoldingRegisters = 3;
constexpr quint8 WriteSingleRegister = 6;

// 12-byte requests. The quantity of a read is limited to 125 registers.
QByteArray buildReadRequest(quint16 transactionId, quint8 unitId, quint16 address, int quantity);
QByteArray buildWriteRequest(quint16 transactionId, quint8 unitId, quint16 address, quint16 value);

// Where the first frame in a receive buffer ends.
struct Scan {
    enum Status { Incomplete, Complete, Malformed } status;
    int size = 0;                      // bytes of the complete frame (header + announced length)
};
// A frame needs its 7-byte header, then exactly the length it announces. A protocol id other
// than 0, or a length outside 2..254, makes the buffer malformed: nothing in it can be trusted.
Scan scanFrame(const QByteArray &buffer);

quint16 transactionId(const QByteArray &frame);

// What a complete reply frame says about the request it answers.
struct Reply {
    enum Kind { Ok, Exception, Mismatch, Malformed } kind = Malformed;
    quint8 function = 0;               // function code of the reply
    quint8 exceptionCode = 0;          // for Exception
    QVector<quint16> words;            // for Ok on a read: exactly `count` words, 0 where the reply had none
};
// count: registers asked for (reads); at most 125 travel, and the words vector of a read always
// has that many entries (min(count, 125)).
// A byte count that runs past the frame, or that is not two bytes per register asked for, is
// malformed: nothing of such a reply is stored.
Reply checkReply(const QByteArray &frame, quint8 requestFunction, int count);

// The name of an exception code ("illegal data address", "server device busy", ...).
QString exceptionName(quint8 code);

} // namespace ModbusFrame
