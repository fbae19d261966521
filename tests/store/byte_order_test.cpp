// SPDX-License-Identifier: MIT
// The records' integers are little-endian in the files whatever the host's order: fixtures of known
// bytes are read to known values and written back to the same bytes.
#include "store/record_bytes.h"
#include "tests/store/store_bytes.h"
#include "tests/store/store_fixture.h"

namespace {

// A recipe record whose integers have a different value in every byte, so a swapped, shifted or
// dropped byte shows.
Bytes KnownRecipeRecord() {
    // The title field takes bytes 0 to 119 and is padded with zeros. The text offset follows at
    // 120 (four bytes), the ingredients length at 124 and the directions length at 126 (two bytes
    // each).
    Bytes b(128, '\0');
    const std::string title = "Leek soup";
    std::copy(title.begin(), title.end(), b.begin());
    // The last byte of each integer has its top bit set, so a decoder that goes through signed
    // char or a signed type shows up too.
    const unsigned char tail[] = {0x01, 0x02, 0x03, 0x84, 0x05, 0x86, 0x07, 0x88};
    std::copy(std::begin(tail), std::end(tail), b.begin() + 120);
    return b;
}
// The tail bytes read with the lowest first: 01 02 03 84 gives 0x84030201, 05 86 gives 0x8605 and
// 07 88 gives 0x8807.
constexpr std::uint32_t kKnownOffset = 0x84030201;
constexpr std::uint16_t kKnownIngredientsLen = 0x8605;
constexpr std::uint16_t kKnownDirectionsLen = 0x8807;

// A two-byte record count comes first, then one record of 154 bytes: name at 0, index file at 120,
// data file at 136, recipe count at 152. The "2 +" in each position skips the count.
Bytes KnownCategoryIndex() {
    Bytes b(2 + 154, '\0');
    b[0] = 0x01;  // one record
    const std::string name = "Soups", index = "Soups.idx", data = "Soups.rcp";
    std::copy(name.begin(), name.end(), b.begin() + 2);
    std::copy(index.begin(), index.end(), b.begin() + 2 + 120);
    std::copy(data.begin(), data.end(), b.begin() + 2 + 136);
    b[2 + 152] = 0x02;  // two recipes
    return b;
}

TEST(RecordBytes, IntegersAreReadAndWrittenLittleEndian) {
    const char bytes[] = {'\x78', '\x56', '\x34', '\x12'};
    EXPECT_EQ(ReadLittleEndian16(bytes), 0x5678);
    // The 16-bit read above takes only the first two of these bytes; this one takes all four.
    EXPECT_EQ(ReadLittleEndian32(bytes), 0x12345678u);
    char out[4] = {};
    WriteLittleEndian32(0x12345678u, out);
    EXPECT_EQ(Bytes(out, out + 4), Bytes(bytes, bytes + 4));
    WriteLittleEndian16(0xBEEF, out);
    // The cast is needed because plain char may be signed, and 0xEF would then compare as a
    // negative number.
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xEF);
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 0xBE);
}

TEST(RecordBytes, ARecipeRecordOfKnownBytesDecodesAndEncodesBack) {
    const Bytes known = KnownRecipeRecord();
    RecipeRec rec{};
    DecodeRecord(known.data(), rec);
    EXPECT_STREQ(rec.Title, "Leek soup");
    EXPECT_EQ(rec.TextOffset, kKnownOffset);
    EXPECT_EQ(rec.IngredientsLen, kKnownIngredientsLen);
    EXPECT_EQ(rec.DirectionsLen, kKnownDirectionsLen);
    // The buffer is filled with 0x55 so that a byte the encoder leaves unwritten, even in the
    // title's zero padding, differs from the known record.
    Bytes out(kRecipeRecBytes, '\x55');
    EncodeRecord(rec, out.data());
    EXPECT_EQ(out, known);
}

TEST(RecordBytes, ACategoryRecordOfKnownBytesDecodesAndEncodesBack) {
    const Bytes known = KnownCategoryIndex();
    CategoryRec rec{};
    // The count in front belongs to the file and not to the record, so decoding starts behind it.
    DecodeRecord(known.data() + kCountBytes, rec);
    EXPECT_STREQ(rec.Name, "Soups");
    EXPECT_STREQ(rec.IndexFile, "Soups.idx");
    EXPECT_STREQ(rec.DataFile, "Soups.rcp");
    EXPECT_EQ(rec.RecipeCount, 2);
    Bytes out(kCategoryRecBytes, '\x55');
    EncodeRecord(rec, out.data());
    EXPECT_EQ(out, Bytes(known.begin() + kCountBytes, known.end()));
}

// A separate suite is needed because GoogleTest doesn't allow TEST and TEST_F under one suite
// name, and this test needs the fixture's directory.
class ByteOrderStoreTest : public StoreTest {};

TEST_F(ByteOrderStoreTest, TheStoreReadsAndWritesFixturesOfKnownBytes) {
    const Bytes recipe = KnownRecipeRecord();
    Bytes recipes = recipe;
    Bytes second = recipe;
    second[0] = 'A';  // "Aeek soup" sorts first, so the file's order is kept by a list that appends
    recipes.insert(recipes.end(), second.begin(), second.end());
    WriteBytes("category.idx", KnownCategoryIndex());
    WriteBytes("Soups.idx", recipes);
    // The records' offset 0x84030201 lies far beyond these 65,536 bytes. The index is still
    // expected to load, and this test reads no recipe text.
    WriteBytes("Soups.rcp", Bytes(0x10000, 'x'));

    ASSERT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
    ASSERT_EQ(Store().CategoryCount, 1);
    // Loading the recipe index works on the current category, so it has to be set first.
    Store().CurrentCategory = GetCategory(0);
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 2);
    ASSERT_EQ(LoadRecipeIndex(nullptr), RecipeLoadResult::Ok);
    // Both records carry the same integers, so it doesn't matter here which of them comes first.
    const RecipeRec& first = GetRecipe(0)->Rec;
    EXPECT_EQ(first.TextOffset, kKnownOffset);
    EXPECT_EQ(first.IngredientsLen, kKnownIngredientsLen);
    EXPECT_EQ(first.DirectionsLen, kKnownDirectionsLen);

    ASSERT_TRUE(WriteRecipeIndexNow());
    // Equal bytes show that the integers were encoded back unchanged and that the records kept
    // their order.
    EXPECT_EQ(ReadBytes("Soups.idx"), recipes);
    ASSERT_TRUE(WriteCategoryIndexNow());
    EXPECT_EQ(ReadBytes("category.idx"), KnownCategoryIndex());
}

}  // namespace
