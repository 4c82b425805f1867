#pragma once
// The versions the version page shows: the LAN/Wifi module's own, read from unit id 250 when the
// page opens, and the controller's, from the register image.
//
// The module's version belongs to the connection it was read on. One that could not be read
// (the module silent or refusing, the connection gone) is blank: neither the version of the unit
// connected before nor "0.0.0".
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class TIdModBusClient;
class Poller;
class RegisterImage;

class ModuleVersionReader : public QObject {
    Q_OBJECT
public:
    ModuleVersionReader(TIdModBusClient &client, Poller &poller, QObject *parent = nullptr);

    // Reads 40001..40003 of unit id 250 with the poll held, then addresses the controller again
    // (every later request goes to unit id 1, whatever the outcome) and puts the poll timer back
    // as it was. `done` runs when it is over; a call while a read runs waits for that one.
    void RefreshVersion(std::function<void()> done = {});
    bool running() const { return m_running; }

    // Major, minor, patch as read on the open connection; empty when not read.
    QVector<quint16> ModuleVersion() const;
    // "2.1.5", or empty.
    QString moduleVersionText() const;
    // Forgets the version: a new connection may be another unit.
    void clear();

signals:
    void runningChanged(bool running);
    void versionChanged();

private:
    void read();
    void over();

    TIdModBusClient &m_client;
    Poller &m_poller;
    QVector<quint16> m_version;
    quint64 m_connection = 0;          // the connection the version was read on
    bool m_running = false;
    bool m_wasPolling = false;
    QList<std::function<void()>> m_done;
};

// The controller's version as the version page shows it, "(cid.26002) 4.1.3"; empty while the
// model code or the firmware version is not known.
QString ControllerVersionText(const RegisterImage &image);
