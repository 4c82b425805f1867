// What the terminal costs, each figure next to a reference measured in the same run, as a ratio:
//
//   steady CPU     the whole terminal (offscreen, QML included) polling a live simulated unit, each
//                  built page on screen in turn, against a bare Qt Quick window redrawing at 5 Hz
//   poll cycle     Poller::Timer1Timer's blocks on loopback (the 2 ms pauses left out), against a
//                  plain libmodbus client reading the same blocks
//   first frame    exec to the first frame, against a window with one Text, and against that
//                  window with seven controls in the terminal's style (what the toolkit costs)
//   memory         resident memory after 30 s (after the short run's end), against both windows
//   live values    exec to the first live values of the last unit with the automatic start on
//                  (the reference is the first frame of the window with one Text)
//   refreshes      allocations and change signals of each page model's refresh, with unchanged
//                  inputs and with one value changed (counts, no reference)
//
// Each figure is given as min and median over the repetitions, of the paired ratios.
//   bench_terminal            the full run (several minutes)
//   bench_terminal --short    one short repetition of everything: shows that the benchmark works
//   bench_terminal --refreshes  the page models' refreshes only
//   --repetitions N, --seconds S (per page) change the full run's 5 and 5
// The terminal runs in child processes on the offscreen platform; the simulated unit runs in this
// process, its device search answered on loopback only.
#include "frame/Terminal.h"
#include "frame/TerminalProgram.h"
#include "link/IdModBusClient.h"
#include "sim/SimulatedUnit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <modbus.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <vector>

Q_IMPORT_QML_PLUGIN(TerminalAppPlugin)

// ---- allocation counting: every malloc, calloc and realloc of this process while counting ----

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
}
namespace {
bool g_counting = false;
int g_childFailures = 0;
quint64 g_allocations = 0;
} // namespace
#ifndef TERMINAL_SANITIZE_BUILD
extern "C" void *malloc(size_t n)
{
    if (g_counting)
        ++g_allocations;
    return __libc_malloc(n);
}
extern "C" void *calloc(size_t a, size_t b)
{
    if (g_counting)
        ++g_allocations;
    return __libc_calloc(a, b);
}
extern "C" void *realloc(void *p, size_t n)
{
    if (g_counting)
        ++g_allocations;
    return __libc_realloc(p, n);
}
#endif

namespace {

double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : -1;
}

// Runs the event loop (sleeping while nothing happens) for ms, or until `done` holds.
void waitMs(int ms, const std::function<bool()> &done = {})
{
    if (done && done())
        return;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(ms);
    QTimer check;
    if (done) {
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        check.start(10);
    }
    loop.exec();
}

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The pages measured, with the names printed.
const QList<QPair<int, const char *>> Pages{{Navigation::Visualisation, "Visualisation"},
                                            {Navigation::Setpoints, "Setpoints"},
                                            {Navigation::Configuration, "Configuration"},
                                            {Navigation::Diagnostics, "Diagnostics"},
                                            {Navigation::Maintenance, "Maintenance"},
                                            {Navigation::Communication, "Communication"}};

struct ChildTiming {
    double warmUpMs = 1000;
    double measureMs = 5000;
    double residentAfterMs = 30000;
};

// ---- children ----

// The references: a window of the terminal's size with one Text. For the CPU figures the whole
// window is redrawn five times a second (its background changes shade at every tick and the
// Text counts), as a screen refreshed by every poll cycle would be.
// The third reference shows what the toolkit itself costs at start: the same window with seven
// controls in the terminal's style.
enum class Reference { Redrawn, Still, Controls };

