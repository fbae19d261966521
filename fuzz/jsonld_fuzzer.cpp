// SPDX-License-Identifier: MIT
// schema.org JSON-LD files and saved pages: any bytes, read as they are and inside a page's
// <script type="application/ld+json"> block, where they must give the same recipes.
//
// Input: the file's bytes.
#include <cstdint>
#include <string>

#include "exchange/jsonld_reader.h"
#include "exchange/reader_text.h"
#include "fuzz/exchange_checks.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto direct = fuzz::CheckReader(exchange::ReadJsonLd, bytes);
    exchange::LooksLikeJsonLd(bytes);

    // As the only block of a UTF-8 page: the same recipes, when the bytes are JSON of their own.
    const std::string_view trimmed = exchange::readtext::Trim(bytes);
    const bool json = !trimmed.empty() && (trimmed[0] == '{' || trimmed[0] == '[') &&
                      exchange::readtext::IsValidUtf8(bytes) && exchange::readtext::FindNoCase(bytes, "</script") == std::string_view::npos;
    const std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script type=\"application/ld+json\">" +
                             std::string(bytes) + "</script></head></html>";
    const auto inPage = fuzz::CheckReader(exchange::ReadJsonLd, page);
    if (json) {
        std::size_t read = 0, pageRead = 0;
        for (const auto& r : direct) read += r.problem.empty() ? 1 : 0;
        for (const auto& r : inPage) pageRead += r.problem.empty() ? 1 : 0;
        FUZZ_CHECK(read == pageRead);
    }
    return 0;
}
