// SPDX-License-Identifier: MIT
#include "bench/sqlite_reference.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

// Keeps a copy of the recipe store in one SQLite table and answers substring searches from it. The
// constructor reuses an existing database if it is no older than the index files and holds the
// expected number of rows; otherwise Build fills it again from the store's files, turning their
// bytes into UTF-8. Two statements are then prepared and kept for the object's life, and both
// searches pass one of them to Run. SQLite errors that go through Check become exceptions carrying
// the library's message.
void Check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// SQLite stores text as UTF-8; the store's bytes are Windows-1252 (the generator uses only its
// Latin-1 letters, which map one to one).
std::string Utf8(const char* text, std::size_t n) {
    std::string out;
    // The extra sixteenth is room for accented letters, which double in size. It only saves
    // reallocations; a text with more of them still grows as needed.
    out.reserve(n + n / 16);
    for (std::size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // The reverse of ToCp1252: 0xE9 becomes C3 (0xC0 | 3) and A9 (0x80 | 0x29).
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A missing table makes the prepare fail and counts as 0 rows, which sends the constructor to
// Build for a store that has recipes.
std::size_t RowCount(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM recipes", -1, &st, nullptr) != SQLITE_OK) return 0;
    std::size_t n = sqlite3_step(st) == SQLITE_ROW ? static_cast<std::size_t>(sqlite3_column_int64(st, 0)) : 0;
    // An unfinished SELECT would keep the table locked and make Build's DROP TABLE fail.
    sqlite3_finalize(st);
    return n;
}

}  // namespace

SqliteRecipes::SqliteRecipes(const std::string& dbPath, const std::vector<ScanCategory>& categories) {
    // A copy older than any of the store's files was made from an earlier store.
    std::error_code error;
    // The overload with an error code reports a missing file without throwing. It runs before
    // sqlite3_open, which can create the file.
    const auto made = std::filesystem::last_write_time(dbPath, error);
    bool stale = static_cast<bool>(error);
    for (const ScanCategory& c : categories)
        if (!stale && std::filesystem::last_write_time(c.IndexPath, error) > made) stale = true;
    Check(db_, sqlite3_open(dbPath.c_str(), &db_), "open");
    std::size_t expected = 0;
    for (const ScanCategory& c : categories) expected += c.Recipes;
    // The count catches a build that broke off: the rows are inserted in one transaction after the
    // table is created, so without the COMMIT the table stays empty.
    if (stale || RowCount(db_) != expected) Build(categories);
    // Run reads columns 0 and 1 by position, so category and title must stay first.
    const char* columns =
        "SELECT category, title, data_file, text_offset, ingredients_len, directions_len FROM recipes ";
    Check(db_, sqlite3_prepare_v2(db_, (std::string(columns) + "WHERE title LIKE ?1").c_str(), -1, &titles_, nullptr),
          "prepare");
    Check(db_,
          sqlite3_prepare_v2(db_, (std::string(columns) + "WHERE ingredients LIKE ?1").c_str(), -1, &ingredients_,
                             nullptr),
          "prepare");
}

// Statements go before the connection, because sqlite3_close refuses to close while any are left.
// Finalizing a null statement does nothing.
SqliteRecipes::~SqliteRecipes() {
    sqlite3_finalize(titles_);
    sqlite3_finalize(ingredients_);
    sqlite3_close(db_);
}

void SqliteRecipes::Build(const std::vector<ScanCategory>& categories) {
    // BEGIN comes last, so all the inserts share one transaction; committing each row separately
    // would be far slower.
    Check(db_,
          sqlite3_exec(db_,
                       "DROP TABLE IF EXISTS recipes;"
                       "CREATE TABLE recipes(id INTEGER PRIMARY KEY, category TEXT, title TEXT, "
                       "ingredients TEXT, directions TEXT, data_file TEXT, text_offset INTEGER, "
                       "ingredients_len INTEGER, directions_len INTEGER);"
                       "BEGIN;",
                       nullptr, nullptr, nullptr),
          "create");
    sqlite3_stmt* insert = nullptr;
    // NULL for the id lets SQLite number the rows.
    Check(db_,
          sqlite3_prepare_v2(db_, "INSERT INTO recipes VALUES(NULL, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1, &insert,
                             nullptr),
          "prepare insert");
    std::vector<char> index, data;
    for (const ScanCategory& c : categories) {
        if (!ReadWholeFile(c.IndexPath, index) || !ReadWholeFile(c.DataPath, data))
            throw std::runtime_error("cannot read " + c.IndexPath);
        const std::string category = Utf8(c.Name.data(), c.Name.size());
        // The index is read as packed records; a remainder shorter than one record is ignored.
        for (std::size_t i = 0; i + sizeof(RecipeRec) <= index.size(); i += sizeof(RecipeRec)) {
            RecipeRec rec;
            // Copied out because a position in a char buffer need not be aligned for RecipeRec.
            std::memcpy(&rec, index.data() + i, sizeof rec);
            // A title that fills its field may have no terminator, so the length is limited to the
            // field.
            const std::string title = Utf8(rec.Title, strnlen(rec.Title, sizeof rec.Title));
            const std::string ingredients = Utf8(data.data() + rec.TextOffset, rec.IngredientsLen);
            // Directions directly follow the ingredients: offset 1000 with 300 bytes of
            // ingredients puts them at 1300.
            const std::string directions = Utf8(data.data() + rec.TextOffset + rec.IngredientsLen, rec.DirectionsLen);
            sqlite3_bind_text(insert, 1, category.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, ingredients.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, directions.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, c.DataFile.c_str(), -1, SQLITE_TRANSIENT);
            // Offset and lengths describe the bytes in the data file, not the UTF-8 columns, which
            // can be longer.
            sqlite3_bind_int64(insert, 6, rec.TextOffset);
            sqlite3_bind_int(insert, 7, rec.IngredientsLen);
            sqlite3_bind_int(insert, 8, rec.DirectionsLen);
            Check(db_, sqlite3_step(insert), "insert");
            // The statement must be reset before the next record's values can be bound.
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    Check(db_, sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr), "commit");
}

std::size_t SqliteRecipes::Run(sqlite3_stmt* statement, const std::string& text) {
    // LIKE treats % and _ in the text as wildcards, and an empty text matches every recipe.
    // Accented letters must come in as UTF-8 to match the stored columns.
    const std::string pattern = "%" + text + "%";
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    std::size_t rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // Take what a result list needs, as the program's hits do.
        if (sqlite3_column_text(statement, 0) && sqlite3_column_text(statement, 1)) ++rows;
    }
    // A search that ran to its end leaves SQLITE_DONE here; other codes mean the count is
    // incomplete.
    Check(db_, rc, "search");
    return rows;
}

std::size_t SqliteRecipes::SearchTitles(const std::string& text) { return Run(titles_, text); }
std::size_t SqliteRecipes::SearchIngredients(const std::string& text) { return Run(ingredients_, text); }
