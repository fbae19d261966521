// SPDX-License-Identifier: MIT
#include "editing/edit_recipe_dialog.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "editing/pick_recipe_dialog.h"
#include "editing/recipe_file.h"
#include "editing/recipe_text_file.h"
#include "platform/edit.h"
#include "platform/host_paths.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/system_reason.h"
#include "platform/wait_cursor.h"
#include "resources/ids.h"
#include "store/store.h"
#include "transfer/path_dialog.h"
#include "transfer/transfer_messages.h"

namespace {

// Fills a recipe form from the store or a text file, checks what the user left in it, and hands
// the result back through the caller's record and change flags and, in edit mode, the store's text
// buffers. SetupWindow allocates the two text buffers that the later reads work in, and CanClose
// releases them once it accepts the form. RememberShownTexts pairs the source bytes with what the
// fields return for them, and CanClose uses the pair to keep an untouched text byte for byte.
// Loading a file only fills fields; the data file is appended to when add mode closes with OK.
bool g_failBufferAllocation = false;

// The nothrow form of new reports failure as null, the same result as the forced failure, so
// SetupWindow handles both with one test.
char* NewTextBuffer(std::size_t size) {
    if (g_failBufferAllocation) return nullptr;
    return new (std::nothrow) char[size];
}

void ShowStop(TWindow* owner, const char* text) { MessageBox(owner, text, "Error", MB_OK | MB_ICONSTOP); }

// A typed path names the text file; a relative one is taken in the data directory, the directory the
// program has always worked in.
std::string TextFilePath(const char* typed) {
    std::string path = MapTypedPath(typed);
    // The empty test has to come first, because front() on an empty string is undefined. An empty
    // path is joined to the data directory just as a relative one is.
    if (path.empty() || path.front() != '/') path = JoinPath(Store().DataDir, path);
    return path;
}

}  // namespace

void DLG_EDITRECIPE::FailBufferAllocationForTesting(bool fail) { g_failBufferAllocation = fail; }

// Both references are kept as pointers and written until the dialog closes, so the caller's record
// and flag word must outlive it.
DLG_EDITRECIPE::DLG_EDITRECIPE(TWindow* parent, const char* resourceName, int mode, RecipeRec& rec,
                               std::uint16_t& changes)
    : TDialog(parent, resourceName), Mode(mode), Rec(&rec), Changes(&changes) {
    *Changes = 0;
}

