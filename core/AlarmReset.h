#pragma once
// Resetting the unit's alarms ("Reset alarms" on the diagnostics page). The controller restarts
// its link when it resets its alarms, so the reset is a sequence: the poll held, 40250 := 1,
// the connection closed, then a new connection tried every 10 seconds for up to a minute, and
// the poll started again. Nothing in it waits on the UI thread: each step is started by a reply
// or a timer.
//
// A write that the unit did not take (refused, no echo, connection gone) says "Problem with
// register [40250]" and leaves the connection as it is: closing it would only make the operator
// wait a minute for a reset that never happened.
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class TIdModBusClient;
class RegisterImage;
class Poller;
struct ModbusResult;

class AlarmReset : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        None,          // no reset finished yet
        Reconnected,   // the unit took the reset and is connected again
        WriteFailed,   // the unit did not take the write; the connection was kept
        GaveUp,        // the unit took the reset but no connection came back before the deadline
    };
    Q_ENUM(Outcome)

    static constexpr int DefaultRetryIntervalMs = 10000;
    static constexpr int DefaultDeadlineMs = 60000;

    AlarmReset(TIdModBusClient &client, RegisterImage &image, Poller &poller, QObject *parent = nullptr);

    // The pause between two connection attempts, and how long after the write the attempts go
    // on (counted from the write; the last pause may start just before it). Tests shorten them.
    int retryIntervalMs = DefaultRetryIntervalMs;
    int deadlineMs = DefaultDeadlineMs;

    // Opens the connection to the unit again; raises when it cannot. By default the client's
    // Connect to the host and port it had.
    std::function<void()> openConnection;
    // Closes the connection on purpose after the reset. By default the client's Disconnect.
    std::function<void()> closeConnection;
    // Says that the write of `reg` could not be made (the register failure message).
    std::function<void(int reg)> reportWriteProblem;

    // Starts the reset; does nothing while one runs. It begins between two poll cycles.
    void start();
    bool running() const { return m_running; }
    // After the unit took the reset and until it is connected again: a connection closing now
    // is the reset's own, not a lost connection.
    bool awaitingReconnect() const { return m_awaitingReconnect; }
    Outcome outcome() const { return m_outcome; }
    // Connection attempts made by the last reset.
    int attempts() const { return m_attempts; }

signals:
    void runningChanged(bool running);
    void finished(AlarmReset::Outcome outcome);

private:
    void writeReset();
    void written(const ModbusResult &result);
    void attempt();
    void finish(Outcome outcome);

    TIdModBusClient &m_client;
    RegisterImage &m_image;
    Poller &m_poller;
    QTimer m_wait;
    QDeadlineTimer m_deadline;
    quint64 m_connection = 0;
    bool m_running = false;
    bool m_awaitingReconnect = false;
    int m_attempts = 0;
    Outcome m_outcome = Outcome::None;
};
