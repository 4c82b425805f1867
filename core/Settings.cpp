/*
 * Reads and writes single keys of the terminal's INI file through QSettings, opening it afresh for
 * each call, and adds the terminal's own keys with their defaults and range checks on top. Reads
 * turn a value back into text before parsing, so an entry that QSettings split at commas still
 * parses. Writes create the folder first and report whether the sync succeeded.
 * SaveIPandDeviceName keeps the last pair it saw in the file, so repeated calls with the same
 * address and name do not touch the file.
 */
#include "core/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {
QString keyPath(const QString &section, const QString &key)
{
    // QSettings takes "Com/IPCom" as key IPCom in group [Com].
    return section + QLatin1Char('/') + key;
}

// A hand-edited value with commas reads as a list; take it back as the text it was.
QString asText(const QVariant &v)
{
    // QSettings reads an unquoted INI value with commas as a string list; joining with commas
    // gives the text back as one string.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}
} // namespace

QString TruncateAtNul(const QString &text)
{
    // Padding from the controller is cut: "Pump" followed by NULs gives "Pump"; text with no NUL
    // comes back unchanged.
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

int PortFromText(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // " 502 " gives 502; "70000", "-1", "" and "abc" all give 0.
    return ok && port >= 0 && port <= 65535 ? port : 0;
}

Settings::Settings(const QString &settingsName, const QString &baseName)
    : m_settingsName(settingsName), m_baseName(baseName) {}

QString Settings::configRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString Settings::folderPath() const
{
    return configRoot() + QLatin1Char('/') + m_settingsName;
}

QString Settings::filePath() const
{
    return folderPath() + QLatin1Char('/') + m_baseName + QStringLiteral(".ini");
}

QString Settings::readString(const QString &section, const QString &key, const QString &fallback) const
{
    QSettings s(filePath(), QSettings::IniFormat);
    const QVariant v = s.value(keyPath(section, key));
    // Only an absent key gives the fallback; a key present with an empty value reads as an empty
    // string.
    return v.isValid() ? asText(v) : fallback;
}

int Settings::readInteger(const QString &section, const QString &key, int fallback) const
{
    QSettings s(filePath(), QSettings::IniFormat);
    const QVariant v = s.value(keyPath(section, key));
    if (!v.isValid())
        return fallback;
    bool ok = false;
    // Text that is no whole number, such as "12abc", gives the fallback.
    const int n = asText(v).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

bool Settings::readBool(const QString &section, const QString &key, bool fallback) const
{
    QSettings s(filePath(), QSettings::IniFormat);
    const QVariant v = s.value(keyPath(section, key));
    if (!v.isValid())
        return fallback;
    const QString t = asText(v).trimmed();
    bool ok = false;
    // Integers are tried first, so "2" is true and "0" false; then "true"/"false" in any case;
    // anything else, such as "yes", gives the fallback.
    const int n = t.toInt(&ok);
    if (ok)
        return n != 0;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

bool Settings::writeString(const QString &section, const QString &key, const QString &value) const
{
    // mkpath creates the folder on the first write; sync flushes before the status check, so false
    // means the file was not written.
    QDir().mkpath(folderPath());
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(keyPath(section, key), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool Settings::writeInteger(const QString &section, const QString &key, int value) const
{
    QDir().mkpath(folderPath());
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(keyPath(section, key), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool Settings::writeBool(const QString &section, const QString &key, bool value) const
{
    // Stored as 1 or 0 so that readBool takes its integer branch.
    return writeInteger(section, key, value ? 1 : 0);
}

int Settings::language() const
{
    return readInteger(QStringLiteral("User"), QStringLiteral("Language"), 0);
}

bool Settings::setLanguage(int index) const
{
    return writeInteger(QStringLiteral("User"), QStringLiteral("Language"), index);
}

QString Settings::deviceIp() const
{
    const QString ip = readString(QStringLiteral("Com"), QStringLiteral("IPCom"), QString()).trimmed();
    // A blank or whitespace-only entry falls back to the default address.
    return ip.isEmpty() ? QString::fromLatin1(DefaultIp) : ip;
}

int Settings::devicePort() const
{
    const int port = readInteger(QStringLiteral("Com"), QStringLiteral("PortCom"), DefaultPort);
    // A stored 0, negative or over-range port gives DefaultPort, as a non-numeric entry does
    // through readInteger.
    return port > 0 && port <= 65535 ? port : DefaultPort;
}

bool Settings::setConnection(const QString &ip, int port) const
{
    const bool a = writeString(QStringLiteral("Com"), QStringLiteral("IPCom"), ip);
    const bool b = writeInteger(QStringLiteral("Com"), QStringLiteral("PortCom"), port);
    // Both writes are attempted even when the first fails; the result is true only if both
    // succeeded.
    return a && b;
}

bool Settings::autoStart() const
{
    return readBool(QStringLiteral("Com"), QStringLiteral("UserWantAutoStartCom"), false);
}

bool Settings::setAutoStart(bool on) const
{
    return writeBool(QStringLiteral("Com"), QStringLiteral("UserWantAutoStartCom"), on);
}

QString Settings::unitName(const QString &ip) const
{
    // An empty address has no key of its own, so it reads no file and gives an empty name.
    if (ip.isEmpty())
        return QString();
    return TruncateAtNul(readString(QStringLiteral("IP"), ip, QString()));
}

void Settings::SaveIPandDeviceName(const QString &ip, const QString &name)
{
    if (ip.isEmpty())
        return;
    const QString clean = TruncateAtNul(name);
    // m_lastKnown stays false until a pair is known to be in the file, so the first call always
    // checks the file.
    if (m_lastKnown && ip == m_lastIp && clean == m_lastName)
        return;
    // When the file already holds this name, nothing is written, but the pair is still cached.
    if (unitName(ip) != clean && !writeString(QStringLiteral("IP"), ip, clean))
        return;   // not written: try again next time
    m_lastIp = ip;
    m_lastName = clean;
    m_lastKnown = true;
}

bool Settings::autoReconnect() const
{
    return readBool(QStringLiteral("Com"), QStringLiteral("AutoReconnect"), false);
}

bool Settings::setAutoReconnect(bool on) const
{
    return writeBool(QStringLiteral("Com"), QStringLiteral("AutoReconnect"), on);
}
