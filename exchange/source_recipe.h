// SPDX-License-Identifier: MIT
#pragma once
// One recipe as a reader of another program's format found it, before it is mapped onto the store.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exchange {

struct SourceRecipe {
    std::string title;                    // UTF-8
    std::vector<std::string> ingredients; // UTF-8, one line each, without line ends
    std::string directions;               // UTF-8, lines separated by '\n'
    std::vector<std::string> categories;  // UTF-8, in the source's order
    // What has no field of its own (yield, servings, source, times, section names, ...), as
    // label and value, in the source's order; the mapping keeps them as lines in the directions.
    std::vector<std::pair<std::string, std::string>> extras;
    std::string verbatim;                 // the recipe's own bytes in the source, for a rejects file
    std::string problem;                  // not empty: the reader could not make sense of it (why)
    // Characters the reader already replaced on the way into the store's code page (a reader that
    // must measure the texts as the store holds them); the mapping counts them with its own.
    std::size_t replaced = 0;
};

// Turns bytes of a text format whose encoding is not stated in the file into UTF-8.
using TextDecoder = std::function<std::string(std::string_view bytes)>;

} // namespace exchange