int referenceWindow(const ChildTiming &timing, Reference kind)
{
    QQmlApplicationEngine engine;
    if (kind == Reference::Controls) {
        engine.loadData(R"(
            import QtQuick
            import QtQuick.Controls
            ApplicationWindow {
                width: 360; height: 615; visible: true
                Column {
                    Label { text: "Value" }
                    Button { text: "Connect" }
                    ToolButton { text: "Menu" }
                    TextField { text: "192.168.1.1" }
                    ComboBox { model: ["502", "503"] }
                    CheckBox { text: "Automatic" }
                    Switch { text: "On" }
                }
            })");
    } else {
        engine.setInitialProperties({{QStringLiteral("redraw"), kind == Reference::Redrawn}});
        engine.loadData(R"(
            import QtQuick
            import QtQuick.Window
            Window {
                id: w
                required property bool redraw
                width: 360; height: 615; visible: true
                property int n: 0
                color: n % 2 ? "#fafafa" : "#fbfbfb"
                Text { anchors.centerIn: parent; text: "Value " + w.n; font.pixelSize: 14 }
                Timer { interval: 200; repeat: true; running: w.redraw; onTriggered: w.n++ }
            })");
    }
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 2;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { say(QStringLiteral("frame")); },
                     Qt::SingleShotConnection);
    QElapsedTimer life;
    life.start();
    waitMs(int(timing.warmUpMs));
    for (const auto &page : Pages) {
        if (kind != Reference::Redrawn)
            break;
        const double cpu0 = processCpuMs();
        waitMs(int(timing.measureMs));
        say(QStringLiteral("cpu %1 %2 0").arg(QLatin1String(page.second)).arg(processCpuMs() - cpu0));
    }
    waitMs(int(std::max(0.0, timing.residentAfterMs - life.elapsed())));
    say(QStringLiteral("rss %1").arg(residentKiB()));
    return 0;
}

// The terminal as main starts it, the automatic start on, aimed at the simulated unit.
int terminalChild(QGuiApplication &app, quint16 discoveryPort, const ChildTiming &timing)
{
    TerminalProgram program(app, QStringLiteral("Vantor4HR"), false);
    Terminal &t = program.terminal();
    t.discovery.Targets = {QHostAddress(QHostAddress::LocalHost)};
    t.discovery.Port = discoveryPort;
    int cycles = 0;
    bool live = false;
    QObject::connect(&t.poller, &Poller::cycleFinished, &t, [&] {
        ++cycles;
        if (!live && t.image.known(40001) && t.image.known(40301)) {
            live = true;
            say(QStringLiteral("live"));
        }
    });
    if (!program.load())
        return 2;
    QObject::connect(program.window(), &QQuickWindow::frameSwapped, program.window(),
                     [] { say(QStringLiteral("frame")); }, Qt::SingleShotConnection);
    QElapsedTimer life;
    life.start();
    waitMs(20000, [&] { return live; });
    if (!live)
        return 3;
    // The device search runs alongside the first cycles: the pages are measured after it.
    waitMs(20000, [&] { return !t.searching(); });
    // BENCH_PAGES=Visualisation,Setpoints measures only those (for profiling one page).
    const QStringList only = qEnvironmentVariable("BENCH_PAGES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const auto &page : Pages) {
        if (!only.isEmpty() && !only.contains(QLatin1String(page.second)))
            continue;
        t.selectMainNavigation(page.first);
        waitMs(int(timing.warmUpMs));
        const int cycles0 = cycles;
        const double cpu0 = processCpuMs();
        waitMs(int(timing.measureMs));
        say(QStringLiteral("cpu %1 %2 %3").arg(QLatin1String(page.second)).arg(processCpuMs() - cpu0).arg(cycles - cycles0));
    }
    t.selectMainNavigation(Navigation::Visualisation);
    waitMs(int(std::max(0.0, timing.residentAfterMs - life.elapsed())));
    say(QStringLiteral("rss %1").arg(residentKiB()));
    return 0;
}

// ---- the parent ----

struct ChildRun {
    double firstFrameMs = -1, liveMs = -1;
    QMap<QString, double> cpuMs;   // per page
    QMap<QString, int> cycles;
    long residentKiB = -1;
};

ChildRun runChild(const QString &role, const QStringList &args, const QString &configHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;qt.qpa.*=false"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ChildRun run;
    QElapsedTimer clock;
    clock.start();
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child"), role} + args);
    QByteArray pending;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        p.waitForReadyRead(20);
        pending += p.readAllStandardOutput();
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QStringList f = QString::fromUtf8(pending.left(nl)).split(QLatin1Char(' '));
            pending.remove(0, nl + 1);
            if (f[0] == QLatin1String("frame") && run.firstFrameMs < 0)
                run.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
            else if (f[0] == QLatin1String("live"))
                run.liveMs = double(clock.nsecsElapsed()) / 1e6;
            else if (f[0] == QLatin1String("cpu") && f.size() == 4) {
                run.cpuMs[f[1]] = f[2].toDouble();
                run.cycles[f[1]] = f[3].toInt();
            } else if (f[0] == QLatin1String("rss"))
                run.residentKiB = f[1].toLong();
        }
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "bench: the %s child ended with status %d\n", qPrintable(role), p.exitCode());
        ++g_childFailures;
    }
    return run;
}

