// SPDX-License-Identifier: MIT
#include "cli/cli_support.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include "exchange/text_encoding.h"
#include "store/file_utils.h"
#include "store/store_paths.h"

namespace cli {

namespace fs = std::filesystem;

namespace {
// A path with no parent part, such as a bare relative name, comes back unchanged, so the result is
// empty only when `dir` is.
std::string StepOutOf(const std::string& dir, const char* companion) {
    if (!ContainsText(dir.c_str(), companion)) return dir;
    const fs::path parent = fs::path(dir).lexically_normal().parent_path();
    return parent.empty() ? dir : parent.string();
}
}  // namespace

// Turns a directory named by the user, or the current one when `dir` is empty, into the directory
// to read the store from. The result is not checked to exist; callers that care go through
// HoldsStore.
std::string DataDirectoryFor(const std::string& dir) {
    std::error_code ec;
    fs::path start = fs::absolute(dir.empty() ? "." : dir, ec);
    if (ec) start = dir;
    // Normalizing keeps a trailing slash, and the parent of "/a/b/" is "/a/b", so the slash must
    // go before StepOutOf or the step up would only remove it. The root "/" stays whole.
    std::string s = start.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    // The inner call runs first: "/z/platrix/vinmora" becomes "/z/platrix", then "/z".
    s = StepOutOf(StepOutOf(s, "vinmora"), "platrix");
    const fs::path data = fs::path(s) / "recipes";
    // Without a "recipes" subdirectory the path stands for itself, which lets a caller name the
    // data directory directly.
    return fs::is_directory(data, ec) ? data.string() : s;
}

std::string DesktopCollectionDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative or empty is no base directory at all (the XDG rule the launcher follows too).
    if (dataHome != nullptr && dataHome[0] == '/') return (fs::path(dataHome) / "zestory").string();
    std::string home;
    if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') {
        // Used when HOME is unset, empty or relative. The entry lies in storage the C library
        // reuses, so its path is copied into `home`.
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') {
        home = pw->pw_dir;
    }
    if (home.empty()) return {};
    return (fs::path(home) / ".local/share/zestory").string();
}

// A directory called "recipes" counts even while it is empty, as after a first start; under
// another name the category index must be present.
bool HoldsStore(const std::string& dir) {
    std::error_code ec;
    const std::string data = DataDirectoryFor(dir);
    if (fs::path(data).filename() == "recipes" && fs::is_directory(data, ec)) return true;
    return fs::exists(FindInDirectory(data, kCategoryIndexName), ec);
}

// An empty result means failure, with the reason already printed. A directory given explicitly is
// taken without testing for a store.
std::string ChooseDataDirectory(const std::string& dir, bool dirGiven, bool mayCreate) {
    if (dirGiven || HoldsStore(dir)) return DataDirectoryFor(dir);
    const std::string desktop = DesktopCollectionDir();
    if (desktop.empty()) {
        Complain("the current directory holds no collection, and there is no home directory for the desktop's "
                 "collection: name one with -C DIR");
        return {};
    }
    std::error_code ec;
    if (!HoldsStore(desktop)) {
        if (!mayCreate) {
            Complain("there is no collection yet: the current directory holds none, and the desktop's collection " +
                     Printable(desktop) + "/recipes has not been made (Zestory's menu entry or an import makes it; " +
                     "-C DIR names another)");
            return {};
        }
        // What the launcher makes on the desktop's first start.
        fs::create_directories(fs::path(desktop) / "recipes", ec);
        // The error code is tested rather than the return value, which is also false when the
        // directory already exists.
        if (ec) {
            Complain("cannot make the desktop's collection " + Printable(desktop) + "/recipes: " + ec.message());
            return {};
        }
    }
    const std::string data = DataDirectoryFor(desktop);
    std::fprintf(stderr, "zestory-cli: using the desktop's collection in %s (the current directory holds none; "
                         "-C DIR names another)\n", Printable(data).c_str());
    return data;
}

std::string Printable(std::string_view text) {
    std::string out(text);
    // The cast keeps bytes from 0x80 up, and so UTF-8 letters, from comparing as negative where
    // char is signed.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

// C1 controls (from the five undefined bytes) are left out of the terminal's way too.
std::string Shown(std::string_view storeText) {
    // Filtering comes before the conversion, while each character is still one byte.
    std::string out;
    for (char c : storeText) {
        const auto b = static_cast<unsigned char>(c);
        out.push_back(b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D ? '?' : c);
    }
    return exchange::Windows1252ToUtf8(out);
}

void Complain(const std::string& message) { std::fprintf(stderr, "zestory-cli: %s\n", message.c_str()); }

// On true the store stays tied to `lock`, which the caller owns; each failure case prints its own
// message.
bool LockStore(StoreLock& lock, const std::string& dataDir) {
    switch (lock.Take(dataDir)) {
    case StoreLock::Result::Taken: return true;
    case StoreLock::Result::HeldElsewhere:
        Complain("the store in " + dataDir + " is in use by Zestory or another zestory-cli: close it, or wait "
                 "for the other command to end, and try again");
        return false;
    case StoreLock::Result::Unavailable:
        Complain("cannot lock the store in " + dataDir);
        return false;
    }
    return false;
}

bool WantsHelp(const Args& args) {
    // Matches at any position, even where the word follows another option.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

} // namespace cli
