/*
 * Publishes the manual read and write commands with their captions. The captions come from two
 * parallel arrays and are rebuilt whenever the language changes. Each command checks busy and
 * validates its text fields, then either refuses with a popup or quietly ignores bad input.
 * Otherwise it marks itself busy until the unit's callback clears the flag and shows the result; a
 * write asks for confirmation first.
 */
#include "pages/diagnostics/ManualCommands.h"

#include "pages/diagnostics/RegisterTools.h"

namespace {
const char *const Names[] = {"LabelManualTitle", "LabelStart", "LabelCount", "ButtonRead",
                             "LabelRegister",    "LabelValue", "ButtonWrite"};
// Texts[i] is the catalogue number for Names[i], so both arrays must keep the same length and
// order.
constexpr int Texts[] = {324, 325, 326, 327, 328, 329, 330};

// The captions in the language of `language` (none while the catalogue is not open yet).
QMap<QString, ViewLabelState> captions(const Language &language)
{
    QMap<QString, ViewLabelState> m;
    for (size_t i = 0; i < std::size(Names); ++i) {
        ViewLabelState s;
        // Only visibility and text are set; the page that shows these places them.
        s.visible = true;
        s.text = language.GetTrad(Texts[i]);
        m.insert(QString::fromLatin1(Names[i]), s);
    }
    return m;
}
} // namespace

ManualCommands::ManualCommands(const PageContext &context, QObject *parent)
    : QObject(parent), t(context), m_labels(captions(t.language), this)
{
    connect(&t.language, &Language::languageChanged, this, &ManualCommands::applyTexts);
}

void ManualCommands::applyTexts()
{
    m_labels.show(captions(t.language));
}

void ManualCommands::setBusy(bool busy)
{
    Publish(this, m_busy, busy, &ManualCommands::busyChanged);
}

void ManualCommands::read(const QString &startText, const QString &countText)
{
    if (m_busy)
        return;
    const ReadRequest r = ValidateRead(startText, countText, [this](int n) { return t.GetTrad(n); });
    if (r.outcome == ReadRequest::Nothing)
        return;
    if (r.outcome == ReadRequest::Refused) {
        t.ShowPopupMsg(r.message);
        return;
    }
    setBusy(true);
    const int start = r.start;
    // start is copied because r is gone when the answer arrives; busy is cleared before the popup,
    // whatever the outcome.
    t.unit.inspect(start, r.count, [this, start](const ModbusResult &result) {
        setBusy(false);
        t.ShowPopupMsg(result.ok() ? ReadResultMessage(start, result.words) : ReadFailedMessage());
    });
}

void ManualCommands::write(const QString &regText, const QString &valueText)
{
    if (m_busy)
        return;
    const WriteRequest w = ValidateWrite(regText, valueText, [this](int n) { return t.GetTrad(n); });
    if (!w.ok) {
        t.ShowPopupMsg(w.message);
        return;
    }
    t.messageBox.Confirm(w.question, [this, w] {
        // Checked again because a read may have started while the question was open.
        if (m_busy)
            return;
        setBusy(true);
        t.unit.inspectWrite(w.reg, w.value, [this](const ModbusResult &result) {
            setBusy(false);
            t.ShowPopupMsg(WriteResultMessage(result.ok()));
        });
    });
}
