// SPDX-License-Identifier: MIT
// MasterCook text exports: any bytes. Besides the promises of every reader, the recipes' verbatim
// texts are the input itself from the first recipe on, cut into pieces, so nothing is lost.
//
// Input: the file's bytes.
#include <cstdint>
#include <string>

#include "exchange/mastercook_text.h"
#include "fuzz/exchange_checks.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto recipes = fuzz::CheckReader(exchange::ReadMasterCookText, bytes);
    std::string joined;
    for (const auto& r : recipes) joined += r.verbatim;
    FUZZ_CHECK(joined.size() <= size);
    FUZZ_CHECK(bytes.substr(size - joined.size()) == joined);
    FUZZ_CHECK(exchange::LooksLikeMasterCookText(bytes) == !recipes.empty());
    return 0;
}
