// The per-user store: registry-style key paths and free value names.
#include "platform/computer_name.h"
#include "platform/user_store.h"

#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::UserStore;

// UserStore is static and backed by a file. SetUp points it at a file in this test's temporary
// folder, and TearDown sets an empty name again after each test.
class UserStoreTest : public ::testing::Test {
protected:
    void SetUp() override { UserStore::setFileName(dir.filePath(QStringLiteral("user.ini"))); }
    void TearDown() override { UserStore::setFileName(QString()); }
    QTemporaryDir dir;
};

TEST_F(UserStoreTest, KeysAndNamesKeepTheirSpelling)
{
    const QString key = QStringLiteral("Software\\Vermo\\TRedMessageDlg");
    EXPECT_FALSE(UserStore::contains(key, QStringLiteral("Left")));
    UserStore::setValue(key, QStringLiteral("Left"), 120);
    UserStore::setValue(key, QStringLiteral("Top"), -5);
    const QString grid = QStringLiteral("Software\\Vermo\\TfrmEAdresar");
    UserStore::setValue(grid, QStringLiteral("gr1.Column[0].FieldName"), QStringLiteral("MENO"));
    // Value names may hold slashes, backslashes and percent signs, and valueNames must return them
    // unchanged.
    UserStore::setValue(grid, QStringLiteral("a/b\\c%d"), 1);

    EXPECT_EQ(UserStore::value(key, QStringLiteral("Left")).toInt(), 120);
    EXPECT_EQ(UserStore::value(key, QStringLiteral("Top")).toInt(), -5);
    EXPECT_EQ(UserStore::value(grid, QStringLiteral("gr1.Column[0].FieldName")).toString(), QStringLiteral("MENO"));
    QStringList names = UserStore::valueNames(grid);
    // The order from valueNames is not relied on, so the list is sorted before comparing.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a/b\\c%d"), QStringLiteral("gr1.Column[0].FieldName")}));
    // A neighbouring key sees none of it.
    EXPECT_TRUE(UserStore::valueNames(QStringLiteral("Software\\Vermo\\TGrayMessageDlg")).isEmpty());

    UserStore::remove(key, QStringLiteral("Left"));
    EXPECT_FALSE(UserStore::contains(key, QStringLiteral("Left")));
    // removeKey clears every value under grid and leaves key's Top in place.
    UserStore::removeKey(grid);
    EXPECT_TRUE(UserStore::valueNames(grid).isEmpty());
    EXPECT_TRUE(UserStore::contains(key, QStringLiteral("Top")));
}

TEST(ComputerName, UpperCasedHostNameWithoutDomain)
{
    const QString name = platform::computerName();
    EXPECT_FALSE(name.isEmpty());
    // The name must be upper case, contain no dot and begin the host name, so any domain part
    // after the first dot is dropped.
    EXPECT_EQ(name, name.toUpper());
    EXPECT_FALSE(name.contains(QLatin1Char('.')));
    EXPECT_TRUE(QSysInfo::machineHostName().toUpper().startsWith(name));
}
