// SPDX-License-Identifier: MIT
// A search over categories whose files cannot be read whole: it ends with a message naming the
// category and lists what was found before it, and never passes a recipe over as "no match".
#include <filesystem>
#include <fstream>
#include <limits>

#include "search/recipe_scan.h"
#include "search/search_hit.h"
#include "tests/search/search_fixture.h"

namespace {

const std::vector<SeedCategory> kThree = {
    {"Alpha", {{"a cake", "cake flour\r\n", "Bake."}, {"b bread", "bread flour\r\n", "Bake."}}},
    {"Beta", {{"c cake", "cake flour\r\n", "Bake."}, {"d cake", "more flour\r\n", "Bake."}}},
    {"Gamma", {{"e cake", "cake flour\r\n", "Bake."}}},
};

void Resize(const std::string& path, std::int64_t by) {
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(
                                           static_cast<std::int64_t>(std::filesystem::file_size(path)) + by));
}

std::string CannotRead(const std::string& category) {
    return "Unable to read the recipes of the category \"" + category +
           "\". The search stopped there: only the recipes found before it are listed.";
}

class SearchReadErrorTest : public SearchTest {};

TEST_F(SearchReadErrorTest, AFileThatCannotBeReadWholeEndsTheSearchWithTheHitsSoFar) {
    struct Case {
        const char* name;
        int command;
        const char* file;     // of Beta
        std::int64_t resize;  // bytes added (negative: cut off)
        Entries expected;     // listed after the message
    };
    const Case cases[] = {
        {"index cut inside a record", CM_SEARCH_TITLE, "idx", -50, {"Alpha\ta cake"}},
        {"index cut inside a record, ingredients", CM_SEARCH_INGREDIENT, "idx", -1, {"Alpha\ta cake"}},
        {"index grown by part of a record", CM_SEARCH_TITLE, "idx", 3, {"Alpha\ta cake"}},
        {"data file emptied", CM_SEARCH_INGREDIENT, "rcp", -1000, {"Alpha\ta cake"}},
        {"data file short of the last text", CM_SEARCH_INGREDIENT, "rcp", -20, {"Alpha\ta cake", "Beta\tc cake"}},
    };
    for (const Case& c : cases) {
        // A fresh store each time: Seed would give names already taken other file names.
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        Seed(kThree);
        const std::string path = DataPath(std::string("Beta.") + c.file);
        Resize(path, std::max<std::int64_t>(c.resize, -static_cast<std::int64_t>(std::filesystem::file_size(path))));
        Start();
        ExpectSearchDialog("cake", {0, 1, 2});
        script.ExpectMessage(CannotRead("Beta"), "Error", MB_ICONSTOP, IDOK);
        auto entries = ExpectResults();
        Command(c.command);
        script.VerifyDone();
        EXPECT_EQ(*entries, c.expected) << c.name;
        EXPECT_EQ(SearchHitList, nullptr) << c.name;
        Exit();
    }
}

TEST_F(SearchReadErrorTest, WholeFilesGiveEveryHitOfEveryChosenCategory) {
    Seed(kThree);
    Start();
    EXPECT_EQ(Search(CM_SEARCH_TITLE, "cake", {0, 1, 2}),
              (Entries{"Alpha\ta cake", "Beta\tc cake", "Beta\td cake", "Gamma\te cake"}));
    EXPECT_EQ(Search(CM_SEARCH_INGREDIENT, "cake", {2, 0}), (Entries{"Alpha\ta cake", "Gamma\te cake"}));
    EXPECT_EQ(Search(CM_SEARCH_INGREDIENT, "flour", {1}), (Entries{"Beta\tc cake", "Beta\td cake"}));
}

// The ingredients are searched as far as the 2048-byte buffer holds them: 2047 bytes.
TEST_F(SearchReadErrorTest, IngredientsAreSearchedUpToTheirBuffer) {
    struct Case {
        const char* name;
        std::size_t at;  // where "saffron" starts in the ingredients
        bool found;
    };
    const Case cases[] = {
        {"ending at the last byte the buffer holds", 2047 - 7, true},
        {"one byte further", 2047 - 6, false},
        {"past byte 2047", 2100, false},
    };
    for (const Case& c : cases) {
        std::string ingredients(2200, 'x');
        ingredients.replace(c.at, 7, "saffron");
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        Seed({{"Spices", {{"Paella", ingredients, "Cook."}, {"Plain", "rice\r\n", "saffron"}}}});
        Start();
        EXPECT_EQ(Search(CM_SEARCH_INGREDIENT, "saffron", {0}), c.found ? Entries{"Spices\tPaella"} : Entries{})
            << c.name;
        Exit();
    }
}

