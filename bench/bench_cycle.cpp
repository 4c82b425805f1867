// What the 200 ms poll cycle costs on the terminal's side, without the network: the derived
// flags, the Setpoints page's texts (close to 600 catalogue lookups a cycle) and the page
// refreshes. Each figure is also given as a ratio to a reference measured in the same run
// (sorting 4096 numbers), so runs on different machines compare.
#include "core/DerivedState.h"
#include "frame/Terminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
double nsPerRun(int runs, const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        work();
    return double(t.nsecsElapsed()) / runs;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // A terminal aimed at nothing: the image is filled by hand, nothing connects.
    Terminal t(QStringLiteral("Vantor4HR"));
    t.catalogue.open();
    for (int r = 40001; r <= 40608; ++r)
        t.image.setWord(r, quint16(r * 7));
    t.image.setWord(40001, 19533);
    t.image.setWord(40002, 20051);
    t.image.setWord(40003, 26000);

    const int runs = 2000;
    volatile quint64 sink = 0;
    std::vector<quint32> numbers(4096);
    const double reference = nsPerRun(runs, [&] {
        quint32 x = 12345;
        for (quint32 &n : numbers)
            n = x = x * 1103515245u + 12345u;
        std::sort(numbers.begin(), numbers.end());
        sink += numbers[17];
    });
    const double flags = nsPerRun(runs, [&] { sink += quint64(RefreshVariables(t.image).REC_HR); });
    const double lookups = nsPerRun(runs, [&] {
        for (int i = 0; i < 600; ++i)
            sink += quint64(t.GetTrad(1 + i % 416).size());
    });
    t.poller.RefreshVariables();
    const double visu = nsPerRun(runs, [&] { t.visu()->RefreshVisu(); });
    const double setpoints = nsPerRun(runs, [&] { t.setpoints()->RefreshConsigne(); });
    const double bars = nsPerRun(runs, [&] {
        t.bars()->RefreshStatusBar();
        t.bars()->RefreshActionBar();
    });

    QTextStream out(stdout);
    const auto line = [&](const char *what, double ns) {
        out << qSetFieldWidth(34) << Qt::left << what << qSetFieldWidth(0) << QString::number(ns / 1000.0, 'f', 2)
            << " us   x" << QString::number(ns / reference, 'f', 1) << " reference\n";
    };
    line("reference: sort 4096 numbers", reference);
    line("derived flags", flags);
    line("600 catalogue lookups", lookups);
    line("Visualisation refresh", visu);
    line("Setpoints refresh", setpoints);
    line("status and action bar refresh", bars);
    return sink == 42 ? 1 : 0;
}
