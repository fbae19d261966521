// SPDX-License-Identifier: MIT
// MasterCook's zipped export: stored and deflated members, sizes after the data, a member found by
// its content, and archives that are cut short, damaged, encrypted, of an unknown method or built
// to explode.
#include "exchange/mastercook_zip.h"

#include <zlib.h>

#include <cstdint>

#include "exchange/mastercook_xml.h"
#include "tests/exchange/reader_fixtures.h"

namespace {

using exchange::ReadMasterCookZip;
using exchange::SourceRecipe;
using namespace exchange_test;
using ::testing::ElementsAre;

// A minimal zip writer: local headers, data, central directory and end record.
class ZipBuilder {
public:
    // Each call appends a finished member to out_ and the matching directory entry to central_, so
    // the two stay in the same order and Finish only has to join them.
    void Add(const std::string& name, const std::string& content, bool deflate) {
        const std::string packed = deflate ? Deflate(content) : content;
        // The checksum covers the content before compression, because a reader checks it against
        // what it has unpacked.
        const auto crc = static_cast<std::uint32_t>(
            crc32_z(0, reinterpret_cast<const Bytef*>(content.data()), content.size()));
        // Taken before out_ grows, so that it is the position of this member's local header; the
        // directory entry needs it below.
        const auto offset = static_cast<std::uint32_t>(out_.size());
        std::string header;
        Put32(header, 0x04034b50);
        Put16(header, 20);
        Put16(header, 0);
        // Method 8 is deflate and 0 is stored. For a stored member the two sizes written below are
        // equal.
        Put16(header, deflate ? 8 : 0);
        Put32(header, 0);
        Put32(header, crc);
        Put32(header, static_cast<std::uint32_t>(packed.size()));
        Put32(header, static_cast<std::uint32_t>(content.size()));
        Put16(header, static_cast<std::uint16_t>(name.size()));
        Put16(header, 0);
        out_ += header + name + packed;
        std::string entry;
        Put32(entry, 0x02014b50);
        Put16(entry, 20);
        // The directory entry repeats the local header's fields from the version to the length of
        // the extra field. The header is 30 bytes long; without its 4-byte signature, 26 remain.
        entry += header.substr(4, 26);
        Put16(entry, 0);
        Put16(entry, 0);
        Put16(entry, 0);
        Put32(entry, 0);
        Put32(entry, offset);
        central_ += entry + name;
        ++count_;
    }

    // Changes nothing in the builder, so it can be called at any point and gives a complete
    // archive of the members added so far.
    std::string Finish() const {
        std::string end;
        Put32(end, 0x06054b50);
        Put16(end, 0);
        Put16(end, 0);
        Put16(end, count_);
        Put16(end, count_);
        Put32(end, static_cast<std::uint32_t>(central_.size()));
        // The directory follows the members directly, so the length of out_ is also the
        // directory's position.
        Put32(end, static_cast<std::uint32_t>(out_.size()));
        Put16(end, 0);
        return out_ + central_ + end;
    }

    static std::string Deflate(const std::string& content) {
        z_stream z{};
        // The negative window size makes zlib write a bare deflate stream without its own header
        // and checksum, which is the form a zip member holds.
        deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
        // deflateBound gives the largest size the result can take, so a single call with Z_FINISH
        // can complete the stream and must return Z_STREAM_END. The unused tail is cut off
        // afterwards.
        std::string out(deflateBound(&z, content.size()), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
        z.avail_in = static_cast<uInt>(content.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }

private:
    // Low byte first, as zip stores its numbers. With Put32 writing the low half first, 0x04034b50
    // becomes the bytes 50 4B 03 04, the "PK\x03\x04" that the tests search for.
    static void Put16(std::string& s, std::uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    }
    static void Put32(std::string& s, std::uint32_t v) {
        Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
        Put16(s, static_cast<std::uint16_t>(v >> 16));
    }

    // The directory is gathered apart from the members because it has to come after the last of
    // them, and more may still be added.
    std::string out_, central_;
    // Sixteen bits wide, like the field in the end record: after 65536 members it has wrapped
    // round to 0.
    std::uint16_t count_ = 0;
};

// The recipes of the fixture's XML read directly, to compare with what the archive gives.
std::vector<SourceRecipe> Expected() { return exchange::ReadMasterCookXml(Fixture("mx2_three_recipes.mx2"), MarkingDecoder()); }

// The ASSERT leaves only this helper, so a caller that loops over several archives goes on with
// the next one. It also keeps the loop below from indexing past the shorter list.
void ExpectSame(const std::vector<SourceRecipe>& got, const std::vector<SourceRecipe>& want, const char* name) {
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].problem, "") << name;
        EXPECT_EQ(got[k].title, want[k].title) << name;
        EXPECT_EQ(got[k].ingredients, want[k].ingredients) << name;
        EXPECT_EQ(got[k].directions, want[k].directions) << name;
        EXPECT_EQ(got[k].categories, want[k].categories) << name;
        EXPECT_EQ(got[k].extras, want[k].extras) << name;
        EXPECT_EQ(got[k].verbatim, want[k].verbatim) << name;
    }
}

