// SPDX-License-Identifier: MIT
#pragma once
// The approach other recipe managers take: every recipe in one SQLite table, searched with
// LIKE '%text%'. The table is built once from the generated store and kept beside it.
#include <cstddef>
#include <string>

#include "bench/plain_scan.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteRecipes {
public:
    // Opens (building it first when missing or incomplete) the table of all recipes of `categories`.
    SqliteRecipes(const std::string& dbPath, const std::vector<ScanCategory>& categories);
    ~SqliteRecipes();
    SqliteRecipes(const SqliteRecipes&) = delete;
    SqliteRecipes& operator=(const SqliteRecipes&) = delete;

    // Runs the search and steps through every hit row; returns their number.
    std::size_t SearchTitles(const std::string& text);
    std::size_t SearchIngredients(const std::string& text);

private:
    void Build(const std::vector<ScanCategory>& categories);
    std::size_t Run(sqlite3_stmt* statement, const std::string& text);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* titles_ = nullptr;
    sqlite3_stmt* ingredients_ = nullptr;
};
