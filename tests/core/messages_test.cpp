// The message boxes and their numbered texts.
#include "core/messages.h"

#include "tests/support/recording_presenter.h"

#include <gtest/gtest.h>

using testsupport::RecordingPresenter;

TEST(MessageTexts, ErrorMessageShowsNumberEmptyLineAndText)
{
    // The presenter is created before the message call, and its count and last request show what
    // ErrorMessage sent.
    RecordingPresenter rec;
    ErrorMessage(1012, mtWarning);
    ASSERT_EQ(rec.count(), 1);
    // Expected layout: a header with the number, a blank line, the resource text, then a trailing
    // CRLF.
    EXPECT_EQ(rec.last().text, QStringLiteral("Hlásenie #1012\r\n\r\nZáznam bol vymazaný iným užívateľom v sieti !\r\n"));
    EXPECT_EQ(rec.last().type, mtWarning);
    EXPECT_EQ(rec.last().buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(rec.last().code, 1012);
}

TEST(MessageTexts, IBErrorMessageAppendsTheServerTextAfterTheDashes)
{
    RecordingPresenter rec;
    IBErrorMessage(335544569, mtError, QStringLiteral("Dynamic SQL Error"));
    ASSERT_EQ(rec.count(), 1);
    // The server text comes after the dashes line and one blank line, with no CRLF after it.
    EXPECT_EQ(rec.last().text, QStringLiteral("Hlásenie #335544569\r\n\r\nNeplatný príkaz SQL.\r\n\r\nChybové hlásenie:\r\n"
                                              "-----------------\r\n\r\nDynamic SQL Error"));
    EXPECT_EQ(rec.last().type, mtError);
}

TEST(MessageTexts, ResourcesDecodeFromWindows1250)
{
    QString text;
    // ERR2002 is stored in Windows-1250 and must come back with its Slovak diacritics intact.
    ASSERT_TRUE(LoadRCDataString(QStringLiteral("ERR2002"), false, text));
    EXPECT_EQ(text, QStringLiteral("Nie je možné vymazať zákazníka, ktorý už má zaevidovanú objednávku v programe."));
    GetErrorMessageString(3010, text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Z dôvodu, že databáza nebola zaktualizovaná")));
    // The 3010 text still holds its two %d placeholders unformatted.
    EXPECT_EQ(text.count(QStringLiteral("%d")), 2);
    EXPECT_TRUE(text.endsWith(QStringLiteral("autora programu.\r\n")));
}

TEST(MessageTexts, MissingResourceGivesEmptyTextAndTheDialogStillShows)
{
    QString text = QStringLiteral("old");
    // A missing resource returns false and clears the output, so "old" does not survive.
    EXPECT_FALSE(LoadRCDataString(QStringLiteral("ERR9999"), true, text));
    EXPECT_TRUE(text.isEmpty());
    RecordingPresenter rec;
    ErrorMessage(9999, mtError);
    ASSERT_EQ(rec.count(), 1);
    // With no resource text, the dialog still goes out carrying only the header and the blank
    // line.
    EXPECT_EQ(rec.last().text, QStringLiteral("Hlásenie #9999\r\n\r\n"));
}

TEST(MessageTexts, NothingToPrintIsAGreyInformation)
{
    RecordingPresenter rec;
    NothingToPrint();
    ASSERT_EQ(rec.count(), 1);
    // NothingToPrint uses the grey style with an OK default, not the red one.
    EXPECT_EQ(rec.last().style, MessageRequest::Style::Gray);
    EXPECT_EQ(rec.last().text, QStringLiteral("Nie sú údaje pre tlač."));
    EXPECT_EQ(rec.last().type, mtInformation);
    EXPECT_EQ(rec.last().defaultResult, mrOk);
}

TEST(MessageTexts, PresenterAnswersComeBackToTheCaller)
{
    RecordingPresenter rec;
    rec.answer(mrNo);
    // The scripted mrNo wins over the mrYes default. The second call has nothing scripted, so it
    // returns the defaultResult argument.
    EXPECT_EQ(GrayMessagedlg(QStringLiteral("?"), mtConfirmation, mbYes | mbNo, 0, mrYes), mrNo);
    // Unscripted: the default result.
    EXPECT_EQ(RedMessagedlg(QStringLiteral("?"), mtConfirmation, mbYes | mbNo, 0, mrYes), mrYes);
}
