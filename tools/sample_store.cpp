// SPDX-License-Identifier: MIT
#include "tools/sample_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "store/atomic_write.h"
#include "store/store.h"

namespace {

// Converts a collection to store text in memory, then writes it to disk through the process-wide
// Store(). Prepare checks and sorts everything first, so unsuitable text is refused before a
// directory or file is made. StoreWriter then takes one category at a time: two empty files, the
// texts, the recipe index. The category index follows after the last category, since its presence
// is what marks a directory as holding a store. When a write fails, the files StoreWriter created
// are removed again.
struct PreparedRecipe {
    std::string Title, Ingredients, Directions;
};

struct PreparedCategory {
    std::string Name;
    std::vector<PreparedRecipe> Recipes;
};

// Folds A to Z only; bytes from 0x80 up pass unchanged, so 0xC9 and 0xE9 stay different.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The order of the program's sorted lists (letter case ignored), so the files are in display order.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned bytes: where char is signed, 0xE9 would count as -23 and sort
        // before 'a' instead of after 'z'.
        return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
    });
}

// Returns false in every case, so a caller can report and give up in one statement; a null `error`
// drops the message.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

// Sets `out` only on success. A null text is treated as an empty one and refused like it.
bool Convert(const char* utf8, std::size_t limit, const std::string& what, std::string& out,
             std::string* error) {
    std::optional<std::string> text = StoreText(utf8 ? utf8 : "");
    if (!text) return Fail(error, what + " holds a character that Windows-1252 cannot hold");
    if (text->empty()) return Fail(error, what + " is empty");
    // Measured after conversion, where each line end takes two bytes: "a\nb" counts as 4, not 3.
    if (text->size() > limit) return Fail(error, what + " is longer than " + std::to_string(limit) + " characters");
    out = std::move(*text);
    return true;
}

bool Prepare(const std::vector<SampleCategory>& collection, std::vector<PreparedCategory>& out,
             std::string* error) {
    for (const SampleCategory& category : collection) {
        PreparedCategory c;
        if (!Convert(category.Name, kNameFieldSize - 1, "a category name", c.Name, error)) return false;
        for (const SampleRecipe& recipe : category.Recipes) {
            PreparedRecipe r;
            // Names the recipe in messages by its unconverted title, which may itself be the text
            // that fails; the null check is needed because std::string cannot be built from a null
            // pointer.
            const std::string in = " of \"" + std::string(recipe.Title ? recipe.Title : "") + "\"";
            if (!Convert(recipe.Title, kNameFieldSize - 1, "the title" + in, r.Title, error) ||
                !Convert(recipe.Ingredients, kMaxIngredientsLen, "the ingredients" + in, r.Ingredients, error) ||
                !Convert(recipe.Directions, kMaxDirectionsLen, "the directions" + in, r.Directions, error))
                return false;
            c.Recipes.push_back(std::move(r));
        }
        if (c.Recipes.size() > kMaxRecipesPerCategory) return Fail(error, "too many recipes in " + c.Name);
        // Stable: equal entries keep their order, as a sorted list places a string after its equals.
        std::stable_sort(c.Recipes.begin(), c.Recipes.end(),
                         [](const PreparedRecipe& a, const PreparedRecipe& b) { return LessIgnoringCase(a.Title, b.Title); });
        out.push_back(std::move(c));
    }
    if (out.size() > kMaxCategories) return Fail(error, "too many categories");
    std::stable_sort(out.begin(), out.end(),
                     [](const PreparedCategory& a, const PreparedCategory& b) { return LessIgnoringCase(a.Name, b.Name); });
    return true;
}

// Needs Store() to be reset to the target directory beforehand. A failed WriteCategory leaves its
// nodes in Store() and its files on disk, so the caller has to call Undo and reset the store.
class StoreWriter {
public:
    explicit StoreWriter(std::string* error) : error_(error) {}

    bool WriteCategory(const PreparedCategory& category) {
        char indexName[kFileNameFieldSize] = {};
        MakeIndexFileName(category.Name.c_str(), indexName);
        // An empty name is how MakeIndexFileName reports that it found none.
        if (indexName[0] == '\0') return Fail(error_, "no free file name for " + category.Name);
        const std::string dataName = DataFileNameFor(indexName);
        // Both paths are in created_ before any text is written, so Undo covers a failure in every
        // later step.
        if (!CreateEmpty(indexName) || !CreateEmpty(dataName)) return false;

        CategoryNode* node = AppendCategory();
        if (!node) return Fail(error_, "out of memory");
        SetField(node->Rec.Name, category.Name);
        SetField(node->Rec.IndexFile, indexName);
        SetField(node->Rec.DataFile, dataName);
        ++Store().CategoryCount;
        // AppendRecipe and WriteRecipeIndexNow are given no category, so the current one must be
        // set before they run.
        Store().CurrentCategory = node;

        for (const PreparedRecipe& recipe : category.Recipes)
            if (!WriteRecipe(*node, recipe)) return false;
        // Texts first, then the index that refers to them; "category.idx" comes last of all.
        if (!WriteRecipeIndexNow()) return Fail(error_, "cannot write " + std::string(indexName));
        SaveRecipeIndex(0);
        return true;
    }

