#include "link/ModbusFrame.h"

#include <algorithm>

namespace ModbusFrame {

namespace {
void put16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xFF);
}

quint16 get16(const QByteArray &b, int at)
{
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

QByteArray buildRequest(quint16 transactionId, quint8 unitId, quint8 function, quint16 address, quint16 field)
{
    QByteArray b(12, '\0');
    put16(b, 0, transactionId);
    put16(b, 2, 0);
    put16(b, 4, 6);
    b[6] = char(unitId);
    b[7] = char(function);
    put16(b, 8, address);
    put16(b, 10, field);
    return b;
}
} // namespace

QByteArray buildReadRequest(quint16 transactionId, quint8 unitId, quint16 address, int quantity)
{
    const int q = std::clamp(quantity, 0, MaxReadQuantity);
    return buildRequest(transactionId, unitId, ReadHoldingRegisters, address, quint16(q));
}

QByteArray buildWriteRequest(quint16 transactionId, quint8 unitId, quint16 address, quint16 value)
{
    return buildRequest(transactionId, unitId, WriteSingleRegister, address, value);
}

Scan scanFrame(const QByteArray &buffer)
{
    if (buffer.size() < HeaderSize)
        return {Scan::Incomplete, 0};
    const quint16 protocol = get16(buffer, 2);
    const quint16 length = get16(buffer, 4);
    // The length counts the unit id and the PDU: at least the unit id and a function code.
    if (protocol != 0 || length < 2 || length > MaxLength)
        return {Scan::Malformed, 0};
    const int size = 6 + length;
    if (buffer.size() < size)
        return {Scan::Incomplete, 0};
    return {Scan::Complete, size};
}

quint16 transactionId(const QByteArray &frame)
{
    return frame.size() >= 2 ? get16(frame, 0) : 0;
}

Reply checkReply(const QByteArray &frame, quint8 requestFunction, int count)
{
    Reply r;
    // A read asks for 125 registers at most; only those can come back.
    count = std::clamp(count, 0, MaxReadQuantity);
    if (requestFunction == ReadHoldingRegisters)
        r.words = QVector<quint16>(count, 0);
    if (frame.size() < HeaderSize + 1)
        return r;
    r.function = quint8(frame[7]);
    if (r.function == requestFunction) {
        if (requestFunction == ReadHoldingRegisters) {
            if (frame.size() < 9)
                return r;    // no byte count at all
            const int byteCount = quint8(frame[8]);
            if (9 + byteCount > frame.size())
                return r;    // announces more than the frame holds
            // Words the request did not get are not zeros: a reply with another number of
            // registers than asked for is no answer to this request.
            if (byteCount != 2 * count)
                return r;
            for (int i = 0; i < count; ++i)
                r.words[i] = get16(frame, 9 + 2 * i);
        }
        r.kind = Reply::Ok;
        return r;
    }
    if (r.function == quint8(requestFunction + 0x80)) {
        if (frame.size() < 9)
            return r;
        r.exceptionCode = quint8(frame[8]);
        r.kind = Reply::Exception;
        return r;
    }
    r.kind = Reply::Mismatch;
    return r;
}

QString exceptionName(quint8 code)
{
    switch (code) {
    case 1: return QStringLiteral("illegal function");
    case 2: return QStringLiteral("illegal data address");
    case 3: return QStringLiteral("illegal data value");
    case 4: return QStringLiteral("server device failure");
    case 5: return QStringLiteral("acknowledge");
    case 6: return QStringLiteral("server device busy");
    case 8: return QStringLiteral("memory parity error");
    case 10: return QStringLiteral("gateway path unavailable");
    case 11: return QStringLiteral("gateway target device failed to respond");
    default: return QStringLiteral("exception %1").arg(code);
    }
}

} // namespace ModbusFrame
