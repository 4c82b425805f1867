#pragma once
// The catalogue of numbered screen texts in seven languages. Loaded once from its embedded
// source (a tab-separated table) and looked up by number without scanning.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <vector>

class Catalogue {
public:
    static constexpr int Languages = 7;       // en, fr, nl, de, sv, da, hu
    static constexpr int French = 1;
    // The shipped rows use 1 to 999 (999 is the placeholder); the terminal's own texts start at 1001.
    static constexpr int MaxNumber = 1999;
    static constexpr int MaxTextLength = 250;
    static constexpr const char *ResourcePath = ":/i18n/catalogue.tsv";
    static constexpr const char *EndMarker = "# end of catalogue";

    // Parses a catalogue source. On an error the catalogue stays as it was and `error` says
    // where and what ("line 12: ..."). A source that does not end with EndMarker is truncated.
    bool load(const QByteArray &source, QString *error = nullptr);
    // Loads the catalogue embedded in the program.
    bool open(QString *error = nullptr);
    bool isOpen() const { return m_open; }
    void close();

    bool contains(int number) const;
    QList<int> numbers() const;
    // The text as stored, without fallback; empty for an unknown number or language.
    QString raw(int number, int language) const;
    // The lookup with fallback: "Texte" when closed, empty for an unknown number, the French
    // text where the language's own is empty. Language indexes 7 to 9 have no texts and so give
    // French; an index outside 0..9 gives English.
    QString text(int number, int languageIndex) const;
    // An airflow/torque pair: the torque text on a unit without airflow sensing, otherwise the
    // airflow text, with "m³/h" (31) read as "l/s" (337) on a unit counting in litres per second.
    // Empty when closed or unknown.
    QString textQ(int numberCA, int numberTQ, bool noAirflowSensor, bool litresPerSecond, int languageIndex) const;

private:
    using Row = std::array<QString, Languages>;
    std::vector<Row> m_rows;                  // indexed by text number
    std::vector<bool> m_present;
    bool m_open = false;
};
