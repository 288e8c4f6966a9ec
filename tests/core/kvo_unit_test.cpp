// KvoUnit: message texts, text helpers, dates and transactions.
#include "core/kvo_unit.h"

#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/text_codec.h"
#include "platform/fb/transaction.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QStringDecoder>

#include <gtest/gtest.h>

using testsupport::RecordingPresenter;

// The text is "Hlásenie #" with the code, an empty CR LF line, the message text and a final CR LF.
// The dialog offers OK only, and the code is recorded with the request.
TEST(MessageTexts, ErrorMessageShowsNumberEmptyLineAndText)
{
    RecordingPresenter rec;
    ErrorMessage(1012, mtWarning);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, QStringLiteral("Hlásenie #1012\r\n\r\nZáznam bol vymazaný iným užívateľom v sieti !\r\n"));
    EXPECT_EQ(rec.last().type, mtWarning);
    EXPECT_EQ(rec.last().buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(rec.last().code, 1012);
}

// After the message text, the server's text follows a "Chybové hlásenie:" heading and a line of
// dashes, with no trailing CR LF.
TEST(MessageTexts, IBErrorMessageAppendsTheServerTextAfterTheDashes)
{
    RecordingPresenter rec;
    IBErrorMessage(335544569, mtError, QStringLiteral("Dynamic SQL Error"));
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, QStringLiteral("Hlásenie #335544569\r\n\r\nNeplatný príkaz SQL.\r\n\r\nChybové hlásenie:\r\n"
                                              "-----------------\r\n\r\nDynamic SQL Error"));
    EXPECT_EQ(rec.last().type, mtError);
}

// Resource bytes are decoded from Windows-1250. The 3010 text keeps its two %d placeholders for
// the caller to fill.
TEST(MessageTexts, ResourcesDecodeFromWindows1250)
{
    QString text;
    ASSERT_TRUE(LoadRCDataString(QStringLiteral("ERR2002"), false, text));
    EXPECT_EQ(text, QStringLiteral("Nie je možné vymazať zákazníka, ktorý už má zaevidovanú objednávku v programe."));
    GetErrorMessageString(3010, text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Z dôvodu, že databáza nebola zaktualizovaná")));
    EXPECT_EQ(text.count(QStringLiteral("%d")), 2);
    EXPECT_TRUE(text.endsWith(QStringLiteral("autora programu.\r\n")));
}

// A missing resource returns false and empties the out text, so "old" is gone. ErrorMessage still
// shows the header and the empty line.
TEST(MessageTexts, MissingResourceGivesEmptyTextAndTheDialogStillShows)
{
    QString text = QStringLiteral("old");
    EXPECT_FALSE(LoadRCDataString(QStringLiteral("ERR9999"), true, text));
    EXPECT_TRUE(text.isEmpty());
    RecordingPresenter rec;
    ErrorMessage(9999, mtError);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, QStringLiteral("Hlásenie #9999\r\n\r\n"));
}

TEST(MessageTexts, NothingToPrintIsAGreyInformation)
{
    RecordingPresenter rec;
    NothingToPrint();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().style, MessageRequest::Style::Gray);
    EXPECT_EQ(rec.last().text, QStringLiteral("Nie sú údaje pre tlač."));
    EXPECT_EQ(rec.last().type, mtInformation);
    EXPECT_EQ(rec.last().defaultResult, mrOk);
}

// answer scripts the result of the next dialog. An unscripted dialog returns its last argument,
// the default result.
TEST(MessageTexts, PresenterAnswersComeBackToTheCaller)
{
    RecordingPresenter rec;
    rec.answer(mrNo);
    EXPECT_EQ(GrayMessagedlg(QStringLiteral("?"), mtConfirmation, mbYes | mbNo, 0, mrYes), mrNo);
    // Unscripted: the default result.
    EXPECT_EQ(RedMessagedlg(QStringLiteral("?"), mtConfirmation, mbYes | mbNo, 0, mrYes), mrYes);
}

