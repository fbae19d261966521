// SPDX-License-Identifier: MIT
#include "editing/view_recipe_dialog.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/message_box.h"
#include "resources/ids.h"
#include "search/search_hit.h"
#include "store/store.h"

DLG_VIEWRECIPE::DLG_VIEWRECIPE(TWindow* parent, const char* resourceName, SearchHit* hit)
    : TDialog(parent, resourceName), Hit(hit) {}

const TResponseTable& DLG_VIEWRECIPE::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvCommand(IDC_VIEW_PRINT, &DLG_VIEWRECIPE::CmPrint),
    };
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_VIEWRECIPE::SetupWindow() {
    TDialog::SetupWindow();
    std::unique_ptr<char[]> ingredients(new (std::nothrow) char[kIngredientsBufferSize]);
    std::unique_ptr<char[]> directions(new (std::nothrow) char[kDirectionsBufferSize]);
    if (!ingredients || !directions) {
        MessageBox(this, "Unable to allocate memory resources needed", "Error", MB_OK | MB_ICONSTOP);
        return;
    }
    std::string category;
    std::string title;
    std::string dataFile;
    RecipeRec where{};
    if (Hit != nullptr) {
        category = FieldText(Hit->CategoryName);
        title = FieldText(Hit->Title);
        dataFile = FieldText(Hit->DataFile);
        where.TextOffset = Hit->TextOffset;
        where.IngredientsLen = Hit->IngredientsLen;
        where.DirectionsLen = Hit->DirectionsLen;
    } else {
        const StoreState& s = Store();
        if (s.CurrentCategory) {
            category = FieldText(s.CurrentCategory->Rec.Name);
            dataFile = FieldText(s.CurrentCategory->Rec.DataFile);
        }
        if (s.CurrentRecipe) {
            title = FieldText(s.CurrentRecipe->Rec.Title);
            where = s.CurrentRecipe->Rec;
        }
    }
    SetItemText(IDC_VIEW_CATEGORY, category.c_str());
    SetItemText(IDC_VIEW_TITLE, title.c_str());
    // Only a bare name inside the data directory is opened; viewing needs no write access, so a
    // read-only data file shows its texts too. When the file does not open, the texts stay empty.
    const std::string path = StorePath(dataFile);
    if (!ReadTextBlockAt(path, where, ingredients.get(), directions.get())) {
        ingredients[0] = '\0';
        directions[0] = '\0';
        // A file that is there but cannot be read (a pipe or device in its place, a failing read) is
        // no recipe without texts: say so, naming it.
        if (!path.empty() && FileExists(path)) {
            const std::string text = "Unable to read the recipe data file " + dataFile;
            MessageBox(this, text.c_str(), "Error", MB_OK | MB_ICONSTOP);
        }
    }
    SetItemText(IDC_VIEW_INGREDIENTS, ingredients.get());
    SetItemText(IDC_VIEW_DIRECTIONS, directions.get());
}

// The parent prints the recipe on view; the dialog stays open meanwhile and afterwards.
void DLG_VIEWRECIPE::CmPrint() {
    if (TWindow* parent = GetParent())
        parent->SendMessage(UM_PRINTRECIPE, 0, 0);
}
