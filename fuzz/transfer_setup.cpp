// SPDX-License-Identifier: MIT
#include "fuzz/transfer_setup.h"

#include "store/store.h"

namespace fuzz {

namespace {

// Sets up a store of one category with one recipe on disk, next to an export directory and an
// outside one holding a file that must stay as it is. LoadTransferStore then reads that store into
// Store(), so a TransferDirs has to be constructed first.
std::string Bytes(const void* p, std::size_t n) { return std::string(static_cast<const char*>(p), n); }

void WriteSeedStore(const std::string& data) {
    const std::string ingredients = "1 leek\r\n";
    const std::string directions = "Boil.";
    // Zeroing leaves TextOffset at 0, which is where the only text block starts in soups.rcp.
    RecipeRec recipe{};
    SetField(recipe.Title, "Leek soup");
    recipe.IngredientsLen = static_cast<std::uint16_t>(ingredients.size());
    recipe.DirectionsLen = static_cast<std::uint16_t>(directions.size());
    CategoryRec category{};
    SetField(category.Name, "Soups");
    SetField(category.IndexFile, "soups.idx");
    SetField(category.DataFile, "soups.rcp");
    category.RecipeCount = 1;
    const std::uint16_t count = 1;
    // The 16-bit category count comes before the records. It and RecipeCount must match what is
    // written here.
    WriteFile(data + "/category.idx", Bytes(&count, sizeof count) + Bytes(&category, sizeof category));
    WriteFile(data + "/soups.idx", Bytes(&recipe, sizeof recipe));
    WriteFile(data + "/soups.rcp", ingredients + directions);
}

}  // namespace

TransferDirs::TransferDirs(const TempDir& temp)
    : data(temp.Sub("data")), exportDir(temp.Sub("export")), out(temp.Sub("out")) {
    WriteSeedStore(data);
    WriteFile(out + "/victim", "not to be touched");
}

void LoadTransferStore(const std::string& data, SortedNames& names) {
    ResetStore(data);
    FUZZ_CHECK(LoadCategoryIndex([&](const char* name) { return names.Add(name); }) == CategoryLoadResult::Ok);
    // Selects the seeded category, which SelectAndRead needs.
    Store().CurrentCategory = GetCategory(0);
}

}  // namespace fuzz
