// SPDX-License-Identifier: MIT
// The Meal-Master reader: any bytes, in each code page and as "auto" decides. Every recipe found
// holds its own bytes of the input; a recipe that maps onto the store keeps within the store's limits;
// and written out again by the Meal-Master writer, it reads back byte for byte.
//
// Input: the file's bytes.
#include <string>
#include <string_view>

#include "exchange/mealmaster.h"
#include "exchange/store_mapping.h"
#include "exchange/text_encoding.h"
#include "fuzz/fuzz_support.h"
#include "store/limits.h"

namespace {

void CheckRoundTrip(const exchange::MappedRecipe& m) {
    std::string file = exchange::MealMasterFileStart();
    exchange::AppendMealMasterRecipe(file, m.category, {m.title, m.ingredients, m.directions});
    const auto back = exchange::ReadMealMaster(file, [](std::string_view b) { return std::string(b); });
    FUZZ_CHECK(back.size() == 1);
    const exchange::MappedRecipe again = exchange::MapRecipe(back[0], std::nullopt);
    FUZZ_CHECK(again.problem.empty());
    FUZZ_CHECK(again.category == m.category);
    FUZZ_CHECK(again.title == m.title);
    FUZZ_CHECK(again.ingredients == m.ingredients);
    FUZZ_CHECK(again.directions == m.directions);
    FUZZ_CHECK(again.replaced == 0);
}

void CheckRecipes(std::string_view input, exchange::Encoding encoding) {
    const auto recipes = exchange::ReadMealMaster(
        input, [encoding](std::string_view b) { return exchange::DecodeText(b, encoding); });
    for (const exchange::SourceRecipe& r : recipes) {
        FUZZ_CHECK(!r.verbatim.empty());
        FUZZ_CHECK(input.find(r.verbatim) != std::string_view::npos);
        const exchange::MappedRecipe m = exchange::MapRecipe(r, std::nullopt);
        if (!m.problem.empty()) continue;
        FUZZ_CHECK(!m.title.empty() && m.title.size() < kNameFieldSize);
        FUZZ_CHECK(!m.category.empty() && m.category.size() < kNameFieldSize);
        FUZZ_CHECK(!m.ingredients.empty() && m.ingredients.size() <= kMaxIngredientsLen);
        FUZZ_CHECK(!m.directions.empty() && m.directions.size() <= kMaxDirectionsLen);
        CheckRoundTrip(m);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)exchange::LooksLikeMealMaster(input);
    CheckRecipes(input, exchange::DetectEncoding(input));
    CheckRecipes(input, exchange::Encoding::Cp437);
    CheckRecipes(input, exchange::Encoding::Utf8);
    return 0;
}
