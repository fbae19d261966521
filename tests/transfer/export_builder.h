// SPDX-License-Identifier: MIT
#pragma once
// Export directories written straight from the file format, as another installation would leave them.
#include <string>
#include <vector>

#include "tests/transfer/transfer_fixture.h"

struct ExportedCategory {
    std::string name;
    std::string stem;  // its copies are stem.idx and stem.rcp
    std::vector<SeedRecipe> recipes;
};

// Writes a category's two files (records in the order given) and returns its record.
inline CategorySpec WriteExportedCategoryFiles(const std::string& dir, const ExportedCategory& c) {
    std::vector<RecordSpec> records;
    Bytes data;
    for (const SeedRecipe& r : c.recipes) {
        records.push_back({r.Title, static_cast<std::uint32_t>(data.size()),
                           static_cast<std::uint16_t>(r.Ingredients.size()),
                           static_cast<std::uint16_t>(r.Directions.size())});
        Bytes block = BytesOf(r.Ingredients + r.Directions);
        data.insert(data.end(), block.begin(), block.end());
    }
    WriteBytes(dir + "/" + c.stem + ".idx", RecipeIndexBytes(records));
    WriteBytes(dir + "/" + c.stem + ".rcp", data);
    return {c.name, c.stem + ".idx", c.stem + ".rcp", static_cast<std::uint16_t>(c.recipes.size())};
}

inline void WriteCategoryExport(const std::string& dir, const std::vector<ExportedCategory>& categories,
                                const std::string& indexName = "catgeory.idx") {
    std::vector<CategorySpec> specs;
    for (const ExportedCategory& c : categories) specs.push_back(WriteExportedCategoryFiles(dir, c));
    WriteBytes(dir + "/" + indexName, CategoryIndexBytes(specs));
}

// "recipe.idx" and "recipe.rcp" holding these recipes in this order.
inline void WriteRecipeExport(const std::string& dir, const std::vector<SeedRecipe>& recipes) {
    std::vector<RecordSpec> records;
    Bytes data;
    for (const SeedRecipe& r : recipes) {
        records.push_back({r.Title, static_cast<std::uint32_t>(data.size()),
                           static_cast<std::uint16_t>(r.Ingredients.size()),
                           static_cast<std::uint16_t>(r.Directions.size())});
        Bytes block = BytesOf(r.Ingredients + r.Directions);
        data.insert(data.end(), block.begin(), block.end());
    }
    WriteBytes(dir + "/recipe.idx", RecipeExportIndexBytes(records));
    WriteBytes(dir + "/recipe.rcp", data);
}
