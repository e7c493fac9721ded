/*
 * Builds an in-memory template index from text the way the loader would. Each CR LF line is split
 * on blanks. A MOD, FIXHEAD or DEFAULT line opens a key, and the FSIZE line after it records the
 * size and moves that key's index onto itself. codeIndex and funcSize then answer from the two
 * maps and give 0 for a key that was never recorded.
 */
#include "textlibrary.h"

#include <QList>

#include <gtest/gtest.h>

namespace testing_support {

TextLibrary::TextLibrary(const QByteArray &text)
{
    bytes_ = text;
    bytes_.replace("\n", "\r\n");
    Key current{0, 0, 0};
    qsizetype start = 0;
    while (start < bytes_.size()) {
        const qsizetype cr = bytes_.indexOf('\r', start);
        if (cr < 0)
            break;
        // 1-based position of the line feed that ends the line.
        const int32_t pos = static_cast<int32_t>(cr) + 2;
        const QList<QByteArray> w = bytes_.mid(start, cr - start).simplified().split(' ');
        const QByteArray key = w.value(0).toUpper();
        auto variants = [&](const QByteArray &v) {
            QList<int> out;
            if (v == "*")
                for (int i = 9; i <= 26; ++i)
                    out << i;
            else
                out << v.toInt();
            return out;
        };
        if (key == "MOD" && w.size() >= 4) {
            // A "*" variant stands for every variant 9..26. Each gets index pos + 4, which a later
            // FSIZE line under the same key replaces.
            for (int v : variants(w[3]))
                index_[{w[1].toInt(), w[2].toInt(), v}] = pos + 4;
            // The key stays current for the next FSIZE line. "*" is kept as variant 26, and a
            // current variant of 26 fans out again over 9..26 at FSIZE.
            current = {w[1].toInt(), w[2].toInt(), w[3] == "*" ? 26 : w[3].toInt()};
        } else if (key == "FIXHEAD" || key == "DEFAULT") {
            // FIXHEAD and DEFAULT have no numbers of their own and take the fixed keys 26/9/9 and
            // 26/9/10.
            current = key == "FIXHEAD" ? Key{26, 9, 9} : Key{26, 9, 10};
            index_[current] = pos + 4;
        } else if (key == "FSIZE" && w.size() >= 2) {
            auto [t, s, v] = current;
            // The index becomes this FSIZE line's own position, and the size is cut to one byte,
            // so FSIZE 300 stores 44.
            for (int var : v == 26 ? variants("*") : QList<int>{v}) {
                index_[{t, s, var}] = pos;
                size_[{t, s, var}] = static_cast<uint8_t>(w[1].toInt() & 255);
            }
        }
        // Text after the last CR is never read, so a final line without a CR records nothing.
        start = cr + 2;
    }
}

int32_t TextLibrary::codeIndex(toolchain::TemplateKey k) const
{
    // The loader's tables hold only keys 9..26: asking for another would read past them.
    EXPECT_TRUE(k.valid()) << k.Type << "," << k.Subtype << "," << k.Variant;
    auto it = index_.find({k.Type, k.Subtype, k.Variant});
    // Zero means no MOD, FIXHEAD or DEFAULT line named the key.
    return it == index_.end() ? 0 : it->second;
}

uint8_t TextLibrary::funcSize(toolchain::TemplateKey k) const
{
    EXPECT_TRUE(k.valid()) << k.Type << "," << k.Subtype << "," << k.Variant;
    auto it = size_.find({k.Type, k.Subtype, k.Variant});
    // A key that has a position but no FSIZE line below it still reports size 0.
    return it == size_.end() ? 0 : it->second;
}

} // namespace testing_support
