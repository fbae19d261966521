// SPDX-License-Identifier: MIT
#include "fuzz/exchange_checks.h"

#include "exchange/reader_text.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

namespace {

// Bytes are compared as unsigned, so the lead and continuation bytes of multi-byte characters
// (0x80 and up) pass the control-character test whatever the signedness of char. Tab is allowed
// everywhere and a line feed only where oneLine is false; a carriage return fails in both cases.
void CheckText(const std::string& text, bool oneLine) {
    FUZZ_CHECK(exchange::readtext::IsValidUtf8(text));
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        FUZZ_CHECK(u >= 0x20 || c == '\t' || (c == '\n' && !oneLine));
        FUZZ_CHECK(u != 0x7F);
    }
}

bool Same(const exchange::SourceRecipe& a, const exchange::SourceRecipe& b) {
    return a.title == b.title && a.ingredients == b.ingredients && a.directions == b.directions &&
           a.categories == b.categories && a.extras == b.extras && a.verbatim == b.verbatim && a.problem == b.problem;
}

} // namespace

const exchange::TextDecoder& TestDecoder() {
    // The static is built on the first call and lives to the end of the run, so callers may keep
    // the reference.
    static const exchange::TextDecoder decoder = [](std::string_view bytes) {
        return exchange::readtext::Cp1252ToUtf8(bytes);
    };
    return decoder;
}

std::vector<exchange::SourceRecipe> CheckReader(ExchangeReader read, std::string_view bytes,
                                                std::size_t verbatimLimit) {
    // A Windows-1252 byte takes at most three bytes in UTF-8: 0x80, the euro sign, becomes E2 82
    // AC. For empty input the limit stays 0, so verbatim must be empty too.
    if (verbatimLimit == 0) verbatimLimit = 3 * bytes.size();
    const std::vector<exchange::SourceRecipe> recipes = read(bytes, TestDecoder());
    for (const exchange::SourceRecipe& r : recipes) {
        if (r.problem.empty()) FUZZ_CHECK(!r.title.empty());
        if (!r.problem.empty() && !bytes.empty()) FUZZ_CHECK(!r.verbatim.empty() || !r.title.empty());
        FUZZ_CHECK(r.verbatim.size() <= verbatimLimit);
        CheckText(r.title, true);
        for (const std::string& line : r.ingredients) CheckText(line, true);
        for (const std::string& name : r.categories) {
            CheckText(name, true);
            FUZZ_CHECK(!name.empty());
        }
        CheckText(r.directions, false);
        for (const auto& [label, value] : r.extras) {
            CheckText(label, true);
            CheckText(value, false);
            FUZZ_CHECK(!value.empty());
        }
    }
    // A second read shows up state carried over from the first. The sizes are compared first,
    // which keeps again[k] in range.
    const std::vector<exchange::SourceRecipe> again = read(bytes, TestDecoder());
    FUZZ_CHECK(again.size() == recipes.size());
    for (std::size_t k = 0; k < recipes.size(); ++k) FUZZ_CHECK(Same(recipes[k], again[k]));
    return recipes;
}

} // namespace fuzz
