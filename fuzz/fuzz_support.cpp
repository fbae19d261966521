// SPDX-License-Identifier: MIT
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace fuzz {

namespace {

constexpr std::size_t kMaxNameLength = 32;
// Has to equal the number of EntryKind values: a larger one would let the modulo produce a kind
// that no case in MakeEntry handles.
constexpr std::uint8_t kEntryKinds = 3;


void MakeEntry(const std::string& path, EntryKind kind, const std::string& bytes) {
    std::error_code ec;
    // Whatever held the name goes first. If an earlier entry left a link here, WriteFile would
    // otherwise write through it into the target; remove_all deletes the link itself and leaves
    // the target alone.
    fs::remove_all(path, ec);
    switch (kind) {
    case EntryKind::File:
        WriteFile(path, bytes);
        break;
    case EntryKind::Directory:
        fs::create_directory(path, ec);
        break;
    case EntryKind::Link: {
        const auto& targets = LinkTargets();
        // The cast keeps the index from going negative for bytes above 0x7F. With ten targets, a
        // first byte of 11 picks number 1, "../out"; an entry without bytes picks number 0.
        const std::size_t pick = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % targets.size();
        fs::create_symlink(targets[pick], path, ec);
        break;
    }
    }
}

}  // namespace

void CheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string, and
    // afterwards it holds the name of the directory made.
    std::string pattern = (fs::temp_directory_path() / "zestory-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor. Links inside the tree are removed, not followed.
    fs::remove_all(path_, ec);
}

std::string TempDir::Sub(const std::string& name) const {
    const std::string path = path_ + "/" + name;
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

std::uint8_t InputReader::Byte() { return at_ < size_ ? data_[at_++] : 0; }

std::uint16_t InputReader::U16() {
    // Two statements fix the order of the reads; within one expression the compiler could take the
    // high byte first. Bytes 34 12 give 0x1234.
    const std::uint8_t low = Byte();
    const std::uint8_t high = Byte();
    return static_cast<std::uint16_t>(low | (high << 8));
}

std::string InputReader::Take(std::size_t n) {
    // Clamped to what is left, so a length field larger than the input just yields a shorter
    // piece: at 3 of 5 bytes, a request for 10 returns 2.
    const std::size_t take = std::min(n, size_ - std::min(at_, size_));
    std::string bytes(reinterpret_cast<const char*>(data_ + at_), take);
    at_ += take;
    return bytes;
}

std::string InputReader::Rest() { return Take(size_); }

void WriteFixedFiles(InputReader& in, const std::string& dir, const std::vector<std::string>& names) {
    const std::uint8_t mask = in.Byte();
    // One mask byte covers eight names at most. A name whose bit is clear uses no input: mask 0x05
    // reads a length and bytes for names[0] and then directly for names[2].
    for (std::size_t k = 0; k < names.size() && k < 8; ++k) {
        if (!(mask & (1u << k))) continue;
        const std::uint16_t length = in.U16();
        WriteFile(dir + "/" + names[k], in.Take(length));
    }
}

// The order is part of the input format, since MakeEntry picks by position modulo the size; adding
// or moving a target changes what existing inputs mean.
const std::vector<std::string>& LinkTargets() {
    // Relative to the directory holding the link: its neighbours, the store beside it, the directory
    // that stands for "somewhere else", and nowhere.
    static const std::vector<std::string> targets = {
        "../out/victim", "../out",        "../data/category.idx", "../data/soups.idx",
        "../data/soups.rcp", "soups.idx", "soups.rcp",            "missing",
        "recipe.rcp",    "catgeory.idx",
    };
    return targets;
}

void WriteNamedFiles(InputReader& in, const std::string& dir, std::size_t maxEntries, bool kinds) {
    for (std::size_t made = 0; made < maxEntries && !in.AtEnd(); ++made) {
        // A length byte of 31 gives 32 and one of 32 gives 1 again, so a zero length cannot be
        // asked for.
        const std::size_t nameLength = in.Byte() % kMaxNameLength + 1;
        std::string name = in.Take(nameLength);
        for (char& c : name)
            if (c == '/' || c == '\0') c = '_';
        const auto kind = static_cast<EntryKind>(in.Byte() % kEntryKinds);
        const std::uint16_t length = in.U16();
        const std::string bytes = in.Take(length);
        // Tested only after kind, length and bytes have been taken, so the next entry starts at
        // the right place. A skipped entry still counts towards maxEntries. The name is empty when
        // the input ended at its length byte.
        if (name.empty() || name == "." || name == "..") continue;
        MakeEntry(dir + "/" + name, kinds ? kind : EntryKind::File, bytes);
    }
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string relative = fs::relative(p, dir, ec).string();
        // is_regular_file follows links, hence the separate is_symlink test: a link is recorded by
        // name with the marker text, never with its target's contents.
        const bool regular = it->is_regular_file(ec) && !it->is_symlink(ec);
        entries.emplace_back(relative, regular ? ReadFile(p.string()) : std::string("<not a file>"));
    }
    // Directory iteration has no fixed order; sorting lets two snapshots be compared with ==.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string Folded(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

int SortedNames::Add(const char* name) {
    const std::string s = Folded(name);
    // Looks for the first entry strictly greater, so an equal name lands behind those already
    // there. With BREAD and SOUPS held, "cake" returns 1 and "soups" returns 2.
    auto at = std::find_if(names_.begin(), names_.end(), [&](const std::string& e) { return e > s; });
    const int position = static_cast<int>(at - names_.begin());
    names_.insert(at, s);
    return position;
}

}  // namespace fuzz
