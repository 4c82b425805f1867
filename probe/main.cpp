// unit-probe ADDRESS [PORT]: connects to a unit, runs one normal poll and prints what the
// terminal would make of it. It never writes to the unit. Exit status: 0 all read, 2 usage,
// 3 unreachable, 4 not a unit controller, 5 some blocks could not be read (named on stderr).
#include "core/DerivedState.h"
#include "core/Poller.h"
#include "core/RegisterImage.h"
#include "i18n/Catalogue.h"
#include "link/IdModBusClient.h"
#include "probe/ProbeReport.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3 || args[1] == QLatin1String("--help")) {
        err << "usage: unit-probe ADDRESS [PORT]\n";
        return 2;
    }
    int port = Device::DefaultPort;
    if (args.size() == 3) {
        bool ok = false;
        port = args[2].toInt(&ok);
        if (!ok || port <= 0 || port > 65535) {
            err << "unit-probe: not a port: " << args[2] << '\n';
            return 2;
        }
    }

    TIdModBusClient client;
    client.Host = args[1];
    client.Port = quint16(port);
    client.UnitID = Device::ControllerUnit;
    client.ConnectTimeout = 2000;
    RegisterImage image;
    Poller poller(client, image);
    try {
        client.Connect();
    } catch (const std::exception &e) {
        err << "unit-probe: unreachable: " << e.what() << '\n';
        return 3;
    }
    bool read = false, finished = false;
    try {
        poller.GetModBus([&](bool good) {
            read = good;
            finished = true;
            app.quit();
        });
        if (!finished)
            app.exec();
    } catch (const std::exception &e) {
        err << "unit-probe: read failed: " << e.what() << '\n';
        return 3;
    }
    if (!read) {
        err << "unit-probe: no answer from " << args[1] << ':' << port << '\n';
        return 3;
    }
    poller.RefreshVariables();
    if (!poller.state().DeviceSignatureOk) {
        err << "unit-probe: not a unit controller (signature " << image.word(Registers::Signature1) << ' '
            << image.word(Registers::Signature2) << ")\n";
        client.Disconnect();
        return 4;
    }
    Catalogue catalogue;
    QString catalogueError;
    if (!catalogue.open(&catalogueError))
        err << "unit-probe: alarm texts unavailable: " << catalogueError << '\n';
    out << "unit: " << args[1] << ':' << port << '\n' << ProbeReport(image, poller.state(), &catalogue);
    client.Disconnect();
    // What could not be read is not reported as the unit's state: the probe says so and fails.
    const QStringList unread = UnreadBlocks(image, Poller::NormalBlocks());
    if (!unread.isEmpty()) {
        err << "unit-probe: not read: " << unread.join(QStringLiteral(", ")) << '\n';
        return 5;
    }
    return 0;
}