TEST(MasterCookZipTest, ArchivesAsToolsWriteThem) {
    for (const char* name : {"mz2_deflated.mz2", "mz2_stored_unnamed.mz2", "mz2_data_descriptor.mz2"}) {
        const std::string file = Fixture(name);
        EXPECT_TRUE(exchange::LooksLikeMasterCookZip(file)) << name;
        ExpectSame(ReadMasterCookZip(file, MarkingDecoder()), Expected(), name);
    }
    // The data-descriptor fixture really has its sizes after the data; without the directory that
    // repeats them, the deflated stream's own end tells where the member ends.
    const std::string streamed = Fixture("mz2_data_descriptor.mz2");
    // Byte 6 begins the flags of the first local header, and bit 3 (0x08) says that the sizes
    // follow the data. Without this check a replaced fixture could quietly stop testing that form.
    EXPECT_TRUE(streamed[6] & 0x08);
    const std::size_t directory = streamed.find("PK\x01\x02");
    ASSERT_NE(directory, std::string::npos);
    ExpectSame(ReadMasterCookZip(std::string_view(streamed).substr(0, directory), MarkingDecoder()), Expected(),
               "sizes after the data, no directory");
}

TEST(MasterCookZipTest, StreamedMembersWithoutTheDirectory) {
    const std::string file = Fixture("mz2_two_streamed.mz2");
    // The first length is the whole file, the second stops right before the directory. Both must
    // give the same recipes, although in the second the end of each member has to be found from
    // its data.
    for (const std::size_t length : {file.size(), file.find("PK\x01\x02")}) {
        const auto recipes = ReadMasterCookZip(std::string_view(file).substr(0, length), MarkingDecoder());
        EXPECT_THAT(Titles(recipes), ElementsAre("First", "Second", "Smørrebrød & more")) << length;
        EXPECT_EQ(Problems(recipes), 0u) << length;
    }
}

// The recipes come back in the order of the members. A folder entry and a picture add neither a
// recipe nor a problem, and the extension counts in capitals too.
TEST(MasterCookZipTest, EveryMemberThatHoldsRecipes) {
    ZipBuilder zip;
    zip.Add("notes/", "", false);
    zip.Add("first.MX2", Fixture("mx2_summary_last.mx2"), true);
    zip.Add("picture.jpg", std::string(5000, '\xff'), true);
    zip.Add("second.mx2", Fixture("mx2_utf8.mx2"), false);
    const auto recipes = ReadMasterCookZip(zip.Finish(), MarkingDecoder());
    EXPECT_THAT(Titles(recipes), ElementsAre("First", "Second", "Smørrebrød & more"));
    EXPECT_EQ(Problems(recipes), 0u);
}

TEST(MasterCookZipTest, CutShortAtEveryLength) {
    const std::string file = Fixture("mz2_deflated.mz2");
    // The name's length is at bytes 26 and 27 of the local header, the packed size from byte 18,
    // both low byte first. Two bytes of the size are enough while the packed data is under 64 KiB,
    // and the sum below counts no extra field. The casts keep bytes above 0x7F from turning
    // negative.
    const std::size_t nameLength = static_cast<unsigned char>(file[26]) | (static_cast<unsigned char>(file[27]) << 8);
    const std::size_t packed = static_cast<unsigned char>(file[18]) | (static_cast<unsigned char>(file[19]) << 8);
    const std::size_t dataEnd = 30 + nameLength + packed;
    // Starts at 0, so even empty input has to yield an entry that reports the problem. From
    // dataEnd on the member is complete and the missing directory must not be held against it.
    for (std::size_t length = 0; length < file.size(); ++length) {
        const auto recipes = ReadMasterCookZip(std::string_view(file).substr(0, length), MarkingDecoder());
        ASSERT_FALSE(recipes.empty()) << length;
        if (length < dataEnd)
            EXPECT_GE(Problems(recipes), 1u) << "cut at " << length;
        else
            EXPECT_EQ(Problems(recipes), 0u) << "only the directory is missing at " << length;
    }
}

