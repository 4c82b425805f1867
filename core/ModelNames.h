#pragma once
#include <QString>
#include <QtGlobal>

// The controller model's name for a model code (register 40003, discovery replies);
// empty for a code the terminal does not know.
QString ModelName(quint16 code);
