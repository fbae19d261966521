// SPDX-License-Identifier: MIT
#include "exchange/format_registry.h"

#include "exchange/jsonld_reader.h"
#include "exchange/mastercook_text.h"
#include "exchange/mastercook_xml.h"
#include "exchange/mastercook_zip.h"
#include "exchange/mealmaster.h"
#include "exchange/recipe_text_reader.h"

namespace exchange {

// Holds the table of known formats, each pairing a content test with its reader, and picks a
// file's format by running those tests in table order.
const std::vector<InputFormat>& InputFormats() {
    // Binary and strongly marked formats first; the plain recipe text file, which almost any text
    // resembles, last.
    static const std::vector<InputFormat> formats = {
        {"MasterCook .mz2", LooksLikeMasterCookZip, ReadMasterCookZip, false},
        {"MasterCook .mx2", LooksLikeMasterCookXml, ReadMasterCookXml, false},
        {"MasterCook .mxp", LooksLikeMasterCookText, ReadMasterCookText, false},
        {"schema.org JSON-LD", LooksLikeJsonLd, ReadJsonLd, false},
        {"Meal-Master", LooksLikeMealMaster, ReadMealMaster, true},
        {"recipe text", LooksLikeRecipeText, ReadRecipeText, false, true},
    };
    return formats;
}

// The result points into the static table, so it stays valid after the call and is not the
// caller's to free.
const InputFormat* FormatOf(std::string_view head) {
    for (const InputFormat& f : InputFormats())
        if (f.looksLike(head)) return &f;
    // The import reports such a file as unreadable, while ReadRecipeFile takes it as recipe text
    // unless it is empty or its head holds a NUL byte.
    return nullptr;
}

} // namespace exchange
