/*
 * Fills a screen's caption map from its rule table: each rule's text, or its airflow/torque pair
 * when torqueNumber is set, plus its suffix, stored under the control's name.
 */
#include "i18n/ScreenTexts.h"

#include "core/DerivedState.h"
#include "i18n/Language.h"

void ApplyTexts(QVariantMap &texts, const Language &language, const DerivedState &state,
                std::initializer_list<TextRule> rules)
{
    for (const TextRule &r : rules) {
        const QString text = r.torqueNumber ? language.GetTradCATQ(r.number, r.torqueNumber, state)
                                            : language.GetTrad(r.number);
        texts.insert(QLatin1String(r.target), QString(text + QString::fromUtf8(r.suffix)));
    }
}
