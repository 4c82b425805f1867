#pragma once
#include "core/DerivedState.h"
#include "core/RegisterImage.h"

#include <QString>
#include <QStringList>

// The name of a working-mode code of the current-mode register (40052).
QString WorkingModeName(quint16 code);
// Active alarm bits of 40300..40304, as "register.bit".
QStringList ActiveAlarms(const RegisterImage &image);
// What the probe prints for a unit after one normal poll.
QString ProbeReport(const RegisterImage &image, const DerivedState &state);
