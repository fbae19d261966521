// SPDX-License-Identifier: MIT
#pragma once
// What the tests of the format readers share: the fixture files, decoders that say whether they were
// asked, and a compact view of a recipe for comparisons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/reader_text.h"
#include "exchange/source_recipe.h"

namespace exchange_test {

inline std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(EXCHANGE_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Decodes as Windows-1252 and counts its calls, so a test sees whether a reader used it.
struct CountingDecoder {
    int calls = 0;
    exchange::TextDecoder Get() {
        return [this](std::string_view bytes) {
            ++calls;
            return exchange::readtext::Cp1252ToUtf8(bytes);
        };
    }
};

// A decoder whose result shows that it was used where it should not have been.
inline exchange::TextDecoder MarkingDecoder() {
    return [](std::string_view bytes) { return "[decoded]" + std::string(bytes); };
}

inline std::size_t Problems(const std::vector<exchange::SourceRecipe>& recipes) {
    std::size_t n = 0;
    for (const auto& r : recipes) n += r.problem.empty() ? 0 : 1;
    return n;
}

inline std::vector<std::string> Titles(const std::vector<exchange::SourceRecipe>& recipes) {
    std::vector<std::string> titles;
    for (const auto& r : recipes) titles.push_back(r.title);
    return titles;
}

using Extras = std::vector<std::pair<std::string, std::string>>;

} // namespace exchange_test
