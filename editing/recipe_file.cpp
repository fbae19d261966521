// SPDX-License-Identifier: MIT
#include "editing/recipe_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "exchange/format_registry.h"
#include "exchange/import_files.h"
#include "exchange/mealmaster.h"
#include "exchange/recipe_text_reader.h"
#include "exchange/store_mapping.h"
#include "exchange/text_encoding.h"
#include "store/limits.h"

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// The program's own recipe text is the import's last resort as well: what only that reader claims,
// or nothing does, is split as the program has always split its text files.
bool IsOtherFormat(const exchange::InputFormat* format) {
    return format != nullptr && format->read != exchange::ReadRecipeText;
}

// No text holds a NUL byte: one among the first bytes marks an image, an archive, a program or text
// in a two-byte encoding, of which the fields could only take garbage.
bool LooksBinary(std::string_view head) { return head.find('\0') != std::string_view::npos; }

// A field's text ends at a NUL byte, as a C string does; what follows counts as left out.
std::string UpToNul(std::string text, std::size_t& leftOut) {
    const std::size_t nul = text.find('\0');
    leftOut = nul == std::string::npos ? 0 : text.size() - nul;
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

std::string TooLarge() { return "larger than " + std::to_string(exchange::kMaxWholeFileBytes >> 20) + " MiB"; }

}  // namespace

RecipeFile ReadRecipeFile(const std::string& hostPath) {
    RecipeFile result;
    const Descriptor in(OpenTextFile(hostPath, result.Problem, result.Error));
    if (in.Get() < 0) return result;
    auto readFailed = [&result]() -> RecipeFile& {
        result.Problem = TextFileProblem::CannotRead;
        result.Error = errno;
        return result;
    };

    // The format is told by the first bytes, as the import tells it.
    std::string bytes;
    if (!ReadTextFileBytes(in.Get(), exchange::kFormatHeadBytes, bytes)) return readFailed();
    const exchange::InputFormat* format = exchange::FormatOf(bytes);
    if (!IsOtherFormat(format)) {
        if (bytes.empty()) {
            result.NoRecipe = "the file is empty";
            return result;
        }
        if (LooksBinary(bytes)) {
            result.NoRecipe = "neither a text file nor a recipe format this program knows";
            return result;
        }
        // One byte past the limit tells whether the file goes on, and so whether its end was read.
        if (!ReadTextFileBytes(in.Get(), kTextFileReadLimit + 1, bytes)) return readFailed();
        const bool more = bytes.size() > kTextFileReadLimit;
        if (more) bytes.resize(kTextFileReadLimit);
        result.Blocks = SplitRecipeText(ToProgramText(bytes, more));
        return result;
    }

    result.Format = format->name;
    struct stat st {};
    if (::fstat(in.Get(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > exchange::kMaxWholeFileBytes) {
        result.NoRecipe = TooLarge();
        return result;
    }
    if (!ReadTextFileBytes(in.Get(), exchange::kMaxWholeFileBytes + 1, bytes)) return readFailed();
    if (bytes.size() > exchange::kMaxWholeFileBytes) {
        result.NoRecipe = TooLarge();
        return result;
    }
    // The code page as the import decides it: Zestory's own Meal-Master export says it is
    // Windows-1252, anything else is judged by its bytes.
    const bool declared = format->pieceByPiece && exchange::HasMealMasterDeclaration(bytes);
    const exchange::Encoding encoding = declared ? exchange::Encoding::Windows1252 : exchange::DetectEncoding(bytes);
    const exchange::TextDecoder decode = [encoding](std::string_view b) { return exchange::DecodeText(b, encoding); };
    std::vector<exchange::SourceRecipe> recipes = format->read(bytes, decode);
    bytes = std::string();
    for (exchange::SourceRecipe& r : recipes) {
        if (!r.problem.empty()) {
            if (result.Unreadable++ == 0) result.FirstProblem = r.problem;
            continue;
        }
        std::string().swap(r.verbatim);  // only a rejects file needs it
        result.Recipes.push_back(std::move(r));
    }
    if (result.Recipes.empty()) result.NoRecipe = result.FirstProblem.empty() ? "no recipe found" : result.FirstProblem;
    return result;
}

FittedRecipe FitRecipe(const exchange::SourceRecipe& recipe, const std::string& category) {
    // Into its own first category the import keeps that category out of the text; into another,
    // as with a category given, every category of the recipe stays in it.
    exchange::MappedRecipe mapped = exchange::MapRecipe(recipe, std::nullopt);
    if (!category.empty() && mapped.category != category)
        mapped = exchange::MapRecipe(recipe, exchange::Windows1252ToUtf8(category));
    FittedRecipe fitted;
    fitted.Replaced = mapped.replaced;
    std::size_t cut = 0;
    std::string text = UpToNul(mapped.title, fitted.TitleLeftOut);
    fitted.Title = FitWholeLines(text, kNameFieldSize - 1, cut);
    fitted.TitleLeftOut += cut;
    text = UpToNul(mapped.ingredients, fitted.IngredientsLeftOut);
    fitted.Ingredients = FitWholeLines(text, kMaxIngredientsLen, cut);
    fitted.IngredientsLeftOut += cut;
    text = UpToNul(mapped.directions, fitted.DirectionsLeftOut);
    fitted.Directions = FitWholeLines(text, kMaxDirectionsLen, cut);
    fitted.DirectionsLeftOut += cut;
    return fitted;
}

std::string ListedTitle(const exchange::SourceRecipe& recipe) {
    const std::string title = exchange::Utf8ToWindows1252(recipe.title);
    return title.empty() ? std::string("(no title)") : title;
}
