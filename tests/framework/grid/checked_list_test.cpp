/*
 * Checks the two marked-key lists. Each key appears once, in the order it was first marked. A key
 * that is removed and then marked again goes to the end. The string list compares keys without
 * regard to case and keeps the spelling that was marked first.
 */
#include "framework/grid/checked_list.h"

#include <gtest/gtest.h>

namespace {

// Copies the list into a vector by index, so a whole order can be compared in one assertion.
std::vector<qint64> items(const TCheckedList& list)
{
    std::vector<qint64> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Item(i));
    return out;
}

} // namespace

TEST(CheckedList, KeepsMarkingOrderWithoutDuplicatesAcrossRemovals)
{
    TCheckedList list;
    list.SetChecked(12, true);
    list.SetChecked(7, true);
    list.SetChecked(12, true);  // already there
    list.Check(30);
    EXPECT_EQ(items(list), (std::vector<qint64>{12, 7, 30}));

    // Check toggles the mark and returns the new state, so a marked key comes off and the call
    // returns false.
    EXPECT_FALSE(list.Check(7));  // toggled off
    list.SetChecked(99, false);   // absent: nothing
    list.SetChecked(7, true);     // comes back at the end
    EXPECT_EQ(items(list), (std::vector<qint64>{12, 30, 7}));
    EXPECT_TRUE(list.GetChecked(30));
    EXPECT_FALSE(list.GetChecked(99));
}

TEST(CheckedList, UnmarkingMostOfAMillionKeysStaysConsistent)
{
    TCheckedList list;
    for (qint64 k = 0; k < 1000000; ++k)
        list.SetChecked(k, true);
    for (qint64 k = 0; k < 1000000; ++k)
        if (k % 1000 != 0)
            list.SetChecked(k, false);
    // Keeping only every thousandth key of 0..999999 leaves 1000 keys in marking order, so the
    // last one is 999 × 1000 = 999000.
    ASSERT_EQ(list.Count(), 1000);
    EXPECT_EQ(list.Item(0), 0);
    EXPECT_EQ(list.Item(999), 999000);
    list.SetChecked(5, true);
    EXPECT_EQ(list.Item(1000), 5);
}

TEST(CheckedStringList, ComparesIgnoringCaseAndKeepsTheFirstSpelling)
{
    TCheckedStringList list;
    // The first letter is outside ASCII, so the case-insensitive match has to cover more than
    // Latin letters.
    list.SetChecked(QStringLiteral("Žilina"), true);
    EXPECT_TRUE(list.GetChecked(QStringLiteral("ŽILINA")));
    list.SetChecked(QStringLiteral("žilina"), true);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0), QStringLiteral("Žilina"));
    EXPECT_FALSE(list.Check(QStringLiteral("ŽiLiNa")));
    EXPECT_EQ(list.Count(), 0);
}
