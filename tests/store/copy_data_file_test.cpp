// SPDX-License-Identifier: MIT
// CopyDataFile: whole copies of any size, refusal of impossible copies, and no partial copy left when a
// read or write fails on the way.
#include <climits>

#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"

namespace {

class CopyDataFileTest : public StoreTest {
protected:
    int Copy(const std::string& from, const std::string& to) {
        return CopyDataFile(Path(from).c_str(), Path(to).c_str());
    }
};

// Bytes that differ from piece to piece, so a piece copied twice or out of order shows.
Bytes PatternBytes(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + i / kCopyBufferSize) & 0xff);
    return b;
}

TEST_F(CopyDataFileTest, CopiesFilesOfEverySize) {
    // Sizes that end exactly on a piece and one that leaves a short last piece.
    const std::size_t piece = kCopyBufferSize;
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, piece, 2 * piece, 2 * piece + 904}) {
        const Bytes source = PatternBytes(size);
        WriteBytes("a.rcp", source);
        WriteText("b.rcp", "old contents longer than some copies");
        EXPECT_EQ(Copy("a.rcp", "b.rcp"), 0) << size;
        EXPECT_EQ(ReadBytes("b.rcp"), source) << size;
        EXPECT_EQ(ReadBytes("a.rcp"), source) << size;
    }
}

TEST_F(CopyDataFileTest, RefusesWhatCannotBeCopied) {
    WriteText("a.rcp", "data");
    std::filesystem::create_directory(Path("sub"));
    struct Case {
        const char* name;
        std::string from;
        std::string to;
    };
    const Case cases[] = {
        {"missing source", "missing.rcp", "b.rcp"},
        {"source is a directory", "sub", "b.rcp"},
        {"target in a missing directory", "a.rcp", "nowhere/b.rcp"},
        {"target is a directory", "a.rcp", "sub"},
        // Creating the target would empty the source.
        {"same file", "a.rcp", "a.rcp"},
        {"same file by another path", "a.rcp", "sub/../a.rcp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Copy(c.from, c.to), 1) << c.name;
        EXPECT_EQ(ReadText("a.rcp"), "data") << c.name;
        EXPECT_FALSE(Exists("b.rcp")) << c.name;
        EXPECT_FALSE(Exists("nowhere")) << c.name;
    }
}

TEST_F(CopyDataFileTest, SameFileThroughAHardLinkIsRefused) {
    WriteText("a.rcp", "data");
    std::filesystem::create_hard_link(Path("a.rcp"), Path("link.rcp"));
    EXPECT_EQ(Copy("a.rcp", "link.rcp"), 1);
    EXPECT_EQ(ReadText("a.rcp"), "data");
}

// Each counted operation of the copy fails in turn (once, or every write from then on as on a full disk):
// the copy either reports failure and leaves no target, or succeeds completely.
TEST_F(CopyDataFileTest, AFailureOnTheWayLeavesNoPartialCopy) {
    // Three pieces, so that a failure after a piece has gone out is met as well.
    const Bytes source = PatternBytes(2 * kCopyBufferSize + 904);
    WriteBytes("a.rcp", source);
    for (FaultMode mode : {FaultMode::FailOnce, FaultMode::DiskFull}) {
        int failures = 0;
        bool reached = true;
        for (long n = 1; reached; ++n) {
            std::filesystem::remove(Path("b.rcp"));
            SetFaultPlan({mode, n});
            int result = Copy("a.rcp", "b.rcp");
            reached = CountedOperations() >= n;
            ClearFaultPlan();
            EXPECT_EQ(ReadBytes("a.rcp"), source) << "operation " << n;
            if (result == 1) {
                ++failures;
                EXPECT_FALSE(Exists("b.rcp")) << "partial copy after a failure at operation " << n;
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(ReadBytes("b.rcp"), source) << "operation " << n;
            }
            ASSERT_LT(n, 1000) << "the copy never got past the fault";
        }
        EXPECT_GT(failures, 0) << "no operation of the copy could be made to fail";
    }
}

TEST_F(CopyDataFileTest, AFullDiskIsAFailure) {
    WriteBytes("a.rcp", PatternBytes(100));
    SetFaultPlan({FaultMode::DiskFull, 1});
    EXPECT_EQ(Copy("a.rcp", "b.rcp"), 1);
    ClearFaultPlan();
    EXPECT_FALSE(Exists("b.rcp"));
}

}  // namespace
