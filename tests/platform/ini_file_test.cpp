// The profile-style configuration file: reading and writing key by key
// without disturbing what the user wrote.
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using platform::IniFile;

namespace {

// Each test gets a fresh temporary folder. write and bytes put raw bytes into the ini file there
// and read them back, so tests can compare exact file contents.
class Ini : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Vovezaduva.ini")); }

    void write(const QByteArray& bytes)
    {
        QFile f(path());
        // An ASSERT here returns only from write; the file is closed when f leaves scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray bytes() const
    {
        QFile f(path());
        // A missing or unreadable file reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Section name used by every test. The lower-case [settings] in the first test still matches it,
// so section lookup ignores case.
const QString S = QStringLiteral("Settings");

} // namespace

TEST_F(Ini, ValuesAreTheRestOfTheLineUntouched)
{
    write("; comment\r\n[settings]\r\n Database = a=b \r\nUser_Name=\r\nPassword=   \r\n[Other]\r\nReports=x\r\n");
    IniFile ini(path());
    // Key lookup ignores case, and the value is everything after the first =, with spaces and
    // further = signs kept.
    EXPECT_EQ(ini.readString(S, QStringLiteral("database")), QStringLiteral(" a=b "));
    EXPECT_EQ(ini.readString(S, QStringLiteral("User_Name"), QStringLiteral("d")), QString());  // present, empty
    EXPECT_EQ(ini.readString(S, QStringLiteral("Password")), QStringLiteral("   "));
    EXPECT_EQ(ini.readString(S, QStringLiteral("Reports"), QStringLiteral("d")), QStringLiteral("d"));  // other section
    EXPECT_TRUE(ini.hasKey(S, QStringLiteral("User_Name")));
    EXPECT_FALSE(ini.hasKey(S, QStringLiteral("Backups")));
}

TEST_F(Ini, MissingFileReadsFallbacksAndIsCreatedByTheFirstWrite)
{
    IniFile ini(path());
    EXPECT_EQ(ini.readString(S, QStringLiteral("Database"), QStringLiteral("d")), QStringLiteral("d"));
    ini.writeInteger(S, QStringLiteral("ShiftForClose"), 0);
    ini.writeString(S, QStringLiteral("Database"), QStringLiteral("/opt/v/Data/Vovezaduva.fdb"));
    // The first write creates the file with the section; later keys follow in write order, each
    // ending in a bare \n.
    EXPECT_EQ(bytes(), QByteArray("[Settings]\nShiftForClose=0\nDatabase=/opt/v/Data/Vovezaduva.fdb\n"));
}

TEST_F(Ini, WritingKeepsCommentsOrderAndLineEndings)
{
    write("; nastavenia pracoviska\r\n[Settings]\r\nPassword=tajne\r\n; cesta\r\nDatabase=server:/db.fdb\r\n"
          "\r\n[Tlac]\r\nTlaciaren=HP\r\n");
    IniFile ini(path());
    // A key written in different case replaces that existing line, takes the new spelling and
    // keeps the file's \r\n. A new key goes after the section's last key, ahead of the blank line.
    ini.writeString(S, QStringLiteral("DATABASE"), QStringLiteral("iny:/db.fdb"));
    ini.writeString(S, QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    EXPECT_EQ(bytes(), QByteArray("; nastavenia pracoviska\r\n[Settings]\r\nPassword=tajne\r\n; cesta\r\n"
                                  "DATABASE=iny:/db.fdb\r\nUser_Name=SYSDBA\r\n\r\n[Tlac]\r\nTlaciaren=HP\r\n"));
}

TEST_F(Ini, MissingSectionIsAppendedAfterABlankLine)
{
    write("[Tlac]\nTlaciaren=HP");  // no line break at the end
    IniFile ini(path());
    ini.writeBool(S, QStringLiteral("ShiftForClose"), true);
    // The missing final line break is added before the blank line and the new section.
    EXPECT_EQ(bytes(), QByteArray("[Tlac]\nTlaciaren=HP\n\n[Settings]\nShiftForClose=1\n"));
    EXPECT_TRUE(ini.readBool(S, QStringLiteral("ShiftForClose"), false));
}

TEST_F(Ini, TextIsWindows1250)
{
    // The raw byte must read as the letter in the expected string, and á must be written back as a
    // single byte, so the file is Windows-1250 both ways.
    write("[Settings]\nReports=C:\\Zlo\x9eky\\Zostavy\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString(S, QStringLiteral("Reports")), QStringLiteral("C:\\Zložky\\Zostavy"));
    ini.writeString(S, QStringLiteral("Backups"), QStringLiteral("Zálohy"));
    EXPECT_TRUE(bytes().contains("Backups=Z\xe1lohy\n"));
}

TEST_F(Ini, AValueCannotBreakTheFileWithALineBreak)
{
    IniFile ini(path());
    ini.writeString(S, QStringLiteral("Password"), QStringLiteral("abc\n[Evil]\nx=1"));
    // Only the text before the first line break is stored, so no new section can appear.
    EXPECT_EQ(ini.readString(S, QStringLiteral("Password")), QStringLiteral("abc"));
    EXPECT_FALSE(bytes().contains("[Evil]"));
}

TEST_F(Ini, IntegersAndBooleans)
{
    write("[Settings]\nA= 1 \nB=0\nC=abc\nD=\n");
    IniFile ini(path());
    // A is read despite its surrounding spaces. C is not a number and D is empty, so both give the
    // fallback 7.
    EXPECT_EQ(ini.readInteger(S, QStringLiteral("A"), 7), 1);
    EXPECT_FALSE(ini.readBool(S, QStringLiteral("B"), true));
    EXPECT_EQ(ini.readInteger(S, QStringLiteral("C"), 7), 7);
    EXPECT_EQ(ini.readInteger(S, QStringLiteral("D"), 7), 7);
}

TEST_F(Ini, UnwritableFileRaisesTheProgramsError)
{
    // Places that refuse a write whoever runs the test (also as root).
    const QString inProc = QStringLiteral("/proc/vovezaduva-test/Vovezaduva.ini");
    const QString folderInstead = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folderInstead));
    // One path lies in a folder that cannot be created; the other is itself a folder. Both must
    // raise IniWriteError whose message() and what() (as UTF-8) carry the same text.
    for (const QString& file : {inProc, folderInstead}) {
        IniFile ini(file);
        try {
            ini.writeString(S, QStringLiteral("ShiftForClose"), QStringLiteral("0"));
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const platform::IniWriteError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Nie je možné zapísať do %1").arg(file));
            EXPECT_STREQ(e.what(), QStringLiteral("Nie je možné zapísať do %1").arg(file).toUtf8().constData());
        }
    }
}

TEST_F(Ini, ReadOnlyFileStaysUnwritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes through file permissions";
    write("[Settings]\nA=1\n");
    QFile::setPermissions(path(), QFile::ReadOwner);
    IniFile ini(path());
    EXPECT_THROW(ini.writeString(S, QStringLiteral("A"), QStringLiteral("2")), platform::IniWriteError);
    // The refused write leaves the file's bytes as they were.
    EXPECT_EQ(bytes(), QByteArray("[Settings]\nA=1\n"));
}