const TResponseTable& DLG_EDITRECIPE::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvEditChange(IDC_RECIPE_TITLE, &DLG_EDITRECIPE::EvTitleChange),
        EvEditChange(IDC_RECIPE_INGREDIENTS, &DLG_EDITRECIPE::EvTextChange),
        EvEditChange(IDC_RECIPE_DIRECTIONS, &DLG_EDITRECIPE::EvTextChange),
        EvCommand(IDC_LOAD_FROM_TEXT_FILE, &DLG_EDITRECIPE::CmLoadFromTextFile),
    };
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_EDITRECIPE::SetupWindow() {
    TDialog::SetupWindow();
    GetEdit(IDC_RECIPE_INGREDIENTS)->LimitText(static_cast<int>(kMaxIngredientsLen));
    GetEdit(IDC_RECIPE_DIRECTIONS)->LimitText(static_cast<int>(kMaxDirectionsLen));
    Ingredients.reset(NewTextBuffer(kIngredientsBufferSize));
    Directions.reset(NewTextBuffer(kDirectionsBufferSize));
    // One buffer without the other is of no use, so both are dropped. The null pointers are then
    // the sign by which CmOk, CanClose and RememberShownTexts know that the set-up failed.
    if (!Ingredients || !Directions) {
        ReleaseBuffers();
        ShowStop(this, "Unable to allocate memory resources needed");
        return;
    }
    // new leaves the bytes indeterminate. Without a current category nothing is read into the
    // buffers, and the strnlen calls below must then find a length of 0.
    std::memset(Ingredients.get(), 0, kIngredientsBufferSize);
    std::memset(Directions.get(), 0, kDirectionsBufferSize);

    const CategoryNode* category = Store().CurrentCategory;
    SetItemText(IDC_EDITRECIPE_CATEGORY, category ? FieldText(category->Rec.Name).c_str() : "");
    GetEdit(IDC_RECIPE_TITLE)->LimitText(static_cast<int>(kNameFieldSize));
    if (Mode == kEditRecipeEdit) {
        SetCaption("Edit Recipe");
        SetItemText(IDC_RECIPE_TITLE, FieldText(Rec->Title).c_str());
        // A data file that is not there leaves the texts empty, without a message; one that is there
        // but cannot be read (a pipe or device in its place, a failing read) is said so, naming it.
        if (category && !ReadTextBlock(category->Rec.DataFile, *Rec, Ingredients.get(), Directions.get())) {
            const std::string path = StorePath(FieldText(category->Rec.DataFile));
            if (!path.empty() && FileExists(path)) {
                const std::string text = "Unable to read the recipe data file " + FieldText(category->Rec.DataFile);
                ShowStop(this, text.c_str());
                // Nothing may be stored over texts the user could not see: OK closes as Cancel does.
                TextsUnreadable = true;
            }
        }
        // These copies are needed because RememberShownTexts reads the fields back into the same
        // two buffers, which would overwrite the stored bytes. The bound on strnlen keeps the scan
        // inside the buffer when it holds no zero byte.
        const std::string stored(Ingredients.get(), ::strnlen(Ingredients.get(), kIngredientsBufferSize));
        const std::string storedDirections(Directions.get(), ::strnlen(Directions.get(), kDirectionsBufferSize));
        SetItemText(IDC_RECIPE_INGREDIENTS, Ingredients.get());
        SetItemText(IDC_RECIPE_DIRECTIONS, Directions.get());
        RememberShownTexts(stored, storedDirections);
    } else {
        // Nothing is remembered in add mode, so the stored texts stay empty and KeepUnchangedText
        // does nothing until a file has been loaded.
        SetCaption("Add Recipe");
        SetItemText(IDC_RECIPE_TITLE, "");
        SetItemText(IDC_RECIPE_INGREDIENTS, "");
        SetItemText(IDC_RECIPE_DIRECTIONS, "");
    }
    GetEdit(IDC_RECIPE_TITLE)->SetFocus();
    // Filling the fields is no change.
    *Changes = 0;
}

void DLG_EDITRECIPE::EvTitleChange() { *Changes |= TitleChanged; }

// One bit stands for both text fields: a change in either makes CanClose check, and hand back,
// ingredients and directions together.
void DLG_EDITRECIPE::EvTextChange() { *Changes |= TextChanged; }

// Both recipe commands stop at any result but IDOK, so closing with IDCANCEL keeps them from
// storing anything.
void DLG_EDITRECIPE::CmOk() {
    if (!Ingredients || !Directions || TextsUnreadable) {
        CloseWindow(IDCANCEL);
        return;
    }
    TDialog::CmOk();
}

// Afterwards the dialog is in the state in which CanClose refuses and CmOk cancels, so call this
// only when the set-up fails or the form has been accepted.
void DLG_EDITRECIPE::ReleaseBuffers() {
    Ingredients.reset();
    Directions.reset();
}

// Reads the fields that count into the buffers, in the order of the form; the first empty one is
// reported and gets the focus. `title` receives the title when it is checked.
bool DLG_EDITRECIPE::CheckFields(bool checkTitle, bool checkTexts, char* title, int& ingredientsLen,
                                 int& directionsLen) {
    if (checkTitle) {
        GetItemText(IDC_RECIPE_TITLE, title, static_cast<int>(kNameFieldSize));
        if (title[0] == '\0') {
            ShowStop(this, "A Recipe Name must be entered");
            GetEdit(IDC_RECIPE_TITLE)->SetFocus();
            return false;
        }
    }
    // The two lengths are written only in this block. With checkTexts false they keep the caller's
    // values, which must then not be used as text lengths.
    if (checkTexts) {
        ingredientsLen = GetItemText(IDC_RECIPE_INGREDIENTS, Ingredients.get(), static_cast<int>(kIngredientsBufferSize));
        // A negative length counts as empty too, which keeps it from becoming a huge count in the
        // later casts to size_t.
        if (ingredientsLen <= 0) {
            ShowStop(this, "Ingredients must be entered");
            GetEdit(IDC_RECIPE_INGREDIENTS)->SetFocus();
            return false;
        }
        directionsLen = GetItemText(IDC_RECIPE_DIRECTIONS, Directions.get(), static_cast<int>(kDirectionsBufferSize));
        if (directionsLen <= 0) {
            ShowStop(this, "Directions must be entered");
            GetEdit(IDC_RECIPE_DIRECTIONS)->SetFocus();
            return false;
        }
    }
    return true;
}

