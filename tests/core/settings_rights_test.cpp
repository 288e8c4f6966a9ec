// Settings and workstation rights as read after connecting, on a database at
// the supported version.
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/access_rights.h"
#include "core/settings_store.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

using testsupport::TestDatabase;

namespace {

// Connects to a database at the supported level and empties nastavenia. query() and load() share
// the one transaction tr with the query ibs, and the destructor commits tr if it is still open.
class Store : public ::testing::Test {
protected:
    // The members are built in declaration order, t, then tr, then ibs, so the database exists
    // before tr and ibs are given it.
    Store()
        : tr(t.db())
        , ibs(t.db(), tr)
    {
        // Each test starts with no settings rows.
        t.exec(QStringLiteral("delete from nastavenia"));
    }
    ~Store() override
    {
        // Commits rather than leaving the transaction active when the fixture goes away.
        if (tr.isActive())
            tr.commit();
    }

    void set(const QString& key, const QString& cislo)
    {
        // cislo is spliced in unquoted, so "null", "7.9" and "-2.5" reach the server as SQL
        // literals. jedin comes from the nastavenia_id generator.
        t.exec(QStringLiteral("insert into nastavenia (jedin, premenna, cislo) values (gen_id(nastavenia_id, 1), '%1', %2)")
                   .arg(key, cislo));
    }
    fb::Query& query()
    {
        // Starts tr on first use. After a test commits, the next read therefore begins a new
        // transaction.
        if (!tr.isActive())
            tr.start();
        return ibs;
    }
    TProgramSettings load()
    {
        TProgramSettings s;
        NacitajNastavenia(query(), s);
        return s;
    }
    // fill(start) sets every right before loading. With start false, a true right can only have
    // come from NacitajPristupy.
    TPristupovePrava rights(const QString& computer, bool start = true)
    {
        TPristupovePrava r;
        r.fill(start);
        NacitajPristupy(query(), computer, r);
        return r;
    }

    TestDatabase t{TestDatabase::Level::Supported};
    fb::Transaction tr;
    fb::Query ibs;
};

// The 50 right columns by their index in PristupovePrava.
const char* const kRightColumns[50] = {
    "OBJEDNAVKY_SELECT", "OBJEDNAVKY_INSERT", "OBJEDNAVKY_UPDATE", "OBJEDNAVKY_DELETE",
    "VYROBNE_CISLA_SELECT", "VYROBNE_CISLA_INSERT", "VYROBNE_CISLA_UPDATE", "VYROBNE_CISLA_DELETE",
    "REKLAMACIE_SELECT", "REKLAMACIE_INSERT", "REKLAMACIE_UPDATE", "REKLAMACIE_DELETE",
    "SERVIS_SELECT", "SERVIS_INSERT", "SERVIS_UPDATE", "SERVIS_DELETE",
    "VYKONY_SELECT", "VYKONY_INSERT", "VYKONY_UPDATE", "VYKONY_DELETE",
    "DENNIK_SELECT", "DENNIK_INSERT", "DENNIK_UPDATE", "DENNIK_DELETE",
    "DENNIK_CLENENIE_SELECT", "DENNIK_CLENENIE_INSERT", "DENNIK_CLENENIE_UPDATE", "DENNIK_CLENENIE_DELETE",
    "DRUHY_DOKLADOV_SELECT", "DRUHY_DOKLADOV_INSERT", "DRUHY_DOKLADOV_UPDATE", "DRUHY_DOKLADOV_DELETE",
    "POSTA_ZNACKY_SELECT", "POSTA_ZNACKY_INSERT", "POSTA_ZNACKY_UPDATE", "POSTA_ZNACKY_DELETE",
    "POSTA_SELECT", "POSTA_INSERT", "POSTA_UPDATE", "POSTA_DELETE",
    "ADRESAR_SELECT", "ADRESAR_INSERT", "ADRESAR_UPDATE", "ADRESAR_DELETE",
    "PRISTUPY_SELECT", "PRISTUPY_INSERT", "PRISTUPY_UPDATE", "PRISTUPY_DELETE",
    "NASTAVENIA_SELECT", "NASTAVENIA_UPDATE",
};

} // namespace

