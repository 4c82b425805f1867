#!/bin/bash
# Renders every picture under resources/ to PNG with Qt's own SVG renderer (the one the
# terminal uses, stricter than browsers), builds contact sheets, and composes the synoptic
# layers the way the Visualisation page stacks them, with its labels, on the 360 x 450 page.
#
#   bash scripts/render-artwork.sh [OUTDIR]      (default /tmp/artwork)
#
# Any warning Qt's renderer prints about a picture (an unsupported element or attribute)
# makes the script fail, so a picture that only a browser draws right does not slip in.
# When rsvg-convert is installed the pictures are also rendered with it into OUTDIR/rsvg,
# to compare two independent renderers.
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
out="${1:-/tmp/artwork}"
mkdir -p "$out/bin" "$out/1x" "$out/3x" "$out/stacks"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$out/bin/runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"

tool="$out/bin/artrender"
src="$out/bin/artrender.cpp"
cat >"$src" <<'CPP'
// artrender: render SVG files with QSvgRenderer, stack synoptic layers with labels, build
// contact sheets. Exits 2 when Qt's SVG renderer warned about any file.
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtSvg/QSvgRenderer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <cstdio>

static int warnings = 0;
static void handler(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        ++warnings;
        std::fprintf(stderr, "qt: %s\n", qPrintable(msg));
    }
}

static bool renderTo(QPainter &p, const QString &file, const QRectF &where)
{
    QSvgRenderer r(file);
    if (!r.isValid()) {
        std::fprintf(stderr, "invalid svg: %s\n", qPrintable(file));
        ++warnings;
        return false;
    }
    r.render(&p, where);
    return true;
}

static int svgToPng(const QString &in, const QString &outFile, double scale)
{
    QSvgRenderer r(in);
    if (!r.isValid()) { std::fprintf(stderr, "invalid svg: %s\n", qPrintable(in)); return 1; }
    QSize size = (QSizeF(r.defaultSize()) * scale).toSize();
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return img.save(outFile) ? 0 : 1;
}

// labels file: one label a line, "x|y|width|align|colour|text"; align leading, center or trailing.
static int stack(const QString &outFile, double scale, const QString &labels, const QStringList &layers)
{
    QImage img(QSize(360, 450) * scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor("#FAFBFC"));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    p.setPen(QPen(QColor("#D0D7DE"), 0.5, Qt::DashLine));
    p.drawRect(QRectF(5, 148, 350, 151));   // where the layers go
    for (const QString &layer : layers)
        renderTo(p, layer, QRectF(5, 148, 350, 151));
    QFile f(labels);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 1;
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    p.setFont(font);
    QTextStream ts(&f);
    while (!ts.atEnd()) {
        const QString line = ts.readLine();
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
        const QStringList c = line.split('|');
        if (c.size() < 6) continue;
        QRectF box(c[0].toDouble(), c[1].toDouble(), c[2].toDouble(), 20);
        int align = c[3] == "center" ? Qt::AlignHCenter : c[3] == "trailing" ? Qt::AlignRight : Qt::AlignLeft;
        p.setPen(QColor(c[4]));
        p.drawText(box, align | Qt::AlignTop, c.mid(5).join('|'));
    }
    p.end();
    return img.save(outFile) ? 0 : 1;
}