// Every file operation of a scan over several categories failing in turn: the scan either finishes
// with every hit, or says it did not and keeps only hits it really found, in order.
TEST_F(SearchReadErrorTest, AFailedFileOperationIsNeverAFinishedScan) {
    Seed(kThree);
    Start();
    std::vector<const CategoryRec*> categories;
    for (const CategoryNode* n = Store().CategoryList; n; n = n->Next) categories.push_back(&n->Rec);
    auto hits = [] {
        std::vector<std::string> titles;
        for (const SearchHit* h = SearchHitList; h; h = h->Next) titles.emplace_back(h->Title);
        return titles;
    };
    for (ScanField field : {ScanField::Titles, ScanField::Ingredients}) {
        // Armed beyond any operation of the scan, the plan only counts them.
        SetFaultPlan({FaultMode::FailOnce, std::numeric_limits<long>::max()});
        ASSERT_EQ(ScanCategories(categories, "cake", field, [](std::uint64_t) { return true; }), ScanResult::Finished);
        const long operations = CountedOperations();
        ClearFaultPlan();
        // Each category's index opened, sized and read at least; the ingredients' data files besides.
        ASSERT_GE(operations, static_cast<long>(field == ScanField::Titles ? 3 * 3 : 3 * 5)) << "operations counted";
        const std::vector<std::string> all = hits();
        FreeSearchHits();
        ASSERT_FALSE(all.empty());
        for (long n = 1; n <= operations; ++n) {
            SetFaultPlan({FaultMode::FailOnce, n});
            const CategoryRec* failed = nullptr;
            const ScanResult result =
                ScanCategories(categories, "cake", field, [](std::uint64_t) { return true; }, &failed);
            ClearFaultPlan();
            const std::vector<std::string> found = hits();
            FreeSearchHits();
            if (result == ScanResult::Finished) {
                EXPECT_EQ(found, all) << "operation " << n;
                continue;
            }
            EXPECT_NE(failed, nullptr) << "operation " << n;
            ASSERT_LE(found.size(), all.size()) << "operation " << n;
            EXPECT_TRUE(std::equal(found.begin(), found.end(), all.begin())) << "operation " << n;
        }
    }
}

}  // namespace

namespace {

// A category larger than one reader's share, between two small ones: several threads read it at once,
// and what the step callback sees must still be one recipe after the other.
class LargeCategorySearchTest : public SearchTest {
protected:
    static constexpr int kBig = 17500;

    static std::string Title(int i) {
        char title[32];
        std::snprintf(title, sizeof title, "r%05d%s", i, i % 7 == 0 ? " cake" : "");
        return title;
    }
    static std::string Ingredients(int i) { return i % 11 == 0 ? "cake flour\r\n" : "bread flour\r\n"; }

    void SetUp() override {
        SearchTest::SetUp();
        SeedCategory big{"Big", {}};
        for (int i = 0; i < kBig; ++i) big.Recipes.push_back({Title(i), Ingredients(i), "Bake."});
        Seed({{"Alpha", {{"a cake", "cake flour\r\n", "Bake."}}}, big, {"Gamma", {{"g cake", "cake flour\r\n", "Bake."}}}});
        Start();
        for (const CategoryNode* n = Store().CategoryList; n; n = n->Next) categories.push_back(&n->Rec);
    }

    // Every hit expected of Big's recipes [0, upTo), in list order.
    static std::vector<std::string> BigHits(ScanField field, int upTo = kBig) {
        std::vector<std::string> hits;
        for (int i = 0; i < upTo; ++i)
            if (field == ScanField::Titles ? i % 7 == 0 : i % 11 == 0) hits.push_back("Big\t" + Title(i));
        return hits;
    }

    struct Outcome {
        ScanResult result;
        const CategoryRec* failed = nullptr;
        std::vector<std::string> hits;
        std::vector<std::uint64_t> steps;
    };
    Outcome Scan(ScanField field, std::uint64_t stopAt = 0) {
        Outcome o;
        o.result = ScanCategories(
            categories, "cake", field,
            [&](std::uint64_t done) {
                o.steps.push_back(done);
                return stopAt == 0 || done < stopAt;
            },
            &o.failed);
        for (const SearchHit* h = SearchHitList; h; h = h->Next)
            o.hits.push_back(std::string(h->CategoryName) + "\t" + h->Title);
        FreeSearchHits();
        return o;
    }
    // The steps seen, with the repeats of a wait for the readers left out: 1, 2, 3, ... each once.
    static bool OneAfterTheOther(const std::vector<std::uint64_t>& steps, std::uint64_t last) {
        std::uint64_t expected = 1;
        for (std::uint64_t s : steps) {
            if (s == expected - 1) continue;
            if (s != expected) return false;
            ++expected;
        }
        return expected == last + 1;
    }