TEST_F(Store, EmptyTableGivesFalseAndZero)
{
    // Non-default values set beforehand show that loading resets every field, even with no rows.
    TProgramSettings s;
    s.VYR_CISLA_TYPDNI = 99;
    s.OBJEDNAVKY_DESC = true;
    NacitajNastavenia(query(), s);
    EXPECT_EQ(s, TProgramSettings{});
}

TEST_F(Store, EveryKeyLandsInItsOwnField)
{
    // Keys stored as 1 become true, keys stored as 0 stay false, and the four numeric keys land in
    // their int fields.
    const char* const on[] = {"OBJEDNAVKY_DESC", "REKLAMACIE_PRENASAT_VC", "REKLAMACIE_TLACIT_DRUHU_STRANU",
                              "SERVIS_VYROBOK_COMBO", "DENNIK_DESC", "POSTA_ZAEVIDOVAL_REQUIRED",
                              "POSTA_NASE_ODDELENIE_VISIBLE", "POSTA_STAV_ODOSLANIA_REQUIRED"};
    for (const char* key : on)
        set(QLatin1String(key), QStringLiteral("1"));
    for (const char* key : {"VYR_CISLA_DESC", "REKLAMACIE_DESC", "SERVIS_DESC", "POSTA_DESC"})
        set(QLatin1String(key), QStringLiteral("0"));
    set(QStringLiteral("VYR_CISLA_POCETDNI"), QStringLiteral("30"));
    set(QStringLiteral("VYR_CISLA_TYPDNI"), QStringLiteral("14"));
    set(QStringLiteral("REKLAMACIE_DATUM_PREDPOKLADANY"), QStringLiteral("21"));
    set(QStringLiteral("SERVIS_DATUM_PREDPOKLADANY"), QStringLiteral("7"));

    TProgramSettings expected;
    expected.OBJEDNAVKY_DESC = true;
    expected.REKLAMACIE_PRENASAT_VC = true;
    expected.REKLAMACIE_TLACIT_DRUHU_STRANU = true;
    expected.SERVIS_VYROBOK_COMBO = true;
    expected.DENNIK_DESC = true;
    expected.POSTA_ZAEVIDOVAL_REQUIRED = true;
    expected.POSTA_NASE_ODDELENIE_VISIBLE = true;
    expected.POSTA_STAV_ODOSLANIA_REQUIRED = true;
    expected.VYR_CISLA_POCETDNI = 30;
    expected.VYR_CISLA_TYPDNI = 14;
    expected.REKLAMACIE_DATUM_PREDPOKLADANY = 21;
    expected.SERVIS_DATUM_PREDPOKLADANY = 7;
    EXPECT_EQ(load(), expected);
}

