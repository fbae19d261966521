// SPDX-License-Identifier: MIT
#pragma once
// The recipe editor: title, ingredients and directions of a recipe of the current category.
// Add mode appends the new texts to the category's data file itself and hands back the record;
// edit mode only hands back what changed (the change-flag word says what), for the command to store.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dialog.h"
#include "store/records.h"

namespace exchange {
struct RecipeTextBlocks;
}
using exchange::RecipeTextBlocks;

inline constexpr int kEditRecipeAdd = 1;
inline constexpr int kEditRecipeEdit = 2;

// Bits of the change-flag word.
inline constexpr std::uint16_t TitleChanged = 1;
inline constexpr std::uint16_t TextChanged = 2;

class DLG_EDITRECIPE : public TDialog {
public:
    // rec and changes belong to the caller; changes starts at 0.
    DLG_EDITRECIPE(TWindow* parent, const char* resourceName, int mode, RecipeRec& rec, std::uint16_t& changes);

    void SetupWindow() override;
    bool CanClose() override;
    // Without its text buffers (they could not be had), or with texts that could not be read, the
    // editor can only be left as if cancelled.
    void CmOk() override;

    void EvTitleChange();
    void EvTextChange();
    void CmLoadFromTextFile();

    const TResponseTable& GetResponseTable() const override;

    // Tests: makes the set-up fail to obtain its text buffers.
    static void FailBufferAllocationForTesting(bool fail);

private:
    void LoadTextBlocks(const RecipeTextBlocks& blocks);
    // The texts the set-up or a load put into the fields, and what the fields give back for them.
    void RememberShownTexts(const std::string& ingredients, const std::string& directions);
    bool CheckFields(bool checkTitle, bool checkTexts, char* title, int& ingredientsLen, int& directionsLen);
    void ReleaseBuffers();

    // Edit mode: a text field whose contents are still what the set-up showed keeps the stored bytes,
    // which the field may not give back as they were (a lone CR or LF comes back as CR LF).
    void KeepUnchangedText(const std::string& stored, const std::string& shown, char* buffer, int& length);

    std::string StoredIngredients;  // as read from the data file or loaded from a file
    std::string StoredDirections;
    std::string ShownIngredients;   // as the fields gave them back after the set-up
    std::string ShownDirections;
    std::unique_ptr<char[]> Ingredients;  // kIngredientsBufferSize bytes, from the set-up on
    std::unique_ptr<char[]> Directions;   // kDirectionsBufferSize bytes
    bool TextsUnreadable = false;  // edit mode: the data file is there but its texts could not be read
    int Mode;
    RecipeRec* Rec;
    std::uint16_t* Changes;
};
