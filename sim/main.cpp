// unit-simulator: one or more simulated air-handling units on consecutive addresses, each with
// its Modbus TCP server and its discovery responder, until SIGINT or SIGTERM.
#include "sim/Presets.h"
#include "sim/SimulatedUnit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The handler writes only this flag. volatile sig_atomic_t is the type a signal handler may set,
// and the timer in main reads it.
volatile std::sig_atomic_t g_stop = 0;

// The handler does no work beyond setting the flag. Quitting happens on the event-loop thread.
void onSignal(int) { g_stop = 1; }

bool parseVersion(const QString &text, int out[3])
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        out[i] = parts[i].toInt(&ok);
        if (!ok || out[i] < 0 || out[i] > 65535)
            return false;
    }
    return true;
}

QString macText(const QByteArray &mac)
{
    // toHex with a separator gives lower-case pairs joined by colons, six pairs for a 6-byte
    // address.
    return QString::fromLatin1(mac.toHex(':'));
}

// Prints one line to stderr and returns exit code 2, which main passes straight back for every
// invalid option or failed start.
int fail(const QString &message)
{
    std::fprintf(stderr, "unit-simulator: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("unit-simulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulated air-handling units: each one a Modbus TCP server (unit id 1: the controller, "
        "unit id 250: the LAN/Wifi module) with a UDP discovery responder.\n"
        "Model codes: 25000 25001 25002 25003 25009 25014 25019 26000 26001 26002 26003 26004 26005.\n"
        "Run discovery with a wildcard bind only inside a private network namespace."));
    parser.addHelpOption();
    const QCommandLineOption units({QStringLiteral("n"), QStringLiteral("units")},
                                   QStringLiteral("Number of units (1)."), QStringLiteral("count"), QStringLiteral("1"));
    const QCommandLineOption first(QStringLiteral("first-address"),
                                   QStringLiteral("Address of the first unit; the next ones follow (127.0.0.1)."),
                                   QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")},
                                  QStringLiteral("Modbus TCP port of every unit (1502)."), QStringLiteral("port"),
                                  QStringLiteral("1502"));
    const QCommandLineOption models(QStringLiteral("models"),
                                    QStringLiteral("Model codes, comma-separated, repeated over the units (26000)."),
                                    QStringLiteral("codes"), QStringLiteral("26000"));
    const QCommandLineOption firmware(QStringLiteral("firmware"), QStringLiteral("Controller firmware (4.1.3)."),
                                      QStringLiteral("x.y.z"), QStringLiteral("4.1.3"));
    const QCommandLineOption module(QStringLiteral("module-version"),
                                    QStringLiteral("LAN/Wifi module version (2.1.5)."), QStringLiteral("x.y.z"),
                                    QStringLiteral("2.1.5"));
    const QCommandLineOption discoveryPort(QStringLiteral("discovery-port"),
                                           QStringLiteral("UDP port of the discovery responders (65000)."),
                                           QStringLiteral("port"), QStringLiteral("65000"));
    const QCommandLineOption discoveryBind(QStringLiteral("discovery-bind"),
                                           QStringLiteral("Address the responders bind: 0.0.0.0 receives broadcasts, "
                                                          "'own' binds each unit's own address (0.0.0.0)."),
                                           QStringLiteral("ip|own"), QStringLiteral("0.0.0.0"));
    const QCommandLineOption noDiscovery(QStringLiteral("no-discovery"), QStringLiteral("No discovery responders."));
    const QCommandLineOption noBehaviour(QStringLiteral("no-behaviour"),
                                         QStringLiteral("Registers stay as set (no clock, airflows, temperatures)."));
    parser.addOptions({units, first, port, models, firmware, module, discoveryPort, discoveryBind, noDiscovery,
                       noBehaviour});
    parser.process(app);

    bool ok = false;
    const int count = parser.value(units).toInt(&ok);
    // At most 250 units. Each unit takes the next IPv4 address after the first.
    if (!ok || count < 1 || count > 250)
        return fail(QStringLiteral("--units wants 1..250"));
    const QHostAddress firstAddress(parser.value(first));
    // IPv4 is required because each unit's address is computed by adding its index to the 32-bit
    // form of the first address.
    if (firstAddress.protocol() != QAbstractSocket::IPv4Protocol)
        return fail(QStringLiteral("--first-address wants an IPv4 address"));
    // Port 0 is accepted. start then picks a free port for each unit, and the printed line shows
    // which one.
    const uint tcpPort = parser.value(port).toUInt(&ok);
    if (!ok || tcpPort > 65535)
        return fail(QStringLiteral("--port wants 0..65535"));
    const uint udpPort = parser.value(discoveryPort).toUInt(&ok);
    if (!ok || udpPort > 65535)
        return fail(QStringLiteral("--discovery-port wants 0..65535"));
    QList<quint16> codes;
    // Empty items are skipped and spaces are trimmed, so "26000, ,26003" gives two codes.
    for (const QString &c : parser.value(models).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const uint code = c.trimmed().toUInt(&ok);
        if (!ok || code > 65535)
            return fail(QStringLiteral("--models: not a model code: %1").arg(c));
        // An unknown code only warns and is still used. The unit then gets the 26000 build under
        // its own code.
        if (!sim::findPreset(quint16(code)))
            std::fprintf(stderr, "unit-simulator: model %u is unknown; it gets the build of a 26000\n", code);
        codes.append(quint16(code));
    }
    if (codes.isEmpty())
        return fail(QStringLiteral("--models is empty"));
    int fw[3], mv[3];
    if (!parseVersion(parser.value(firmware), fw))
        return fail(QStringLiteral("--firmware wants x.y.z"));
    if (!parseVersion(parser.value(module), mv))
        return fail(QStringLiteral("--module-version wants x.y.z"));
    const bool ownBind = parser.value(discoveryBind) == QLatin1String("own");
    // Anything other than "own" must parse as an address. A string that does not parse gives a
    // null address and fails below.
    const QHostAddress bindAddress = ownBind ? QHostAddress() : QHostAddress(parser.value(discoveryBind));
    if (!ownBind && bindAddress.isNull())
        return fail(QStringLiteral("--discovery-bind wants an address or 'own'"));

    std::vector<std::unique_ptr<sim::SimulatedUnit>> running;
    for (int i = 0; i < count; ++i) {
        // Codes repeat round-robin: with codes 26000,26003 and three units, the models are 26000,
        // 26003, 26000.
        const quint16 code = codes[i % codes.size()];
        const QHostAddress address(firstAddress.toIPv4Address() + quint32(i));
        auto unit = std::make_unique<sim::SimulatedUnit>(code, sim::FirmwareVersion{fw[0], fw[1], fw[2]});
        unit->setModuleVersion(mv[0], mv[1], mv[2]);
        unit->setBehaviourRunning(!parser.isSet(noBehaviour));
        // A failure here returns at once. The units started so far are destroyed with the vector
        // as main returns.
        const quint16 listening = unit->start(address, quint16(tcpPort));
        if (listening == 0)
            return fail(QStringLiteral("cannot listen on %1:%2").arg(address.toString()).arg(tcpPort));
        QString discovery = QStringLiteral("no discovery");
        if (!parser.isSet(noDiscovery)) {
            // With "own", each responder binds its own unit's address, so it does not receive
            // broadcasts sent to the wildcard.
            const QHostAddress bind = ownBind ? address : bindAddress;
            if (!unit->startDiscovery(address, quint16(udpPort), bind))
                return fail(QStringLiteral("cannot bind discovery on %1:%2").arg(bind.toString()).arg(udpPort));
            // discoveryPort reports the port actually bound, which is the one to show when
            // --discovery-port was 0.
            discovery = QStringLiteral("discovery %1:%2").arg(bind.toString()).arg(unit->discoveryPort());
        }
        // One line per unit. Units without a preset show "-" as their name.
        std::printf("unit %d: %s:%u model %u (%s) mac %s name %s, %s\n", i + 1, qPrintable(address.toString()),
                    unsigned(listening), unsigned(code), qPrintable(sim::modelName(code)),
                    qPrintable(macText(unit->mac())), sim::findPreset(code) ? sim::findPreset(code)->unitName : "-",
                    qPrintable(discovery));
        running.push_back(std::move(unit));
    }
    // Flushed so that a process reading stdout gets every unit line before the event loop starts.
    std::fflush(stdout);

    // The handlers are installed only after every unit is listening. An interrupt during start-up
    // ends the process the default way.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QTimer watch;
    // A signal handler may only set the flag. This timer turns the flag into quit() on the
    // event-loop thread, at most 100 ms after the signal.
    QObject::connect(&watch, &QTimer::timeout, &app, [] {
        if (g_stop)
            QCoreApplication::quit();
    });
    watch.start(100);
    const int rc = app.exec();
    // The units are destroyed here while app still exists, before main returns.
    running.clear();
    return rc;
}
