// The text procedures: SQL keywords, the server's upper-casing, amounts in words.
#include "core/text_helpers.h"

#include "platform/fb/query.h"
#include "platform/fb/text_codec.h"
#include "platform/fb/transaction.h"
#include "tests/support/test_database.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

TEST(IfHasString, GluesWhereOrAnd)
{
    // The keyword is compared without regard to case or surrounding spaces. When the text has the
    // requested occurrence of it, the result is the alternative, otherwise the keyword, padded
    // with a space on both sides. Example: one "where" and occurrence 2 gives " where ".
    struct Case {
        const char* text;
        const char* keyword;
        const char* alternative;
        int occurrence;
        const char* expected;
    } cases[] = {
        {"select * from adresar", "where", "and", 1, " where "},
        {"select * from adresar where meno = 'x'", "where", "and", 1, " and "},
        {"select * from adresar WhErE meno = 'x'", " where ", "and", 1, " and "},
        {"select * from a where x in (select y from b where z)", "where", "and", 2, " and "},
        {"select * from a where x = 1", "where", "and", 2, " where "},
        {"", "where", "and", 1, " where "},
    };
    for (const Case& c : cases) {
        QString result;
        IfHasString(QString::fromUtf8(c.text), QString::fromUtf8(c.keyword), QString::fromUtf8(c.alternative), result,
                    c.occurrence);
        EXPECT_EQ(result, QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(UpperCSY, FoldsSlovakAndKeepsOtherLetters)
{
    // Slovak and Polish letters such as Ž, ô, Ł, ó and ź lose their marks and go upper case, while
    // ą, ę, ß and non-letters are left as they are.
    EXPECT_EQ(UpperCSY(QStringLiteral("Žltý kôň")), QStringLiteral("ZLTY KON"));
    EXPECT_EQ(UpperCSY(QStringLiteral("Łódź")), QStringLiteral("LODZ"));
    EXPECT_EQ(UpperCSY(QStringLiteral("Kraków ąę")), QStringLiteral("KRAKOW ąę"));
    EXPECT_EQ(UpperCSY(QStringLiteral("straße ÷ 1€")), QStringLiteral("STRAßE ÷ 1€"));
    QString out;
    // The two-argument form writes its result into out.
    UpperCSY(QStringLiteral("čučoriedka"), out);
    EXPECT_EQ(out, QStringLiteral("CUCORIEDKA"));
}

TEST(UpperCSY, GivesTheServerKeyForEveryWindows1250Character)
{
    // The server folds byte by byte and keeps the length, so one text with every
    // character of the code page compares position by position.
    QString all;
    // Decodes each byte from 1 to 255 on its own as Windows-1250.
    QStringDecoder decoder("windows-1250");
    for (int b = 1; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString c = decoder.decode(byte);
        // Keeps a character only when it encodes back to the same single byte.
        if (fb::firstUnencodable(c).isEmpty() && fb::toWin1250(c) == byte)  // leaves out the five unassigned bytes
            all += c;
    }
    // At least 250 of the 255 bytes must survive.
    ASSERT_GE(all.size(), 250);

    testsupport::TestDatabase tdb;
    fb::Transaction tr(tdb.db());
    tr.start();
    fb::Query q(tdb.db(), tr);
    // One call folds the whole string on the server. varchar(255) is wide enough for every kept
    // character.
    q.sql << QStringLiteral("select UpperKvo2(cast(:T as varchar(255))) from rdb$database");
    q.setParam(QStringLiteral("T"), all);
    q.execute();
    const QString server = q.field(0).asString();
    const QString client = UpperCSY(all);
    // The lengths must match for the position-by-position compare. A failure names the code point
    // in hex.
    ASSERT_EQ(server.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        EXPECT_EQ(client[i], server[i]) << "character U+" << QString::number(all[i].unicode(), 16).toStdString();
}

TEST(CisloSlovom, SpellsAmountsInSlovak)
{
    // Forwarded to the shared routine; decoded from Windows-1250 on the way.
    EXPECT_EQ(Cislo_Slovom(0), QString());
    EXPECT_EQ(Cislo_Slovom(2500), QStringLiteral("dvetisícpäťsto"));
    EXPECT_EQ(Cislo_Slovom(123456789),
              QStringLiteral("jednostodvadsaťtrimiliónovštyristopäťdesiatšesťtisícsedemstoosemdesiatdeväť"));
    EXPECT_EQ(Cislo_Slovom(20000000000LL), QStringLiteral("!!!!! veľké číslo !!!!!"));
}
