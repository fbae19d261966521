// SPDX-License-Identifier: MIT
// MasterCook zipped exports: any bytes as the archive, and the same bytes as the XML of a member
// (stored and deflated in an archive made here), so that the fuzzer reaches the inflating and the
// member's reading alike. A member reads as its XML does.
//
// Input: the bytes.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "exchange/mastercook_xml.h"
#include "exchange/mastercook_zip.h"
#include "fuzz/exchange_checks.h"
#include "fuzz/fuzz_support.h"

namespace {

void Put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

std::string Deflated(std::string_view content) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, content.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    z.avail_in = static_cast<uInt>(content.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A one-member archive, without a central directory (the reader does not need one).
std::string Archive(std::string_view content, bool deflate) {
    const std::string packed = deflate ? Deflated(content) : std::string(content);
    std::string zip;
    Put32(zip, 0x04034b50);
    Put16(zip, 20);
    Put16(zip, 0);
    Put16(zip, deflate ? 8 : 0);
    Put32(zip, 0);
    Put32(zip, static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(content.data()), content.size())));
    Put32(zip, static_cast<std::uint32_t>(packed.size()));
    Put32(zip, static_cast<std::uint32_t>(content.size()));
    Put16(zip, 5);
    Put16(zip, 0);
    return zip + "a.mx2" + packed;
}

bool SameRecipes(const std::vector<exchange::SourceRecipe>& a, const std::vector<exchange::SourceRecipe>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].title != b[k].title || a[k].ingredients != b[k].ingredients || a[k].directions != b[k].directions ||
            a[k].problem != b[k].problem)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A member's recipes keep their inflated bytes, which the caps bound.
    const std::size_t inflatedLimit = std::max(exchange::kZipRatioFloor, exchange::kMaxZipRatio * size) + size;
    fuzz::CheckReader(exchange::ReadMasterCookZip, bytes, inflatedLimit);
    exchange::LooksLikeMasterCookZip(bytes);

    const auto direct = exchange::ReadMasterCookXml(bytes, fuzz::TestDecoder());
    for (const bool deflate : {false, true}) {
        const std::string zip = Archive(bytes, deflate);
        FUZZ_CHECK(exchange::LooksLikeMasterCookZip(zip));
        const auto zipped = fuzz::CheckReader(exchange::ReadMasterCookZip, zip, zip.size() + size);
        if (!direct.empty()) FUZZ_CHECK(SameRecipes(zipped, direct));
    }
    return 0;
}
