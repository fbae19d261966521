// SPDX-License-Identifier: MIT
// Save and Load of categories and recipes, as the campaign runs them, with the export directory beside
// the data directory, typed as a relative path (the data directory's parent holds it). An export keeps
// its count equal to its records whenever a save stops, every record names whole copies, and what it
// held before a save is never lost.
#include <algorithm>
#include <cstring>

#include "tests/campaign/campaign.h"

namespace campaign {
namespace {

// Typed as it stands into the path field of each transfer dialog, by TypePath or by the
// SaveCategory script.
constexpr const char* kTypedExport = "..\\export";
// The exported category index of a directory typed without a closing separator.
constexpr const char* kCategoryExportIndex = "catgeory.idx";

// The closing CR LF belongs to the ingredients and counts in their length: "beef\r\n" is 6 bytes.
// Directions follow directly, so the checks compare ingredients + directions as one run of bytes.
const SeedRecipe kStew{"Stew", "beef\r\n", "Stew it slowly."};
const SeedRecipe kRye{"Rye bread", "rye flour\r\n", "Knead, prove, bake."};
const SeedRecipe kGreek{"Greek salad", "feta\r\nolives\r\n", "Toss."};
const SeedRecipe kSlaw{"Slaw", "cabbage\r\n", "Shred."};
const SeedRecipe kCorn{"Corn soup", "corn\r\n", "Blend."};
const SeedRecipe kPea{"Pea soup", "peas\r\n", "Simmer gently."};
const SeedRecipe kBroth{"Broth", "bones\r\n", "Simmer all day."};

// Has to stay below kStew: objects at namespace scope in one file are initialized in the order of
// their definitions, and this one is built from kStew.
const ExportedCategory kEarlier{"Earlier", "EARLIER", {kStew}};

// Reads the leading 16-bit count, low byte first: bytes 2C 01 give 0x2C + 0x01 * 256 = 300. Going
// through unsigned char keeps a byte of 0x80 or more from being sign-extended into the high bits.
// A file too short for a count reads as 0.
std::uint16_t CountOf(const Bytes& file) {
    if (file.size() < 2) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(file[0]) | static_cast<unsigned char>(file[1]) << 8);
}

// The records of an export index (count, then records) as far as they are whole; `problems` gets a
// count that its records do not bear out.
template <typename Rec>
std::vector<Rec> CountedRecords(const Bytes& file, std::vector<std::string>& problems) {
    const std::uint16_t count = CountOf(file);
    // The size has to match exactly, so both a cut record and surplus bytes are reported. An empty
    // file is a problem too (count 0 still needs 2 bytes), while a file of just a zero count
    // passes with no records.
    if (file.size() != 2 + std::size_t{count} * sizeof(Rec))
        problems.push_back("count " + std::to_string(count) + " but " + std::to_string(file.size()) + " bytes");
    std::vector<Rec> records;
    // Bounded by the bytes and by the count, whichever ends first: a count of 3 over two and a
    // half records yields two, and records past the count are left out. The callers can thus still
    // check what is readable after a mismatch was noted.
    for (std::size_t at = 2; at + sizeof(Rec) <= file.size() && records.size() < count; at += sizeof(Rec)) {
        Rec rec;
        // Copied rather than cast in place, because records start at offset 2 and may not be
        // aligned for Rec. Rec must therefore be trivially copyable.
        std::memcpy(&rec, file.data() + at, sizeof rec);
        records.push_back(rec);
    }
    return records;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> SortedFilesIn(const std::string& dir) {
    std::vector<std::string> names = FileNames(SnapshotDir(dir));
    // Sorted so that the callers can compare the whole listing with == against a sorted list of
    // expected names.
    std::sort(names.begin(), names.end());
    return names;
}

// Which files of the data directory hold each category, from its "category.idx".
std::map<std::string, CategoryRec> StoredCategories(const std::string& dataDir) {
    // A wrong count in the store's own index is dropped here, since the caller's problems are
    // about the export. Should two records carry one name, the later one wins in the map.
    std::vector<std::string> ignored;
    const Bytes file = ReadFileBytes(dataDir + "/category.idx");
    std::map<std::string, CategoryRec> out;
    for (const CategoryRec& rec : CountedRecords<CategoryRec>(file, ignored)) out[FieldText(rec.Name)] = rec;
    return out;
}

// Saving Pies and Soups (Select All) into an export that already holds Earlier.
std::vector<std::string> CheckCategoryExport(const std::string& dir, const std::string& dataDir, ExportRun run) {
    std::vector<std::string> problems;
    const std::string indexPath = dir + "/" + kCategoryExportIndex;
    // Holds even for a crashed run: the index was there before the save, so no stopping point may
    // leave the directory without it.
    if (!Exists(indexPath)) return {"the exported index is gone"};
    const std::vector<CategoryRec> records = CountedRecords<CategoryRec>(ReadFileBytes(indexPath), problems);
    // The order matters: record k must be saved[k]. A save that stops early may leave the first
    // one, two or three of these, but no gap and no other order.
    const std::vector<std::string> saved = {"Earlier", "Pies", "Soups"};
    const std::map<std::string, CategoryRec> stored = StoredCategories(dataDir);
    // Starts with the index itself, which no record names; each record then adds its two files, so
    // a complete save references 1 + 3 * 2 = 7 files.
    std::vector<std::string> referenced = {kCategoryExportIndex};
    if (records.empty()) problems.push_back("the earlier record is lost");
    for (std::size_t k = 0; k < records.size(); ++k) {
        const CategoryRec& rec = records[k];
        const std::string name = FieldText(rec.Name), idx = FieldText(rec.IndexFile), rcp = FieldText(rec.DataFile);
        // Noted before the name is checked, so that the files of an unexpected record are not
        // reported a second time as unreferenced.
        referenced.push_back(idx);
        referenced.push_back(rcp);
        if (k >= saved.size() || name != saved[k]) {
            problems.push_back("record " + std::to_string(k) + " is " + name);
            // Going on would look the unexpected name up in `stored`, where at() throws for a
            // category the store does not have.
            continue;
        }
        Bytes wantIndex, wantData;
        std::uint16_t wantCount = 0;
        // Earlier was never in the store, so its expected files are built from kStew: one record
        // with offset 0, 6 bytes of ingredients and 15 of directions, over 21 bytes of data.
        if (k == 0) {
            wantIndex = RecipeIndexBytes({{kStew.Title, 0, static_cast<std::uint16_t>(kStew.Ingredients.size()),
                                           static_cast<std::uint16_t>(kStew.Directions.size())}});
            wantData = BytesOf(kStew.Ingredients + kStew.Directions);
            wantCount = 1;
        } else {
            // The expected bytes are the store's own files as they are now, found through its
            // category index. This relies on Pies and Soups still being in the store, which the
            // save must leave unchanged; at() throws otherwise.
            const CategoryRec& own = stored.at(name);
            wantIndex = ReadFileBytes(dataDir + "/" + FieldText(own.IndexFile));
            wantData = ReadFileBytes(dataDir + "/" + FieldText(own.DataFile));
            wantCount = own.RecipeCount;
        }
        if (!Exists(dir + "/" + idx) || ReadFileBytes(dir + "/" + idx) != wantIndex)
            problems.push_back(name + ": the index copy " + idx + " is not whole");
        if (!Exists(dir + "/" + rcp) || ReadFileBytes(dir + "/" + rcp) != wantData)
            problems.push_back(name + ": the data copy " + rcp + " is not whole");
        if (rec.RecipeCount != wantCount) problems.push_back(name + ": RecipeCount " + std::to_string(rec.RecipeCount));
    }
    // Judges the number of records only; their names and copies were checked in the loop.
    const bool whole = records.size() == saved.size();
    if (run.reported && !whole) problems.push_back("saved reported with records missing");
    // A crash is exempt because the process can end after the last record is written but before
    // the message appears.
    if (!run.crashed && whole && !run.reported) problems.push_back("everything saved but not reported");
    if (run.tidy) {
        // Both lists are sorted and must be equal, so a copy that no record names fails, and so
        // does a file that two records share.
        std::sort(referenced.begin(), referenced.end());
        if (SortedFilesIn(dir) != referenced) problems.push_back("files left that no record names");
    }
    return problems;
}

// Saving Bean soup into an export that already holds Broth.
std::vector<std::string> CheckRecipeExport(const std::string& dir, const std::string&, ExportRun run) {
    // The data directory is not needed: the expected texts come from kBroth and kBean.
    std::vector<std::string> problems;
    if (!Exists(dir + "/recipe.idx") || !Exists(dir + "/recipe.rcp")) return {"recipe.idx or recipe.rcp is gone"};
    const std::vector<RecipeRec> records = CountedRecords<RecipeRec>(ReadFileBytes(dir + "/recipe.idx"), problems);
    const Bytes data = ReadFileBytes(dir + "/recipe.rcp");
    const std::vector<SeedRecipe> saved = {kBroth, kBean};
    // One record (Broth) is a save that stopped before its record counted, two is a finished one;
    // none means that Broth was lost.
    if (records.empty() || records.size() > saved.size())
        problems.push_back(std::to_string(records.size()) + " records");
    for (std::size_t k = 0; k < records.size() && k < saved.size(); ++k) {
        const RecipeRec& rec = records[k];
        const std::size_t end = std::size_t{rec.TextOffset} + rec.IngredientsLen + rec.DirectionsLen;
        // The bounds are checked before the bytes are taken, so a record pointing past the data
        // gives "<outside>", which equals no expected text and is reported. Bytes in the data file
        // that no record names are not a problem here.
        const std::string texts =
            end <= data.size() ? std::string(data.data() + rec.TextOffset, end - rec.TextOffset) : "<outside>";
        // The ingredients length is compared as well because the joined text alone would not show
        // a wrong split. Together they also fix the directions length.
        if (FieldText(rec.Title) != saved[k].Title || rec.IngredientsLen != saved[k].Ingredients.size() ||
            texts != saved[k].Ingredients + saved[k].Directions)
            problems.push_back("record " + std::to_string(k) + " is not " + saved[k].Title);
    }
    const bool whole = records.size() == saved.size();
    if (run.reported && !whole) problems.push_back("saved reported with the record missing");
    // As for categories, only a crash may separate the finished record from its message.
    if (!run.crashed && whole && !run.reported) problems.push_back("saved but not reported");
    if (run.tidy && SortedFilesIn(dir) != std::vector<std::string>{"recipe.idx", "recipe.rcp"})
        problems.push_back("files left beside recipe.idx and recipe.rcp");
    return problems;
}

// Selects every entry of a selection list, noting when it shows fewer than its file holds.
void SelectAll(TDialog& d, int listId, int selectAllId, int entries, RunNotes& notes) {
    // Counted before OK ends the dialog. The script still goes on with the short list, and the
    // note tells the fixture how to judge the result.
    if (d.GetListBox(listId)->GetCount() < entries) notes.shortList = true;
    TestScript::Click(d, selectAllId);
    TestScript::Click(d, IDOK);
}

void TypePath(ScriptedRunner& r, const char* dialog, int field) {
    // `field` is captured by value because the callback may run after this function has returned.
    r.ExpectDialog(dialog, [field](TDialog& d) {
        TestScript::Type(d, field, kTypedExport);
        TestScript::Click(d, IDOK);
    });
}

// SaveCategory shows the two copy messages bare; LoadCategory shows them only inside the longer
// text of LoadStopped.
const std::string kCannotCopyIndex = "Unable to Copy Index File";
const std::string kCannotCopyData = "Unable to Copy Data File";
const std::string kCannotWriteIndex = "Unable to write the Category Index.";

// The message of a category load stopped by a copy that failed on the way.
std::string LoadStopped(const std::string& message, const std::string& category, const std::string& file) {
    // Builds a key of Scenario::messages, so wording, quotes and line breaks count. `file` is the
    // export's file name, such as BREADS.idx for Breads, whose files prepareExport names BREADS.
    return message + "\n\nCategory \"" + category + "\": " + file +
           " could not be copied.\nNone of the chosen categories has been loaded.";
}

}  // namespace

// Built on first use: the shared recipes they name are initialized in another file.
std::vector<const Scenario*> TransferScenarios() {
    const CategoryImage kSoups{"Soups", {R(kBean), R(kLeek)}};
    const CategoryImage kBreads{"Breads", {R(kRye)}};
    // Static because the returned pointers serve as test parameters long after this call.
    // Designated initializers must keep the order in which Scenario declares its members.
    static const Scenario kScenarios[] = {
    {.name = "LoadCategory",
     .command = CM_LOAD_CATEGORY,
     .expect =
         [](ScriptedRunner& r, RunNotes& notes) {
             // The path dialog comes first, then the list read from that path. The 2 is the number
             // of categories prepareExport writes and has to change with it; `notes` is held by
             // reference and must outlive the command.
             TypePath(r, "LOADCATSRC_D", IDC_LOADCAT_SOURCE);
             r.ExpectDialog("LOADCATLIST_D", [&notes](TDialog& d) {
                 SelectAll(d, IDC_LOADCAT_LIST, IDC_LOADCAT_SELECT_ALL, 2, notes);
             });
         },
     .after = {kBreads, kPies, {"Salads", {R(kGreek), R(kSlaw)}}, kSoups},
     // The last category loaded becomes current; its recipes may be what cannot be read.
     // A category that cannot be copied takes back the ones loaded before it.
     .messages = {{"Unable to open Category Index File", Leaves::Before},
                  {LoadStopped(kCannotCopyIndex, "Breads", "BREADS.idx"), Leaves::Before},
                  {LoadStopped(kCannotCopyData, "Breads", "BREADS.rcp"), Leaves::Before},
                  {LoadStopped(kCannotCopyIndex, "Salads", "SALADS.idx"), Leaves::Before},
                  {LoadStopped(kCannotCopyData, "Salads", "SALADS.rcp"), Leaves::Before},
                  {kCannotWriteIndex, Leaves::Before},
                  {"Unable to open Recipe Index File", Leaves::After}},
     .prepareExport =
         [](const std::string& dir) {
             WriteCategoryExport(dir, {{"Breads", "BREADS", {kRye}}, {"Salads", "SALADS", {kGreek, kSlaw}}},
                                 kCategoryExportIndex);
         }},
    {.name = "LoadRecipe",
     .command = CM_LOAD_RECIPE,
     .expect =
         [](ScriptedRunner& r, RunNotes& notes) {
             // Corn soup precedes Pea soup in the export, so a load stopped between them leaves
             // Corn soup alone: the single store in `stopped`. The 2 below matches these two
             // recipes.
             TypePath(r, "LOADSAVERCP_D", IDC_PATH_FIELD);
             r.ExpectDialog("LOADRCPLIST_D", [&notes](TDialog& d) {
                 SelectAll(d, IDC_LOADRCP_LIST, IDC_LOADRCP_SELECT_ALL, 2, notes);
             });
         },
     .after = {kPies, {"Soups", {R(kBean), R(kCorn), R(kLeek), R(kPea)}}},
     // A failed index write reads the category again, which may fail as well.
     .messages = {{"Unable to open recipe index file.", Leaves::Before},
                  {"Unable to open recipe data file.", Leaves::Stopped},
                  {"Unable to write the Recipe Index.", Leaves::Before},
                  {"Unable to open Recipe Index File", Leaves::Before}},
     .stopped = {{kPies, {"Soups", {R(kBean), R(kCorn), R(kLeek)}}}},
     .prepareExport = [](const std::string& dir) { WriteRecipeExport(dir, {kCorn, kPea}); }},
    {.name = "SaveCategory",
     .command = CM_SAVE_CATEGORY,
     .expect =
         [](ScriptedRunner& r, RunNotes&) {
             r.ExpectDialog("SAVECAT_D", [](TDialog& d) {
                 TestScript::Type(d, IDC_SAVECAT_DESTINATION, kTypedExport);
                 TestScript::Click(d, IDC_SAVECAT_SELECT_ALL);
                 TestScript::Click(d, IDOK);
             });
             // The same text stands in `success` below; the two have to change together.
             r.ExpectMessage("Categories have been Saved", "Information", MB_ICONINFORMATION);
         },
     .after = {kPies, kSoups},
     .messages = {{"Unable to Open Category Index", Leaves::Before},
                  {"Unable to Create Category Index", Leaves::Before},
                  {kCannotCopyIndex, Leaves::Before},
                  {kCannotCopyData, Leaves::Before}},
     .success = "Categories have been Saved",
     .prepareExport = [](const std::string& dir) { WriteCategoryExport(dir, {kEarlier}, kCategoryExportIndex); },
     .checkExport = CheckCategoryExport},
    {.name = "SaveRecipe",
     .command = CM_SAVE_RECIPE,
     .expect =
         [](ScriptedRunner& r, RunNotes&) {
             // No dialog selects a recipe: the current one is saved, which is Bean soup at the
             // start of every run, and CheckRecipeExport expects it after Broth.
             TypePath(r, "LOADSAVERCP_D", IDC_PATH_FIELD);
             r.ExpectMessage("Recipe has been Saved", "Information", MB_ICONINFORMATION);
         },
     .after = {kPies, kSoups},
     .messages = {{"Unable to open the data file", Leaves::Before},
                  {"Unable to open data file", Leaves::Before},
                  {"Unable to write data file", Leaves::Before},
                  {"Unable to open index file", Leaves::Before}},
     .success = "Recipe has been Saved",
     .prepareExport = [](const std::string& dir) { WriteRecipeExport(dir, {kBroth}); },
     .checkExport = CheckRecipeExport},
    };
    std::vector<const Scenario*> all;
    // Bound by reference so that &s is the address of the static element; a copy in the loop would
    // leave dangling pointers.
    for (const Scenario& s : kScenarios) all.push_back(&s);
    return all;
}

}  // namespace campaign
