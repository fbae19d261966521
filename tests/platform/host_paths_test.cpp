// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/host_paths.h"

namespace {

// Checks how a path typed in DOS or Unix style becomes a host path. The fixture points the
// removable-media setting at a fresh temporary directory, whose subdirectories then play the
// mounted media, so a test mounts one with mkpath() before it maps a path. The setting outlives a
// test, so TearDown() must reset it before Media is destroyed and its directory removed.
class HostPaths : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Media.isValid());
        SetRemovableMediaDirForTesting(Media.path());
    }
    void TearDown() override { SetRemovableMediaDirForTesting(QString()); }
    QTemporaryDir Media;
};

TEST_F(HostPaths, EndsWithEitherSeparator) {
    struct Case {
        const char* typed;
        bool ends;
    } cases[] = {{"A:\\", true}, {"dir/", true}, {"A:", false}, {"C:\\TRANSFER", false}, {"", false}, {"x\\y\\", true}};
    for (const Case& c : cases)
        EXPECT_EQ(EndsWithSeparator(c.typed), c.ends) << c.typed;
}

// Drives A and B, in either case, lead to the same medium: "B:\sub\category.idx" becomes CARD's
// path plus "/sub/category.idx". A tilde counts when it stands alone or before a separator, so
// "~user/x" stays as typed.
TEST_F(HostPaths, MapsWithAMountedMedium) {
    ASSERT_TRUE(QDir(Media.path()).mkpath("USBSTICK"));
    ASSERT_TRUE(QDir(Media.path()).mkpath("CARD"));  // first in name order
    const QString medium = Media.path() + "/CARD";
    const QString home = QDir::homePath();
    struct Case {
        const char* typed;
        QString host;
    } cases[] = {
        {"A:\\", medium + "/"},
        {"A:", medium},
        {"a:/sub", medium + "/sub"},
        {"B:\\sub\\category.idx", medium + "/sub/category.idx"},
        {"A:\\catgeory.idx", medium + "/catgeory.idx"},
        {"A:file.txt", medium + "/file.txt"},
        {"dir/", "dir/"},
        {"dir\\sub\\", "dir/sub/"},
        {"~/x", home + "/x"},
        {"~\\x", home + "/x"},
        {"~", home},
        {"~user/x", "~user/x"},
        {"/abs/path", "/abs/path"},
        {"C:\\TRANSFER", "C:/TRANSFER"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromStdString(MapTypedPath(c.typed)), c.host) << c.typed;
    EXPECT_EQ(RemovableMediumRoot(), medium);
}

TEST_F(HostPaths, WithoutAMediumTheDriveNamesNothing) {
    EXPECT_TRUE(RemovableMediumRoot().isEmpty());
    for (const char* typed : {"A:\\", "A:", "A:/sub", "b:\\catgeory.idx"}) {
        const QString mapped = QString::fromStdString(MapTypedPath(typed));
        EXPECT_TRUE(mapped.startsWith(NoMediumPath())) << typed;
        EXPECT_FALSE(QFileInfo::exists(mapped)) << typed;
        // Creating the path must fail too, or saving to an empty drive would quietly write to the
        // host disk.
        EXPECT_FALSE(QDir().mkpath(mapped)) << typed;
    }
}

TEST_F(HostPaths, KeepsCodePageNamesIntact) {
    ASSERT_TRUE(QDir(Media.path()).mkpath("M"));
    const std::string mapped = MapTypedPath("A:\\Cr\xE8me");  // cp1252 e-grave
    // The input is one byte per character, the result UTF-8: E8 must come back as C3 A8.
    EXPECT_EQ(QString::fromStdString(mapped), Media.path() + QString::fromUtf8("/M/Cr\xC3\xA8me"));
}

}  // namespace
