#pragma once
// The setting editors of the Base tab as table rows: the mode selector, the CA and LS pages,
// the pressure-alarm sub-page (one per page, each with its own controls on the same registers)
// and the temperature-setpoint sub-page shared by every mode page with a temperature.
#include "pages/config/SettingEditors.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace BaseFields {

// The controls of one pressure-alarm sub-page.
struct AlarmNames {
    QString page;              // key prefix of the page's labels: "CA2", "LS2"
    QString alarmSwitch;       // 40431
    QString reference;         // 40434, linked to referenceExhaust
    QString referenceExhaust;  // 40436 with SF2I, else derived
    QString maxPressure;       // 40432
    QString maxPressureExhaust;// 40433
    QString initialise;        // copies 40434 to 40254, then starts with 40253
    int notice;                // the text shown instead of the fields on torque units
    QStringList fields() const
    {
        return {alarmSwitch, reference, referenceExhaust, maxPressure, maxPressureExhaust, initialise};
    }
};
extern const AlarmNames CaAlarm;
extern const AlarmNames LsAlarm;

// The three rows of one temperature-setpoint sub-page.
struct TemperatureNames {
    QString page;              // key prefix of its labels: "CA3", "LS3", ...
    QString rows[3];
    QStringList fields() const { return {rows[0], rows[1], rows[2]}; }
};
extern const TemperatureNames CaTemperatures;
extern const TemperatureNames LsTemperatures;
extern const TemperatureNames CPsTemperatures;
extern const TemperatureNames CPfTemperatures;

extern const QStringList CaMainFields;
extern const QStringList LsMainFields;
inline const QString ModeSelector = QStringLiteral("ComboBoxMode");
inline const QString K3Selector = QStringLiteral("ComboBoxConfigLS010VK3");

// value: what an item writes for its tag; shown: the page of the chosen item, on every change.
void DeclareModeSelector(SettingEditors &e, std::function<int(int)> value, std::function<void(int)> shown);
void DeclareCaMain(SettingEditors &e);
// k3Changed: the row visibility that follows the 0-10 V on K3 choice.
void DeclareLsMain(SettingEditors &e, std::function<void(int)> k3Changed);
void DeclarePressureAlarm(SettingEditors &e, const AlarmNames &n);
void DeclareTemperatures(SettingEditors &e, const TemperatureNames &n);

} // namespace BaseFields
