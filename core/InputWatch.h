#pragma once
// Whether a page's refresh has anything new to show. A refresh reads some registers of the image
// (and other inputs the page compares itself: derived state, language, ...). The watch records
// which registers the last refresh read and what they held then, value and freshness, so that
// the next refresh can tell without computing or allocating anything that they are the same.
//
//     if (inputs == m_inputs && m_watch.unchanged(t.image))
//         return;                                   // nothing new: no work, no signal
//     m_inputs = inputs;
//     m_watch.record(t.image, [&] { view = ComputeView(t.image, ...); });
#include "core/RegisterImage.h"

#include <vector>

class InputWatch {
public:
    // True when a refresh was recorded and every register it read holds the same value, known
    // and stale as it was then.
    bool unchanged(const RegisterImage &image) const;

    // Runs `refresh` with the image's reads marked, then keeps what the marked registers hold.
    template <typename Refresh>
    void record(const RegisterImage &image, Refresh &&refresh)
    {
        m_marks.reset();
        m_valid = false;
        {
            const Marking marking(image, m_marks);
            refresh();
        }
        keep(image);
    }

    // The next unchanged() is false (the page must be refreshed whatever the image holds).
    void forget() { m_valid = false; }

    // The registers the last recorded refresh read.
    int registersRead() const { return int(m_entries.size()); }

private:
    // Marks reads for its lifetime; marks made by a nested watch reach the outer one too.
    class Marking {
    public:
        Marking(const RegisterImage &image, RegisterImage::ReadMarks &marks)
            : m_image(image), m_marks(marks), m_outer(image.markReadsIn(&marks))
        {
        }
        ~Marking()
        {
            m_image.markReadsIn(m_outer);
            if (m_outer)
                *m_outer |= m_marks;
        }
        Marking(const Marking &) = delete;
        Marking &operator=(const Marking &) = delete;

    private:
        const RegisterImage &m_image;
        RegisterImage::ReadMarks &m_marks;
        RegisterImage::ReadMarks *m_outer;
    };

    struct Entry {
        int reg;
        quint16 value;
        bool known, stale;
    };
    static Entry entryOf(const RegisterImage &image, int reg);
    void keep(const RegisterImage &image);

    RegisterImage::ReadMarks m_marks;
    std::vector<Entry> m_entries;   // keeps its capacity: recording again allocates nothing new
    bool m_valid = false;
};
