/*
 * Picks a branded edition from the executable's file name. Each entry of the static table is
 * tested in turn: a key contained in the upper-cased name adds that entry's logo and overwrites
 * the icon, settings name, caption and accent. When no key matches, the first entry is used and
 * the choice is marked as a fallback.
 */
#include "core/Edition.h"

#include <QFileInfo>

const QVector<EditionInfo> &Editions()
{
    // A function-local static, built once on first use; callers get a reference to it.
    static const QVector<EditionInfo> table = {
        {1, "VANTOR4HR", "Vantor4HR.ini", "Vantor4 PLC", "#1F5F8B"},
        {2, "VANTOR4DRAVIK", "Vantor4Dravik.ini", "Vantor4 Dravik", "#2E7D32"},
        {3, "MORVELCONNECTZPH", "MorvelConnectZPH.ini", "MORVEL Connect ZPH", "#6A3FA0"},
        {4, "VANTOR4VARNETOSTRIN", "Vantor4VarnetOstrin.ini", "Vantor4 Varnet & Ostrin", "#C1561A"},
        {5, "VANTOR4PELINOR", "Vantor4Pelinor.ini", "Vantor4 Pelinor", "#00838F"},
    };
    return table;
}

EditionChoice SelectEdition(const QString &fileName)
{
    EditionChoice c;
    // Upper-casing makes the match case-insensitive, since all keys are upper case.
    const QString upper = fileName.toUpper();
    // Matches accumulate: a name containing the keys of entries 1 and 3 gets logos {1, 3}, and
    // icon, settings name, caption and accent from entry 3.
    for (const EditionInfo &e : Editions()) {
        if (!upper.contains(QLatin1String(e.key)))
            continue;
        c.logos.append(e.number);
        c.icon = e.number;
        c.settingsName = QString::fromUtf8(e.settingsName);
        c.caption = QString::fromUtf8(e.caption);
        c.accent = QString::fromLatin1(e.accent);
    }
    if (c.logos.isEmpty()) {
        const EditionInfo &first = Editions().first();
        c.logos = {first.number};
        c.icon = first.number;
        c.settingsName = QString::fromUtf8(first.settingsName);
        c.caption = QString::fromUtf8(first.caption);
        c.accent = QString::fromLatin1(first.accent);
        c.fallback = true;
    }
    return c;
}

QString ExecutableFileName(const QString &argv0)
{
    // Drops only the directory part; case and extension stay as given.
    return QFileInfo(argv0).fileName();
}

QString ExecutableBaseName(const QString &argv0)
{
    // "Vantor4HR.exe" -> "Vantor4HR"; only the last extension goes.
    return QFileInfo(argv0).completeBaseName();
}
