#pragma once
// Fills a register image from "register=value" words, e.g. "40003=26000 40084=0x1": the rows of
// page tests read like the registers they set. Everything else is 0, as read from a unit.
#include "core/RegisterImage.h"

#include <QStringList>
#include <QtTest>

namespace ImageWords {

inline void fill(RegisterImage &image, const QString &words)
{
    image.clear();
    image.store(RegisterImage::FirstRegister, QVector<quint16>(RegisterImage::Size, 0));
    for (const QString &w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = w.split(QLatin1Char('='));
        QCOMPARE(kv.size(), 2);
        bool okReg = false, okValue = false;
        const int reg = kv[0].toInt(&okReg);
        const uint value = kv[1].toUInt(&okValue, 0);
        QVERIFY2(okReg && okValue && value <= 0xFFFF, qPrintable(w));
        image.setWord(reg, quint16(value));
    }
}

} // namespace ImageWords
