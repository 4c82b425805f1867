/*
 * Feeds the Setpoints page. It converts each computed SetpointsLabel into the ViewLabelState the
 * view items take. The page is computed again only when the derived flags, the comfort tag, the
 * language or the registers read last time have changed.
 */
#include "pages/monitoring/SetpointsModel.h"

#include "pages/monitoring/SetpointsView.h"

namespace {
ViewLabelState shown(const SetpointsLabel &l)
{
    ViewLabelState s;
    s.text = l.text;
    s.visible = l.visible;
    s.x = l.x;
    s.y = l.y;
    s.width = l.width;
    s.height = l.height;
    // The alignment is converted by its integer value, so SetpointsAlign and ViewAlign must list
    // their alignments in the same order.
    s.align = ViewAlign(int(l.align));
    s.bold = l.bold;
    return s;
}

QMap<QString, ViewLabelState> shown(const QMap<QString, SetpointsLabel> &labels)
{
    QMap<QString, ViewLabelState> m;
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        m.insert(it.key(), shown(it.value()));
    return m;
}
} // namespace

SetpointsModel::SetpointsModel(const PageContext &context, std::function<int()> comfortTag)
    : t(context), m_comfortTag(std::move(comfortTag)), m_labels(shown(SetpointsInitialLabels()), this)
{
}

void SetpointsModel::RefreshConsigne()
{
    // When no comfort-tag source is given, the tag counts as 0, which is comfort off.
    const Inputs inputs{t.state(), m_comfortTag ? m_comfortTag() : 0, t.language.index(),
                        t.language.catalogue().isOpen()};
    // Skipping the refresh needs both conditions at once: equal inputs and an image unchanged for
    // what the watch saw.
    if (inputs == m_inputs && m_watch.unchanged(t.image))
        return;
    m_inputs = inputs;
    m_watch.record(t.image, [&] {
        const SetpointsTexts texts{[this](int n) { return t.GetTrad(n); },
                                   [this](int ca, int tq) { return t.GetTradCATQ(ca, tq); }, QLocale()};
        m_labels.show(shown(ComputeSetpointsView(t.image, t.state(), inputs.comfortTag, texts).labels));
    });
}
