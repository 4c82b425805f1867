#pragma once
// A simulated air-handling unit: the controller's holding registers behind a Modbus TCP server,
// the add-on module's own registers (unit id 250) and its UDP discovery responder.
// The server and the unit's behaviour run in a thread of their own, so a test may talk to it
// with a blocking client from its main thread. Every public method is thread-safe.
#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QtGlobal>
#include <memory>

namespace sim {

struct FirmwareVersion {
    int major = 4, minor = 1, patch = 3;
};

// One write received from a client (function 6), in arrival order.
struct WriteRecord {
    quint8 unitId;
    int reg;        // holding-register number, 40001 and up
    quint16 value;
    bool operator==(const WriteRecord &o) const { return unitId == o.unitId && reg == o.reg && value == o.value; }
};

// Misbehaviour on purpose, for tests of the client. Counters apply to the next N requests and
// count down; the others stay until changed.
struct Faults {
    int replyDelayMs = 0;       // every reply waits this long before it is sent
    int dropReplies = 0;        // the next N requests get no reply at all
    int splitBytes = 0;         // replies go out in chunks of this many bytes, a few ms apart (0: whole)
    int staleReplies = 0;       // the next N replies are preceded by a copy of the previous reply
                                // (an earlier transaction id, as a late answer would be)
    int exceptionReplies = 0;   // the next N requests are answered with exceptionCode
    int exceptionCode = 4;
    int garbageReplies = 0;     // the next N replies are replaced by bytes that are no Modbus frame
    int resetAfterRequests = -1; // when this many more requests have arrived, reset the connection (RST)
                                 // instead of answering the last of them; 0 resets open connections now
    int splitPauseMs = 5;        // pause between two chunks of a split reply
    // Faults by register: a request whose first register is this one (function 3 or 6), on
    // every occurrence until changed; 0: none.
    int silentAt = 0;            // the request takes effect but gets no reply at all
    int lostAt = 0;              // the request never reaches the controller: no effect, no reply
    int resetAt = 0;             // the connection is reset instead of answering
    int shortReplyAt = 0;        // a read is answered with one register fewer than asked
    // A flood: every reply is preceded by this many frames under a transaction id no request
    // used, and unsolicited frames arrive before each reply.
    int floodFrames = 0;
};

// One request received, in arrival order.
struct RequestRecord {
    quint8 unitId;
    quint8 function;
    int reg;        // first register, 40001 and up
    int countOrValue;
    bool operator==(const RequestRecord &o) const
    {
        return unitId == o.unitId && function == o.function && reg == o.reg && countOrValue == o.countOrValue;
    }
};

class SimulatedUnit {
public:
    // modelCode: one of the 13 controller model codes; the preset fills a consistent register set.
    explicit SimulatedUnit(quint16 modelCode = 26000, FirmwareVersion fw = {});
    ~SimulatedUnit();
    SimulatedUnit(const SimulatedUnit &) = delete;
    SimulatedUnit &operator=(const SimulatedUnit &) = delete;

    // Starts listening; port 0 picks a free port. Returns the port, 0 when the listen failed.
    quint16 start(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    // Starts the discovery responder on address:port (UDP, SO_REUSEADDR, broadcasts received).
    // The reply announces ipAddress (the unit's Modbus address). Returns false when the bind failed.
    bool startDiscovery(const QHostAddress &ipAddress, quint16 port = 65000,
                        const QHostAddress &bindAddress = QHostAddress::AnyIPv4);
    void stop();
    quint16 port() const;
    quint16 discoveryPort() const;  // the UDP port bound, 0 when discovery is off
    int connectionCount() const;    // Modbus clients connected now
    void resetConnections();        // ends every open connection with a reset (RST)

    // Registers of unit id 1, 40001..42000 (40000 reads as 0 and is never served).
    quint16 reg(int reg) const;
    void setReg(int reg, quint16 value);
    // The module's own version registers (unit id 250, 40001..40003).
    quint16 moduleReg(int reg) const;
    void setModuleVersion(int major, int minor, int patch);
    void setFirmware(FirmwareVersion fw);
    // Breaks the signature (40001/40002), as a foreign Modbus device would be.
    void setSignatureValid(bool valid);

    // Alarm bit n of alarm register 40300..40304 set on purpose (as the controller would raise it).
    // Writing 1 to 40250 clears them all; the unit then answers the write and drops the
    // connection, as the controller does when it resets its alarms.
    void raiseAlarm(int reg, int bit);
    // After an alarm reset the unit takes no connection for this long (0: at once again).
    void setAlarmResetDowntime(int ms);
    // Requests to unit id 250 get no reply at all while unit id 1 answers as ever.
    void setModuleSilent(bool silent);

    // The unit's own behaviour (clock, airflows, temperatures, counters); on by default.
    // Tests that compare exact values may switch it off.
    void setBehaviourRunning(bool running);
    void setNoise(bool on);                         // measurement noise on live values; on by default
    void setClock(const QDateTime &when);           // the controller's clock (date and time fields)
    void setOutdoorTemperature(double celsius);     // daily mean the outdoor air swings around (8 °C)
    quint16 modelCode() const;

    QList<WriteRecord> writeLog() const;
    void clearWriteLog();
    int requestCount() const;   // Modbus requests received, of any kind
    QList<RequestRecord> requestLog() const;   // the last 10000 requests
    // The words of the last read reply actually sent for reads starting at `firstReg` (unit 1),
    // with a count of such replies: what a client may hold as the unit's words.
    QList<quint16> lastServed(int firstReg, quint64 *serial = nullptr) const;
    void clearRequestLog();

    void setFaults(const Faults &faults);
    Faults faults() const;

    QByteArray mac() const;     // 6 bytes, unique per instance
    void setMac(const QByteArray &mac);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sim
