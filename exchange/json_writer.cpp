// SPDX-License-Identifier: MIT
#include "exchange/json_writer.h"

#include <cstdio>

#include "exchange/text_encoding.h"

namespace exchange {
namespace {

// Store lines end in CR LF; JSON readers expect "\n".
std::string WithLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair goes; a lone CR stays and is escaped later. "a\r\nb\rc"
        // becomes "a\nb\rc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
    out.push_back('"');
    for (char c : utf8) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test
        // below 0x20; the unsigned copy keeps such bytes out of the escapes.
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (b < 0x20 || b == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04X", b);
                out += hex;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

void AppendJsonRecipe(std::string& out, std::string_view category, const StoreRecipeText& recipe, bool first) {
    // The separator goes before an object, so the last one needs no special care.
    if (!first) out += ",\n";
    out += "  {\"@context\": \"https://schema.org\", \"@type\": \"Recipe\",\n   \"name\": ";
    AppendJsonString(out, Windows1252ToUtf8(recipe.title));
    out += ",\n   \"recipeCategory\": ";
    AppendJsonString(out, Windows1252ToUtf8(category));
    out += ",\n   \"recipeIngredient\": [";
    std::string_view rest = recipe.ingredients;
    bool firstLine = true;
    // "a\r\nb\r\n" gives two strings, since nothing is left after the last line end. An empty line
    // in the middle becomes "", and an empty list gives [].
    while (!rest.empty()) {
        const std::size_t at = rest.find("\r\n");
        const std::string_view line = rest.substr(0, at);
        if (!firstLine) out += ", ";
        AppendJsonString(out, Windows1252ToUtf8(line));
        firstLine = false;
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 2);
    }
    out += "],\n   \"recipeInstructions\": ";
    AppendJsonString(out, Windows1252ToUtf8(WithLineFeeds(recipe.directions)));
    out += "}";
}

} // namespace exchange