// Compares what the field returns now with what it returned right after it was filled. Stored "a,
// LF, b" is 3 bytes and may be shown as "a, CR, LF, b", 4 bytes: while the field still returns
// those 4, the buffer gets the 3 stored bytes back and length becomes 3. After an edit the
// comparison fails and the typed bytes stay.
void DLG_EDITRECIPE::KeepUnchangedText(const std::string& stored, const std::string& shown, char* buffer,
                                       int& length) {
    if (stored.empty() || std::string(buffer, static_cast<std::size_t>(length)) != shown) return;
    std::memcpy(buffer, stored.data(), stored.size());
    buffer[stored.size()] = '\0';
    length = static_cast<int>(stored.size());
}

// Returning false keeps the form open with its buffers intact, so the user can correct a field and
// press OK again. The record is written only after the checks have passed.
bool DLG_EDITRECIPE::CanClose() {
    if (!Ingredients || !Directions) return false;
    char title[kNameFieldSize] = {};
    int ingredientsLen = 0;
    int directionsLen = 0;

    if (Mode == kEditRecipeEdit) {
        const bool titleChanged = (*Changes & TitleChanged) != 0;
        const bool textChanged = (*Changes & TextChanged) != 0;
        // Only the parts that changed are checked, so a recipe whose stored texts are empty can
        // still be given a new title alone.
        if (!CheckFields(titleChanged, textChanged, title, ingredientsLen, directionsLen)) return false;
        if (titleChanged) SetField(Rec->Title, title);
        if (textChanged) {
            KeepUnchangedText(StoredIngredients, ShownIngredients, Ingredients.get(), ingredientsLen);
            KeepUnchangedText(StoredDirections, ShownDirections, Directions.get(), directionsLen);
            // The store's buffers carry the texts to CmEditRecipe, which passes them on with the
            // record's two lengths. Clearing them first keeps the end of a longer earlier text
            // from staying behind a shorter new one.
            StoreState& s = Store();
            std::memset(s.IngredientsBuffer, 0, sizeof s.IngredientsBuffer);
            std::memset(s.DirectionsBuffer, 0, sizeof s.DirectionsBuffer);
            std::memcpy(s.IngredientsBuffer, Ingredients.get(), static_cast<std::size_t>(ingredientsLen));
            std::memcpy(s.DirectionsBuffer, Directions.get(), static_cast<std::size_t>(directionsLen));
            // The record holds 16-bit lengths, so the limits on the texts must stay below 65536: a
            // length of 65540 would be stored as 4.
            Rec->IngredientsLen = static_cast<std::uint16_t>(ingredientsLen);
            Rec->DirectionsLen = static_cast<std::uint16_t>(directionsLen);
        }
        ReleaseBuffers();
        return true;
    }

    // A new record has no earlier values to fall back on, so all three fields are required
    // whatever the change flags say.
    if (!CheckFields(true, true, title, ingredientsLen, directionsLen)) return false;
    // Takes effect here only for texts that came from a loaded file and were not edited since.
    KeepUnchangedText(StoredIngredients, ShownIngredients, Ingredients.get(), ingredientsLen);
    KeepUnchangedText(StoredDirections, ShownDirections, Directions.get(), directionsLen);
    const CategoryNode* category = Store().CurrentCategory;
    std::uint32_t offset = 0;
    // The append comes before the record is touched. If it fails, the caller's record is as it was
    // and the form stays open for another try. The offset it returns is what ties the record to
    // its texts in the data file.
    if (!category || !AppendTextBlock(category->Rec.DataFile, Ingredients.get(),
                                      static_cast<std::uint16_t>(ingredientsLen), Directions.get(),
                                      static_cast<std::uint16_t>(directionsLen), &offset)) {
        ShowStop(this, "Unable to open recipe data file");
        return false;
    }
    SetField(Rec->Title, title);
    Rec->TextOffset = offset;
    Rec->IngredientsLen = static_cast<std::uint16_t>(ingredientsLen);
    Rec->DirectionsLen = static_cast<std::uint16_t>(directionsLen);
    ReleaseBuffers();
    return true;
}

