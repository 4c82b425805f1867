#pragma once
// The factory tools on the unit's registers: the register table of the Diagnostics page with its
// search field, and the manual read and write of the factory configuration. Pure rules: what a
// search selects, whether a read or write may go out and what it says, the table's cells and
// which rows changed between two refreshes (so that a table model signals only those).
#include "core/RegisterImage.h"

#include <QList>
#include <QString>
#include <QVector>
#include <array>
#include <bitset>
#include <functional>

namespace Inspector {
constexpr int TableFirst = 40000;                      // row r shows register 40000 + r
constexpr int TableRows = 2000;                        // 40000..41999
constexpr int MaxRead = 125;                           // registers one function-3 request carries
constexpr int FirstAddressable = 40001;                // wire address 0
constexpr int LastAddressable = FirstAddressable + 0xFFFF;
constexpr int SearchLength = 5;
} // namespace Inspector

// ---- search field ----

// Entering the field: its text becomes the main screen's LastEditorText; the field shows the
// returned (empty) text, ready for a fresh number.
QString SearchFieldEntered(const QString &text, QString &lastEditorText);

struct RegisterSearch {
    bool found = false;   // false: nothing happens, the keyboard stays
    int row = -1;         // the table row to select and scroll to; the keyboard closes
    bool operator==(const RegisterSearch &) const = default;
};
// Runs on every change of the text: five digits of a register of the table select its row.
RegisterSearch SearchRegister(const QString &text);

// ---- manual read ----

struct ReadRequest {
    enum Outcome { Nothing, Read, Refused } outcome = Nothing;
    int start = 0;
    int count = 0;
    QString message;   // why it was refused
    bool operator==(const ReadRequest &) const = default;
};
// Checks the start and count fields. A count of zero or less does nothing, as before; a count
// above what one request carries, a text that is no number or a block past the addressable
// registers is refused with a message.
ReadRequest ValidateRead(const QString &startText, const QString &countText, const std::function<QString(int)> &GetTrad);
// "Register value(s) read:" and a line per register: "     40005: 0x0002  Dec :2".
QString ReadResultMessage(int start, const QVector<quint16> &words);
QString ReadFailedMessage();   // "PLC read operation failed!"

// ---- manual write ----

struct WriteRequest {
    bool ok = false;
    int reg = 0;
    quint16 value = 0;    // the 16-bit pattern sent
    QString assignment;   // "40427 := -1 (0xFFFF)"
    QString question;     // the Yes/No confirmation: "Write 40427 := -1 (0xFFFF)?"
    QString message;      // why it was refused
    bool operator==(const WriteRequest &) const = default;
};
// A value is a signed or unsigned 16-bit number (-32768..65535); anything else is refused
// rather than cut to its low 16 bits.
WriteRequest ValidateWrite(const QString &registerText, const QString &valueText,
                           const std::function<QString(int)> &GetTrad);
QString WriteResultMessage(bool written);   // "PLC register write successful!" / "... failed!"

// ---- register table ----

QString RegisterTableHeader(int column);   // "Reg", "Val"

// What the table shows of the image: each row's word, whether it was read, whether it is stale.
struct RegisterTableSnapshot {
    std::array<quint16, Inspector::TableRows> words{};
    std::bitset<Inspector::TableRows> known, stale;
    static RegisterTableSnapshot from(const RegisterImage &image);
    bool operator==(const RegisterTableSnapshot &) const = default;
};

// Column 0: " 40427"; column 1: the value in decimal, "–" when never read.
QString RegisterTableCell(const RegisterTableSnapshot &table, int row, int column);
QString RegisterTableCell(const RegisterImage &image, int row, int column);

// Runs of rows whose cells or staleness differ, in order.
struct RowSpan {
    int first = 0, last = 0;
    bool operator==(const RowSpan &) const = default;
};
QList<RowSpan> ChangedRegisterRows(const RegisterTableSnapshot &before, const RegisterTableSnapshot &after);
