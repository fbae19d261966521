// SPDX-License-Identifier: MIT
#include "exchange/mastercook_zip.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "exchange/mastercook_xml.h"
#include "exchange/reader_text.h"

namespace exchange {

namespace {

// Turns a zip archive into recipes by walking its local headers from the first byte on, so members
// ahead of a cut can still be read when the directory at the archive's end is gone. The central
// directory only supplies sizes and checksums that a local header leaves out. A member is picked
// by its name or by its first bytes, unpacked under the size caps and handed to the XML reader.
// What can't be read becomes an entry with its problem set, so the failure shows among the
// recipes. The quick check on a file's head walks the same way, without the directory.
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
// The three sizes cover the fixed part of each record; names, extra fields and comments of
// variable length come after it.
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
// The end record gives its comment's length in 16 bits, which bounds how far back that record can
// lie.
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kFlagEncrypted = 1u << 0;
constexpr std::uint16_t kFlagDataDescriptor = 1u << 3;
// A 32-bit size field holding this value means that the real size is in a 64-bit extra field.
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
// The most files a zip without its 64-bit form can list.
constexpr std::size_t kMaxZipMembers = 0xFFFF;
// Enough of a member to tell its content, as LooksLike* look at the start of a file.
constexpr std::size_t kSniffBytes = std::size_t{64} << 10;

// Zip numbers are little-endian: the bytes 50 4B give 0x4B50. The casts to unsigned char keep
// bytes from 0x80 up from turning negative. Neither this nor U32 checks the range, so the caller
// must have done so.
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}
// Testing `at` against the size first keeps the subtraction from wrapping, so an offset past the
// end just gives false. The walk relies on this when a skip takes it beyond the last byte.
bool HasSignature(std::string_view b, std::size_t at, std::uint32_t signature) {
    return at <= b.size() && b.size() - at >= 4 && U32(b, at) == signature;
}

// `name` is a view into the archive's bytes, so a Member must not outlive them.
struct Member {
    std::size_t headerAt = 0;   // its local header
    std::size_t dataAt = 0;     // its compressed bytes
    std::string_view name;
    std::uint16_t flags = 0, method = 0;
    std::uint32_t crc = 0, compressedSize = 0, size = 0;
    bool sizesKnown = true;     // false: sizes follow the data and no directory gave them
};

// The central directory's sizes by local header offset, for members whose local header leaves them out.
struct CentralEntry {
    std::uint32_t localAt, crc, compressedSize, size;
};

std::vector<CentralEntry> ReadCentralDirectory(std::string_view b) {
    std::vector<CentralEntry> entries;
    if (b.size() < kEndRecordSize) return entries;
    // The lowest offset at which the end record can start. For 100000 bytes the last place it fits
    // is 99978, and the longest comment moves it back to 34443; in a small file the inner min
    // stops at 0.
    const std::size_t lowest = b.size() - kEndRecordSize - std::min(b.size() - kEndRecordSize, kMaxCommentSize);
    // Starts one too high because the condition steps down before the body runs; this also lets
    // the search reach offset 0 without wrapping.
    for (std::size_t at = b.size() - kEndRecordSize + 1; at-- > lowest;) {
        if (!HasSignature(b, at, kEndSignature)) continue;
        const std::size_t count = U16(b, at + 10);
        std::size_t p = U32(b, at + 16);
        // The offset and the count come from the file, so the room for a fixed header is checked
        // before each entry. A directory that breaks off keeps the entries read so far.
        for (std::size_t k = 0; k < count && p <= b.size() && b.size() - p >= kCentralHeaderSize; ++k) {
            if (!HasSignature(b, p, kCentralSignature)) break;
            // The values must stand in the field order of CentralEntry: header offset, checksum,
            // packed size, full size.
            entries.push_back({U32(b, p + 42), U32(b, p + 16), U32(b, p + 20), U32(b, p + 24)});
            p += kCentralHeaderSize + U16(b, p + 28) + U16(b, p + 30) + U16(b, p + 32);
        }
        break;
    }
    return entries;
}

// Gives nothing when no complete header, name and extra field included, lies at `at`. That ends
// the callers' loops, as when the walk arrives at the central directory with its different
// signature. On success dataAt is at most b.size(), so callers may subtract it.
std::optional<Member> LocalHeader(std::string_view b, std::size_t at) {
    if (!HasSignature(b, at, kLocalSignature) || b.size() - at < kLocalHeaderSize) return std::nullopt;
    Member m;
    m.headerAt = at;
    m.flags = U16(b, at + 6);
    m.method = U16(b, at + 8);
    m.crc = U32(b, at + 14);
    m.compressedSize = U32(b, at + 18);
    m.size = U32(b, at + 22);
    const std::size_t nameLength = U16(b, at + 26), extraLength = U16(b, at + 28);
    if (b.size() - at - kLocalHeaderSize < nameLength + extraLength) return std::nullopt;
    m.name = b.substr(at + kLocalHeaderSize, nameLength);
    m.dataAt = at + kLocalHeaderSize + nameLength + extraLength;
    // With this flag set, the sizes come after the data, so the header's own fields don't count
    // until the directory has filled them in.
    m.sizesKnown = !(m.flags & kFlagDataDescriptor);
    return m;
}

// When `complete`, `damaged` and `tooLarge` are all false, the input ran out before the stream
// ended; `bytes` then holds what came out until there.
struct Inflated {
    std::string bytes;
    std::size_t consumed = 0;  // compressed bytes used
    bool complete = false;     // the stream ended as it should
    bool damaged = false;      // the stream is not valid deflate
    bool tooLarge = false;     // the caps stopped it
};

// Unpacks through a fixed buffer and checks the caps after each round, so `bytes` never grows past
// `cap`. Output made before a stop is kept, which lets the callers that sniff pass a small cap and
// look at `bytes` alone.
Inflated Inflate(std::string_view in, std::size_t cap) {
    Inflated result;
    z_stream z{};
    // Negative window bits select raw deflate, the form zip uses: there is no zlib header or
    // trailer, so the checksum is left to the caller.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        result.damaged = true;
        return result;
    }
    std::vector<unsigned char> buffer(std::size_t{64} << 10);
    constexpr std::size_t kFeed = std::size_t{1} << 20;
    std::size_t fed = 0;
    for (;;) {
        if (z.avail_in == 0 && fed < in.size()) {
            // zlib counts its input in a uInt, which may be narrower than size_t, so the input
            // goes in by pieces of at most 1 MiB.
            const std::size_t n = std::min(kFeed, in.size() - fed);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + fed));
            z.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = buffer.size() - z.avail_out;
        // Input handed over less input not yet taken. For a member of unknown size this is what
        // tells where its data ends.
        result.consumed = fed - z.avail_in;
        if (result.bytes.size() + produced > cap) {
            result.tooLarge = true;
            break;
        }
        result.bytes.append(reinterpret_cast<const char*>(buffer.data()), produced);
        // Small outputs are exempt, as short repetitive text can pack very tightly. Past the
        // floor, 3 MiB out of 10000 bytes is a ratio of 314 and stops here. The max avoids a
        // division by zero.
        if (result.bytes.size() > kZipRatioFloor && result.bytes.size() / std::max<std::size_t>(result.consumed, 1) > kMaxZipRatio) {
            result.tooLarge = true;
            break;
        }
        if (status == Z_STREAM_END) {
            result.complete = true;
            break;
        }
        // Z_BUF_ERROR only says that no progress was possible in this call; it is not damage, and
        // the test for exhausted input below deals with it.
        if (status != Z_OK && status != Z_BUF_ERROR) {
            result.damaged = true;
            break;
        }
        // No input left and no output made: the stream was cut short.
        if (z.avail_in == 0 && fed >= in.size() && produced == 0) break;
    }
    inflateEnd(&z);
    return result;
}

