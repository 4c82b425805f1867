#pragma once
// Modbus TCP as the unit speaks it: framing by the MBAP header, functions 3 and 6, exception
// replies. Pure functions on byte arrays; the server adds the sockets and the misbehaviour.
#include "core/Device.h"

#include <QByteArray>
#include <QtGlobal>

namespace sim {

class UnitModel;

namespace modbus {

constexpr int HeaderSize = 7;           // transaction id, protocol id, length, unit id
constexpr int MaxLength = 254;          // length field: unit id + at most 253 bytes of PDU
constexpr int MaxReadCount = Device::MaxReadRegisters;

enum Exception : quint8 {
    IllegalFunction = 1,
    IllegalDataAddress = 2,
    IllegalDataValue = 3,
    ServerDeviceFailure = 4,
    GatewayTargetFailed = 11,
};

// Size of the first frame in buf: 0 while more bytes are needed, -1 when the header cannot
// start a Modbus TCP frame (length below 2 or above 254): the stream is lost.
int frameSize(const QByteArray &buf);

quint16 transactionId(const QByteArray &frame);
quint16 protocolId(const QByteArray &frame);
quint8 unitId(const QByteArray &frame);
quint8 functionCode(const QByteArray &frame);

// The reply to one complete request frame, with the request's transaction and unit id. Empty
// when the request gets no reply at all (a protocol id other than 0 is not Modbus).
QByteArray respond(UnitModel &model, const QByteArray &request);

// The exception reply (function + 0x80, code) to a request.
QByteArray exceptionReply(const QByteArray &request, quint8 code);

// The frame with another transaction id.
QByteArray withTransactionId(const QByteArray &frame, quint16 id);

// Bytes no Modbus client can take for a reply: the protocol id is not 0 and the length
// announced does not match.
QByteArray garbage();

} // namespace modbus
} // namespace sim