namespace {

// Count(1, "recipe", "recipes") gives "1 recipe"; 0 and 2 both take the plural.
std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What a load had to leave out or replace, said once, so that the user knows the fields are not
// the whole file.
void ShowLoadNotices(TWindow* owner, const FittedRecipe& r, std::size_t otherUnreadable,
                     const std::string& firstProblem) {
    std::vector<std::string> lines;
    if (r.TitleLeftOut > 0)
        lines.push_back("The title is longer than " + std::to_string(kNameFieldSize - 1) +
                        " characters: the last " + std::to_string(r.TitleLeftOut) + " characters were left out.");
    if (r.IngredientsLeftOut > 0)
        lines.push_back("The ingredients are longer than " + std::to_string(kMaxIngredientsLen) +
                        " characters: the last " + std::to_string(r.IngredientsLeftOut) +
                        " characters were left out.");
    if (r.DirectionsLeftOut > 0)
        lines.push_back("The directions are longer than " + std::to_string(kMaxDirectionsLen) +
                        " characters: the last " + std::to_string(r.DirectionsLeftOut) +
                        " characters were left out.");
    if (r.Replaced > 0)
        lines.push_back(Count(r.Replaced, "character", "characters") + " that Windows-1252 cannot hold " +
                        (r.Replaced == 1 ? "was" : "were") + " replaced.");
    if (otherUnreadable > 0)
        lines.push_back(Count(otherUnreadable, "other recipe", "other recipes") + " of the file could not be read (" +
                        firstProblem + ").");
    // A load that took everything over shows no box at all.
    if (lines.empty()) return;
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    MessageBox(owner, text.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
}

// The name a typed path ends in, for the line above the choice.
std::string LastComponent(const std::string& typed) {
    // Either separator may end the directory part: "texts/soup.txt" and "C:\texts\soup.txt" both
    // give "soup.txt". A path that ends in a separator gives an empty name.
    const std::size_t slash = typed.find_last_of("/\\");
    return slash == std::string::npos ? typed : typed.substr(slash + 1);
}

}  // namespace

// The fields are filled only after the file has been read and, for a collection, a recipe chosen,
// so each early return before that leaves them as they were. Unlike the set-up, a load does not
// clear the change flags afterwards, so changes signalled while filling count as edits.
void DLG_EDITRECIPE::CmLoadFromTextFile() {
    char typed[kNameFieldSize] = {};
    if (ExecDialog(new DLG_LOADSAVERCP(this, "LOADSAVERCP_D", typed, kPathDialogLoad,
                                       TypedPathKind::FileToRead)) != IDOK) return;
    const std::string path = TextFilePath(typed);
    RecipeFile file;
    {
        // The inner block ends the wait cursor before a message or the choice of recipes appears.
        TWaitCursor wait;  // a collection of many recipes takes a moment to read
        file = ReadRecipeFile(path);
    }
    qCDebug(lcEditing) << "text file" << QString::fromLocal8Bit(path) << "problem:" << static_cast<int>(file.Problem)
                       << "errno:" << file.Error << "format:" << (file.Format ? file.Format : "recipe text")
                       << "recipes:" << file.Recipes.size() << "unreadable:" << file.Unreadable
                       << "no recipe:" << QString::fromStdString(file.NoRecipe);
    const std::string cannotOpen = std::string("Unable to open text file ") + typed + " for reading";
    switch (file.Problem) {
    case TextFileProblem::None: break;
    case TextFileProblem::CannotOpen:
        // Below the message: the file and the system's reason, or that "A:\" has no medium.
        MessageBox(this, cannotOpen.c_str(), TransferErrorDetail(path, file.Error), "Error", MB_OK | MB_ICONSTOP);
        return;
    case TextFileProblem::NotRegular:
        ShowStop(this, (cannotOpen + "\n" + path + " is not a regular file").c_str());
        return;
    case TextFileProblem::CannotRead:
        ShowStop(this, WithSystemReason(std::string("Unable to read text file ") + typed, path, file.Error).c_str());
        return;
    }
    if (!file.NoRecipe.empty()) {
        // Nothing to fill the fields with: they keep what they hold, and the user learns why.
        const std::string why = (file.Format ? std::string(file.Format) + ": " : std::string()) + file.NoRecipe;
        MessageBox(this, (std::string("No recipe could be loaded from ") + typed).c_str(), path + ": " + why, "Error",
                   MB_OK | MB_ICONSTOP);
        return;
    }
    // A null Format marks plain recipe text, whose contents are in Blocks; Recipes is not used on
    // this path.
    if (file.Format == nullptr) {
        LoadTextBlocks(file.Blocks);
        return;
    }

    // From here on Recipes must hold at least one entry. This relies on ReadRecipeFile filling
    // NoRecipe whenever it has none to offer.
    std::size_t index = 0;
    if (file.Recipes.size() > 1) {
        // Built in the order of file.Recipes, so that the position chosen in the list is also the
        // index of the recipe. The picker keeps a reference to this vector, which therefore has to
        // live until ExecDialog returns.
        std::vector<std::string> titles;
        titles.reserve(file.Recipes.size());
        for (const exchange::SourceRecipe& r : file.Recipes) titles.push_back(ListedTitle(r));
        std::string source = LastComponent(typed) + ": " + file.Format + ", " +
                             Count(file.Recipes.size(), "recipe", "recipes");
        if (file.Unreadable > 0) source += ", " + std::to_string(file.Unreadable) + " not readable";
        int chosen = -1;
        // chosen stays -1 unless OK stored a position. It is tested before the cast, which would
        // turn -1 into an enormous index.
        if (ExecDialog(new DLG_PICKRECIPE(this, "PICKRECIPE_D", titles, source, chosen)) != IDOK || chosen < 0) return;
        index = static_cast<std::size_t>(chosen);
    }
    // Mapped as the import maps a recipe that ends up in the current category.
    const CategoryNode* category = Store().CurrentCategory;
    const FittedRecipe recipe =
        FitRecipe(file.Recipes[index], category ? FieldText(category->Rec.Name) : std::string());
    SetItemText(IDC_RECIPE_TITLE, recipe.Title.c_str());
    SetItemText(IDC_RECIPE_INGREDIENTS, recipe.Ingredients.c_str());
    SetItemText(IDC_RECIPE_DIRECTIONS, recipe.Directions.c_str());
    // Bytes a field cannot show as they are (a line feed inside a line) are stored as loaded while the
    // field is left as it was filled.
    RememberShownTexts(recipe.Ingredients, recipe.Directions);
    // For a collection the unreadable recipes were already counted in the line above the list, so
    // 0 is passed; a lone recipe skipped that dialog and reports them here.
    ShowLoadNotices(this, recipe, file.Recipes.size() > 1 ? 0 : file.Unreadable, file.FirstProblem);
}

// A file without a title or ingredients block leaves that field alone, while the directions are
// replaced each time. The remembered pair is not renewed, so these texts are stored as the fields
// return them unless a field matches what was remembered earlier.
void DLG_EDITRECIPE::LoadTextBlocks(const RecipeTextBlocks& blocks) {
    if (blocks.Title) SetItemText(IDC_RECIPE_TITLE, blocks.Title->c_str());
    if (blocks.Ingredients) SetItemText(IDC_RECIPE_INGREDIENTS, blocks.Ingredients->c_str());
    SetItemText(IDC_RECIPE_DIRECTIONS, blocks.Directions.c_str());
    // A field takes the whole lines that fit; the user learns what was left out.
    FittedRecipe cut;
    cut.IngredientsLeftOut = blocks.IngredientsLeftOut;
    cut.DirectionsLeftOut = blocks.DirectionsLeftOut;
    ShowLoadNotices(this, cut, 0, std::string());
}

// Must run after the fields have been filled, since it reads them back at once. It uses the two
// text buffers as scratch space and overwrites them; CanClose reads the fields again before it
// uses their contents.
void DLG_EDITRECIPE::RememberShownTexts(const std::string& ingredients, const std::string& directions) {
    if (!Ingredients || !Directions) return;
    StoredIngredients = ingredients;
    StoredDirections = directions;
    int shown = GetItemText(IDC_RECIPE_INGREDIENTS, Ingredients.get(), static_cast<int>(kIngredientsBufferSize));
    // The lower bound of 0 turns a failed read into an empty text instead of a huge length.
    ShownIngredients.assign(Ingredients.get(), static_cast<std::size_t>(std::max(shown, 0)));
    shown = GetItemText(IDC_RECIPE_DIRECTIONS, Directions.get(), static_cast<int>(kDirectionsBufferSize));
    ShownDirections.assign(Directions.get(), static_cast<std::size_t>(std::max(shown, 0)));
}
