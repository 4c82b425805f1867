#pragma once
// The operator's language: the lookups every screen uses, the language list of the sign-in
// screen, and the notice that lets every screen re-apply its texts.
#include "i18n/Catalogue.h"

#include <QObject>
#include <QStringList>

struct DerivedState;
class Settings;

class Language : public QObject {
    Q_OBJECT
    Q_PROPERTY(int index READ index NOTIFY languageChanged)
public:
    explicit Language(Catalogue &catalogue, QObject *parent = nullptr);

    int index() const { return m_index; }
    Catalogue &catalogue() { return m_catalogue; }

    QString GetTrad(int number) const { return m_catalogue.text(number, m_index); }
    QString GetTradCATQ(int numberCA, int numberTQ, const DerivedState &state) const;

    // Text numbers of the language list, in language-index order.
    static const QList<int> &LanguageListNumbers();
    QStringList languageList() const;

    // Start-up: the stored choice (section "User", key "Language"; 0 when absent).
    void readFrom(const Settings &settings);
    // The operator picked item `selected` of the list (-1: nothing selected, taken as 0).
    // Stores the choice and tells every screen.
    void ComboBox1Change(int selected, const Settings &settings);
    // Sets the index without storing it (tests, start-up); tells every screen when it changes.
    void setIndex(int index);

signals:
    void languageChanged();

private:
    Catalogue &m_catalogue;
    int m_index = 0;
};
