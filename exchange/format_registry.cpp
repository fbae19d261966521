// SPDX-License-Identifier: MIT
#include "exchange/format_registry.h"

#include "exchange/mealmaster.h"
#include "exchange/recipe_text_reader.h"

// Readers that live in files of their own join the table when they are built in.
#if __has_include("exchange/mastercook_zip.h")
#include "exchange/mastercook_zip.h"
#define ZESTORY_HAS_MASTERCOOK_ZIP 1
#endif
#if __has_include("exchange/mastercook_xml.h")
#include "exchange/mastercook_xml.h"
#define ZESTORY_HAS_MASTERCOOK_XML 1
#endif
#if __has_include("exchange/mastercook_text.h")
#include "exchange/mastercook_text.h"
#define ZESTORY_HAS_MASTERCOOK_TEXT 1
#endif
// The same readers when their headers carry the names of the file extensions, or share one header.
#if __has_include("exchange/mastercook_mz2.h")
#include "exchange/mastercook_mz2.h"
#define ZESTORY_HAS_MASTERCOOK_ZIP 1
#endif
#if __has_include("exchange/mastercook_mx2.h")
#include "exchange/mastercook_mx2.h"
#define ZESTORY_HAS_MASTERCOOK_XML 1
#endif
#if __has_include("exchange/mastercook_mxp.h")
#include "exchange/mastercook_mxp.h"
#define ZESTORY_HAS_MASTERCOOK_TEXT 1
#endif
#if __has_include("exchange/mastercook.h")
#include "exchange/mastercook.h"
#define ZESTORY_HAS_MASTERCOOK_ZIP 1
#define ZESTORY_HAS_MASTERCOOK_XML 1
#define ZESTORY_HAS_MASTERCOOK_TEXT 1
#endif
#if __has_include("exchange/mastercook_reader.h")
#include "exchange/mastercook_reader.h"
#define ZESTORY_HAS_MASTERCOOK_ZIP 1
#define ZESTORY_HAS_MASTERCOOK_XML 1
#define ZESTORY_HAS_MASTERCOOK_TEXT 1
#endif
#if __has_include("exchange/jsonld_reader.h")
#include "exchange/jsonld_reader.h"
#define ZESTORY_HAS_JSONLD 1
#endif

namespace exchange {

const std::vector<InputFormat>& InputFormats() {
    // Binary and strongly marked formats first; the plain recipe text file, which almost any text
    // resembles, last.
    static const std::vector<InputFormat> formats = {
#ifdef ZESTORY_HAS_MASTERCOOK_ZIP
        {"MasterCook .mz2", LooksLikeMasterCookZip, ReadMasterCookZip, false},
#endif
#ifdef ZESTORY_HAS_MASTERCOOK_XML
        {"MasterCook .mx2", LooksLikeMasterCookXml, ReadMasterCookXml, false},
#endif
#ifdef ZESTORY_HAS_MASTERCOOK_TEXT
        {"MasterCook .mxp", LooksLikeMasterCookText, ReadMasterCookText, false},
#endif
#ifdef ZESTORY_HAS_JSONLD
        {"schema.org JSON-LD", LooksLikeJsonLd, ReadJsonLd, false},
#endif
        {"Meal-Master", LooksLikeMealMaster, ReadMealMaster, true},
        {"recipe text", LooksLikeRecipeText, ReadRecipeText, false},
    };
    return formats;
}

const InputFormat* FormatOf(std::string_view head) {
    for (const InputFormat& f : InputFormats())
        if (f.looksLike(head)) return &f;
    return nullptr;
}

} // namespace exchange
