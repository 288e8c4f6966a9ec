// TIBCurrencyEdit and the numeric edit under it: typing keeps a well-formed
// number; zero, bounds and sign are checked on leaving; V/F8 and K.
#include "controls/calculator_dialog.h"
#include "controls/currency_edit.h"
#include "tests/controls/form_fixture.h"

#include <QClipboard>
#include <QGuiApplication>


using namespace controls_test;

namespace {

class CurrencyTest : public FormFixture {
protected:
    // Each call adds a new edit named eSuma to the fixture's form; tests that need several fields
    // call it several times.
    TIBCurrencyEdit* edit()
    {
        auto* e = add(new TIBCurrencyEdit);
        e->setObjectName(QStringLiteral("eSuma"));
        return e;
    }
};

struct TypingCase {
    const char* name;
    int decimals;
    const char* typed;
    const char* text;
    double value;
};

class CurrencyTyping : public CurrencyTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(CurrencyTyping, TheTextStaysAWellFormedNumber)
{
    const TypingCase& c = GetParam();
    TIBCurrencyEdit* e = edit();
    e->setDecimals(c.decimals);
    show();
    focus(e);  // the whole text is selected, so typing replaces it
    // Each character arrives as its own key press, so the edit filters every one of them.
    QTest::keyClicks(e, QString::fromLatin1(c.typed));
    EXPECT_EQ(e->text(), QString::fromLatin1(c.text));
    EXPECT_DOUBLE_EQ(e->Value(), c.value);
}

// A point is shown as a comma. A second separator and digits past the decimals are dropped. With 0
// decimals the separator is dropped too, so "12,5" becomes 125. A minus anywhere toggles the sign:
// "-5-" ends at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyTyping,
    ::testing::Values(TypingCase{"comma", 2, "12,5", "12,5", 12.5}, TypingCase{"point", 2, "12.5", "12,5", 12.5},
                      TypingCase{"second_separator_dropped", 2, "1,2,3", "1,23", 1.23},
                      TypingCase{"decimals_limited", 2, "1,234", "1,23", 1.23},
                      TypingCase{"minus_toggles_the_sign", 2, "5-", "-5", -5},
                      TypingCase{"minus_twice_is_plus", 2, "-5-", "5", 5},
                      TypingCase{"letters_dropped", 2, "1a2b", "12", 12},
                      TypingCase{"separator_first", 2, ",5", "0,5", 0.5},
                      TypingCase{"no_decimals", 0, "12,5", "125", 125}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrencyTest, ANewFieldIsRightAlignedWithTwoDecimalsAndFourteenCharacters)
{
    TIBCurrencyEdit* e = edit();
    EXPECT_EQ(e->Decimals(), 2);
    EXPECT_EQ(e->MaxLength(), 14);
    // 121 is the size hint width of a new field; any change to how the width is computed shows up
    // here.
    EXPECT_EQ(e->sizeHint().width(), 121);
    EXPECT_TRUE(e->alignment() & Qt::AlignRight);
    // A new field shows zero with its two decimals.
    EXPECT_EQ(e->text(), QStringLiteral("0,00"));
    e->setValue(-2.7);
    EXPECT_EQ(e->AsInteger(), -2) << "truncated toward zero";
    e->setAsInteger(4);
    EXPECT_EQ(e->text(), QStringLiteral("4,00"));
}

struct CheckCase {
    const char* name;
    double minValue, maxValue;
    bool allowZero, allowNegative;
    const char* typed;
    long code;             // a numbered message, or 0
    const char* message;   // or a plain text, or empty
};

class CurrencyChecks : public CurrencyTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CurrencyChecks, OnLeaving)
{
    const CheckCase& c = GetParam();
    TIBCurrencyEdit* e = edit();
    e->MinValue = c.minValue;
    e->MaxValue = c.maxValue;
    e->AllowZero = c.allowZero;
    e->AllowNegative = c.allowNegative;
    int exits = 0;
    e->OnExit = [&](QObject*) { ++exits; };
    show();
    focus(e);
    QTest::keyClicks(e, QString::fromLatin1(c.typed));
    QTest::keyClick(e, Qt::Key_Tab);
    // A case fails when it expects a numbered message or a text. A failing field keeps the focus
    // and OnExit is not called, so above_max ends with exits 0.
    const bool fails = c.code != 0 || *c.message;
    EXPECT_EQ(e->hasFocus(), fails);
    EXPECT_EQ(exits, fails ? 0 : 1);
    if (c.code) {
        EXPECT_EQ(codes(), std::vector<long>{c.code});
    } else if (*c.message) {
        EXPECT_EQ(lastText(), QString::fromUtf8(c.message));
    } else {
        EXPECT_TRUE(presenter.empty());
    }
    if (fails) {
        // A failed check leaves the field in error with its whole text selected, ready to be
        // retyped.
        EXPECT_TRUE(e->InError());
        EXPECT_EQ(e->selectedText(), e->text());
    }
}