struct Figure {
    QString name, unit;
    std::vector<double> subject, reference;   // paired
    void add(double s, double r)
    {
        subject.push_back(s);
        reference.push_back(r);
    }
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void report(QTextStream &out, const Figure &f, const char *referenceName)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < f.subject.size(); ++i)
        if (f.reference[i] > 0)
            ratios.push_back(f.subject[i] / f.reference[i]);
    if (ratios.empty()) {
        out << f.name << ": no measurement\n";
        return;
    }
    const auto num = [](double v) { return QString::number(v, 'f', v < 10 ? 2 : 1); };
    out << qSetFieldWidth(30) << Qt::left << f.name << qSetFieldWidth(0) << "ratio min "
        << QString::number(*std::min_element(ratios.begin(), ratios.end()), 'f', 2) << "  median "
        << QString::number(median(ratios), 'f', 2) << "  (n=" << ratios.size() << ")\n";
    out << qSetFieldWidth(30) << "" << qSetFieldWidth(0) << "median " << num(median(f.subject)) << ' ' << f.unit
        << " vs " << num(median(f.reference)) << ' ' << f.unit << " (" << referenceName << ")\n";
}

// The poll's blocks through the terminal's client and poller, and through libmodbus.
void measureLink(quint16 port, int cycles, Figure &wall, Figure &cpu)
{
    TIdModBusClient client;
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = port;
    RegisterImage image;
    Poller poller(client, image);
    // The 2 ms pauses between blocks are left out: both sides read back to back.
    poller.pause = [&](int, std::function<void()> then) { QTimer::singleShot(0, &poller, std::move(then)); };
    client.Connect();
    int finished = 0;
    QObject::connect(&poller, &Poller::cycleFinished, &poller, [&] { ++finished; });
    poller.Timer1().stop();
    QEventLoop loop;
    QObject::connect(&poller, &Poller::cycleFinished, &loop, &QEventLoop::quit);
    poller.Timer1Timer();
    loop.exec();
    poller.Timer1().stop();

    QElapsedTimer clock;
    clock.start();
    double cpu0 = threadCpuMs();
    for (int i = 0; i < cycles; ++i) {
        poller.Timer1Timer();
        loop.exec();
        poller.Timer1().stop();
    }
    const double ourWall = double(clock.nsecsElapsed()) / 1e3 / cycles, ourCpu = (threadCpuMs() - cpu0) * 1e3 / cycles;
    client.Disconnect();

    modbus_t *ctx = modbus_new_tcp("127.0.0.1", port);
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "bench: libmodbus could not connect\n");
        modbus_free(ctx);
        return;
    }
    uint16_t words[125];
    clock.restart();
    cpu0 = threadCpuMs();
    for (int i = 0; i < cycles; ++i)
        for (const PollBlock &b : Poller::NormalBlocks())
            modbus_read_registers(ctx, b.first - 40001, b.count, words);
    const double refWall = double(clock.nsecsElapsed()) / 1e3 / cycles, refCpu = (threadCpuMs() - cpu0) * 1e3 / cycles;
    modbus_close(ctx);
    modbus_free(ctx);
    wall.add(ourWall, refWall);
    cpu.add(ourCpu, refCpu);
}

