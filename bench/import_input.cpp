// SPDX-License-Identifier: MIT
#include "bench/import_input.h"

#include <filesystem>
#include <fstream>

#include "bench/random.h"

namespace fs = std::filesystem;

namespace bench_import {
namespace {

constexpr std::size_t kImportCategories = 50;
// Doubles as the cache key written to the stamp: a change to the generated text reaches existing
// caches only if this value changes too.
constexpr std::uint64_t kImportSeed = 1994;

const char* const kWords[] = {"chicken", "butter", "onion", "garlic", "flour", "sugar", "tomato", "pepper",
                              "cream", "cheese", "carrot", "celery", "lemon", "parsley", "thyme", "broth",
                              "rice", "beans", "pork", "apple", "honey", "vanilla", "walnuts", "spinach"};
// Each unit is exactly two characters, blanks included, which keeps the text after it in a fixed
// column.
const char* const kUnits[] = {"c ", "ts", "tb", "oz", "lb", "g ", "ml", "lg", "md", "sm", "cn", "pk", "  "};
const char* const kAmounts[] = {"1", "2", "3", "1/2", "1/4", "1 1/2", "2.5", "3/4", "12", ""};

// Adds whole words until the target length is reached, then cuts to it, possibly inside a word.
// Dropping the trailing blank can leave it one short: for a target of 8, "chicken butter" becomes
// "chicken " and then "chicken".
std::string Words(BenchRandom& r, std::size_t minLen, std::size_t maxLen) {
    const std::size_t target = r.Between(minLen, maxLen);
    std::string s;
    while (s.size() < target) {
        if (!s.empty()) s += ' ';
        s += r.Pick(kWords);
    }
    s.resize(target);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Right-aligns the amount in seven columns, so the text starts at offset 11. An amount must not
// exceed seven characters, or the unsigned subtraction wraps.
std::string Field(const std::string& amount, const char* unit, const std::string& text) {
    return std::string(7 - amount.size(), ' ') + amount + " " + unit + " " + text;
}

}  // namespace

std::string EnsureImportInput(const std::string& cacheDir) {
    const std::string dir = cacheDir + "/import";
    const std::string path = dir + "/collection.mmf";
    const std::string stamp = dir + "/stamp";
    {
        std::ifstream in(stamp);
        std::uint64_t seed = 0;
        if (in >> seed && seed == kImportSeed && fs::exists(path)) return path;
    }
    fs::create_directories(dir);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    BenchRandom r(kImportSeed);
    std::string recipe;
    for (std::size_t i = 0; i < kImportRecipes; ++i) {
        recipe.clear();
        recipe += "MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n\r\n";
        // The running number keeps every title distinct, even when the random words repeat.
        recipe += "      Title: " + Words(r, 20, 55) + " " + std::to_string(i) + "\r\n";
        recipe += " Categories: Category " + std::to_string(i % kImportCategories) + ", " + r.Pick(kWords) + "\r\n";
        recipe += "      Yield: " + std::to_string(r.Between(1, 12)) + " servings\r\n\r\n";
        const std::size_t items = r.Between(8, 20);
        const bool twoColumns = r.Percent(50);
        for (std::size_t k = 0; k < items; ++k) {
            std::string left = Field(r.Pick(kAmounts), r.Pick(kUnits), Words(r, 8, 28));
            // An odd last ingredient gets a line of its own: 9 items make four paired lines and
            // one single.
            if (twoColumns && k + 1 < items) {
                // The left field is at most 11 + 28 = 39 characters, so this only pads and never
                // cuts.
                left.resize(41, ' ');
                left += Field(r.Pick(kAmounts), r.Pick(kUnits), Words(r, 8, 28));
                ++k;
            }
            recipe += left + "\r\n";
        }
        recipe += "\r\n";
        const std::size_t lines = r.Between(8, 22);
        for (std::size_t k = 0; k < lines; ++k) recipe += "  " + Words(r, 40, 72) + "\r\n";
        recipe += "MMMMM\r\n\r\n";
        out.write(recipe.data(), static_cast<std::streamsize>(recipe.size()));
    }
    out.close();
    // Written after the collection is closed, so a first run interrupted earlier leaves no stamp
    // and the next call generates again.
    std::ofstream(stamp) << kImportSeed << "\n";
    return path;
}

}  // namespace bench_import
