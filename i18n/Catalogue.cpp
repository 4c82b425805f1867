/*
 * Parses a tab-separated UTF-8 text catalogue: a header line, numbered rows with one field per
 * language, '#' comment lines and a closing end marker. Loading fills fresh tables and replaces
 * the stored ones only when the whole text passes, so a failed load keeps the previous catalogue.
 * Lookups return empty text for unknown numbers and fall back to French when a language's text is
 * empty.
 */
#include "i18n/Catalogue.h"

#include <QFile>
#include <QStringConverter>
#include <QStringList>

namespace {
const char *const Header[] = {"num", "en", "fr", "nl", "de", "sv", "da", "hu"};
// One number column plus one column per language; each header field must equal the matching Header
// entry.
constexpr int Fields = 1 + Catalogue::Languages;

// "\n" is a line break, "\t" a tab, "\\" a backslash; any other backslash stays as it is.
QString unescape(const QString &field)
{
    if (!field.contains(QLatin1Char('\\')))
        return field;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        // A backslash at the very end, or before any other character, is copied as is. Example: a
        // field holding a backslash and n between "a" and "b" becomes "a", a line break, "b".
        if (c == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar n = field.at(i + 1);
            if (n == QLatin1Char('n')) { out += QLatin1Char('\n'); ++i; continue; }
            if (n == QLatin1Char('t')) { out += QLatin1Char('\t'); ++i; continue; }
            if (n == QLatin1Char('\\')) { out += QLatin1Char('\\'); ++i; continue; }
        }
        out += c;
    }
    return out;
}
} // namespace

bool Catalogue::load(const QByteArray &source, QString *error)
{
    const auto fail = [error](int line, const QString &what) {
        if (error)
            *error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(what) : what;
        return false;
    };

    QString text;
    {
        // Strict UTF-8: a damaged byte sequence is reported, not turned into replacement marks.
        QStringDecoder decoded(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoded(source);
        if (decoded.hasError())
            return fail(0, QStringLiteral("the catalogue is not valid UTF-8"));
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    // Indexed directly by text number; slot 0 is never filled.
    std::vector<Row> rows(MaxNumber + 1);
    std::vector<bool> present(MaxNumber + 1, false);
    bool headerSeen = false, endSeen = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only blank lines may follow the end marker. A file without the marker is rejected as
        // truncated after the loop.
        if (endSeen) {
            if (!line.trimmed().isEmpty())
                return fail(lineNo, QStringLiteral("text after the end marker"));
            continue;
        }
        if (line.isEmpty())
            continue;
        // Lines starting with '#' are comments, except the one that trims to the end marker.
        if (line.startsWith(QLatin1Char('#'))) {
            if (line.trimmed() == QLatin1String(EndMarker))
                endSeen = true;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (!headerSeen) {
            // The header must match both the field count and each name after trimming.
            bool ok = fields.size() == Fields;
            for (int f = 0; ok && f < Fields; ++f)
                ok = fields.at(f).trimmed() == QLatin1String(Header[f]);
            if (!ok)
                return fail(lineNo, QStringLiteral("the header must be: num en fr nl de sv da hu"));
            headerSeen = true;
            continue;
        }
        if (fields.size() != Fields)
            return fail(lineNo, QStringLiteral("%1 fields instead of %2").arg(fields.size()).arg(Fields));
        bool ok = false;
        const int number = fields.at(0).trimmed().toInt(&ok);
        if (!ok || number < 1 || number > MaxNumber)
            return fail(lineNo, QStringLiteral("\"%1\" is not a text number from 1 to %2").arg(fields.at(0)).arg(MaxNumber));
        // A number seen twice fails the load instead of overwriting the earlier row.
        if (present[size_t(number)])
            return fail(lineNo, QStringLiteral("text %1 appears twice").arg(number));
        Row row;
        for (int l = 0; l < Languages; ++l) {
            row[size_t(l)] = unescape(fields.at(l + 1));
            // Length is checked after unescaping, so an escape pair counts as one character.
            if (row[size_t(l)].size() > MaxTextLength)
                return fail(lineNo, QStringLiteral("text %1 is longer than %2 characters").arg(number).arg(MaxTextLength));
        }
        rows[size_t(number)] = std::move(row);
        present[size_t(number)] = true;
    }
    if (!headerSeen)
        return fail(0, QStringLiteral("the catalogue has no header"));
    if (!endSeen)
        return fail(0, QStringLiteral("the catalogue is truncated (no end marker)"));

    // Committed only here, after every line and both markers passed.
    m_rows = std::move(rows);
    m_present = std::move(present);
    m_open = true;
    return true;
}

bool Catalogue::open(QString *error)
{
    QFile f(QString::fromLatin1(ResourcePath));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("the catalogue resource is missing");
        return false;
    }
    return load(f.readAll(), error);
}

void Catalogue::close()
{
    m_rows.clear();
    m_present.clear();
    m_open = false;
}

bool Catalogue::contains(int number) const
{
    // The bounds are checked before indexing, so m_present is never read out of range or while
    // closed.
    return m_open && number >= 1 && number <= MaxNumber && m_present[size_t(number)];
}

QList<int> Catalogue::numbers() const
{
    QList<int> list;
    for (int n = 1; n <= MaxNumber && m_open; ++n)
        if (m_present[size_t(n)])
            list << n;
    return list;
}

QString Catalogue::raw(int number, int language) const
{
    if (!contains(number) || language < 0 || language >= Languages)
        return QString();
    return m_rows[size_t(number)][size_t(language)];
}

QString Catalogue::text(int number, int languageIndex) const
{
    // An unopened catalogue yields the placeholder "Texte"; an opened one yields empty text for
    // unknown numbers.
    if (!m_open)
        return QStringLiteral("Texte");
    if (!contains(number))
        return QString();
    // Indices outside 0..9 become 0. raw returns empty for indices past the stored languages, and
    // the text then falls back to French.
    if (languageIndex < 0 || languageIndex > 9)
        languageIndex = 0;
    const QString own = raw(number, languageIndex);   // empty for 7..9
    return own.isEmpty() ? raw(number, French) : own;
}

QString Catalogue::textQ(int numberCA, int numberTQ, bool noAirflowSensor, bool litresPerSecond, int languageIndex) const
{
    if (!m_open)
        return QString();
    // Without an airflow sensor the TQ number is used. Otherwise text 31 is replaced by 337 when
    // litresPerSecond is set, and any other CA number is kept.
    int number = numberCA;
    if (noAirflowSensor)
        number = numberTQ;
    else if (numberCA == 31 && litresPerSecond)
        number = 337;
    return text(number, languageIndex);
}
