#include "pages/monitoring/VisuModel.h"

#include "core/Settings.h"
#include "pages/monitoring/VisuView.h"

namespace {
constexpr int HeaderFontSize = 11;
const char *const AlertColour = "#FF0000";

QVariantMap toVariant(const VisuLabel &l)
{
    static const char *const aligns[] = {"leading", "center", "trailing"};
    QVariantMap m{
        {QStringLiteral("text"), l.text},
        {QStringLiteral("visible"), l.visible},
        {QStringLiteral("x"), l.place.x},
        {QStringLiteral("y"), l.place.y},
        {QStringLiteral("width"), l.width},
        {QStringLiteral("align"), QLatin1String(aligns[int(l.place.align)])},
    };
    if (l.alert)
        m.insert(QStringLiteral("color"), QLatin1String(AlertColour));
    if (l.small)
        m.insert(QStringLiteral("fontSize"), HeaderFontSize);
    if (l.stale)
        m.insert(QStringLiteral("stale"), true);
    return m;
}
} // namespace

VisuModel::VisuModel(const PageContext &context, std::function<QString()> header,
                     std::function<void(const QString &)> nameRead)
    : t(context), m_header(std::move(header)), m_nameRead(std::move(nameRead))
{
    const QMap<QString, VisuLabel> initial = VisuInitialLabels();
    for (auto it = initial.cbegin(); it != initial.cend(); ++it)
        m_labels.insert(it.key(), toVariant(it.value()));
}

QStringList VisuModel::layerNames() const
{
    return VisuLayerNames();
}

void VisuModel::RefreshVisu()
{
    const VisuTexts texts{[this](int n) { return t.GetTrad(n); }, t.GetTradCATQ(31, 30), QLocale()};
    const VisuView view = ComputeVisuView(t.image, t.state(), texts, (m_header ? m_header() : QString()));
    DebitPuls = view.flows.DebitPuls;
    DebitExtr = view.flows.DebitExtr;
    apply(view);
}

void VisuModel::apply(const VisuView &view)
{
    QVariantMap labels;
    for (auto it = view.labels.cbegin(); it != view.labels.cend(); ++it)
        labels.insert(it.key(), toVariant(it.value()));
    // The poll refreshes five times a second; the view only hears of real changes.
    if (labels == m_labels && view.layers == m_layers)
        return;
    m_labels = labels;
    m_layers = view.layers;
    emit changed();
}

void VisuModel::RefreshUnitName()
{
    // Only a name read from the unit is a name: the zeros of an image emptied by a lost
    // connection would wipe the one remembered for the address.
    if (!t.image.allKnown({40010, 40011, 40012, 40013, 40014, 40015, 40016, 40017}))
        return;
    // The controller pads short names with NULs: the name ends at the first one.
    if (m_nameRead)
        m_nameRead(TruncateAtNul(UnitNameCharacters(t.image)));
}

void VisuModel::ConnectionClosed()
{
    QVariantMap header = m_labels.value(QStringLiteral("LabelComIp")).toMap();
    header.insert(QStringLiteral("text"), QString());
    m_labels.insert(QStringLiteral("LabelComIp"), header);
    emit changed();
}
