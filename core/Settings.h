#pragma once
// The terminal's settings file: "<config folder>/<SettingsName>/<executable name>.ini" with the
// sections "User", "Com" and "IP". The file is opened for each single read or write and closed
// right after; missing keys give their defaults.
#include "core/Device.h"

#include <QString>

class Settings {
public:
    static constexpr const char *DefaultIp = "192.168.1.1";
    static constexpr int DefaultPort = Device::DefaultPort;

    // settingsName: the edition's folder name; baseName: the executable's name without extension.
    Settings(const QString &settingsName, const QString &baseName);

    // The per-user configuration folder of the platform (XDG_CONFIG_HOME on Linux).
    static QString configRoot();
    QString folderPath() const;
    QString filePath() const;

    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    int readInteger(const QString &section, const QString &key, int fallback) const;
    // Any non-zero integer reads as true.
    bool readBool(const QString &section, const QString &key, bool fallback) const;
    // Writes return false when the file could not be written.
    bool writeString(const QString &section, const QString &key, const QString &value) const;
    bool writeInteger(const QString &section, const QString &key, int value) const;
    bool writeBool(const QString &section, const QString &key, bool value) const;   // "1" / "0"

    // The keys the terminal uses, with their defaults applied.
    int language() const;
    bool setLanguage(int index) const;
    QString deviceIp() const;           // empty or absent: 192.168.1.1
    int devicePort() const;             // absent, 0 or not a port: 502
    bool setConnection(const QString &ip, int port) const;
    bool autoStart() const;
    bool setAutoStart(bool on) const;
    // "Com" / "AutoReconnect": retry a lost connection on its own ("1"/"0", off by default).
    bool autoReconnect() const;
    bool setAutoReconnect(bool on) const;
    QString unitName(const QString &ip) const;

    // Remembers the unit name for an address. Called every poll cycle, so it touches the file
    // only when the pair differs from what is stored. The name ends at its first NUL.
    void SaveIPandDeviceName(const QString &ip, const QString &name);

private:
    QString m_settingsName;
    QString m_baseName;
    QString m_lastIp, m_lastName;       // the pair known to be in the file
    bool m_lastKnown = false;
};

// A port typed into a port field: its number, or 0 when the text is no port (the fields take
// digits only, so this is a pasted or emptied text).
int PortFromText(const QString &text);

// A name as the controller stores it may carry NULs: it ends at the first one.
QString TruncateAtNul(const QString &text);
