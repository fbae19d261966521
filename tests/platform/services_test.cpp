// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/start_program.h"
#include "platform/wait_cursor.h"

namespace {

// Checks two small services: a wait cursor tied to the lifetime of objects, and starting a program
// from its path. The cursor test uses nested scopes, so the point where each object dies is
// visible in the code. The program test writes a small shell script under an awkward name, starts
// it and waits for the marker file it leaves.
TEST(WaitCursor, ShownWhileTheObjectLives) {
    EXPECT_FALSE(IsWaitCursorShown());
    {
        TWaitCursor outer;
        EXPECT_TRUE(IsWaitCursorShown());
        {
            TWaitCursor inner;
            EXPECT_TRUE(IsWaitCursorShown());
        }
        // The inner object is gone but the outer one still lives, so the cursor must stay.
        EXPECT_TRUE(IsWaitCursorShown());
    }
    EXPECT_FALSE(IsWaitCursorShown());
}

TEST(StartProgram, RunsThePathAsOneProgramWithoutAShell) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Blanks and a semicolon in the name: a shell would split it or run a second command.
    const QString program = dir.filePath("my prog;touch broken.sh");
    const QString marker = dir.filePath("started");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The text goes to a .tmp file that is then renamed, so the marker appears with its content
    // complete and the wait below cannot catch it half written.
    script.write("#!/bin/sh\npwd > \"" + QFile::encodeName(marker) + ".tmp\" && mv \"" + QFile::encodeName(marker) +
                 ".tmp\" \"" + QFile::encodeName(marker) + "\"\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(StartProgram(program));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    QFile result(marker);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(result.readAll()).trimmed(), QDir::currentPath());  // the current directory is kept
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("broken.sh")));
}

TEST(StartProgram, AMissingProgramReportsFailure) {
    EXPECT_FALSE(StartProgram(QStringLiteral("/nonexistent/dir/vinmora.exe")));
    EXPECT_FALSE(StartProgram(QString()));
}

}  // namespace