// Allocations and change signals of each page model's refresh, on an image read from the unit.
void measureRefreshes(QTextStream &out, quint16 port)
{
    Terminal t(QStringLiteral("Vantor4HR"));
    t.catalogue.open();
    // The poll follows the terminal's address: aimed at the unit here, never at the default one.
    t.DeviceIp = QStringLiteral("127.0.0.1");
    t.DevicePort = port;
    t.client.Host = t.DeviceIp;
    t.client.Port = port;
    t.client.Connect();
    bool good = false, done = false;
    t.poller.GetModBus([&](bool ok) {
        good = ok;
        done = true;
    });
    waitMs(5000, [&] { return done; });
    if (!good) {
        out << "refreshes: the unit was not read\n";
        return;
    }
    t.poller.RefreshVariables();

    // Every signal of the model and of the objects it publishes through.
    const auto spyAll = [](QObject *model) {
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        QList<QObject *> objects{model};
        objects += model->findChildren<QObject *>();
        for (QObject *o : objects) {
            const QMetaObject *m = o->metaObject();
            for (int i = QObject::staticMetaObject.methodCount(); i < m->methodCount(); ++i)
                if (m->method(i).methodType() == QMetaMethod::Signal)
                    spies.push_back(std::make_unique<QSignalSpy>(o, m->method(i)));
        }
        return spies;
    };
    const auto count = [](const std::vector<std::unique_ptr<QSignalSpy>> &spies) {
        qsizetype n = 0;
        for (const auto &s : spies) {
            n += s->count();
            s->clear();
        }
        return n;
    };
    // Each with one value it shows, changed by one step at every refresh of the second series.
    struct Model {
        const char *name;
        QObject *object;
        std::function<void()> refresh;
        int changing;
    };
    const QList<Model> models{
        {"Visualisation (T1)", t.visu(), [&] { t.visu()->RefreshVisu(); }, 40155},
        {"Setpoints (K1 supply)", t.setpoints(), [&] { t.setpoints()->RefreshConsigne(); }, 40428},
        {"Configuration (K1 supply)", t.config(), [&] { t.config()->RefreshConfig(); }, 40428},
        // On its T° tab: only the tab in front is computed.
        {"Diagnostics, T° tab (T1)", t.diagnostics(), [&] { t.diagnostics()->RefreshDiagnostique(); }, 40155},
        {"Maintenance (3-month counter)", t.maintenance(), [&] { t.maintenance()->RefreshMaintenance(); }, 40096},
        {"bars (clock seconds)", t.bars(), [&] {
             t.bars()->RefreshPressedLook();
             t.bars()->RefreshActionBar();
             t.bars()->RefreshStatusBar();
         }, 40400},
    };
    t.diagnostics()->selectTab(int(DiagnosticsTab::Temperatures));
    const int runs = 200;
    out << "refreshes (per refresh)          unchanged inputs                    one value changed\n";
    for (const Model &m : models) {
        const int changing = m.changing;
        const quint16 base = t.image.word(changing);
        m.refresh();
        const auto spies = spyAll(m.object);
        g_allocations = 0;
        QElapsedTimer clock;
        clock.start();
        g_counting = true;
        for (int i = 0; i < runs; ++i)
            m.refresh();
        g_counting = false;
        const double sameUs = double(clock.nsecsElapsed()) / 1e3 / runs;
        const double sameAlloc = double(g_allocations) / runs, sameSignals = double(count(spies)) / runs;
        g_allocations = 0;
        qint64 changedNs = 0;
        for (int i = 0; i < runs; ++i) {
            t.image.setWord(changing, quint16(base + 1 + i % 2));
            clock.restart();
            g_counting = true;
            m.refresh();
            g_counting = false;
            changedNs += clock.nsecsElapsed();
        }
        const double changedUs = double(changedNs) / 1e3 / runs;
        t.image.setWord(changing, base);
        m.refresh();
        const double changedAlloc = double(g_allocations) / runs, changedSignals = double(count(spies)) / (runs + 1);
        (void)changing;
        out << qSetFieldWidth(33) << Qt::left << m.name << qSetFieldWidth(0)
            << QString::asprintf("%6.1f allocs %4.1f signals %6.1f us   %6.1f allocs %4.1f signals %6.1f us\n",
                                 sameAlloc, sameSignals, sameUs, changedAlloc, changedSignals, changedUs);
    }
    t.client.Disconnect();
}