TEST_F(Store, StoredValuesReadAsTheProgramDefines)
{
    // A boolean key is true only for exactly 1, so "2" is false. The extended read returns the
    // double, and the int field truncates toward zero, so 7.9 gives 7 and -2.5 gives -2. A null
    // row reads as 0 and false.
    const struct {
        const char* cislo;
        bool flag;      // as a boolean key
        double number;  // NastaveniaExtendedRead
        int field;      // a number key in ProgramSettings
    } cases[] = {
        {"1", true, 1, 1},        {"2", false, 2, 2},      {"0", false, 0, 0},
        {"7.9", false, 7.9, 7},   {"-2.5", false, -2.5, -2}, {"null", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Emptying the table each round leaves one row per key.
        t.exec(QStringLiteral("delete from nastavenia"));
        set(QStringLiteral("POSTA_DESC"), QLatin1String(c.cislo));
        set(QStringLiteral("VYR_CISLA_POCETDNI"), QLatin1String(c.cislo));
        EXPECT_EQ(NastaveniaBooleanRead(query(), QStringLiteral("POSTA_DESC")), c.flag) << c.cislo;
        EXPECT_DOUBLE_EQ(NastaveniaExtendedRead(query(), QStringLiteral("VYR_CISLA_POCETDNI")), c.number) << c.cislo;
        EXPECT_EQ(load().VYR_CISLA_POCETDNI, c.field) << c.cislo;
        // Ends the round's transaction so the next round's query() starts a new one.
        tr.commit();
    }
    // A key with no row reads as false and 0.0.
    EXPECT_FALSE(NastaveniaBooleanRead(query(), QStringLiteral("NO_SUCH_KEY")));
    EXPECT_EQ(NastaveniaExtendedRead(query(), QStringLiteral("NO_SUCH_KEY")), 0.0);
}

TEST_F(Store, NoRightsRowsLeaveEveryRightGranted)
{
    // With an empty pristupy table, the start value true from fill is left as it is.
    for (bool right : rights(QStringLiteral("PC1")))
        EXPECT_TRUE(right);
}

TEST_F(Store, WorkstationWithoutARowHasNoRights)
{
    // Once any row exists, a computer with no row of its own gets every right false, even though
    // fill started them true.
    t.exec(QStringLiteral("insert into pristupy (jedin, computer_name, adresar_select) values (1, 'INY-PC', 1)"));
    for (bool right : rights(QStringLiteral("PC1")))
        EXPECT_FALSE(right);
    // The name is compared as stored: a lower-case row is another computer's.
    t.exec(QStringLiteral("update pristupy set computer_name = 'pc1'"));
    for (bool right : rights(QStringLiteral("PC1")))
        EXPECT_FALSE(right);
}

// Each right read from its own column, whatever the order of the select.
TEST_F(Store, EachRightComesFromItsColumn)
{
    // A row for PC1 with every right column null. Each round sets one column to 1, checks that
    // only that index reads true, then commits and sets it back to null.
    t.exec(QStringLiteral("insert into pristupy (jedin, computer_name) values (1, 'PC1')"));
    for (int index = 0; index < 50; ++index) {
        t.exec(QStringLiteral("update pristupy set %1 = 1").arg(QLatin1String(kRightColumns[index])));
        const TPristupovePrava r = rights(QStringLiteral("PC1"));
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(r[i], i == index) << kRightColumns[index] << " read into " << i;
        tr.commit();
        t.exec(QStringLiteral("update pristupy set %1 = null").arg(QLatin1String(kRightColumns[index])));
    }
    // pravoColumn gives the column name for a right's index.
    EXPECT_EQ(pravoColumn(ADRESAR_SELECT), QStringLiteral("ADRESAR_SELECT"));
    EXPECT_EQ(pravoColumn(POSTA_ZNACKY_DELETE), QStringLiteral("POSTA_ZNACKY_DELETE"));
}

TEST_F(Store, OnlyOneCountsAsGrantedAndLongNamesAreCut)
{
    // A 50-character name is stored. Looking up the same name with three more characters still
    // finds the row.
    const QString name50 = QStringLiteral("P").repeated(50);
    t.exec(QStringLiteral("insert into pristupy (jedin, computer_name, adresar_select, adresar_insert, adresar_update) "
                          "values (1, '%1', 1, 0, null)")
               .arg(name50));
    // With start false, 1 reads true, while 0, null and columns not set read false.
    const TPristupovePrava r = rights(name50 + QStringLiteral("XYZ"), false);
    EXPECT_TRUE(r[ADRESAR_SELECT]);
    EXPECT_FALSE(r[ADRESAR_INSERT]);
    EXPECT_FALSE(r[ADRESAR_UPDATE]);
    EXPECT_FALSE(r[OBJEDNAVKY_SELECT]);
}

TEST(NastavPristupy, SetsEveryRight)
{
    // NastavPristupy sets the global PristupovePrava to the flag given, every entry.
    NastavPristupy(false);
    for (bool right : PristupovePrava)
        EXPECT_FALSE(right);
    NastavPristupy(true);
    for (bool right : PristupovePrava)
        EXPECT_TRUE(right);
}
