// Soak: the terminal's poll against the simulated unit with every fault kind in turn, for many
// cycles. After each cycle every block the image marks as read in that cycle is compared word
// for word with what the simulator served for it. Prints one summary line; exit status 1 on any
// wrong word, 2 when the poll stopped making progress.
//   soak_poller [CYCLES]     (default 10000)
#include "core/Poller.h"
#include "link/IdModBusClient.h"
#include "sim/SimulatedUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {
long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : -1;
}

enum Fault { None, Silent, Reset, Short, Split, Stale, Garbage, Flood, Exception, Delay, Kinds };
const char *const FaultNames[] = {"none", "silent", "reset", "short", "split", "stale",
                                  "garbage", "flood", "exception", "delay"};
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;

    sim::SimulatedUnit unit(26000);
    unit.setNoise(true);
    const quint16 port = unit.start();
    if (!port) {
        std::fprintf(stderr, "soak: the simulator did not start\n");
        return 2;
    }
    TIdModBusClient client;
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = port;
    client.TimeOut = 60;   // silent blocks cost this much each
    RegisterImage image;
    Poller poller(client, image);
    poller.pause = [&](int, std::function<void()> then) { QTimer::singleShot(0, &poller, std::move(then)); };

    QRandomGenerator random(20261212);
    const QList<PollBlock> &blocks = Poller::NormalBlocks();
    int done = 0, reconnections = 0, faultCounts[Kinds] = {};
    qint64 wrongWords = 0, comparedBlocks = 0;
    long rssAfterWarmUp = -1;
    QElapsedTimer clock;
    clock.start();

    const auto nextFault = [&] {
        sim::Faults f;
        const Fault kind = Fault(random.bounded(int(Kinds)));
        const int at = blocks.at(random.bounded(int(blocks.size()))).first;
        ++faultCounts[kind];
        switch (kind) {
        case None: break;
        case Silent: f.silentAt = at; break;
        case Reset: f.resetAt = at; break;
        case Short: f.shortReplyAt = at; break;
        case Split: f.splitBytes = 7; f.splitPauseMs = 1; break;
        case Stale: f.staleReplies = 2; break;
        case Garbage: f.garbageReplies = 1; break;
        case Flood: f.floodFrames = 20; break;
        case Exception: f.exceptionReplies = 1; break;
        case Delay: f.replyDelayMs = int(random.bounded(90)); break;
        case Kinds: break;
        }
        unit.setFaults(f);
    };

    std::function<void()> next;
    QObject::connect(&poller, &Poller::cycleFinished, &app, [&] {
        // Every block read in this cycle holds exactly what the unit served for it.
        for (const PollBlock &b : blocks) {
            if (image.readCycle(b.first) != image.cycle())
                continue;
            const QList<quint16> served = unit.lastServed(b.first);
            ++comparedBlocks;
            for (int i = 0; i < b.count; ++i)
                if (i >= served.size() || image.word(b.first + i) != served[i])
                    ++wrongWords;
        }
        if (++done == 200)
            rssAfterWarmUp = residentKiB();
        if (done >= cycles) {
            app.quit();
            return;
        }
        QTimer::singleShot(0, &app, next);
    });
    next = [&] {
        poller.Timer1().stop();
        nextFault();
        if (!client.Connected()) {
            try {
                image.clear();
                client.Connect();
                ++reconnections;
            } catch (const std::exception &) {
            }
        }
        poller.Timer1Timer();
    };
    // A poll that stops making progress is a fault of its own.
    int lastDone = -1;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, &app, [&] {
        if (done == lastDone) {
            std::fprintf(stderr, "soak: no progress after %d cycles\n", done);
            app.exit(2);
        }
        lastDone = done;
    });
    watchdog.start(10000);

    client.Connect();
    QTimer::singleShot(0, &app, next);
    const int status = app.exec();
    const long rssEnd = residentKiB();

    QTextStream out(stdout);
    out << "soak: " << done << " cycles in " << clock.elapsed() / 1000 << " s, " << comparedBlocks
        << " blocks compared, " << wrongWords << " wrong words, " << reconnections << " reconnections, resident "
        << rssAfterWarmUp << " KiB after 200 cycles, " << rssEnd << " KiB at the end; faults:";
    for (int k = 0; k < Kinds; ++k)
        out << ' ' << FaultNames[k] << '=' << faultCounts[k];
    out << '\n';
    out.flush();
    if (status != 0)
        return status;
    return wrongWords == 0 ? 0 : 1;
}
