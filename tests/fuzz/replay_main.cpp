// Runs a fuzz target on a fixed, reproducible set of inputs: valid frames, their truncations
// and bit flips, and random bytes. A crash or abort fails the test.
#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Hands one buffer to the fuzz target linked with this file.
static void run(const QByteArray &b)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
}

int main()
{
    // Hand-built seed inputs; each is replayed with every prefix, then with random byte changes.
    const QList<QByteArray> seeds = {
        QByteArray::fromHex("04" "00010000000701030412344e53"),
        QByteArray::fromHex("01" "000100000006010602210" "0d7"),
        QByteArray::fromHex("02" "000100000003018302" "00020000000301830200"),
        QByteArray::fromHex("fa" "0001000000fd0103fa"),
        QByteArray::fromHex("000000008010a0650000024b3a9e0001030063" "0a"),
        QByteArray("\x01" "5\ta\\nb\tb\tc\td\te\tf\tg\n7\tx\t\t\t\t\t\t\n"),
        QByteArray("num\ten\tfr\tnl\tde\tsv\tda\thu\n12\tOne\tUn\t\t\t\t\t\n# end of catalogue\n"),
    };
    // A fixed seed makes every run feed the same inputs, so a failure can be reproduced.
    QRandomGenerator rng(12345);
    int runs = 0;
    for (const QByteArray &seed : seeds) {
        // Runs every prefix from empty to the whole seed, so a 13-byte seed gives 14 runs.
        for (int cut = 0; cut <= seed.size(); ++cut, ++runs)
            run(seed.left(cut));
        for (int i = 0; i < 5000; ++i, ++runs) {
            QByteArray m = seed;
            // One to four random positions get random bytes; the same position may be hit twice.
            const int flips = 1 + int(rng.bounded(4));
            for (int f = 0; f < flips; ++f)
                m[int(rng.bounded(quint32(m.size())))] = char(rng.bounded(256));
            run(m);
        }
    }
    for (int i = 0; i < 20000; ++i, ++runs) {
        // Random buffers of 0 to 299 bytes.
        QByteArray r(int(rng.bounded(300)), '\0');
        for (auto &c : r)
            c = char(rng.bounded(256));
        run(r);
    }
    // The count is only printed and the result is always 0, so only a crash or abort fails.
    std::printf("%d inputs\n", runs);
    return 0;
}