    // Removes what a failed run made, so that the next run starts on a clean directory.
    void Undo() {
        for (const std::string& path : created_) RemoveFile(path);
    }

private:
    bool CreateEmpty(const std::string& name) {
        const std::string path = StorePath(name);
        if (!WriteWholeFile(path, nullptr, 0)) return Fail(error_, "cannot create " + path);
        // Listed only once the file has been written, so Undo does not touch a path whose creation
        // failed.
        created_.push_back(path);
        return true;
    }

    bool WriteRecipe(CategoryNode& category, const PreparedRecipe& recipe) {
        std::uint32_t offset = 0;
        // Convert has already capped both lengths; raising kMaxIngredientsLen or kMaxDirectionsLen
        // above 65535 would make these casts cut them.
        const auto ingredientsLen = static_cast<std::uint16_t>(recipe.Ingredients.size());
        const auto directionsLen = static_cast<std::uint16_t>(recipe.Directions.size());
        // The text goes first because the record needs the offset this call returns; one offset
        // and two lengths describe both texts.
        if (!AppendTextBlock(category.Rec.DataFile, recipe.Ingredients.data(), ingredientsLen,
                             recipe.Directions.data(), directionsLen, &offset))
            return Fail(error_, "cannot write " + FieldText(category.Rec.DataFile));
        RecipeNode* node = AppendRecipe();
        if (!node) return Fail(error_, "out of memory");
        SetField(node->Rec.Title, recipe.Title);
        node->Rec.TextOffset = offset;
        node->Rec.IngredientsLen = ingredientsLen;
        node->Rec.DirectionsLen = directionsLen;
        ++category.Rec.RecipeCount;
        return true;
    }

    std::string* error_;
    std::vector<std::string> created_;
};

// A category index of nothing but its count, and the count 0.
bool HoldsNoCategory(const std::string& indexPath) {
    std::ifstream in(indexPath, std::ios::binary);
    char bytes[3] = {};
    // Asks for three bytes to prove the file has exactly two: a longer file yields 3, a missing or
    // unreadable one 0, and both give false.
    in.read(bytes, sizeof bytes);
    return in.gcount() == 2 && bytes[0] == 0 && bytes[1] == 0;
}

}  // namespace

std::optional<std::string> StoreText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 16);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Refusing CR also keeps a text that already has CR LF from turning into CR CR LF.
        if (c == '\0' || c == '\r') return std::nullopt;  // the stored texts carry neither
        if (c == '\n') {
            out += "\r\n";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // U+00A0..U+00FF: the same code in Windows-1252.
            const auto next = static_cast<unsigned char>(utf8[++i]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Joins the low bits of both bytes: for C3 A9, 3 << 6 is 0xC0, and with 0x29 that
            // gives 0xE9.
            const unsigned code = ((c & 0x1Fu) << 6) | (next & 0x3Fu);
            // C2 80 to C2 9F are control codes in Unicode, while Windows-1252 uses most of those
            // byte values for other characters.
            if (code < 0xA0) return std::nullopt;
            out += static_cast<char>(code);
        } else {
            // Reached by longer sequences, stray continuation bytes and a C2 or C3 that ends the
            // text.
            return std::nullopt;
        }
    }
    return out;
}

SampleStoreResult WriteSampleStore(const std::string& dataDir, const std::vector<SampleCategory>& collection,
                                   std::string* error, SampleInto into) {
    std::vector<PreparedCategory> prepared;
    if (!Prepare(collection, prepared, error)) return SampleStoreResult::Failed;

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // An existing directory sets no error, so the return value of create_directories is not
    // needed; the second test insists on a directory.
    if (ec || !std::filesystem::is_directory(dataDir)) {
        Fail(error, "cannot create the directory " + dataDir);
        return SampleStoreResult::Failed;
    }

    // Must precede DataDirPath, which takes no directory and relies on the one set here.
    ResetStore(dataDir);
    const std::string index = DataDirPath(kCategoryIndexName);
    // The content of an existing index matters only for EmptyStore; with NoStore its mere presence
    // ends the run.
    if (FileExists(index) && !(into == SampleInto::EmptyStore && HoldsNoCategory(index))) {
        ResetStore();
        return SampleStoreResult::AlreadyThere;
    }

    StoreWriter writer(error);
    bool ok = true;
    // The assignment inside the condition keeps the result for the steps after the loop; an empty
    // collection leaves it true.
    for (const PreparedCategory& category : prepared)
        if (!(ok = writer.WriteCategory(category))) break;
    if (ok && !WriteCategoryIndexNow()) ok = Fail(error, "cannot write " + DataDirPath(kCategoryIndexName));
    if (!ok) writer.Undo();
    // Success and failure both pass here, so no sample nodes stay behind in the process's store.
    ResetStore();
    return ok ? SampleStoreResult::Written : SampleStoreResult::Failed;
}
