#include "core/dates.h"

#include <gtest/gtest.h>

TEST(Dates, AddYear)
{
    struct Case {
        QDate date;
        int years;
        QDate expected;
    } cases[] = {
        {QDate(2009, 2, 28), 1, QDate(2010, 2, 28)},
        {QDate(2008, 2, 29), 1, QDate(2009, 2, 28)},   // no 29 February: the last day of February
        {QDate(2008, 2, 29), 4, QDate(2012, 2, 29)},
        {QDate(2008, 2, 29), -1, QDate(2007, 2, 28)},
        {QDate(2010, 12, 31), -3, QDate(2007, 12, 31)},
        {QDate(2010, 5, 1), 0, QDate(2010, 5, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddYear(c.years, c.date), c.expected) << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(AddYear(1, QDate()).isNull());
}

TEST(Dates, VymenDatumyOrdersTwoFilledDatesOnly)
{
    QDate a(2020, 5, 1), b(2020, 1, 1);
    EXPECT_TRUE(Vymen_Datumy(a, b));
    EXPECT_EQ(a, QDate(2020, 1, 1));
    EXPECT_EQ(b, QDate(2020, 5, 1));
    EXPECT_FALSE(Vymen_Datumy(a, b));

    // An empty field is an open end of the range: it stays where the user left it.
    QDate empty, later(2021, 1, 1);
    EXPECT_FALSE(Vymen_Datumy(later, empty));
    EXPECT_EQ(later, QDate(2021, 1, 1));
    EXPECT_TRUE(empty.isNull());
}
