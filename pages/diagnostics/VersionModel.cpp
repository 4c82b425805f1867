/*
 * Lays out the Version page's seven labels from a VersionView, and keeps them current through
 * VersionModel. VersionModel recomputes the view only when its Inputs differ from the last ones or
 * the InputWatch reports that the image changed. The Inputs are the connection, the module's
 * version text, the language and whether the catalogue is open. RefreshVersion shows the page at
 * once and again when the module reader's callback fires, and reading mirrors the reader's running
 * state through readingChanged.
 */
#include "pages/diagnostics/VersionModel.h"

namespace {

ViewLabelState line(int x, int y, const QString &text, ViewAlign align = ViewAlign::Leading)
{
    // Every label is 330 by 30 pixels and visible; only position, text and alignment vary.
    ViewLabelState s;
    s.x = x;
    s.y = y;
    s.width = 330;
    s.height = 30;
    s.text = text;
    s.visible = true;
    s.align = align;
    return s;
}

std::optional<ModuleVersion> moduleVersion(const QVector<quint16> &words)
{
    // Exactly three words make a version; a read that returned any other count yields no version.
    if (words.size() != 3)
        return std::nullopt;
    return ModuleVersion{words[0], words[1], words[2]};
}

} // namespace

QMap<QString, ViewLabelState> VersionLabels(const VersionView &v)
{
    // Keyed by label name. The title sits at y 10, and the other six lines follow every 35 pixels
    // from 45 to 220, with the version values aligned to the trailing edge.
    QMap<QString, ViewLabelState> m;
    ViewLabelState title = line(10, 10, v.title);
    title.fontSize = 17;
    title.bold = true;
    m.insert(QStringLiteral("LabelVersionTitre"), title);
    m.insert(QStringLiteral("LabelVersionApp1"), line(15, 45, v.applicationCaption));
    m.insert(QStringLiteral("LabelVersionApp2"), line(15, 80, v.applicationVersion, ViewAlign::Trailing));
    m.insert(QStringLiteral("LabelVersionKEP1"), line(15, 115, v.moduleCaption));
    m.insert(QStringLiteral("LabelVersionKEP2"), line(15, 150, v.moduleVersion, ViewAlign::Trailing));
    m.insert(QStringLiteral("LabelVersionRVX1"), line(15, 185, v.controllerCaption));
    m.insert(QStringLiteral("LabelVersionRVX2"), line(15, 220, v.controllerVersion, ViewAlign::Trailing));
    return m;
}

VersionModel::VersionModel(const PageContext &context)
    : t(context), m_labels(VersionLabels(VersionView()), this)
{
    connect(&t.unit.moduleVersion(), &ModuleVersionReader::runningChanged, this, &VersionModel::readingChanged);
}

bool VersionModel::reading() const
{
    return t.unit.moduleVersion().running();
}

void VersionModel::RefreshVersion()
{
    // Shows what is known first so the page is not blank while the module read runs; the callback
    // shows it again once the read ends.
    ShowVersion();
    t.unit.moduleVersion().RefreshVersion([this] { ShowVersion(); });
}

void VersionModel::ShowVersion()
{
    ModuleVersionReader &reader = t.unit.moduleVersion();
    const Inputs inputs{t.unit.connected(), reader.moduleVersionText(), t.language.index(),
                        t.language.catalogue().isOpen()};
    // Skipping needs both conditions: the same inputs and an unchanged image.
    if (inputs == m_inputs && m_watch.unchanged(t.image))
        return;
    m_inputs = inputs;
    // Recomputes the view inside m_watch.record, the same watch whose unchanged() test above
    // decides the next skip.
    m_watch.record(t.image, [&] {
        const VersionView view = ComputeVersionView(t.image, inputs.connected, moduleVersion(reader.ModuleVersion()),
                                                    [this](int n) { return t.GetTrad(n); });
        m_labels.show(VersionLabels(view));
    });
}
