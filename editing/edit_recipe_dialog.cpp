// SPDX-License-Identifier: MIT
#include "editing/edit_recipe_dialog.h"

#include <cstring>
#include <new>
#include <string>

#include "editing/recipe_text_file.h"
#include "platform/edit.h"
#include "platform/host_paths.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/system_reason.h"
#include "resources/ids.h"
#include "store/store.h"
#include "transfer/path_dialog.h"
#include "transfer/transfer_messages.h"

namespace {

bool g_failBufferAllocation = false;

char* NewTextBuffer(std::size_t size) {
    if (g_failBufferAllocation) return nullptr;
    return new (std::nothrow) char[size];
}

void ShowStop(TWindow* owner, const char* text) { MessageBox(owner, text, "Error", MB_OK | MB_ICONSTOP); }

// A typed path names the text file; a relative one is taken in the data directory, the directory the
// program has always worked in.
std::string TextFilePath(const char* typed) {
    std::string path = MapTypedPath(typed);
    if (path.empty() || path.front() != '/') path = JoinPath(Store().DataDir, path);
    return path;
}

}  // namespace

void DLG_EDITRECIPE::FailBufferAllocationForTesting(bool fail) { g_failBufferAllocation = fail; }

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
    if (!Ingredients || !Directions) {
        ReleaseBuffers();
        ShowStop(this, "Unable to allocate memory resources needed");
        return;
    }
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
        StoredIngredients.assign(Ingredients.get(), ::strnlen(Ingredients.get(), kIngredientsBufferSize));
        StoredDirections.assign(Directions.get(), ::strnlen(Directions.get(), kDirectionsBufferSize));
        SetItemText(IDC_RECIPE_INGREDIENTS, Ingredients.get());
        SetItemText(IDC_RECIPE_DIRECTIONS, Directions.get());
        int shown = GetItemText(IDC_RECIPE_INGREDIENTS, Ingredients.get(), static_cast<int>(kIngredientsBufferSize));
        ShownIngredients.assign(Ingredients.get(), static_cast<std::size_t>(shown > 0 ? shown : 0));
        shown = GetItemText(IDC_RECIPE_DIRECTIONS, Directions.get(), static_cast<int>(kDirectionsBufferSize));
        ShownDirections.assign(Directions.get(), static_cast<std::size_t>(shown > 0 ? shown : 0));
    } else {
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

void DLG_EDITRECIPE::EvTextChange() { *Changes |= TextChanged; }

void DLG_EDITRECIPE::CmOk() {
    if (!Ingredients || !Directions || TextsUnreadable) {
        CloseWindow(IDCANCEL);
        return;
    }
    TDialog::CmOk();
}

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
    if (checkTexts) {
        ingredientsLen = GetItemText(IDC_RECIPE_INGREDIENTS, Ingredients.get(), static_cast<int>(kIngredientsBufferSize));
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

void DLG_EDITRECIPE::KeepUnchangedText(const std::string& stored, const std::string& shown, char* buffer,
                                       int& length) {
    if (stored.empty() || std::string(buffer, static_cast<std::size_t>(length)) != shown) return;
    std::memcpy(buffer, stored.data(), stored.size());
    buffer[stored.size()] = '\0';
    length = static_cast<int>(stored.size());
}

bool DLG_EDITRECIPE::CanClose() {
    if (!Ingredients || !Directions) return false;
    char title[kNameFieldSize] = {};
    int ingredientsLen = 0;
    int directionsLen = 0;

    if (Mode == kEditRecipeEdit) {
        const bool titleChanged = (*Changes & TitleChanged) != 0;
        const bool textChanged = (*Changes & TextChanged) != 0;
        if (!CheckFields(titleChanged, textChanged, title, ingredientsLen, directionsLen)) return false;
        if (titleChanged) SetField(Rec->Title, title);
        if (textChanged) {
            KeepUnchangedText(StoredIngredients, ShownIngredients, Ingredients.get(), ingredientsLen);
            KeepUnchangedText(StoredDirections, ShownDirections, Directions.get(), directionsLen);
            StoreState& s = Store();
            std::memset(s.IngredientsBuffer, 0, sizeof s.IngredientsBuffer);
            std::memset(s.DirectionsBuffer, 0, sizeof s.DirectionsBuffer);
            std::memcpy(s.IngredientsBuffer, Ingredients.get(), static_cast<std::size_t>(ingredientsLen));
            std::memcpy(s.DirectionsBuffer, Directions.get(), static_cast<std::size_t>(directionsLen));
            Rec->IngredientsLen = static_cast<std::uint16_t>(ingredientsLen);
            Rec->DirectionsLen = static_cast<std::uint16_t>(directionsLen);
        }
        ReleaseBuffers();
        return true;
    }

    if (!CheckFields(true, true, title, ingredientsLen, directionsLen)) return false;
    const CategoryNode* category = Store().CurrentCategory;
    std::uint32_t offset = 0;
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

void DLG_EDITRECIPE::CmLoadFromTextFile() {
    char typed[kNameFieldSize] = {};
    if (ExecDialog(new DLG_LOADSAVERCP(this, "LOADSAVERCP_D", typed, kPathDialogLoad,
                                       TypedPathKind::FileToRead)) != IDOK) return;
    const std::string path = TextFilePath(typed);
    const RecipeTextFile file = ReadRecipeTextFile(path);
    qCDebug(lcEditing) << "text file" << QString::fromLocal8Bit(path) << "problem:" << static_cast<int>(file.Problem)
                       << "errno:" << file.Error << "left out:" << file.Blocks.IngredientsLeftOut
                       << file.Blocks.DirectionsLeftOut;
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
    const RecipeTextBlocks& blocks = file.Blocks;
    if (blocks.Title) SetItemText(IDC_RECIPE_TITLE, blocks.Title->c_str());
    if (blocks.Ingredients) SetItemText(IDC_RECIPE_INGREDIENTS, blocks.Ingredients->c_str());
    SetItemText(IDC_RECIPE_DIRECTIONS, blocks.Directions.c_str());
    // A field takes the whole lines that fit; the user learns what was left out.
    std::string leftOut;
    if (blocks.IngredientsLeftOut > 0)
        leftOut += "The ingredients are longer than " + std::to_string(kMaxIngredientsLen) + " characters: the last " +
                   std::to_string(blocks.IngredientsLeftOut) + " characters were left out.";
    if (blocks.DirectionsLeftOut > 0)
        leftOut += std::string(leftOut.empty() ? "" : "\n") + "The directions are longer than " +
                   std::to_string(kMaxDirectionsLen) + " characters: the last " +
                   std::to_string(blocks.DirectionsLeftOut) + " characters were left out.";
    if (!leftOut.empty()) MessageBox(this, leftOut.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
}