TEST(MasterCookZipTest, CutShortKeepsWhatCameBefore) {
    const std::string file = Fixture("mz2_stored_unnamed.mz2");
    // Cut right after the first recipe's end tag: the first stands, the cut is accounted for.
    const std::size_t end = file.find("</RcpE>") + 7;
    const auto between = ReadMasterCookZip(std::string_view(file).substr(0, end), MarkingDecoder());
    ASSERT_GE(between.size(), 2u);
    EXPECT_EQ(between[0].title, "Jo’s \"Best\" Salsa & Chips");
    EXPECT_EQ(between[0].problem, "");
    // Everything after the first recipe has to be flagged, however many entries the reader uses to
    // account for the cut.
    EXPECT_EQ(Problems(between), between.size() - 1);
    // Cut inside the second recipe: the XML reader flags that one.
    const std::size_t inside = file.find("long-grain", end);
    const auto middle = ReadMasterCookZip(std::string_view(file).substr(0, inside), MarkingDecoder());
    ASSERT_GE(middle.size(), 2u);
    EXPECT_EQ(middle[0].problem, "");
    EXPECT_EQ(middle[1].title, "Plain Rice");
    EXPECT_EQ(middle[1].problem, "the file ends in the middle of the recipe");
}

TEST(MasterCookZipTest, LooksLikeByNameOrContent) {
    // Builds an archive with a single member, so that name, content and compression can be varied
    // one at a time.
    const auto zipOf = [](const std::string& name, const std::string& content, bool deflate) {
        ZipBuilder zip;
        zip.Add(name, content, deflate);
        return zip.Finish();
    };
    // Either sign is enough: an .mx2 name in any case with content that is no XML, or MasterCook
    // XML under another name, stored or deflated. A bare local header signature with nothing
    // behind it has neither.
    EXPECT_TRUE(exchange::LooksLikeMasterCookZip(zipOf("a.mx2", "not XML at all", false)));
    EXPECT_TRUE(exchange::LooksLikeMasterCookZip(zipOf("A.MX2", "not XML at all", true)));
    EXPECT_FALSE(exchange::LooksLikeMasterCookZip(zipOf("a.txt", "not XML at all", false)));
    EXPECT_TRUE(exchange::LooksLikeMasterCookZip(zipOf("a.txt", "<mx2><RcpE name=\"x\"/></mx2>", false)));
    EXPECT_TRUE(exchange::LooksLikeMasterCookZip(zipOf("a.txt", "<mx2><RcpE name=\"x\"/></mx2>", true)));
    EXPECT_FALSE(exchange::LooksLikeMasterCookZip("PK\x03\x04"));
}

struct DamageCase {
    const char* name;
    // Used as an index into the whole file; the cases build it from the position of the second
    // local header.
    std::size_t offset;  // into the first local header
    char value;
    std::string problem;  // start of every recipe's problem
};

TEST(MasterCookZipTest, DamagedArchives) {
    const std::string stored = Fixture("mz2_stored_unnamed.mz2");
    // The search starts at 4 to pass the signature of the first member and find the next one.
    const std::size_t second = stored.find("PK\x03\x04", 4);
    ASSERT_NE(second, std::string::npos);
    const std::string member = "the archive member \"export.dat\" ";
    // The first offset skips the 30 header bytes and the ten letters of "export.dat", then goes
    // 100 bytes into the data. Offset 6 is the flags, where bit 0 means encrypted, and offset 8 is
    // the method, where 0x0c is the 12 in the message.
    const DamageCase cases[] = {
        {"a byte of the data changed", second + 30 + 10 + 100, 'Z', member + "does not match its checksum"},
        {"encrypted", second + 6, '\x01', member + "is encrypted"},
        {"unknown method", second + 8, '\x0c', member + "is compressed by method 12"},
    };
    for (const DamageCase& c : cases) {
        std::string file = stored;
        file[c.offset] = c.value;
        // The content decides: name the member .mx2 so that it is taken without reading it.
        file.replace(second + 30 + 7, 3, "mx2");
        // The directory holds a second copy of the name, and both have to agree. Starting at
        // second + 40 passes the header and the local name. Each replacement has the same length
        // as what it replaces, so no offset or size shifts.
        file.replace(file.find("export.dat", second + 40), 10, "export.mx2");
        const auto recipes = ReadMasterCookZip(file, MarkingDecoder());
        ASSERT_FALSE(recipes.empty()) << c.name;
        for (const auto& r : recipes) {
            std::string want = c.problem;
            // The cases were written with the member's old name, so the expected message gets the
            // same renaming as the file.
            want.replace(want.find("export.dat"), 10, "export.mx2");
            EXPECT_EQ(r.problem.substr(0, want.size()), want) << c.name;
            EXPECT_FALSE(r.verbatim.empty()) << c.name;
        }
    }
}

