#include "pages/monitoring/VisuModel.h"

#include "frame/Terminal.h"

VisuModel::VisuModel(Terminal &terminal) : t(terminal) {}

void VisuModel::RefreshVisu()
{
    emit changed();
}

void VisuModel::RefreshUnitName()
{
}

void VisuModel::ConnectionClosed()
{
    emit changed();
}
