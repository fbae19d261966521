// SPDX-License-Identifier: MIT
// The recipe text file of "Load Recipe From Text File": any bytes, read and split as the editor does.
// Each block stays within what its field's buffer holds, the title and ingredients end where their
// blank line says, no block carries a NUL, and every text survives the crossing into the edit fields.
//
// Input: the file's bytes.
#include <string>
#include <string_view>

#include "editing/recipe_text_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/ansi.h"

namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";

void CheckText(const std::string& text, std::size_t limit) {
    FUZZ_CHECK(text.size() <= limit);
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    // The edit fields take the text as Windows-1252 and give it back unchanged.
    FUZZ_CHECK(ansi::FromQString(ansi::ToQString(text)) == text);
}

void CheckBlocks(const RecipeTextBlocks& blocks) {
    if (blocks.Title) {
        CheckText(*blocks.Title, kTitleBlockBytes);
        FUZZ_CHECK(blocks.Title->find(kBlankLine) == std::string::npos);
    }
    if (blocks.Ingredients) {
        CheckText(*blocks.Ingredients, kMaxIngredientsLen);
        // The ingredients keep the line end of their last line, and no blank line.
        FUZZ_CHECK(blocks.Ingredients->size() >= 2);
        FUZZ_CHECK(blocks.Ingredients->compare(blocks.Ingredients->size() - 2, 2, "\r\n") == 0);
        FUZZ_CHECK(blocks.Ingredients->find(kBlankLine) == std::string::npos);
    }
    CheckText(blocks.Directions, kMaxDirectionsLen);
    FUZZ_CHECK(blocks.Directions.find(kBlankLine) == std::string::npos);
}

bool SameBlocks(const RecipeTextBlocks& a, const RecipeTextBlocks& b) {
    return a.Title == b.Title && a.Ingredients == b.Ingredients && a.Directions == b.Directions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    fuzz::TempDir temp;
    const std::string path = temp.Path() + "/recipe.txt";
    fuzz::WriteFile(path, std::string(raw));

    const RecipeTextFile file = ReadRecipeTextFile(path);
    FUZZ_CHECK(file.Problem == TextFileProblem::None);
    const RecipeTextBlocks* blocks = &file.Blocks;
    CheckBlocks(*blocks);

    // The program's text is Windows-1252 with CR LF line ends only where there were line ends.
    const std::string text = ToProgramText(raw, false);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') FUZZ_CHECK(i > 0 && text[i - 1] == '\r');
    // A file small enough to be read whole splits as its whole text does.
    if (size <= kTextFileReadLimit)
        FUZZ_CHECK(SameBlocks(*blocks, SplitRecipeText(text)));
    CheckBlocks(SplitRecipeText(raw));
    CheckBlocks(SplitRecipeText(ToProgramText(raw, true)));
    return 0;
}