int parent(int argc, char *argv[])
{
    bool shortRun = false, refreshesOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--short")
            shortRun = true;
        if (QByteArray(argv[i]) == "--refreshes")
            refreshesOnly = true;
    }
    int repetitions = shortRun ? 1 : 5;
    ChildTiming timing = shortRun ? ChildTiming{300, 500, 0} : ChildTiming{};
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--repetitions")
            repetitions = std::max(1, atoi(argv[i + 1]));
        if (QByteArray(argv[i]) == "--seconds")
            timing.measureMs = std::max(0.1, atof(argv[i + 1])) * 1000;
    }
    QTextStream out(stdout);

    // A live unit: behaviour and noise on, its clock running.
    sim::SimulatedUnit unit(26000);
    unit.setNoise(qEnvironmentVariableIsEmpty("BENCH_QUIET"));
    const quint16 port = unit.start(QHostAddress(QHostAddress::LocalHost));
    if (!port || !unit.startDiscovery(QHostAddress(QHostAddress::LocalHost), 0, QHostAddress(QHostAddress::LocalHost))) {
        std::fprintf(stderr, "bench: the simulator did not start\n");
        return 2;
    }
    QTemporaryDir config;
    QDir().mkpath(config.path() + QStringLiteral("/Vantor4HR.ini"));
    {
        QFile f(config.path() + QStringLiteral("/Vantor4HR.ini/Vantor4HR.ini"));
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write(QStringLiteral("[Com]\nIPCom=127.0.0.1\nPortCom=%1\nUserWantAutoStartCom=true\n").arg(port).toUtf8());
    }
    if (refreshesOnly) {
        measureRefreshes(out, port);
        return 0;
    }
    const QStringList childArgs{QString::number(unit.discoveryPort()), QString::number(timing.warmUpMs),
                                QString::number(timing.measureMs), QString::number(timing.residentAfterMs)};

    Figure linkWall{QStringLiteral("poll cycle, wall"), QStringLiteral("us")};
    Figure linkCpu{QStringLiteral("poll cycle, CPU"), QStringLiteral("us")};
    Figure firstFrame{QStringLiteral("exec to first frame"), QStringLiteral("ms")};
    Figure liveValues{QStringLiteral("exec to live values"), QStringLiteral("ms")};
    Figure resident{QStringLiteral("resident memory"), QStringLiteral("KiB")};
    Figure firstFrameControls{QStringLiteral("exec to first frame"), QStringLiteral("ms")};
    Figure residentControls{QStringLiteral("resident memory"), QStringLiteral("KiB")};
    QMap<QString, Figure> cpu;
    for (const auto &page : Pages)
        cpu[QLatin1String(page.second)] = Figure{QStringLiteral("steady CPU, %1").arg(QLatin1String(page.second)),
                                                 QStringLiteral("ms/s")};

    for (int r = 0; r < repetitions; ++r) {
        measureLink(port, shortRun ? 20 : 500, linkWall, linkCpu);
        const ChildRun reference = runChild(QStringLiteral("window"), childArgs, config.path());
        const ChildRun still = runChild(QStringLiteral("still"), childArgs, config.path());
        const ChildRun controls = runChild(QStringLiteral("controls"), childArgs, config.path());
        const ChildRun terminal = runChild(QStringLiteral("terminal"), childArgs, config.path());
        firstFrame.add(terminal.firstFrameMs, still.firstFrameMs);
        firstFrameControls.add(terminal.firstFrameMs, controls.firstFrameMs);
        liveValues.add(terminal.liveMs, still.firstFrameMs);
        resident.add(terminal.residentKiB, still.residentKiB);
        residentControls.add(terminal.residentKiB, controls.residentKiB);
        for (auto it = cpu.begin(); it != cpu.end(); ++it)
            it->add(terminal.cpuMs.value(it.key()) * 1000 / timing.measureMs,
                    reference.cpuMs.value(it.key()) * 1000 / timing.measureMs);
    }

    out << "bench_terminal" << (shortRun ? " --short" : "") << ": " << repetitions << " repetitions\n";
    for (const auto &page : Pages)
        report(out, cpu[QLatin1String(page.second)], "bare window at 5 Hz");
    report(out, linkWall, "libmodbus");
    report(out, linkCpu, "libmodbus");
    report(out, firstFrame, "window with one Text");
    report(out, firstFrameControls, "window with seven controls");
    report(out, resident, "window with one Text");
    report(out, residentControls, "window with seven controls");
    report(out, liveValues, "first frame of the window with one Text");
    out.flush();
    measureRefreshes(out, port);
    // The smoke test's verdict: every part ran to its end.
    return g_childFailures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--child") {
        const QByteArray role = argv[2];
        const quint16 discoveryPort = argc > 3 ? quint16(atoi(argv[3])) : 0;
        ChildTiming timing;
        if (argc > 6)
            timing = ChildTiming{atof(argv[4]), atof(argv[5]), atof(argv[6])};
        if (role == "terminal" || role == "controls")
            TerminalProgram::chooseStyle();
        else
            qputenv("QT_QUICK_CONTROLS_STYLE", QByteArrayLiteral("Basic"));
        QGuiApplication app(argc, argv);
        if (role == "window")
            return referenceWindow(timing, Reference::Redrawn);
        if (role == "still")
            return referenceWindow(timing, Reference::Still);
        if (role == "controls")
            return referenceWindow(timing, Reference::Controls);
        return terminalChild(app, discoveryPort, timing);
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // This process's own terminal (for the refresh counts) keeps its settings in a place of its own.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QGuiApplication app(argc, argv);
    return parent(argc, argv);
}
