// SPDX-License-Identifier: MIT
#pragma once
// Imports run on a store in a temporary directory, and files to import written beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/import_files.h"
#include "store/store.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"

// One ingredient field as Meal-Master columns have it.
inline std::string MmItem(const std::string& amount, const std::string& unit, const std::string& text) {
    return std::string(7 - amount.size(), ' ') + amount + " " + unit + std::string(2 - unit.size(), ' ') + " " + text;
}

struct MmRecipe {
    std::string title;
    std::string categories;
    std::vector<std::string> ingredients;  // lines as in the file
    std::vector<std::string> directions;   // lines as in the file (indented by the writer of the test)
};

inline std::string MmFile(const std::vector<MmRecipe>& recipes) {
    std::string out = "Some chatter before the first recipe.\r\n\r\n";
    for (const MmRecipe& r : recipes) {
        out += "MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n\r\n";
        out += "      Title: " + r.title + "\r\n";
        out += " Categories: " + r.categories + "\r\n\r\n";
        for (const std::string& l : r.ingredients) out += l + "\r\n";
        out += "\r\n";
        for (const std::string& l : r.directions) out += "  " + l + "\r\n";
        out += "MMMMM\r\n\r\n";
    }
    return out;
}

class ImportTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        char pattern[] = "/tmp/zestory-input-XXXXXX";
        input_ = ::mkdtemp(pattern);
    }
    void TearDown() override {
        ResetStore();
        std::filesystem::remove_all(input_);
        StoreTest::TearDown();
    }

    std::string Input(const std::string& name, const std::string& bytes) const {
        const std::string path = input_ + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, BytesOf(bytes));
        return path;
    }

    // Opens the store as the program does and imports; the store is closed again afterwards.
    exchange::ImportSummary Import(exchange::ImportRequest request,
                                   std::vector<std::string>* rejected = nullptr) {
        ResetStore(dir_);
        EXPECT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
        exchange::ImportObserver observer;
        observer.rejected = [&](const std::string&, const exchange::SourceRecipe& r, const std::string& why) {
            if (rejected) rejected->push_back(r.title + ": " + why);
        };
        exchange::ImportSummary s = exchange::RunImport(request, observer);
        ResetStore();
        return s;
    }
    exchange::ImportSummary ImportPaths(std::vector<std::string> paths) {
        exchange::ImportRequest request;
        request.paths = std::move(paths);
        return Import(request);
    }

    StoreImage Reopened() {
        std::vector<std::string> problems;
        StoreImage image = ReopenStore(dir_, problems);
        EXPECT_EQ(problems, std::vector<std::string>{});
        ResetStore();
        return image;
    }

    std::string input_;
};
