#pragma once
// The five branded editions of the terminal, chosen from the executable's file name.
#include <QString>
#include <QVector>

struct EditionInfo {
    int number;              // 1..5, also the logo and icon number
    const char *key;         // substring of the upper-cased file name
    const char *settingsName;
    const char *caption;
    // The brand colour (its logo's and icon's colour): the controls' accent and the top bar.
    // Dark enough for white text on it.
    const char *accent;
};

const QVector<EditionInfo> &Editions();

struct EditionChoice {
    QVector<int> logos;      // every matching edition's logo is shown
    int icon = 1;            // the icon of the last matching edition
    QString settingsName;    // the last match wins
    QString caption;
    QString accent;          // "#RRGGBB", with the icon: the last match wins
    bool fallback = false;   // no key matched: edition 1 stands in
};

// fileName: the executable's file name as started (path removed, case and extension kept).
// A name that matches no edition runs as edition 1, so that a settings folder always exists.
EditionChoice SelectEdition(const QString &fileName);

// The file name part of argv[0], not the resolved path: a link named after an edition selects it.
QString ExecutableFileName(const QString &argv0);
// The executable's file name without its extension: the settings file's base name.
QString ExecutableBaseName(const QString &argv0);