// MaxValue 0 means no upper bound, so no_max accepts 123456789, and the bound itself is allowed
// (max_itself). A backspace leaves an empty field, which is checked as zero and refused with 1043
// when AllowZero is false. The bound in a message is formatted with group separators, here a
// no-break space in 9 999,00.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyChecks,
    ::testing::Values(
        CheckCase{"above_max", 0, 999, true, true, "1000", 0, "Zadaná hodnota je väčšia ako povolená. (Najviac 999,00)"},
        CheckCase{"max_itself", 0, 999, true, true, "999", 0, ""},
        CheckCase{"no_max", 0, 0, true, true, "123456789", 0, ""},
        CheckCase{"below_min", 10, 0, true, true, "5", 0, "Zadaná hodnota je menšia ako povolená. (Najmenej 10,00)"},
        CheckCase{"negative_allowed", 0, 0, true, true, "1-", 0, ""},
        CheckCase{"empty_is_zero", 0, 0, false, true, "\b", 1043, ""},
        CheckCase{"zero_allowed", 0, 0, true, true, "0", 0, ""},
        CheckCase{"group_separators_in_the_bound", 0, 9999, true, true, "10000", 0,
                  "Zadaná hodnota je väčšia ako povolená. (Najviac 9\u00a0999,00)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where negatives are not allowed the minus never reaches the value: junk
// around it was once stored as -12,50.
TEST_F(CurrencyTest, AMinusIsRefusedAtOnceWhereNegativesAreNotAllowed)
{
    TIBCurrencyEdit* e = edit();
    e->AllowNegative = false;
    show();
    focus(e);
    QTest::keyClicks(e, QStringLiteral("abc-12,5x"));
    // The minus is refused with message 1036 as it is typed and the letters are dropped, leaving
    // 12,5 with the focus still in the field.
    EXPECT_EQ(codes(), std::vector<long>{1036});
    EXPECT_EQ(e->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(e->hasFocus());
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(e->Value(), 12.5);
    // Leaving adds no second message; the count is still the one 1036 from typing.
    EXPECT_EQ(presenter.count(), 1);

    // A pasted minus is dropped too.
    focus(e);
    e->selectAll();
    e->insert(QStringLiteral("-7"));
    // The whole pasted text is dropped, so the field keeps its formatted value 12,50.
    EXPECT_EQ(e->text(), QStringLiteral("12,50"));

    // A negative value stored earlier: its minus may be taken away, and left
    // as it is it fails on leaving (MinValue 0 is no lower bound).
    presenter.clear();
    e->setValue(-1);
    focus(e);
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(codes(), std::vector<long>{1036});
    EXPECT_TRUE(e->hasFocus());
    presenter.clear();
    // Typing a minus into the stored -1 makes it 1 without a message.
    QTest::keyClicks(e, QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(e->Value(), 1);
    EXPECT_TRUE(presenter.empty());
}

// A number longer than the field ("1000" into a period of 3 digits) is
// refused with the field's limit, never cut to its first digits.
TEST_F(CurrencyTest, ANumberLongerThanTheFieldIsRefusedWithItsLimitAndNeverCut)
{
    // "1000" typed into 3 digits stops at "100" with message 1060, and the same text pasted leaves
    // "0". A 14-character amount with 2 decimals states its largest number as 99 999 999 999,99.
    struct Case {
        const char* name;
        int maxLength, decimals;
        double maxValue;
        const char* typed;
        bool pasted;
        const char* text;      // what the field holds afterwards
        const char* largest;   // in the message; none: no message
    } cases[] = {
        {"typed into a period", 3, 0, 9999, "1000", false, "100", "999"},
        {"pasted into a period", 3, 0, 9999, "1000", true, "0", "999"},
        {"a minus past the length", 3, 0, 0, "123-", false, "123", "999"},
        {"an amount", 14, 2, 0, "123456789012345", false, "12345678901234", "99 999 999 999,99"},
        {"what fits", 3, 0, 9999, "999", false, "999", nullptr},
    };
    std::vector<TIBCurrencyEdit*> edits;
    for (const Case& c : cases) {
        TIBCurrencyEdit* e = edit();
        e->setDecimals(c.decimals);
        e->setMaxLength(c.maxLength);
        e->MaxValue = c.maxValue;
        edits.push_back(e);
    }
    show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        TIBCurrencyEdit* e = edits[i];
        SCOPED_TRACE(c.name);
        // Cleared for each case, so codes() and lastText() hold only this case's messages.
        presenter.clear();
        focus(e);
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.typed));
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(e, QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(e->text(), QString::fromLatin1(c.text));
        if (!c.largest) {
            EXPECT_TRUE(presenter.empty());
            continue;
        }
        // ASSERT, so the text checks below never read a message from another case.
        ASSERT_EQ(codes(), std::vector<long>{1060});
        EXPECT_TRUE(lastText().contains(QStringLiteral("najviac %1 znakov").arg(c.maxLength))) << lastText().toStdString();
        EXPECT_TRUE(lastText().contains(QStringLiteral("najväčšie číslo v nej je ") + QString::fromUtf8(c.largest)))
            << lastText().toStdString();
        EXPECT_TRUE(e->hasFocus());
    }
}

TEST_F(CurrencyTest, VAndF8ClearToTheLowerBoundWithTheTextSelected)
{
    TIBCurrencyEdit* e = edit();
    e->setValue(250);
    show();
    focus(e);
    QTest::keyClick(e, Qt::Key_V);
    // V clears to MinValue, which is 0 here.
    EXPECT_EQ(e->Value(), 0);
    EXPECT_EQ(e->text(), QStringLiteral("0,00"));
    EXPECT_EQ(e->selectedText(), e->text());

    // With MinValue 5, F8 clears to 5 rather than 0.
    e->MinValue = 5;
    e->setValue(250);
    QTest::keyClick(e, Qt::Key_F8);
    EXPECT_EQ(e->Value(), 5);
    EXPECT_EQ(e->selectedText(), QStringLiteral("5,00"));

    // The arrows select and never step the value.
    e->setValue(7);
    e->setCursorPosition(0);
    QTest::keyClick(e, Qt::Key_Up);
    EXPECT_EQ(e->Value(), 7);
    EXPECT_EQ(e->selectedText(), QStringLiteral("7,00"));
}

TEST_F(CurrencyTest, KOpensTheCalculatorAndTakesItsResultOnOk)
{
    TIBCurrencyEdit* e = edit();
    e->setValue(12.5);
    show();
    focus(e);
    QString caption, shownValue;
    // The handler is set before K is pressed because the calculator runs modally; it works in the
    // dialog while the key press is still being handled.
    onModal<TCalculatorDialog>(form.get(), [&](TCalculatorDialog* calc) {
        caption = calc->windowTitle();
        shownValue = calc->displayText();
        // 12,5 times 2, then Return twice: first for the result 25, then for OK, which writes 25
        // back into the field with the text selected.
        QTest::keyClicks(calc, QStringLiteral("*2"));
        QTest::keyClick(calc, Qt::Key_Return);  // the result
        QTest::keyClick(calc, Qt::Key_Return);  // OK
    });
    QTest::keyClick(e, Qt::Key_K);
    EXPECT_EQ(caption, QStringLiteral("Kalkulačka..."));
    EXPECT_EQ(shownValue, QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(e->Value(), 25);
    EXPECT_EQ(e->selectedText(), QStringLiteral("25,00"));

    onModal<TCalculatorDialog>(form.get(), [&](TCalculatorDialog* calc) {
        QTest::keyClicks(calc, QStringLiteral("+1"));
        // Escape cancels the dialog, so the +1 is never taken.
        QTest::keyClick(calc, Qt::Key_Escape);
    });
    QTest::keyClick(e, Qt::Key_K);
    EXPECT_DOUBLE_EQ(e->Value(), 25) << "Cancel keeps the value";
}

struct CalcCase {
    const char* keys;
    const char* display;
};

class Calculator : public ::testing::TestWithParam<CalcCase> {};

TEST_P(Calculator, Keys)
{
    TCalculatorDialog calc;
    QTest::keyClicks(&calc, QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(calc.displayText(), QString::fromUtf8(GetParam().display));
}

// "5+=" reuses the first number and gives 10, and "9-*3=" keeps only the last operator and gives
// 27. A division by zero shows Chyba, and a second decimal separator is dropped, so "1.2.3" shows
// 1,23.
INSTANTIATE_TEST_SUITE_P(Cases, Calculator,
                         ::testing::Values(CalcCase{"12+3=", "15"}, CalcCase{"2*3+4=", "10"},
                                           CalcCase{"1,5*2=", "3"}, CalcCase{"10/4=", "2,5"},
                                           CalcCase{"7/0=", "Chyba"}, CalcCase{"5+=", "10"},
                                           CalcCase{"9-*3=", "27"}, CalcCase{"1.2.3", "1,23"}));

TEST_F(CurrencyTest, ColoursFollowRequiredMoneyAndReadOnly)
{
    TIBCurrencyEdit* e = edit();
    e->setRequired(true);
    show();
    EXPECT_EQ(base(e), controls::kRequiredColor);
    e->setMoneyColor(true);
    // Without focus the money colour takes precedence over the required colour; with focus, the
    // focused required colour shows.
    EXPECT_EQ(base(e), controls::kMoneyColor) << "money colour before required";
    focus(e);
    EXPECT_EQ(base(e), controls::kFocusRequiredColor);
    focus(other);
    EXPECT_EQ(base(e), controls::kMoneyColor);
    EXPECT_TRUE(presenter.empty()) << "a required number field accepts 0";
    e->setReadOnly(true);
    // A read-only field shows the button face colour even with focus and is never in error.
    EXPECT_EQ(base(e), controls::buttonFaceColor());
    focus(e);
    EXPECT_EQ(base(e), controls::buttonFaceColor());
    EXPECT_FALSE(e->IsError());
}

TEST_F(CurrencyTest, EnterChecksOnceAndMovesOn)
{
    TIBCurrencyEdit* e = edit();
    e->MaxValue = 10;
    int exits = 0;
    e->OnExit = [&](QObject*) { ++exits; };
    show();
    focus(e);
    QTest::keyClicks(e, QStringLiteral("11"));
    // Return checks as leaving does: 11 is over MaxValue 10, so the field keeps the focus and
    // shows one message.
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(presenter.count(), 1);
    QTest::keyClicks(e, QStringLiteral("\b\b9"));
    // After the correction to 9, Return moves to the other field, calls OnExit once and formats
    // the text as 9,00; the message count stays 1.
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_EQ(e->text(), QStringLiteral("9,00"));
}

} // namespace
