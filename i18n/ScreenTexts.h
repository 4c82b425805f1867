#pragma once
// Screen texts as tables: each row names a control and where its caption comes from. A screen's
// Traduire applies its table into one map (control name -> caption) that the view binds to.
#include <QVariantMap>

class Language;
struct DerivedState;

// Rows are written {"Control", number} or {"Control", number, torqueNumber}, with no blank after
// the brace: the catalogue's test finds every text number the screens ask for by that form
// (register tables put a blank there: { "NumberBox2", 40428, ... }).
struct TextRule {
    const char *target;
    int number;             // catalogue text
    int torqueNumber = 0;   // non-zero: an airflow/torque pair (number, torqueNumber)
    const char *suffix = "";
};

void ApplyTexts(QVariantMap &texts, const Language &language, const DerivedState &state,
                std::initializer_list<TextRule> rules);
