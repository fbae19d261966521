// SPDX-License-Identifier: MIT
#include "print/print_text_file.h"

#include <string_view>

#include "platform/ansi.h"
#include "platform/host_paths.h"
#include "store/store.h"

namespace {
// Composes a recipe as plain text and appends it to the file the user named. AppendRecipeText
// resolves the name with PrintFilePath, opens or creates the file and writes the result of
// RecipeText. Line ends are reduced here first, dropping a CR only before an LF; the conversion to
// UTF-8 comes last, over the whole text.
void AppendWithLf(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
}
}  // namespace

std::string PrintFilePath(const char* typedName) {
    const std::string path = MapTypedPath(typedName ? typedName : "");
    if (!path.empty() && path.front() == '/')
        return path;
    return JoinPath(Store().DataDir, path);
}

std::string RecipeText(const char* title, const char* ingredients, const char* directions) {
    // "Pie", "eggs\r\n" and "Bake.\r\n" give "Pie\n\neggs\n\nBake.\n\n\n".
    std::string out = title ? title : "";
    out += "\n\n";
    AppendWithLf(out, ingredients ? ingredients : "");
    out += "\n";
    AppendWithLf(out, directions ? directions : "");
    out += "\n\n";
    // Text files on the desktop are UTF-8; the recipe's own bytes are Windows-1252.
    return ansi::ToQString(out).toStdString();
}

TextFileResult AppendRecipeText(const char* typedName, const char* title, const char* ingredients,
                                const char* directions) {
    const std::string path = PrintFilePath(typedName);
    std::unique_ptr<StoreFile> file;
    if (FileExists(path)) {
        file = StoreFile::Open(path, OpenMode::Update);
        // Without a successful seek the file is dropped, as writing would start over the existing
        // text.
        if (file && !file->SeekEnd())
            file.reset();
    } else {
        file = StoreFile::Open(path, OpenMode::Create);
    }
    if (!file)
        return TextFileResult::CannotOpen;
    const std::string text = RecipeText(title, ingredients, directions);
    bool ok = file->Write(text.data(), text.size());
    // Close stands first so that it runs even after a failed write; its own failure also counts as
    // CannotWrite.
    ok = file->Close() && ok;
    return ok ? TextFileResult::Written : TextFileResult::CannotWrite;
}
