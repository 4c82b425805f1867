/*
 * Holds the operator's language index and turns text numbers into captions through the catalogue.
 * Changing the index, whether from the settings at start-up or from the sign-in list, emits
 * languageChanged once so that screens re-apply their texts.
 */
#include "i18n/Language.h"

#include "core/DerivedState.h"
#include "core/Settings.h"

Language::Language(Catalogue &catalogue, QObject *parent) : QObject(parent), m_catalogue(catalogue) {}

QString Language::GetTradCATQ(int numberCA, int numberTQ, const DerivedState &state) const
{
    return m_catalogue.textQ(numberCA, numberTQ, state.BW_NO_SENSOR, state.L_S, m_index);
}

const QList<int> &Language::LanguageListNumbers()
{
    // The order matches the language indexes, so picking item 2 of the list selects language index
    // 2.
    static const QList<int> numbers = {1, 2, 3, 4, 371, 370, 392};
    return numbers;
}

QStringList Language::languageList() const
{
    QStringList list;
    for (int n : LanguageListNumbers())
        list << GetTrad(n);
    return list;
}

void Language::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit languageChanged();
}

void Language::readFrom(const Settings &settings)
{
    setIndex(settings.language());
}

void Language::ComboBox1Change(int selected, const Settings &settings)
{
    const int index = selected < 0 ? 0 : selected;
    settings.setLanguage(index);
    setIndex(index);
}