    std::vector<const CategoryRec*> categories;
};

TEST_F(LargeCategorySearchTest, EveryHitInListOrderAndEveryStepOnce) {
    for (ScanField field : {ScanField::Titles, ScanField::Ingredients}) {
        const Outcome o = Scan(field);
        EXPECT_EQ(o.result, ScanResult::Finished);
        std::vector<std::string> expected = {"Alpha\ta cake"};
        for (const std::string& hit : BigHits(field)) expected.push_back(hit);
        expected.push_back("Gamma\tg cake");
        EXPECT_EQ(o.hits, expected);
        EXPECT_TRUE(OneAfterTheOther(o.steps, kBig + 2));
    }
}

TEST_F(LargeCategorySearchTest, StoppedAtAStepKeepsTheHitsOfTheStepsBefore) {
    for (std::uint64_t stopAt : {std::uint64_t{1}, std::uint64_t{9000}, std::uint64_t{kBig + 1}}) {
        const Outcome o = Scan(ScanField::Titles, stopAt);
        EXPECT_EQ(o.result, ScanResult::Stopped) << stopAt;
        EXPECT_EQ(o.steps.back(), stopAt);
        std::vector<std::string> expected = {"Alpha\ta cake"};
        for (const std::string& hit : BigHits(ScanField::Titles, static_cast<int>(stopAt) - 1)) expected.push_back(hit);
        EXPECT_EQ(o.hits, expected) << stopAt;
    }
}

// Steps the one they go to says it would only count are passed over, in runs of changing length: the
// calls and the runs passed over still come to every recipe once, in order, with the same hits; a stop
// asked for at a called step keeps the hits before it.
TEST_F(LargeCategorySearchTest, StepsPassedOverQuietlyStillComeOnceEachWithTheSameHits) {
    for (ScanField field : {ScanField::Titles, ScanField::Ingredients}) {
        for (std::uint64_t stopAt : {std::uint64_t{0}, std::uint64_t{9001}}) {
            std::uint64_t seen = 0;  // the steps called or passed over
            bool inOrder = true;
            std::uint64_t calls = 0;
            const QuietSteps quiet{[&]() -> std::uint64_t {
                                       // 0 to 96 steps; never across the step asked to stop at
                                       std::uint64_t n = (seen * 7) % 97;
                                       if (stopAt > seen) n = std::min(n, stopAt - seen - 1);
                                       return n;
                                   },
                                   [&](std::uint64_t steps) { seen += steps; }};
            RecipeScan scan(categories, "cake", field);
            const ScanResult result = scan.Run(
                [&](std::uint64_t done) {
                    ++calls;
                    if (done != seen) {
                        inOrder = inOrder && done == seen + 1;
                        seen = done;
                    }
                    return stopAt == 0 || done < stopAt;
                },
                nullptr, &quiet);
            std::vector<std::string> hits;
            for (const SearchHit* h = SearchHitList; h; h = h->Next) hits.push_back(std::string(h->CategoryName) + "\t" + h->Title);
            FreeSearchHits();
            std::vector<std::string> expected = {"Alpha\ta cake"};
            const int upTo = stopAt == 0 ? kBig : static_cast<int>(stopAt) - 1;
            for (const std::string& hit : BigHits(field, upTo)) expected.push_back(hit);
            if (stopAt == 0) expected.push_back("Gamma\tg cake");
            EXPECT_EQ(result, stopAt == 0 ? ScanResult::Finished : ScanResult::Stopped) << stopAt;
            EXPECT_TRUE(inOrder) << stopAt;
            EXPECT_EQ(seen, stopAt == 0 ? std::uint64_t{kBig + 2} : stopAt) << stopAt;
            EXPECT_EQ(hits, expected) << stopAt;
            EXPECT_LT(calls, std::uint64_t{kBig} / 4) << stopAt;
        }
    }
}

// The data file ends inside the texts of a recipe in the middle of Big: the hits before it, in order,
// and the search says where it stopped, however far other threads had read.
TEST_F(LargeCategorySearchTest, AReadFailureInTheMiddleKeepsTheHitsBeforeIt) {
    const int cutAt = 12345;
    std::uint32_t offset = 0;
    // Big selected: its records' offsets are at hand.
    Win().CategoryListBox->SetSelIndex(1);
    Win().CategorySelChange();
    int i = 0;
    for (const RecipeNode* n = Store().RecipeList; n; n = n->Next, ++i)
        if (i == cutAt) offset = n->Rec.TextOffset;
    ASSERT_GT(offset, 0u);
    std::filesystem::resize_file(DataPath(FieldText(categories[1]->DataFile)), offset + 3);
    const Outcome o = Scan(ScanField::Ingredients);
    EXPECT_EQ(o.result, ScanResult::ReadFailed);
    ASSERT_NE(o.failed, nullptr);
    EXPECT_EQ(FieldText(o.failed->Name), "Big");
    std::vector<std::string> expected = {"Alpha\ta cake"};
    for (const std::string& hit : BigHits(ScanField::Ingredients, cutAt)) expected.push_back(hit);
    EXPECT_EQ(o.hits, expected);
    EXPECT_TRUE(OneAfterTheOther(o.steps, 1 + cutAt));
}

// A scan is made before its progress window and reads from then on; should the window never come to
// run it, it adds no hit, and nothing of it is left reading.
TEST_F(LargeCategorySearchTest, AScanMadeButNeverRunAddsNoHitAndStopsReading) {
    for (ScanField field : {ScanField::Titles, ScanField::Ingredients}) {
        { RecipeScan unrun(categories, "cake", field); }
        EXPECT_EQ(SearchHitList, nullptr);
        const Outcome o = Scan(field);
        EXPECT_EQ(o.result, ScanResult::Finished);
        EXPECT_EQ(o.hits.size(), BigHits(field).size() + 2);
    }
}

}  // namespace
