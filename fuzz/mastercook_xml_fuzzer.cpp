// SPDX-License-Identifier: MIT
// MasterCook XML exports: any bytes. Besides the promises of every reader, each recipe's verbatim
// text is a piece of the input, in the input's order.
//
// Input: the file's bytes.
#include <cstdint>
#include <string>

#include "exchange/mastercook_xml.h"
#include "fuzz/exchange_checks.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto recipes = fuzz::CheckReader(exchange::ReadMasterCookXml, bytes);
    std::size_t at = 0;
    for (const auto& r : recipes) {
        if (r.verbatim.empty()) continue;  // listed in the summary only
        const std::size_t found = bytes.find(r.verbatim, at);
        FUZZ_CHECK(found != std::string_view::npos);
        at = found + r.verbatim.size();
    }
    exchange::LooksLikeMasterCookXml(bytes);
    return 0;
}
