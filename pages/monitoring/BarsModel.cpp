#include "pages/monitoring/BarsModel.h"

#include "frame/Terminal.h"

BarsModel::BarsModel(Terminal &terminal) : t(terminal) {}

void BarsModel::RefreshStatusBar() { emit changed(); }
void BarsModel::RefreshActionBar() { emit changed(); }
void BarsModel::RefreshPressedLook() {}
void BarsModel::setButtonsEnabled(bool) { emit changed(); }
void BarsModel::ConnectionClosed() { emit changed(); }
void BarsModel::SpeedButtonClick(int) {}