static int sheet(const QString &outFile, int cols, int cell, const QStringList &files)
{
    const int labelH = 16, pad = 8;
    const int rows = (files.size() + cols - 1) / cols;
    QImage img(cols * (cell + pad) + pad, rows * (cell + labelH + pad) + pad, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor("#FFFFFF"));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    p.setFont(font);
    for (int i = 0; i < files.size(); ++i) {
        const int x = pad + (i % cols) * (cell + pad), y = pad + (i / cols) * (cell + labelH + pad);
        p.fillRect(QRect(x, y, cell, cell), QColor("#F0F3F6"));
        QSvgRenderer r(files[i]);
        QSizeF s = r.defaultSize();
        if (s.isEmpty()) s = QSizeF(1, 1);
        const double k = std::min(cell / s.width(), cell / s.height());
        const QSizeF d = s * k;
        r.render(&p, QRectF(x + (cell - d.width()) / 2, y + (cell - d.height()) / 2, d.width(), d.height()));
        p.setPen(QColor("#1B1F23"));
        p.drawText(QRect(x, y + cell, cell, labelH), Qt::AlignCenter, QFileInfo(files[i]).completeBaseName());
    }
    p.end();
    return img.save(outFile) ? 0 : 1;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(handler);
    const QStringList a = app.arguments();
    int rc = 1;
    if (a.size() >= 5 && a[1] == "svg")
        rc = svgToPng(a[2], a[3], a[4].toDouble());
    else if (a.size() >= 5 && a[1] == "stack")
        rc = stack(a[2], a[3].toDouble(), a[4], a.mid(5));
    else if (a.size() >= 5 && a[1] == "sheet")
        rc = sheet(a[2], a[3].toInt(), a[4].toInt(), a.mid(5));
    else if (a.size() >= 4 && a[1] == "measure") {
        QFont font("DejaVu Sans");
        font.setPixelSize(a[2].toInt());
        if (a.size() >= 5 && a[4] == "bold") font.setBold(true);
        std::printf("%d\n", QFontMetrics(font).horizontalAdvance(a[3]));
        rc = 0;
    } else
        std::fprintf(stderr, "usage: artrender svg IN OUT SCALE | stack OUT SCALE LABELS LAYERS... | sheet OUT COLS CELL FILES... | measure PX TEXT [bold]\n");
    if (rc == 0 && warnings > 0) rc = 2;
    return rc;
}
CPP
if [ ! -x "$tool" ] || [ "$src" -nt "$tool" ]; then
    # shellcheck disable=SC2046  # pkg-config's flags are meant to split
    g++ -std=c++17 -O1 -fPIC -o "$tool" "$src" $(pkg-config --cflags --libs Qt6Svg Qt6Gui)
fi

status=0

# The names the pages compose: every one must exist, at its size, with basic SVG only.
layers="RODD CFDD ROBW CFBW CF CFB CFR CFRB CFRBM RO ROB ROR RORB RORBM CFKWinInt ROKWinInt
CFKWoutInt ROKWoutInt CFBApInt ROBApInt CFKWinExt ROKWinExt BApExt BAmExt CFBAinExt ROBAinExt
BApmExt KWoutExt CFCTgOpen ROCTgOpen CFCTgClose ROCTgClose CTdOpen CTdClose SFDD SFBW SFB
SFCTclose SFCTopen SFBApm SFBAm SFBAp SFKW SF"
icons="ImageManu ImageAuto ImageFanSpeed1 ImageFanSpeed2 ImageFanspeed3 ImageStart ImageStop
ImageSleep ImageBoost ImageBypass ImageOnOff ImageHeating ImageCooling ImageUp ImageDown
ImageMenu ImageClose ImageArrowRight ImageRefresh"
expect() {  # expect FILE WIDTH HEIGHT
    if [ ! -f "$1" ]; then echo "MISSING: $1" >&2; status=1; return; fi
    grep -q "width=\"$2\" height=\"$3\" viewBox=\"0 0 $2 $3\"" "$1" \
        || { echo "WRONG SIZE: $1 (want $2 x $3)" >&2; status=1; }
}
n=0
for l in $layers; do expect "resources/synoptic/Image$l.svg" 350 151; n=$((n + 1)); done
[ "$n" -eq 44 ] || { echo "layer list has $n names, not 44" >&2; status=1; }
for i in $icons; do expect "resources/icons/$i.svg" 40 40; done
for u in UserNormal UserAdvanced UserInstaller UserFactory; do expect "resources/icons/$u.svg" 36 36; done
for e in 1 2 3 4 5; do
    expect "resources/editions/Logo$e.svg" 640 101
    expect "resources/editions/Icon$e.svg" 36 36
