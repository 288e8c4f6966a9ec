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

TEST(TextCodec, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(fb::toWin1250(QStringLiteral("Žltý €, Ω")), QByteArray("\x8Elt\xFD \x80, ?"));
}
