// Number formats of list columns: separators, decimals and suffix from whole
// units, so large and negative amounts show exactly.
#include "framework/grid/number_format.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(NumberFormat, FormatsWholeUnitsInTheRegionalForm)
{
    const QLocale sk(QLocale::Slovak, QLocale::Slovakia);
    const QString group = sk.groupSeparator();
    struct Case {
        QString format;
        qint64 value;
        QString expected;
    } cases[] = {
        {u",0.00"_s, 3000, u"30,00"_s},
        {u",0.00"_s, 123456789, u"1"_s + group + u"234"_s + group + u"567,89"_s},
        {u",0.00 Sk"_s, -5, u"-0,05 Sk"_s},
        {u"0.00"_s, 123456789, u"1234567,89"_s},
        {u",0"_s, 1234, u"1"_s + group + u"234"_s},
        // Beyond what a double holds to the cent.
        {u",0.00"_s, 9007199254740993, u"90"_s + group + u"071"_s + group + u"992"_s + group + u"547"_s + group + u"409,93"_s},
    };
    for (const Case& c : cases) {
        const std::optional<framework::NumberFormat> f = framework::NumberFormat::parse(c.format);
        ASSERT_TRUE(f) << c.format.toStdString();
        EXPECT_EQ(f->text(c.value, sk), c.expected) << c.format.toStdString();
    }
}

TEST(NumberFormat, DateFormatsAreNoNumberFormats)
{
    for (const QString& f : {u"dd.MM.yyyy"_s, u"HH:mm"_s, u""_s})
        EXPECT_FALSE(framework::NumberFormat::parse(f)) << f.toStdString();
    EXPECT_EQ(framework::NumberFormat::parse(u",0.00 Sk"_s)->suffix, u" Sk"_s);
}

} // namespace
