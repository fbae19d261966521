// SPDX-License-Identifier: MIT
// The order of the sorted lists is written out as tables of the 256 Windows-1252 characters (the store
// and zestory-cli use it without Qt). It must be the order Qt's own case folding and decomposition
// give: letters without regard to case or accent, then each character case folded, by code point; on
// every pair of characters and on names that differ late.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <string>

#include "platform/ansi.h"
#include "store/list_order.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

QChar CharOf(unsigned char b) {
    const char byte = static_cast<char>(b);
    return ansi::ToQString(std::string_view(&byte, 1)).front();
}

// The reference, from Qt: each character's case folding, and the letter it sorts with (the base
// letter a to z of an accented letter, else its folding).
struct Reference {
    std::array<char16_t, 256> folded{}, primary{};
    Reference() {
        for (int b = 0; b < 256; ++b) {
            const QChar c = CharOf(static_cast<unsigned char>(b));
            folded[b] = QString(c).toCaseFolded().front().unicode();
            primary[b] = folded[b];
            if (b < 0x80 || !c.isLetter()) continue;
            const QChar base = QString(c).normalized(QString::NormalizationForm_D).front().toLower();
            if (base.unicode() >= u'a' && base.unicode() <= u'z') primary[b] = base.unicode();
        }
    }
    static int By(const std::array<char16_t, 256>& weight, const std::string& a, const std::string& b) {
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const char16_t x = weight[static_cast<unsigned char>(a[i])], y = weight[static_cast<unsigned char>(b[i])];
            if (x != y) return x < y ? -1 : 1;
        }
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }
    int Compare(const std::string& a, const std::string& b) const {
        const int letters = By(primary, a, b);
        return letters != 0 ? letters : By(folded, a, b);
    }
};

TEST(ListOrderAgreement, TheTablesGiveQtsFoldingAndDecomposition) {
    const Reference qt;
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; ++b) {
            const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
            ASSERT_EQ(Sign(CompareListEntries(x, y)), Sign(qt.Compare(x, y))) << a << " " << b;
            const std::string lx = "e" + x + "z", ly = "E" + y + "a";
            ASSERT_EQ(Sign(CompareListEntries(lx, ly)), Sign(qt.Compare(lx, ly))) << a << " " << b;
            ASSERT_EQ(Sign(CompareListEntries(x + "b", y)), Sign(qt.Compare(x + "b", y))) << a << " " << b;
            ASSERT_EQ(Sign(CompareCaseFolded(x, y)), Sign(Reference::By(qt.folded, x, y))) << a << " " << b;
        }
}

}  // namespace
