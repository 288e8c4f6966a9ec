// The configuration file beside the program and the login it feeds.
#include "core/program_config.h"

#include "platform/fb/database.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder. folder is that path in native form with a trailing
// separator, IniFile is the ini name derived from a program path in it, and database receives the
// login.
class Config : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing separator is needed because the expected paths are built as folder plus
        // "Data/...", "Reports" or "Zalohy" with nothing between.
        folder = QDir::toNativeSeparators(dir.path() + QLatin1Char('/'));
        config = TProgramConfig();
        config.IniFile = core::iniFileOf(dir.filePath(QStringLiteral("Vovezaduva")));
    }

    void write(const QByteArray& bytes)
    {
        // WriteOnly truncates, so each call replaces the whole file. An ASSERT failure here
        // returns only from this helper.
        QFile f(config.IniFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray bytes() const
    {
        QFile f(config.IniFile);
        // Returns an empty array when the file cannot be opened, for example before anything has
        // created it.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString folder;
    TProgramConfig config;
    fb::Database database;
};

} // namespace

TEST(ConfigFile, NameIsTheProgramPathWithIni)
{
    // Only the last suffix of the file name is replaced, so ".exe" and ".bin" go while dots in the
    // folder and earlier in the name stay. A name with no suffix gets ".ini" appended.
    EXPECT_EQ(core::iniFileOf(QStringLiteral("/opt/vovezaduva/bin/Vovezaduva")),
              QStringLiteral("/opt/vovezaduva/bin/Vovezaduva.ini"));
    EXPECT_EQ(core::iniFileOf(QStringLiteral("/opt/v/Vovezaduva.exe")), QStringLiteral("/opt/v/Vovezaduva.ini"));
    EXPECT_EQ(core::iniFileOf(QStringLiteral("/opt/v.1/prog.beta.bin")), QStringLiteral("/opt/v.1/prog.beta.ini"));
}

TEST_F(Config, FirstStartWritesShiftForCloseThenTheFiveKeysInOrder)
{
    // With no file yet, ReadShiftForClose reads false and writes ShiftForClose=0 first, so it
    // heads the section. IBDLogin then adds the remaining keys after it.
    core::ReadShiftForClose(config);
    EXPECT_FALSE(config.ShiftForClose);
    core::IBDLogin(config, database, folder);

    // A file created from scratch uses \n line ends. Defaults are derived from folder:
    // Data/Vovezaduva.fdb, Reports and Zalohy.
    const QByteArray expected = "[Settings]\n"
                                "ShiftForClose=0\n"
                                "Database=" + (folder + QStringLiteral("Data/Vovezaduva.fdb")).toUtf8() + "\n"
                                "User_Name=SYSDBA\n"
                                "Password=plovinder\n"
                                "Reports=" + (folder + QStringLiteral("Reports")).toUtf8() + "\n"
                                "Backups=" + (folder + QStringLiteral("Zalohy")).toUtf8() + "\n";
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(config.Database, folder + QStringLiteral("Data/Vovezaduva.fdb"));
    EXPECT_EQ(config.Reports, folder + QStringLiteral("Reports"));
    // ReportsLoad gets the same path as Reports.
    EXPECT_EQ(config.ReportsLoad, config.Reports);
    EXPECT_EQ(config.Backups, folder + QStringLiteral("Zalohy"));
    EXPECT_EQ(database.databaseName, config.Database);
    // The connection gets the user and password from the file plus a fixed lc_ctype=WIN1250.
    EXPECT_EQ(database.params, (QStringList{QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=plovinder"),
                                            QStringLiteral("lc_ctype=WIN1250")}));
}

TEST_F(Config, HandEditedFileKeepsCommentsKeysAndOrder)
{
    const QByteArray original = "; Pracovisko pri pokladni\r\n"
                                "[Settings]\r\n"
                                "; zdieľaná databáza na serveri\r\n"
                                "Database=server:/var/lib/firebird/data/vovezaduva.fdb\r\n"
                                "Password=\r\n"
                                "Tlaciaren=HP LaserJet\r\n"
                                "\r\n"
                                "[Ine]\r\n"
                                "Kluc=hodnota\r\n";
    // The input has CRLF ends, comments, an empty Password, a key the program does not use, and a
    // second section.
    write(original);
    core::ReadShiftForClose(config);
    core::IBDLogin(config, database, folder);

    // Comments, unknown keys, line ends and the other section are kept in place. The empty
    // Password is filled with the default. The missing keys are appended at the end of [Settings],
    // before its blank line, in the order ShiftForClose, User_Name, Reports, Backups.
    const QByteArray expected = "; Pracovisko pri pokladni\r\n"
                                "[Settings]\r\n"
                                "; zdieľaná databáza na serveri\r\n"
                                "Database=server:/var/lib/firebird/data/vovezaduva.fdb\r\n"
                                "Password=plovinder\r\n"
                                "Tlaciaren=HP LaserJet\r\n"
                                "ShiftForClose=0\r\n"
                                "User_Name=SYSDBA\r\n"
                                "Reports=" + (folder + QStringLiteral("Reports")).toUtf8() + "\r\n"
                                "Backups=" + (folder + QStringLiteral("Zalohy")).toUtf8() + "\r\n"
                                "\r\n"
                                "[Ine]\r\n"
                                "Kluc=hodnota\r\n";
    EXPECT_EQ(bytes(), expected);
    // The set value is taken as written.
    EXPECT_EQ(database.databaseName, QStringLiteral("server:/var/lib/firebird/data/vovezaduva.fdb"));
}

TEST_F(Config, BlanksAreAValueAndNothingIsTrimmed)
{
    // Unlike the empty Password above, a value made only of spaces counts as present. Nothing is
    // written, and the spaces reach databaseName and params unchanged.
    write("[Settings]\nShiftForClose=1\nDatabase=/d/x.fdb \nUser_Name=  \nPassword= tajne\nReports=r\nBackups=b\n");
    const QByteArray before = bytes();
    core::ReadShiftForClose(config);
    core::IBDLogin(config, database, folder);
    EXPECT_EQ(bytes(), before);  // nothing was missing, nothing written
    EXPECT_TRUE(config.ShiftForClose);
    EXPECT_EQ(database.databaseName, QStringLiteral("/d/x.fdb "));
    EXPECT_EQ(database.params, (QStringList{QStringLiteral("USER_NAME=  "), QStringLiteral("PASSWORD= tajne"),
                                            QStringLiteral("lc_ctype=WIN1250")}));
}

TEST_F(Config, ShiftForCloseIsAnInteger)
{
    // ShiftForClose is read as an integer: any nonzero number is true, text that is not a number
    // is false, and a leading space still parses. The file stays byte for byte the same in every
    // case.
    struct Case {
        const char* value;
        bool expected;
    } cases[] = {{"1", true}, {"5", true}, {"0", false}, {"abc", false}, {" 1", true}};
    for (const Case& c : cases) {
        write(QByteArray("[Settings]\nShiftForClose=") + c.value + "\n");
        core::ReadShiftForClose(config);
        EXPECT_EQ(config.ShiftForClose, c.expected) << c.value;
        EXPECT_EQ(bytes(), QByteArray("[Settings]\nShiftForClose=") + c.value + "\n");
    }
}

TEST_F(Config, LoginParametersAreAlwaysExactlyThree)
{
    // Earlier parameters, including an extra ROLE and another charset, are replaced rather than
    // merged, leaving the three login entries.
    database.params = QStringList{QStringLiteral("USER_NAME=other"), QStringLiteral("ROLE=ADMIN"),
                                  QStringLiteral("PASSWORD=x"), QStringLiteral("lc_ctype=UTF8")};
    core::IBDLogin(config, database, folder);
    EXPECT_EQ(database.params.size(), 3);
    EXPECT_EQ(database.params.last(), QStringLiteral("lc_ctype=WIN1250"));
}

TEST_F(Config, UnwritableFileEndsWithTheProgramsError)
{
    // A folder sits at the file's path, so opening it for writing fails.
    config.IniFile = dir.filePath(QStringLiteral("Vovezaduva.ini"));
    ASSERT_TRUE(QDir().mkpath(config.IniFile));  // a folder where the file should be
    // Both calls reach the write and throw. The message carries the file path in place of %1.
    EXPECT_THROW(core::ReadShiftForClose(config), platform::IniWriteError);
    try {
        core::IBDLogin(config, database, folder);
        FAIL() << "no error";
    } catch (const platform::IniWriteError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nie je možné zapísať do %1").arg(config.IniFile));
    }
}

TEST(ConfigFile, MissingLocalDatabaseIsOnlyAPathWithoutHost)
{
    QTemporaryDir dir;
    // Opening with WriteOnly creates an empty file, which is enough to count as existing.
    const QString existing = dir.filePath(QStringLiteral("a.fdb"));
    QFile(existing).open(QIODevice::WriteOnly);
    // Only a path with no host part is checked on disk. A "server:" or "server/3051:" prefix, or a
    // bare name, gives false even though no such file exists.
    EXPECT_TRUE(core::isMissingLocalDatabase(dir.filePath(QStringLiteral("Data/Vovezaduva.fdb"))));
    EXPECT_FALSE(core::isMissingLocalDatabase(existing));
    EXPECT_FALSE(core::isMissingLocalDatabase(QStringLiteral("server:/data/none.fdb")));
    EXPECT_FALSE(core::isMissingLocalDatabase(QStringLiteral("server/3051:/data/none.fdb")));
    // An alias is the server's business.
    EXPECT_FALSE(core::isMissingLocalDatabase(QStringLiteral("vovezaduva")));
}