TEST(MasterCookZipTest, FormsNotSupported) {
    ZipBuilder zip;
    zip.Add("a.mx2", Fixture("mx2_utf8.mx2"), false);
    const std::string file = zip.Finish();
    std::string wide = file;
    // Bytes 18 to 21 are the packed size in the first local header. The directory's copy is left
    // alone, so the mark in the local header has to be enough for the refusal.
    wide.replace(18, 4, "\xff\xff\xff\xff");  // the 64-bit form keeps its sizes elsewhere
    const auto zip64 = ReadMasterCookZip(wide, MarkingDecoder());
    ASSERT_EQ(zip64.size(), 1u);
    EXPECT_EQ(zip64[0].problem, "the archive member \"a.mx2\" is in the 64-bit zip form, which is not supported");

    // Stored, with its sizes after the data and no directory to repeat them: its end is unknown.
    std::string unsized = file.substr(0, file.find("PK\x01\x02"));
    // Sets the flag for sizes after the data. A deflated stream marks its own end, but stored
    // bytes do not, so the reader cannot tell where this member stops and returns the whole input
    // as verbatim.
    unsized[6] = '\x08';
    const auto recipes = ReadMasterCookZip(unsized, MarkingDecoder());
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].problem, "the archive member \"a.mx2\" is stored without its size");
    EXPECT_EQ(recipes[0].verbatim, unsized);
}

TEST(MasterCookZipTest, AtMostTheFilesAZipCanList) {
    ZipBuilder zip;
    zip.Add("a.mx2", Fixture("mx2_utf8.mx2"), false);
    // With the recipe file in front this makes 65536 members, one over the limit. The builder's
    // 16-bit count has wrapped to 0 by then, so the end record's number is no guide to how many
    // there are.
    for (int k = 0; k < 65535; ++k) zip.Add("x", "", false);
    const auto recipes = ReadMasterCookZip(zip.Finish(), MarkingDecoder());
    // One entry is the recipe read before the limit, the other reports the members left out.
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].title, "Smørrebrød & more");
    EXPECT_EQ(recipes[1].problem, "the archive holds more than 65535 files; the rest were not read");
    EXPECT_EQ(recipes[1].verbatim.substr(0, 4), "PK\x03\x04");
}

TEST(MasterCookZipTest, DeflatedDataDamaged) {
    std::string file = Fixture("mz2_deflated.mz2");
    // Changes 20 bytes, from 60 to 193 in steps of 7. XOR with a value other than zero always
    // alters a byte, so no step is without effect. Starting at 60 spares the fixed part of the
    // first header.
    for (std::size_t at = 60; at < 200; at += 7) file[at] = static_cast<char>(file[at] ^ 0x5A);
    const auto recipes = ReadMasterCookZip(file, MarkingDecoder());
    ASSERT_FALSE(recipes.empty());
    // No recipe may pass as whole, not even one that was unpacked before the damage showed.
    EXPECT_EQ(Problems(recipes), recipes.size());
}

TEST(MasterCookZipTest, ZipBombIsRefused) {
    // 16 MiB of one byte packs a thousand times over.
    ZipBuilder zip;
    zip.Add("bomb.mx2", std::string(std::size_t{16} << 20, '<'), true);
    const std::string file = zip.Finish();
    // Confirms that the input really is a bomb: under 1 MiB packed against 16 MiB unpacked.
    // Otherwise the refusal below would prove little.
    ASSERT_LT(file.size(), std::size_t{1} << 20);
    const auto recipes = ReadMasterCookZip(file, MarkingDecoder());
    ASSERT_EQ(recipes.size(), 1u);
    // The 47 characters end just before the limit itself, so the limit can change without breaking
    // this test.
    EXPECT_EQ(recipes[0].problem.substr(0, 47), "the archive member \"bomb.mx2\" inflates past the");
}

TEST(MasterCookZipTest, ArchivesWithoutRecipes) {
    ZipBuilder zip;
    zip.Add("readme.txt", "hello", false);
    const std::string noRecipes = zip.Finish();
    EXPECT_FALSE(exchange::LooksLikeMasterCookZip(noRecipes));
    // An archive without recipes gives one entry with a problem, not an empty list, so a caller
    // that reads it anyway still has something to report.
    const auto none = ReadMasterCookZip(noRecipes, MarkingDecoder());
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].problem, "the archive holds no MasterCook recipe file");

    // The signature is right, but the 15 bytes are too few for a 30-byte local header.
    const auto garbage = ReadMasterCookZip("PK\x03\x04 not really", MarkingDecoder());
    ASSERT_EQ(garbage.size(), 1u);
    EXPECT_EQ(garbage[0].problem, "the archive is damaged before its first file");
    EXPECT_FALSE(exchange::LooksLikeMasterCookZip(Fixture("mx2_three_recipes.mx2")));
}

} // namespace
