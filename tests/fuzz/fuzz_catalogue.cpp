// Feeds arbitrary bytes to the catalogue reader: it must refuse or accept, never crash, and an
// accepted catalogue must answer lookups within its limits.
#include "i18n/Catalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Most random inputs fail at the header; start from a valid one half of the time.
    QByteArray source(reinterpret_cast<const char *>(data), int(size));
    if (size > 0 && (data[0] & 1))
        source = "num\ten\tfr\tnl\tde\tsv\tda\thu\n" + source.mid(1) + "\n# end of catalogue\n";
    Catalogue c;
    QString error;
    if (!c.load(source, &error)) {
        if (error.isEmpty() || c.isOpen())
            std::abort();
        return 0;
    }
    for (int n : c.numbers()) {
        if (n < 1 || n > Catalogue::MaxNumber)
            std::abort();
        for (int l = -1; l <= 10; ++l)
            if (c.text(n, l).size() > Catalogue::MaxTextLength)
                std::abort();
    }
    return 0;
}
