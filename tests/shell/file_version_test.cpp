// GetFileVer reads the version resource the program carries in its file.
#include "core/file_version.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GetFileVer, ReadsTheProgramsOwnVersion)
{
    // This test program links the main window and so carries the program's resource.
    int major = -1, minor = -1, release = -1, build = -1;
    QString text;
    // The test binary's own path is read, so the values checked are those of the version resource
    // its build embedded; the text and the release number come from the build definitions
    // VOVEZADUVA_TEST_VERSION and VOVEZADUVA_TEST_SUPPORTED.
    EXPECT_TRUE(GetFileVer(QCoreApplication::applicationFilePath(), major, minor, release, build, text));
    EXPECT_EQ(text, QStringLiteral(VOVEZADUVA_TEST_VERSION));
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 7);
    EXPECT_EQ(release, VOVEZADUVA_TEST_SUPPORTED);
    EXPECT_EQ(build, 22);
}

TEST(GetFileVer, NoResourceGivesZerosAndAnEmptyText)
{
    QTemporaryDir dir;
    QFile garbage(dir.filePath(QStringLiteral("not-elf")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // A file of 4096 bytes of 0x7f, with no readable executable structure.
    garbage.write(QByteArray(4096, '\x7f'));
    garbage.close();
    // Every input must fail: a real executable without the resource, the filled file, a path that
    // does not exist, and a folder.
    for (const QString& file : {QStringLiteral("/bin/sh"), dir.filePath(QStringLiteral("not-elf")),
                                dir.filePath(QStringLiteral("missing")), dir.path()}) {
        int major = -1, minor = -1, release = -1, build = -1;
        QString text = QStringLiteral("old");
        EXPECT_FALSE(GetFileVer(file, major, minor, release, build, text)) << file.toStdString();
        // The outputs start at -1 and "old", so these checks show that a failed call overwrites
        // them rather than leaving them as they were.
        EXPECT_EQ(major + minor + release + build, 0);
        EXPECT_TRUE(text.isEmpty());
    }
}
