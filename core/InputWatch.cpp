/*
 * Compares the registers recorded after a page refresh with the image now, so that the page can
 * skip a refresh when nothing it read has changed.
 */
#include "core/InputWatch.h"

InputWatch::Entry InputWatch::entryOf(const RegisterImage &image, int reg)
{
    return Entry{reg, image.word(reg), image.known(reg), image.stale(reg)};
}

bool InputWatch::unchanged(const RegisterImage &image) const
{
    if (!m_valid)
        return false;
    for (const Entry &e : m_entries) {
        const Entry now = entryOf(image, e.reg);
        // Freshness counts as a change too: a register turning stale with the same value makes the
        // page refresh.
        if (now.value != e.value || now.known != e.known || now.stale != e.stale)
            return false;
    }
    return true;
}

void InputWatch::keep(const RegisterImage &image)
{
    m_entries.clear();
    // Visits the set read marks in ascending order; mark i stands for register FirstRegister + i.
    for (size_t i = m_marks._Find_first(); i < m_marks.size(); i = m_marks._Find_next(i))
        m_entries.push_back(entryOf(image, RegisterImage::FirstRegister + int(i)));
    m_valid = true;
}
