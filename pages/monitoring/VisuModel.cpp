#include "pages/monitoring/VisuModel.h"

#include "core/Settings.h"
#include "pages/monitoring/VisuView.h"

namespace {
constexpr int HeaderFontSize = 11;
constexpr int LineHeight = 15;
const QString AlertColour = QStringLiteral("#FF0000");

ViewLabelState shown(const VisuLabel &l)
{
    ViewLabelState s;
    s.text = l.text;
    s.visible = l.visible;
    s.x = l.place.x;
    s.y = l.place.y;
    s.width = l.width;
    s.height = LineHeight;
    s.align = ViewAlign(int(l.place.align));
    if (l.alert) {
        s.color = AlertColour;
        s.bold = true;
    }
    s.fontSize = l.small ? HeaderFontSize : 0;
    s.stale = l.stale;
    return s;
}

QMap<QString, ViewLabelState> shown(const QMap<QString, VisuLabel> &labels)
{
    QMap<QString, ViewLabelState> m;
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        m.insert(it.key(), shown(it.value()));
    return m;
}
} // namespace

VisuModel::VisuModel(const PageContext &context, std::function<QString()> header,
                     std::function<void(const QString &)> nameRead)
    : t(context), m_header(std::move(header)), m_nameRead(std::move(nameRead)), m_labels(shown(VisuInitialLabels()), this)
{
}

QStringList VisuModel::layerNames() const
{
    return VisuLayerNames();
}

void VisuModel::RefreshVisu()
{
    // The poll refreshes five times a second; most refreshes find nothing new on this page.
    const Inputs inputs{t.state(), t.language.index(), t.language.catalogue().isOpen(),
                        m_header ? m_header() : QString()};
    if (inputs == m_inputs && m_watch.unchanged(t.image))
        return;
    m_inputs = inputs;
    m_watch.record(t.image, [&] {
        const VisuTexts texts{[this](int n) { return t.GetTrad(n); }, t.GetTradCATQ(31, 30), QLocale()};
        const VisuView view = ComputeVisuView(t.image, t.state(), texts, inputs.header);
        DebitPuls = view.flows.DebitPuls;
        DebitExtr = view.flows.DebitExtr;
        m_labels.show(shown(view.labels));
        Publish(this, m_layers, view.layers, &VisuModel::layersChanged);
    });
}

void VisuModel::RefreshUnitName()
{
    // Only a name read from the unit is a name: the zeros of an image emptied by a lost
    // connection would wipe the one remembered for the address.
    if (!t.image.allKnown({40010, 40011, 40012, 40013, 40014, 40015, 40016, 40017}))
        return;
    // Read at every cycle, changed hardly ever: only a new name, or the name of another address
    // (the header line holds the address), is passed on.
    std::array<quint16, 8> words;
    for (int i = 0; i < 8; ++i)
        words[size_t(i)] = t.image.word(40010 + i);
    const QString header = m_header ? m_header() : QString();
    if (words == m_nameWords && header == m_nameHeader)
        return;
    m_nameWords = words;
    // The controller pads short names with NULs: the name ends at the first one.
    if (m_nameRead)
        m_nameRead(TruncateAtNul(UnitNameCharacters(t.image)));
    // The line as it is after the name was taken (it holds the name too).
    m_nameHeader = m_header ? m_header() : QString();
}

void VisuModel::ConnectionClosed()
{
    if (ViewLabel *header = m_labels.label(QStringLiteral("LabelComIp"))) {
        ViewLabelState s = header->state();
        s.text.clear();
        header->show(s);
    }
    // The line is shown again by the next refresh, whatever the image then holds; the name is
    // passed on again at the next connection.
    m_watch.forget();
    m_nameWords = {};
}
