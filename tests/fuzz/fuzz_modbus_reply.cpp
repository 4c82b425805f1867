// Feeds arbitrary bytes to the reply framing and checks, as the client takes them off its
// receive buffer. Built with libFuzzer (-DTERMINAL_FUZZ=ON, clang) or, in the normal build,
// with replay_main.cpp, which runs a fixed set of generated inputs.
#include "link/ModbusFrame.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 function = (data[0] & 1) ? ModbusFrame::WriteSingleRegister : ModbusFrame::ReadHoldingRegisters;
    const int count = data[0] >> 1;
    QByteArray buffer(reinterpret_cast<const char *>(data + 1), int(size - 1));
    while (!buffer.isEmpty()) {
        const ModbusFrame::Scan scan = ModbusFrame::scanFrame(buffer);
        if (scan.status != ModbusFrame::Scan::Complete)
            break;
        if (scan.size < ModbusFrame::HeaderSize + 1 || scan.size > buffer.size())
            std::abort();
        const QByteArray frame = buffer.left(scan.size);
        buffer.remove(0, scan.size);
        const ModbusFrame::Reply r = ModbusFrame::checkReply(frame, function, count);
        if (function == ModbusFrame::ReadHoldingRegisters && r.words.size() != std::min(count, ModbusFrame::MaxReadQuantity))
            std::abort();
    }
    return 0;
}
