/*
 * Implements the Modbus TCP wire format as free functions on byte arrays. frameSize cuts frames
 * from a stream and the accessors read the MBAP fields. respond decodes a request, checks it
 * against UnitModel and builds the reply frame through frame. Every reply copies the request's
 * transaction and unit id.
 */
#include "sim/ModbusProtocol.h"

#include "sim/UnitModel.h"

namespace sim::modbus {

namespace {

// Big-endian, as in all Modbus fields; the caller ensures that at + 1 lies within b.
quint16 be16(const QByteArray &b, int at) { return quint16(quint8(b[at]) << 8 | quint8(b[at + 1])); }

void putBe16(QByteArray &b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

QByteArray frame(const QByteArray &request, const QByteArray &pdu)
{
    QByteArray out;
    out.reserve(HeaderSize + pdu.size());
    putBe16(out, transactionId(request));
    putBe16(out, 0);
    // The length field counts the unit id and the PDU: a two-register read reply has a 6-byte PDU,
    // length 7 and 13 bytes in all.
    putBe16(out, quint16(pdu.size() + 1));
    out.append(char(unitId(request)));
    out.append(pdu);
    return out;
}

} // namespace

int frameSize(const QByteArray &buf)
{
    // The length field ends at byte 6, so fewer bytes cannot be judged yet.
    if (buf.size() < 6)
        return 0;
    const int length = be16(buf, 4);
    if (length < 2 || length > MaxLength)
        return -1;
    // Example: length 6 means a 12-byte frame, reported only once all 12 bytes are in.
    return buf.size() >= 6 + length ? 6 + length : 0;
}

quint16 transactionId(const QByteArray &f) { return be16(f, 0); }
quint16 protocolId(const QByteArray &f) { return be16(f, 2); }
quint8 unitId(const QByteArray &f) { return quint8(f[6]); }
quint8 functionCode(const QByteArray &f) { return quint8(f[7]); }

QByteArray exceptionReply(const QByteArray &request, quint8 code)
{
    QByteArray pdu;
    pdu.append(char(functionCode(request) | 0x80));
    pdu.append(char(code));
    return frame(request, pdu);
}

QByteArray respond(UnitModel &model, const QByteArray &request)
{
    if (protocolId(request) != 0)
        return {};
    const quint8 unit = unitId(request);
    const quint8 function = functionCode(request);
    const QByteArray pdu = request.mid(HeaderSize);
    // The checks run in this order, so an unsupported function gets IllegalFunction even for an
    // unknown unit.
    if (function != 3 && function != 6)
        return exceptionReply(request, IllegalFunction);
    if (!UnitModel::knownUnit(unit))
        return exceptionReply(request, GatewayTargetFailed);   // nobody behind that unit id
    // Both functions carry a function byte and two 16-bit fields.
    if (pdu.size() != 5)
        return exceptionReply(request, IllegalDataValue);
    const int address = be16(pdu, 1);
    // Addresses are zero-based, so address 99 is register 40100.
    const int reg = 40001 + address;
    if (function == 3) {
        const int count = be16(pdu, 3);
        if (count < 1 || count > MaxReadCount)
            return exceptionReply(request, IllegalDataValue);
        if (!model.inMap(unit, reg, count))
            return exceptionReply(request, IllegalDataAddress);
        QByteArray reply;
        reply.append(char(3));
        reply.append(char(count * 2));
        for (quint16 w : model.read(unit, reg, count))
            putBe16(reply, w);
        return frame(request, reply);
    }
    if (!model.write(unit, reg, be16(pdu, 3)))
        return exceptionReply(request, IllegalDataAddress);
    // The request PDU holds function, address and value, which is exactly the echo.
    return frame(request, pdu);   // a write is acknowledged by its echo
}

QByteArray withTransactionId(const QByteArray &f, quint16 id)
{
    QByteArray out = f;
    // Frames shorter than the id are returned unchanged.
    if (out.size() >= 2) {
        out[0] = char(id >> 8);
        out[1] = char(id & 0xFF);
    }
    return out;
}

QByteArray garbage()
{
    return QByteArray::fromHex("deadbeef00ff0000c0ffee");
}

} // namespace sim::modbus
