// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "exchange/json_writer.h"

namespace {

// Pins the exact output of AppendJsonRecipe: single-byte text becomes UTF-8, quotes, backslashes
// and control bytes are escaped, and CRLF splits ingredients into array items but becomes a line
// feed in the instructions.
TEST(JsonWriter, RecipeObjectInUtf8WithEscapes) {
    std::string out;
    exchange::AppendJsonRecipe(out, "Caf\xE9", {"Say \"hi\"\\", "1 egg\r\n2 \xBD cups", "Mix.\r\nBake.\x01"}, true);
    EXPECT_EQ(out,
              "  {\"@context\": \"https://schema.org\", \"@type\": \"Recipe\",\n"
              "   \"name\": \"Say \\\"hi\\\"\\\\\",\n"
              "   \"recipeCategory\": \"Caf\xC3\xA9\",\n"
              "   \"recipeIngredient\": [\"1 egg\", \"2 \xC2\xBD cups\"],\n"
              "   \"recipeInstructions\": \"Mix.\\nBake.\\u0001\"}");
    std::string second;
    // With false as the last argument the object continues a list, so a comma comes first.
    exchange::AppendJsonRecipe(second, "A", {"T", "i", "d"}, false);
    EXPECT_EQ(second.substr(0, 2), ",\n");
}

}  // namespace
