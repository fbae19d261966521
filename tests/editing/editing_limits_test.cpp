// SPDX-License-Identifier: MIT
// The editing commands where a count is full: a copy into a category of 65,535 recipes is refused
// and changes nothing, the count kept from wrapping round to an empty category.
#include <fstream>

#include "tests/store/store_bytes.h"
#include "tests/support/main_window_fixture.h"

namespace {

// Writes a two-category store to disk by hand, starts the program on it and sends the copy command
// through a scripted dialog. The files have to exist before Start, and the dialog and message are
// queued before Command, which runs into them. The outcome is then checked in memory, in the
// recipe files and, after Exit, in the catalog.
constexpr std::size_t kFullCount = 65535;

class EditingLimitsTest : public MainWindowTest {
protected:
    void WriteBytes(const std::string& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(EditingLimitsTest, CopyIntoACategoryOf65535RecipesIsRefusedAndChangesNothing) {
    std::vector<RecordSpec> full(kFullCount);
    char title[16];
    for (std::size_t i = 0; i < full.size(); ++i) {
        // Five digits hold the last index, 65534, so each title is distinct and they ascend.
        std::snprintf(title, sizeof title, "R%05zu", i);
        // Every record shares the same two bytes of text: offset 0, one byte of ingredients "a",
        // one of directions "b".
        full[i] = {title, 0, 1, 1};
    }
    WriteBytes(DataPath("FULL.idx"), RecipeIndexBytes(full));
    WriteBytes(DataPath("FULL.rcp"), BytesOf("ab"));
    WriteBytes(DataPath("SOUPS.idx"), RecipeIndexBytes({{"Broth", 0, 5, 7}}));
    WriteBytes(DataPath("SOUPS.rcp"), BytesOf("bonesSimmer."));
    WriteBytes(DataPath("category.idx"),
               CategoryIndexBytes({{"Full", "FULL.idx", "FULL.rcp", static_cast<std::uint16_t>(kFullCount)},
                                   {"Soups", "SOUPS.idx", "SOUPS.rcp", 1}}));
    Start();
    Win().CategoryListBox->SetSelIndex(1);
    Win().CategorySelChange();
    const auto index = ReadFile(DataPath("FULL.idx")), data = ReadFile(DataPath("FULL.rcp"));
    script.ExpectDialog("COPYRECIPE_D", [](TDialog& d) {
        d.GetListBox(IDC_COPY_TO_LIST)->SetSelIndex(0);
        TestScript::Click(d, IDOK);
    });
    script.ExpectMessage("Unable to allocate resources.", "Error", MB_ICONSTOP);
    Command(IDC_COPY_RECIPE);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(GetCategory(0)->Rec.RecipeCount, kFullCount);
    EXPECT_EQ(ReadFile(DataPath("FULL.idx")), index);
    EXPECT_EQ(ReadFile(DataPath("FULL.rcp")), data);
    Exit();
    const auto catalog = ReadFile(DataPath("category.idx"));
    // Skips the 2-byte header, then steps to the last two bytes of the first record, Full's count.
    const std::size_t at = 2 + kFormatCategoryRecordBytes - 2;
    // Low byte first; without the unsigned casts a signed char 0xFF would extend to -1 and spoil
    // the result.
    EXPECT_EQ(static_cast<unsigned char>(catalog[at]) | static_cast<unsigned char>(catalog[at + 1]) << 8,
              static_cast<int>(kFullCount))
        << "the count wrapped";
}

}  // namespace
