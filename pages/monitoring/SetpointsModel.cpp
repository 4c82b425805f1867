#include "pages/monitoring/SetpointsModel.h"

#include "pages/monitoring/SetpointsView.h"

namespace {
QVariantMap toVariant(const SetpointsLabel &l)
{
    static const char *const aligns[] = {"leading", "center", "trailing"};
    return QVariantMap{
        {QStringLiteral("text"), l.text},
        {QStringLiteral("visible"), l.visible},
        {QStringLiteral("x"), l.x},
        {QStringLiteral("y"), l.y},
        {QStringLiteral("width"), l.width},
        {QStringLiteral("height"), l.height},
        {QStringLiteral("align"), QLatin1String(aligns[int(l.align)])},
        {QStringLiteral("bold"), l.bold},
    };
}
} // namespace

SetpointsModel::SetpointsModel(const PageContext &context, std::function<int()> comfortTag)
    : t(context), m_comfortTag(std::move(comfortTag))
{
    const QMap<QString, SetpointsLabel> initial = SetpointsInitialLabels();
    for (auto it = initial.cbegin(); it != initial.cend(); ++it)
        m_labels.insert(it.key(), toVariant(it.value()));
}

void SetpointsModel::RefreshConsigne()
{
    const SetpointsTexts texts{[this](int n) { return t.GetTrad(n); },
                               [this](int ca, int tq) { return t.GetTradCATQ(ca, tq); }, QLocale()};
    apply(ComputeSetpointsView(t.image, t.state(), (m_comfortTag ? m_comfortTag() : 0), texts));
}

void SetpointsModel::apply(const SetpointsView &view)
{
    QVariantMap labels;
    for (auto it = view.labels.cbegin(); it != view.labels.cend(); ++it)
        labels.insert(it.key(), toVariant(it.value()));
    // The poll refreshes five times a second; the view only hears of real changes.
    if (labels == m_labels)
        return;
    m_labels = labels;
    emit changed();
}
