// SPDX-License-Identifier: MIT
// "recipe.idx" and "recipe.rcp" as Load Recipe and Save Recipe meet them on a medium from elsewhere: the
// index is listed, its recipes are loaded into the current category of a small store (whose texts
// then read back as loaded, and which loads again whole), and a save adds a record to the index.
// Nothing outside the data and the export directory may change.
//
// Input: named entries for the export directory, with kinds (see fuzz_support.h).
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/store_checks.h"
#include "fuzz/transfer_setup.h"
#include "store/store.h"
#include "transfer/counted_index.h"
#include "transfer/export_paths.h"
#include "transfer/export_records.h"
#include "transfer/text_block.h"

namespace {

constexpr std::size_t kMaxEntries = 16;
constexpr std::size_t kMaxLoads = 16;

using Entries = std::vector<std::pair<std::string, std::string>>;

struct LoadedText {
    const RecipeNode* node;
    std::string ingredients;
    std::string directions;
};

void CheckListed(const std::vector<RecipeRec>& records) {
    FUZZ_CHECK(records.size() <= CountedIndex::kMaxRecords);
    for (const RecipeRec& rec : records) FUZZ_CHECK(strnlen(rec.Title, sizeof rec.Title) < sizeof rec.Title);
}

std::string TextIn(const std::vector<char>& buffer) {
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

void LoadRecipes(const fuzz::TransferDirs& dirs, const std::string& dataPath, const std::vector<RecipeRec>& listed) {
    StoreState& s = Store();
    fuzz::SortedNames names;
    fuzz::LoadTransferStore(dirs.data, names);
    FUZZ_CHECK(fuzz::SelectAndRead());
    if (!IsPlainFile(dataPath, true) || !StoreFile::Open(dataPath, OpenMode::Read)) return;

    CategoryRec& category = s.CurrentCategory->Rec;
    std::vector<LoadedText> loaded;
    // Filled with non-zero bytes, so a text left unterminated would show.
    std::vector<char> ingredients(kIngredientsBufferSize, 'x');
    std::vector<char> directions(kDirectionsBufferSize, 'x');
    for (std::size_t k = 0; k < listed.size() && k < kMaxLoads; ++k) {
        const RecipeRec& rec = listed[k];
        if (!ReadTextBlockChecked(dataPath, rec, ingredients.data(), directions.data())) break;
        const std::string ingredientsText = TextIn(ingredients);
        const std::string directionsText = TextIn(directions);
        FUZZ_CHECK(ingredientsText.size() <= kMaxIngredientsLen && ingredientsText.size() <= rec.IngredientsLen);
        FUZZ_CHECK(directionsText.size() <= kMaxDirectionsLen && directionsText.size() <= rec.DirectionsLen);
        // The lengths stored are those of the texts as read, as Load Recipe takes them.
        const auto ingredientsLen = static_cast<std::uint16_t>(ingredientsText.size());
        const auto directionsLen = static_cast<std::uint16_t>(directionsText.size());
        std::uint32_t offset = 0;
        if (!AppendTextBlock(category.DataFile, ingredients.data(), ingredientsLen, directions.data(),
                             directionsLen, &offset))
            break;
        const std::string title = FieldText(rec.Title);
        RecipeNode* node = InsertRecipe(fuzz::SortedRecipePosition(title.c_str()));
        FUZZ_CHECK(node);
        SetField(node->Rec.Title, title);
        node->Rec.TextOffset = offset;
        node->Rec.IngredientsLen = ingredientsLen;
        node->Rec.DirectionsLen = directionsLen;
        ++category.RecipeCount;
        loaded.push_back({node, ingredientsText, directionsText});
    }
    fuzz::CheckRecipeList();
    for (const LoadedText& l : loaded) {
        std::vector<char> i(kIngredientsBufferSize), d(kDirectionsBufferSize);
        FUZZ_CHECK(ReadTextBlock(category.DataFile, l.node->Rec, i.data(), d.data()));
        FUZZ_CHECK(TextIn(i) == l.ingredients);
        FUZZ_CHECK(TextIn(d) == l.directions);
    }
    FUZZ_CHECK(WriteRecipeIndexNow());
    FUZZ_CHECK(WriteCategoryIndexNow());

    fuzz::SortedNames again;
    fuzz::LoadTransferStore(dirs.data, again);
    FUZZ_CHECK(fuzz::SelectAndRead());
    FUZZ_CHECK(s.RecipeNodes == 1 + loaded.size());
    ResetStore();
}

// What Save Recipe does to a "recipe.idx" it finds: a record is added and the count raised with it.
void SaveIntoIndex(const std::string& indexPath) {
    CountedIndex index(sizeof(RecipeRec));
    const ExportFileState state = StateOf(indexPath);
    if (state == ExportFileState::Unusable) return;
    if (state == ExportFileState::Plain && !index.Read(indexPath, OpenMode::Update)) return;
    RecipeRec rec{};
    SetField(rec.Title, "Saved");
    rec.IngredientsLen = 3;
    rec.DirectionsLen = 4;
    fuzz::AppendAndCheck(index, indexPath, rec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::TempDir temp;
    const fuzz::TransferDirs dirs(temp);
    fuzz::InputReader in(data, size);
    fuzz::WriteNamedFiles(in, dirs.exportDir, kMaxEntries, true);
    const Entries outBefore = fuzz::Snapshot(dirs.out);

    const std::string indexPath = ExportFilePath(dirs.exportDir, kRecipeExportIndex);
    const std::string dataPath = ExportFilePath(dirs.exportDir, kRecipeExportData);
    std::vector<RecipeRec> listed;
    const bool readable = ReadExportedRecipes(indexPath, listed);
    if (!readable) FUZZ_CHECK(listed.empty());
    CheckListed(listed);
    if (readable) LoadRecipes(dirs, dataPath, listed);

    SaveIntoIndex(indexPath);
    FUZZ_CHECK(fuzz::Snapshot(dirs.out) == outBefore);
    return 0;
}
