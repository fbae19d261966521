// SPDX-License-Identifier: MIT
// The program's recipe text file as the bulk import reads it, and the code pages: any bytes. The one
// recipe keeps the whole input as its own bytes; mapped onto the store it keeps within the limits;
// every Windows-1252 text survives the way through UTF-8.
//
// Input: the file's bytes.
#include <string>
#include <string_view>

#include "exchange/recipe_text_reader.h"
#include "exchange/store_mapping.h"
#include "exchange/text_encoding.h"
#include "fuzz/fuzz_support.h"
#include "store/limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)exchange::LooksLikeRecipeText(input);
    const exchange::Encoding encoding = exchange::DetectEncoding(input);
    const auto recipes =
        exchange::ReadRecipeText(input, [encoding](std::string_view b) { return exchange::DecodeText(b, encoding); });
    FUZZ_CHECK(recipes.size() == 1);
    FUZZ_CHECK(recipes[0].verbatim == input);
    const exchange::MappedRecipe m = exchange::MapRecipe(recipes[0], std::string("Fuzz"));
    if (m.problem.empty()) {
        FUZZ_CHECK(m.title.size() < kNameFieldSize);
        FUZZ_CHECK(m.ingredients.size() <= kMaxIngredientsLen);
        FUZZ_CHECK(m.directions.size() <= kMaxDirectionsLen);
        FUZZ_CHECK(m.category == "Fuzz");
    }
    // Windows-1252 bytes come back unchanged through UTF-8, with nothing counted as replaced.
    std::size_t replaced = 0;
    FUZZ_CHECK(exchange::Utf8ToWindows1252(exchange::Windows1252ToUtf8(input), &replaced) == input);
    FUZZ_CHECK(replaced == 0);
    // Whatever UTF-8 the decoders make is well-formed.
    for (exchange::Encoding e : {exchange::Encoding::Cp437, exchange::Encoding::Cp850, exchange::Encoding::Utf8})
        FUZZ_CHECK(exchange::IsValidUtf8(exchange::DecodeText(input, e)));
    return 0;
}