std::string MiB(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Makes an entry that carries no recipe, only the reason and a copy of the bytes it concerns.
SourceRecipe Problem(std::string_view verbatim, std::string why) {
    SourceRecipe recipe;
    recipe.verbatim = std::string(verbatim);
    recipe.problem = std::move(why);
    return recipe;
}

bool IsMasterCookName(std::string_view name) { return readtext::EndsWithNoCase(name, ".mx2"); }

} // namespace

std::vector<SourceRecipe> ReadMasterCookZip(std::string_view bytes, const TextDecoder& decode) {
    const std::vector<CentralEntry> directory = ReadCentralDirectory(bytes);
    std::vector<SourceRecipe> recipes;
    bool foundMember = false;
    std::size_t at = 0;
    std::size_t members = 0;
    while (std::optional<Member> m = LocalHeader(bytes, at)) {
        // Member 65536 is the first one over the limit; everything from its header on goes into a
        // single entry.
        if (++members > kMaxZipMembers) {
            recipes.push_back(Problem(bytes.substr(at), "the archive holds more than " + std::to_string(kMaxZipMembers) +
                                                            " files; the rest were not read"));
            break;
        }
        if (!m->sizesKnown) {
            // Matched by header offset, not by name, since names may repeat in an archive. Without
            // a match the sizes stay unknown.
            for (const CentralEntry& e : directory)
                if (e.localAt == m->headerAt) {
                    m->crc = e.crc;
                    m->compressedSize = e.compressedSize;
                    m->size = e.size;
                    m->sizesKnown = true;
                }
        }
        const std::size_t available = bytes.size() - m->dataAt;
        // A size that reaches past the end is clipped to what is there; with no known size the
        // view runs to the end of the archive.
        const std::string_view data =
            bytes.substr(m->dataAt, m->sizesKnown ? std::min<std::size_t>(m->compressedSize, available) : available);
        const std::string_view whole = bytes.substr(m->headerAt, m->dataAt - m->headerAt + data.size());
        bool wanted = IsMasterCookName(m->name);
        // An encrypted member can't be sniffed, so only its name can make it wanted.
        if (!wanted && !(m->flags & kFlagEncrypted)) {
            if (m->method == kStored)
                wanted = LooksLikeMasterCookXml(data.substr(0, kSniffBytes));
            else if (m->method == kDeflated)
                wanted = LooksLikeMasterCookXml(Inflate(data, kSniffBytes).bytes);
        }

        std::size_t used = data.size();  // compressed bytes this member takes
        if (wanted) {
            // Set before the member is read, so one that is then rejected doesn't also cause the
            // entry about an archive without recipes.
            foundMember = true;
            const std::string label = "the archive member \"" + std::string(m->name) + "\" ";
            if (m->flags & kFlagEncrypted) {
                recipes.push_back(Problem(whole, label + "is encrypted"));
            } else if (m->compressedSize == kZip64Marker || m->size == kZip64Marker) {
                recipes.push_back(Problem(whole, label + "is in the 64-bit zip form, which is not supported"));
            } else if (m->method != kStored && m->method != kDeflated) {
                recipes.push_back(Problem(whole, label + "is compressed by method " + std::to_string(m->method) +
                                                     ", which is not supported"));
            } else if (m->method == kStored && !m->sizesKnown) {
                recipes.push_back(Problem(whole, label + "is stored without its size"));
                // Stored data has no end mark, so the rest of the archive counts as this member
                // and the walk stops after it.
                used = available;
            } else {
                std::string content;
                std::string damage;
                bool cut = false;
                if (m->method == kStored) {
                    if (data.size() > kMaxZipMemberBytes) {
                        recipes.push_back(Problem(whole, label + "is larger than " + MiB(kMaxZipMemberBytes)));
                        at = m->dataAt + used;
                        continue;
                    }
                    content = std::string(data);
                    // Clipping left fewer bytes than declared, for instance 3200 of 5000.
                    cut = data.size() < m->compressedSize;
                } else {
                    Inflated inflated = Inflate(data, kMaxZipMemberBytes);
                    if (inflated.tooLarge) {
                        recipes.push_back(Problem(whole, label + "inflates past the limit of " +
                                                             MiB(kMaxZipMemberBytes) + " or " +
                                                             std::to_string(kMaxZipRatio) + " times its packed size"));
                        at = m->dataAt + used;
                        continue;
                    }
                    if (!m->sizesKnown) used = inflated.consumed;
                    if (inflated.damaged)
                        damage = "is damaged";
                    cut = !inflated.complete;
                    content = std::move(inflated.bytes);
                }
                // Only a whole member with known sizes has something valid to compare with; a cut
                // one would fail here and be reported for the wrong reason. The length is compared
                // first, which spares the checksum when it differs.
                if (damage.empty() && !cut && m->sizesKnown &&
                    (content.size() != m->size ||
                     crc32_z(0, reinterpret_cast<const Bytef*>(content.data()), content.size()) != m->crc))
                    damage = "does not match its checksum";
                std::vector<SourceRecipe> found = ReadMasterCookXml(content, decode);
                // What a damaged member gives may be wrong in any byte: none of it goes in unseen.
                if (!damage.empty()) {
                    for (SourceRecipe& recipe : found)
                        if (recipe.problem.empty()) recipe.problem = label + damage;
                    if (found.empty()) found.push_back(Problem(whole, label + damage));
                }
                // What a member cut short held before the cut is as sound as its bytes; the XML
                // reader flags the recipe the cut went through. A cut between two recipes would
                // leave no trace of those after it, so the cut itself is one entry then.
                if (cut && damage.empty()) {
                    bool flagged = false;
                    for (const SourceRecipe& recipe : found) flagged = flagged || !recipe.problem.empty();
                    if (!flagged) found.push_back(Problem(whole, label + "is cut short"));
                }
                for (SourceRecipe& recipe : found) recipes.push_back(std::move(recipe));
            }
        }
        if (!m->sizesKnown && !wanted) {
            // Its end is unknown: look for the next member.
            const std::size_t next = bytes.find("PK\x03\x04", m->dataAt);
            if (next == std::string_view::npos) break;
            at = next;
            continue;
        }
        at = m->dataAt + used;
        // The descriptor follows the data even when the directory gave the sizes. It is 12 bytes,
        // or 16 with its signature: data ending at 1000 puts the next header at 1012 or 1016.
        if (m->flags & kFlagDataDescriptor) {
            // Past the data descriptor (signature optional) that follows the data.
            at += HasSignature(bytes, at, 0x08074b50) ? 16 : 12;
        }
    }
    // The first header is read again to choose the message; empty input has none and counts as
    // damaged.
    if (!foundMember)
        recipes.push_back(Problem(bytes, LocalHeader(bytes, 0) ? "the archive holds no MasterCook recipe file"
                                                                : "the archive is damaged before its first file"));
    return recipes;
}

// Works on the start of a file, so data may break off anywhere: substr clips it, and the sniff
// uses whatever inflates.
bool LooksLikeMasterCookZip(std::string_view head) {
    std::size_t at = 0;
    while (std::optional<Member> m = LocalHeader(head, at)) {
        if (IsMasterCookName(m->name)) return true;
        const std::string_view data = head.substr(m->dataAt, m->sizesKnown ? m->compressedSize : std::string_view::npos);
        if (!(m->flags & kFlagEncrypted)) {
            if (m->method == kStored && LooksLikeMasterCookXml(data)) return true;
            if (m->method == kDeflated && LooksLikeMasterCookXml(Inflate(data, kSniffBytes).bytes)) return true;
        }
        // The next header can't be located without a size, and one beyond `head` can't be read.
        // Going on thus means that no data descriptor has to be skipped.
        if (!m->sizesKnown || m->dataAt + m->compressedSize >= head.size()) break;
        at = m->dataAt + m->compressedSize;
    }
    return false;
}

} // namespace exchange
