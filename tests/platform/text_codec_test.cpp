#include "platform/fb/text_codec.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

// Every defined Windows-1250 byte must survive the trip to QString and back,
// and agree with Qt's own codec where the platform has one.
TEST(TextCodec, EveryDefinedByteRoundTrips)
{
    QStringDecoder qtDecoder("windows-1250");
    for (int b = 1; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        const QString text = fb::fromWin1250(byte);
        if (text == QChar(0xFFFD))
            continue; // 0x81, 0x83, 0x88, 0x90, 0x98 have no character
        EXPECT_EQ(fb::toWin1250(text), byte) << "byte " << b;
        if (qtDecoder.isValid()) {
            EXPECT_EQ(text, QString(qtDecoder.decode(byte))) << "byte " << b;
        }
    }
}

TEST(TextCodec, LettersOfTheCodePagePassAndOthersAreRefused)
{
    // Czech, Slovak, Polish, German, Hungarian letters and the euro: byte-exact.
    EXPECT_EQ(fb::toWin1250(QStringLiteral("Žltý €, ěščřů ąłśźż äöüß őű")),
              QByteArray("\x8Elt\xFD \x80, \xEC\x9A\xE8\xF8\xF9 \xB9\xB3\x9C\x9F\xBF \xE4\xF6\xFC\xDF \xF5\xFB"));
    struct Case {
        const char* text;
        const char* character;
        qsizetype position;
    } cases[] = {
        {"Mesto 😀", "😀", 6},
        {"中文", "中", 0},
        {"Ω", "Ω", 0},
    };
    for (const Case& c : cases) {
        try {
            fb::toWin1250(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text << " was encoded";
        } catch (const fb::UnencodableText& e) {
            EXPECT_EQ(e.character(), QString::fromUtf8(c.character)) << c.text;
            EXPECT_EQ(e.position(), c.position) << c.text;
        }
    }
    // Search keys and look-ups only: the lossy form.
    EXPECT_EQ(fb::toWin1250Lossy(QStringLiteral("a Ω")), QByteArray("a ?"));
}