// The result is " where " until the text holds the keyword as many times as occurrence asks, and
// otherwise the alternative padded with spaces. Matching ignores case and the keyword's blanks. In
// "select * from a where x = 1", occurrence 2 finds only one "where", so the result stays " where
// ".
TEST(IfHasString, GluesWhereOrAnd)
{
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

// Slovak letters lose their diacritics and go to upper case, and so do Ł, ó and ź. Letters the
// folding does not know, such as ą, ę and ß, stay as they are, and so do symbols.
TEST(UpperCSY, FoldsSlovakAndKeepsOtherLetters)
{
    EXPECT_EQ(UpperCSY(QStringLiteral("Žltý kôň")), QStringLiteral("ZLTY KON"));
    EXPECT_EQ(UpperCSY(QStringLiteral("Łódź")), QStringLiteral("LODZ"));
    EXPECT_EQ(UpperCSY(QStringLiteral("Kraków ąę")), QStringLiteral("KRAKOW ąę"));
    EXPECT_EQ(UpperCSY(QStringLiteral("straße ÷ 1€")), QStringLiteral("STRAßE ÷ 1€"));
    QString out;
    UpperCSY(QStringLiteral("čučoriedka"), out);
    EXPECT_EQ(out, QStringLiteral("CUCORIEDKA"));
}

TEST(UpperCSY, GivesTheServerKeyForEveryWindows1250Character)
{
    // The server folds byte by byte and keeps the length, so one text with every
    // character of the code page compares position by position.
    QString all;
    // Collects each byte from 1 to 255 that decodes and encodes back to the same byte, so at least
    // 250 characters remain.
    QStringDecoder decoder("windows-1250");
    for (int b = 1; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString c = decoder.decode(byte);
        if (fb::firstUnencodable(c).isEmpty() && fb::toWin1250(c) == byte)  // leaves out the five unassigned bytes
            all += c;
    }
    ASSERT_GE(all.size(), 250);

    testsupport::TestDatabase tdb;
    fb::Transaction tr(tdb.db());
    tr.start();
    fb::Query q(tdb.db(), tr);
    // The server's UpperKvo2 must fold each character exactly as UpperCSY does. The varchar(255)
    // cast fits the whole text.
    q.sql << QStringLiteral("select UpperKvo2(cast(:T as varchar(255))) from rdb$database");
    q.setParam(QStringLiteral("T"), all);
    q.execute();
    const QString server = q.field(0).asString();
    const QString client = UpperCSY(all);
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
    // Twenty billion is too large to spell, so the marker text is returned.
    EXPECT_EQ(Cislo_Slovom(20000000000LL), QStringLiteral("!!!!! veľké číslo !!!!!"));
}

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
    // Invalid dates pass through AddYear unchanged. On the non-leap years, 29 February moves back
    // to 28 February.
    EXPECT_TRUE(AddYear(1, QDate()).isNull());
}

TEST(Dates, VymenDatumyOrdersTwoFilledDatesOnly)
{
    QDate a(2020, 5, 1), b(2020, 1, 1);
    // The dates are swapped only when the first is later, and true reports the swap. The second
    // call finds them ordered and returns false.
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

TEST(StatusBar, PanelsFitTheirTextsAndTheGripGoes)
{
    QStatusBar bar;
    auto* p1 = new QLabel(QStringLiteral("Počet záznamov: 12345"));
    auto* p2 = new QLabel(QStringLiteral("x"));
    bar.addWidget(p1);
    bar.addPermanentWidget(p2);
    StatusBarAutoSize(&bar);
    EXPECT_FALSE(bar.isSizeGripEnabled());
    const QFontMetrics fm(bar.font());
    // Each panel's width is its text advance plus 6 pixels, and the size grip is turned off.
    EXPECT_EQ(p1->width(), fm.horizontalAdvance(p1->text()) + 6);
    EXPECT_EQ(p2->width(), fm.horizontalAdvance(QStringLiteral("x")) + 6);
}

TEST(WaitWindow, SingleWindowReplacedAndRemoved)
{
    CreateWaitWindow();
    QPointer<QWidget> first = WaitWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Čakajte prosím, pracujem..."));
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->close());  // the user cannot close it

    // A second call without removing: the first one must not stay on screen forever.
    CreateWaitWindow();
    QPointer<QWidget> second = WaitWindow();
    // The replaced window is only scheduled for deferred deletion. Delivering those events
    // destroys it, so the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);

    RemoveWaitWindow();
    // Removal destroys the window at once, without an event pass, and WaitWindow returns null
    // afterwards.
    EXPECT_FALSE(second);
    EXPECT_EQ(WaitWindow(), nullptr);
    RemoveWaitWindow();  // harmless when there is none
}