done
if grep -l -E '<style|style=|class=|<filter|filter=|<mask|mask=|<marker|marker-|<image|<foreignObject|<use|clip-path' \
        resources/synoptic/*.svg resources/icons/*.svg resources/editions/*.svg; then
    echo "the files above use SVG features Qt's renderer may not draw" >&2
    status=1
fi

render() {  # render FILE: 1x and 3x PNG, named after the folder and file
    local f=$1 name
    name="$(basename "$(dirname "$f")")-$(basename "$f" .svg)"
    "$tool" svg "$f" "$out/1x/$name.png" 1 || { echo "FAILED (Qt renderer): $f" >&2; status=1; }
    "$tool" svg "$f" "$out/3x/$name.png" 3 >/dev/null 2>&1 || true
    if command -v rsvg-convert >/dev/null; then
        mkdir -p "$out/rsvg"
        rsvg-convert -z 2 -o "$out/rsvg/$name.png" "$f" || { echo "FAILED (rsvg): $f" >&2; status=1; }
    fi
}
for f in resources/synoptic/*.svg resources/icons/*.svg resources/editions/*.svg; do
    render "$f"
done

"$tool" sheet "$out/sheet-synoptic.png" 4 220 resources/synoptic/*.svg || status=1
"$tool" sheet "$out/sheet-icons.png" 8 64 resources/icons/*.svg || status=1
"$tool" sheet "$out/sheet-icons-small.png" 8 20 resources/icons/*.svg || status=1
"$tool" sheet "$out/sheet-editions.png" 2 320 resources/editions/Logo*.svg || status=1
"$tool" sheet "$out/sheet-edition-icons.png" 5 72 resources/editions/Icon*.svg || status=1

# Stacks: the layers and labels the Visualisation page would show for a few units.
# Label lines: x|y|width|align|colour|text, in page units (labels of the page, 14 px).
syn=resources/synoptic
scenario() {  # scenario NAME "LABELS" LAYER...
    local name=$1 labels=$2
    shift 2
    local files=()
    for l in "$@"; do files+=("$syn/$l.svg"); done
    printf '%s\n' "$labels" >"$out/stacks/$name.labels"
    "$tool" stack "$out/stacks/$name.png" 2 "$out/stacks/$name.labels" "${files[@]}" \
        || { echo "FAILED stack: $name" >&2; status=1; }
}
heads='15|15|100|leading|#1B1F23|Exhaust
245|15|100|trailing|#1B1F23|Supply
15|35|100|leading|#1B1F23|412 m³/h
245|35|100|trailing|#1B1F23|430 m³/h'
sfheads='15|15|100|leading|#1B1F23|Fan 1
245|15|100|trailing|#1B1F23|Fan 2
15|35|100|leading|#1B1F23|250 m³/h
245|35|100|trailing|#1B1F23|245 m³/h'

scenario plate-full "$heads
15|95|75|leading|#1B1F23|T3: 8.4°C
270|95|75|trailing|#1B1F23|T5: 19.2°C
270|110|75|trailing|#1B1F23|T7: 24.0°C
290|240|75|center|#1B1F23|T8: 14.5°C
15|335|75|leading|#1B1F23|T1: -3.5°C
270|335|75|trailing|#1B1F23|T2: 21.7°C
87|120|50|center|#1B1F23|45 %
287|125|50|center|#1B1F23|6.5 V
307|225|50|center|#1B1F23|0.0 V" \
    ImageCFDD ImageCFRBM ImageCFKWinInt ImageBApExt ImageBAmExt ImageCFCTgOpen ImageCTdOpen

scenario rotary-bypass "$heads
15|335|75|leading|#1B1F23|T1: 12.5°C
270|335|75|trailing|#1B1F23|T2: 22.0°C" \
    ImageRODD ImageRORB

scenario single-flow-kw "$sfheads
15|335|75|leading|#1B1F23|T2: 21.0°C
35|190|75|leading|#1B1F23|T5: 18.5°C
204|125|50|center|#1B1F23|60 %" \
    ImageSFBW ImageSFB ImageSFKW ImageSFCTopen

scenario plate-bw-internal "$heads
15|95|75|leading|#1B1F23|T3: 8.4°C
270|95|75|trailing|#1B1F23|T5: 19.2°C
186|110|75|center|#1B1F23|T4: 25.1°C
270|110|75|trailing|#1B1F23|T7: 24.0°C
15|320|75|leading|#1B1F23|T8: 4.0°C
15|335|75|leading|#1B1F23|T1: -3.5°C
270|335|75|trailing|#1B1F23|T2: 21.7°C
198|125|50|center|#1B1F23|7.5 V
296|125|50|center|#1B1F23|5.0 V
23|120|50|center|#1B1F23|3.0 V" \
    ImageCFBW ImageCFB ImageCFBApInt ImageBApmExt ImageCFBAinExt ImageCFCTgClose ImageCTdClose

scenario plate-bypass "$heads
15|95|75|leading|#1B1F23|T3: 16.0°C
270|95|75|trailing|#1B1F23|T5: 17.2°C
15|335|75|leading|#1B1F23|T1: 17.0°C
270|335|75|trailing|#1B1F23|T2: 23.7°C
15|65|330|center|#FF0000|CTin Opening" \
    ImageCFDD ImageCFRB ImageCFCTgOpen ImageCTdOpen

scenario rotary-full "$heads
270|95|75|trailing|#1B1F23|T5: 19.2°C
15|335|75|leading|#1B1F23|T1: -8.0°C
270|335|75|trailing|#1B1F23|T2: 21.7°C
15|360|75|leading|#1B1F23|T4: 23.0°C
100|360|75|leading|#1B1F23|T7: 24.0°C
185|360|75|leading|#1B1F23|T8: 3.5°C
87|300|50|center|#1B1F23|35 %
23|300|50|center|#1B1F23|4.5 V
198|125|50|center|#1B1F23|20 %
287|125|50|center|#1B1F23|55 %" \
    ImageROBW ImageRORBM ImageROKWinInt ImageROBAinExt ImageROKWoutInt ImageKWoutExt ImageROCTgClose ImageCTdClose

scenario rotary-extract-only "$heads
15|335|75|leading|#1B1F23|T1: 2.0°C
270|335|75|trailing|#1B1F23|T2: 21.0°C
23|300|50|center|#1B1F23|80 %
287|125|50|center|#1B1F23|65 %
307|225|50|center|#1B1F23|2.0 V
15|50|330|center|#FF0000|Post-ventilation" \
    ImageRODD ImageROR ImageROKWinExt ImageKWoutExt ImageBAmExt

scenario plate-supply-wall "$heads
15|95|75|leading|#1B1F23|T3: 5.0°C
15|335|75|leading|#1B1F23|T1: -6.0°C
270|335|75|trailing|#1B1F23|T2: 20.5°C
23|120|50|center|#1B1F23|70 %
198|125|50|center|#1B1F23|40 %
287|125|50|center|#1B1F23|6.0 V
15|80|330|center|#FF0000|AF ON - supply airflow reduced" \
    ImageCFDD ImageCFB ImageCFKWinExt ImageCFKWoutInt ImageKWoutExt

scenario single-flow-water "$sfheads
15|335|75|leading|#1B1F23|T2: 21.0°C
35|190|75|leading|#1B1F23|T5: 16.0°C
210|110|75|leading|#1B1F23|T7: 28.0°C
230|280|75|center|#1B1F23|T8: 12.0°C
224|125|50|center|#1B1F23|7.0 V
244|265|50|center|#1B1F23|0.0 V" \
    ImageSFDD ImageSFB ImageSFBAp ImageSFBAm ImageSFCTclose

scenario single-flow-reversible "$sfheads
35|190|75|leading|#1B1F23|T5: 16.0°C
245|335|75|leading|#1B1F23|T8: 12.0°C
260|125|50|center|#1B1F23|5.5 V" \
    ImageSFDD ImageSF ImageSFBApm

scenario empty-image "$heads
15|95|75|leading|#1B1F23|T3: 0.0°C
15|335|75|leading|#1B1F23|T1: 0.0°C
270|335|75|trailing|#1B1F23|T2: 0.0°C" \
    ImageCFDD ImageCF

echo "PNGs in $out (1x, 3x, stacks, contact sheets)"
exit $status
