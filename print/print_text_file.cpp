// SPDX-License-Identifier: MIT
#include "print/print_text_file.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <string_view>
#include <sys/stat.h>

#include "platform/ansi.h"
#include "platform/host_paths.h"
#include "store/store.h"

namespace {

// Turns a typed file name into a host path and appends one recipe to that file as UTF-8 text.
// AppendRecipeText refuses the data directory first, then opens or creates the file and writes
// what RecipeText builds. A successful write sets LastPrintFolder, against which PrintFilePath
// resolves the next relative name.
std::string LastPrintFolder;  // empty until a printout has been written in this run

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // For "/list.txt" the slash is at 0 and the substring would be empty, hence the root by name.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Compares device and inode, so a symbolic link or another spelling of the same folder still
// matches; a path that stat fails on matches nothing.
bool SameDirectory(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void AppendWithLf(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
}
}  // namespace

std::string PrintFolder() {
    return LastPrintFolder.empty() ? QFile::encodeName(QDir::homePath()).toStdString() : LastPrintFolder;
}

void ForgetPrintFolder() { LastPrintFolder.clear(); }

std::string PrintFilePath(const char* typedName) {
    const QString path = ResolveTypedPathQ(ansi::ToQString(typedName ? typedName : ""),
                                           QFile::decodeName(QByteArray::fromStdString(PrintFolder())));
    return QFile::encodeName(QDir::cleanPath(path)).toStdString();
}

// Null parts count as empty. "Pie", "egg\r\n" and "Mix" give "Pie\n\negg\n\nMix\n\n".
std::string RecipeText(const char* title, const char* ingredients, const char* directions) {
    std::string out = title ? title : "";
    out += "\n\n";
    AppendWithLf(out, ingredients ? ingredients : "");
    out += "\n";
    AppendWithLf(out, directions ? directions : "");
    out += "\n\n";
    // Text files on the desktop are UTF-8; the recipe's own bytes are Windows-1252.
    return ansi::ToQString(out).toStdString();
}

TextFileResult AppendRecipeText(const std::string& path, const char* title, const char* ingredients,
                                const char* directions) {
    if (SameDirectory(FolderOf(path), Store().DataDir.empty() ? "." : Store().DataDir)) {
        return TextFileResult::InDataDirectory;
    }
    std::unique_ptr<StoreFile> file;
    if (FileExists(path)) {
        file = StoreFile::Open(path, OpenMode::Update);
        if (file && !file->SeekEnd())
            file.reset();
    } else {
        file = StoreFile::Open(path, OpenMode::Create);
    }
    if (!file)
        return TextFileResult::CannotOpen;
    const std::string text = RecipeText(title, ingredients, directions);
    bool ok = file->Write(text.data(), text.size());
    // Close stands first so that it runs even after a failed write, and its own failure counts
    // too.
    ok = file->Close() && ok;
    if (!ok)
        return TextFileResult::CannotWrite;
    LastPrintFolder = FolderOf(path);
    return TextFileResult::Written;
}
