// TIBDate, TIBTime and the calendar window: digits by position, shifts, the
// pivot year, the checks on leaving, F5 and the calendar.
#include "controls/date_edit.h"
#include "controls/date_entry.h"
#include "controls/month_calendar.h"
#include "controls/time_edit.h"
#include "tests/controls/form_fixture.h"

#include <QCalendarWidget>
#include <QToolButton>

using namespace controls_test;
using controls::DateEntry;

namespace {

// One row of the parsing table. A null current date stands for an empty field. The expected date
// is compared only when the status is Ok, so failing rows leave it default-constructed.
struct ParseCase {
    const char* name;
    const char* text;
    QDate current;  // the field's date
    DateEntry::Status status;
    QDate expected;
};

// A fixed today keeps the results independent of the clock. In an empty field, a bare day takes
// its month and year from here: "15" gives 15 June 2025.
const QDate kToday(2025, 6, 18);

class DateParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DateParsing, ByPositionOrAsAShift)
{
    const ParseCase& c = GetParam();
    // The result depends on the typed text, the date the field already holds and today. Shifts and
    // partial digits are resolved against the first of these, and a bare day in an empty field
    // against the last.
    const DateEntry r = controls::parseDateEntry(QString::fromLatin1(c.text), c.current, kToday);
    EXPECT_EQ(r.status, c.status);
    if (c.status == DateEntry::Ok) {
        EXPECT_EQ(r.date, c.expected);
    }
}

// Worked rows: from 5 March 2024, "+30" runs the 26 days to 31 March and 4 more, giving 4 April.
// "-7" crosses the leap-year 29 February to 27 February. The two-digit year 30 lands in 1930 and
// 29 in 2029. The adjacent literals join into "01015", whose one-digit year 5 gives 2005. "1503"
// on a November field keeps the year 2024 and takes March from the digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateParsing,
    ::testing::Values(
        ParseCase{"plus_30", "+30", {2024, 3, 5}, DateEntry::Ok, {2024, 4, 4}},
        ParseCase{"minus_7_over_february", "-7", {2024, 3, 5}, DateEntry::Ok, {2024, 2, 27}},
        ParseCase{"plus_without_number", "+", {2024, 3, 5}, DateEntry::Ok, {2024, 3, 5}},
        ParseCase{"two_signs", "+5-3", {2024, 3, 5}, DateEntry::UnknownCommand, {}},
        ParseCase{"sign_not_first", "5+", {2024, 3, 5}, DateEntry::UnknownCommand, {}},
        ParseCase{"shift_without_date", "+5", {}, DateEntry::NoDateToShift, {}},
        ParseCase{"pivot_30_last_century", "150330", {}, DateEntry::Ok, {1930, 3, 15}},
        ParseCase{"pivot_29_this_century", "150329", {}, DateEntry::Ok, {2029, 3, 15}},
        ParseCase{"one_digit_year", "0101" "5", {}, DateEntry::Ok, {2005, 1, 1}},
        ParseCase{"four_digit_year", "01011999", {}, DateEntry::Ok, {1999, 1, 1}},
        ParseCase{"day_only_keeps_month_and_year", "15", {2024, 3, 5}, DateEntry::Ok, {2024, 3, 15}},
        ParseCase{"day_only_in_empty_field", "15", {}, DateEntry::Ok, {2025, 6, 15}},
        ParseCase{"day_and_month", "1503", {2024, 11, 5}, DateEntry::Ok, {2024, 3, 15}},
        ParseCase{"dotted_text", "05.03.2024", {2024, 3, 5}, DateEntry::Ok, {2024, 3, 5}},
        ParseCase{"no_31st_february", "310224", {2024, 3, 5}, DateEntry::Invalid, {}},
        ParseCase{"leap_day", "290224", {}, DateEntry::Ok, {2024, 2, 29}},
        ParseCase{"month_13", "011324", {}, DateEntry::Invalid, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class DateTest : public FormFixture {
protected:
    // Each call adds a further date field under the previous ones. The default date makes it show
    // 05.03.2024, and the leaving cases start from that.
    TIBDate* date(const QDate& value = QDate(2024, 3, 5))
    {
        auto* d = add(new TIBDate);
        d->setObjectName(QStringLiteral("eDatum"));
        d->setDate(value);
        return d;
    }

    // Types into a focused field (the digits are all selected on entry) and leaves it.
    void typeAndLeave(TIBDate* d, const char* typed)
    {
        // Tab leaves the field, which runs its checks on leaving. A failed check keeps the focus
        // in the field, which the failing cases assert.
        focus(d);
        QTest::keyClicks(d, QString::fromLatin1(typed));
        QTest::keyClick(d, Qt::Key_Tab);
    }
};

// The expected date is the one held after leaving. On failing rows it is the starting 5 March
// 2024, because the field restores it.
struct LeaveCase {
    const char* name;
    const char* typed;
    const char* message;  // empty: passes
    QDate expected;
};

class DateLeaving : public DateTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(DateLeaving, OnAFieldShowing05032024)
{
    const LeaveCase& c = GetParam();
    TIBDate* d = date();
    show();
    typeAndLeave(d, c.typed);
    EXPECT_EQ(d->Date().toDate(), c.expected);
    // A message whose first character is not the terminator means the row expects a failed check.
    if (*c.message) {
        EXPECT_EQ(lastText(), QString::fromUtf8(c.message));
        EXPECT_TRUE(d->hasFocus());
        EXPECT_EQ(base(d), controls::kFocusColor) << "the date field has no red flash";
    } else {
        EXPECT_TRUE(presenter.empty());
        // The plain edit comes right after the field in the layout, so a passing exit moves the
        // focus there.
        EXPECT_TRUE(other->hasFocus());
        EXPECT_EQ(d->text(), c.expected.toString(QStringLiteral("dd.MM.yyyy")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateLeaving,
    ::testing::Values(LeaveCase{"plus_30", "+30", "", {2024, 4, 4}}, LeaveCase{"minus_7", "-7", "", {2024, 2, 27}},
                      LeaveCase{"pivot_1930", "150330", "", {1930, 3, 15}},
                      LeaveCase{"pivot_2029", "150329", "", {2029, 3, 15}},
                      LeaveCase{"day_only", "15", "", {2024, 3, 15}},
                      LeaveCase{"invalid_restores_the_date", "310224", "Nesprávny dátum! Opravte hodnotu.", {2024, 3, 5}},
                      LeaveCase{"unknown_command", "+5-3", "Neznámy príkaz!\r\n\r\nMusíte použiť napr. +13 alebo -7.",
                                {2024, 3, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// The focus stays in the field after the failed check, so the restored date is shown as undotted
// digits. Only a second, now passing exit shows the dots.
TEST_F(DateTest, AnInvalidDateShowsThePreviousDigitsAgain)
{
    TIBDate* d = date();
    show();
    typeAndLeave(d, "310224");
    EXPECT_EQ(d->text(), QStringLiteral("05032024"));
    focus(other);
    EXPECT_EQ(d->text(), QStringLiteral("05.03.2024"));
}

TEST_F(DateTest, AShiftNeedsADate)
{
    // A null date leaves nothing for "+5" to shift, so the field reports it and keeps the focus.
    TIBDate* d = date(QDate());
    show();
    typeAndLeave(d, "+5");
    EXPECT_EQ(lastText(), QStringLiteral("Nebol zadaný žiadny dátum! Funkciu nie je možné vykonať."));
    EXPECT_TRUE(d->hasFocus());
}

TEST_F(DateTest, AnEmptyFieldIsNullUnlessRequired)
{
    TIBDate* d = date();
    TIBDate* required = date();
    required->setRequired(true);
    show();
    // The backspace deletes the selected digits and leaves the field empty. Without Required, that
    // empties the date and shows no message.
    typeAndLeave(d, "\b");
    EXPECT_TRUE(d->Date().isNull());
    EXPECT_TRUE(presenter.empty());

    typeAndLeave(required, "\b");
    EXPECT_EQ(lastText(), QStringLiteral("Povinný údaj. Položka musí byť zadaná!"));
    EXPECT_TRUE(required->hasFocus());

    // Leaving for the cancel button says nothing, whatever the field holds.
    presenter.clear();
    QTest::keyClicks(required, QStringLiteral("3102"));
    // The fixture's show() marks this button as the cancel button. Moving to it skips the date
    // field's checks even with "3102" typed in a required field.
    focus(btnNezapis);
    EXPECT_TRUE(presenter.empty());
    EXPECT_TRUE(btnNezapis->hasFocus());
}

// The expected message is built with QLocale at run time, because the bound is shown in the
// locale's short date format. Each failing entry keeps the focus, so the next keys go into the
// same field, until 01012024 falls inside the bounds and the focus moves on.
TEST_F(DateTest, TheBoundsAreShownInTheShortDateFormat)
{
    TIBDate* d = date();
    d->MinDate = QDate(2024, 1, 1);
    d->MaxDate = QDate(2024, 12, 31);
    show();
    typeAndLeave(d, "31122023");
    EXPECT_EQ(lastText(), QStringLiteral("Zadaný dátum je menší ako je povolené! (%1)")
                              .arg(QLocale().toString(QDate(2024, 1, 1), QLocale::ShortFormat)));
    EXPECT_TRUE(d->hasFocus());
    QTest::keyClicks(d, QStringLiteral("01012025"));
    QTest::keyClick(d, Qt::Key_Tab);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Zadaný dátum je väčší ako je povolené! (")));
    QTest::keyClicks(d, QStringLiteral("01012024"));
    QTest::keyClick(d, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(DateTest, DigitsWhileEditingDotsOtherwise)
{
    TIBDate* d = date();
    TIBDate* readOnly = date();
    readOnly->setReadOnly(true);
    int exits = 0;
    d->OnExit = [&](QObject*) { ++exits; };
    show();
    EXPECT_EQ(d->text(), QStringLiteral("05.03.2024"));
    focus(d);
    EXPECT_EQ(d->text(), QStringLiteral("05032024"));
    EXPECT_EQ(d->selectedText(), QStringLiteral("05032024"));
    EXPECT_EQ(base(d), controls::kFocusColor);
    QTest::keyClicks(d, QStringLiteral("1a2/3+4-5.6789"));
    // The filter drops the letters, "/" and ".", and keeps "1","2","3","+","4","-","5","6". These
    // are the first eight allowed characters, so "789" is refused.
    EXPECT_EQ(d->text(), QStringLiteral("123+4-56")) << "digits, + and -, at most eight";
    QTest::keyClick(d, Qt::Key_Escape);
    d->setDate(QDate(2024, 3, 5));
    // Return leaves the field as Tab does. Whichever field takes the focus, the exit handler runs
    // exactly once, and the field ends unmodified after setDate put the original date back.
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_TRUE(readOnly->hasFocus() || other->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(d->Modified());

    // A read-only field still takes the focus colour, but it keeps the dotted text and its button
    // stays hidden.
    focus(readOnly);
    EXPECT_EQ(readOnly->text(), QStringLiteral("05.03.2024"));
    EXPECT_TRUE(readOnly->button()->isHidden());
    EXPECT_EQ(base(readOnly), controls::kFocusColor);
}

TEST_F(DateTest, F5AndADoubleClickGiveToday)
{
    TIBDate* d = date();
    int dbl = 0;
    show();
    focus(d);
    // F5 puts today in the field and selects its digits in the ddMMyyyy editing form.
    QTest::keyClick(d, Qt::Key_F5);
    EXPECT_EQ(d->Date().toDate(), QDate::currentDate());
    EXPECT_EQ(d->selectedText(), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));

    d->setDate(QDate(2020, 1, 1));
    QTest::mouseDClick(d, Qt::LeftButton);
    EXPECT_EQ(d->Date().toDate(), QDate::currentDate());

    d->setDate(QDate(2020, 1, 1));
    // Once a double-click handler is set, it runs instead of the default, so the date stays on 1
    // January 2020.
    d->OnDblClick = [&](QObject*) { ++dbl; };
    QTest::mouseDClick(d, Qt::LeftButton);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(d->Date().toDate(), QDate(2020, 1, 1));
}

TEST_F(DateTest, TheButtonOpensTheCalendarOnTheFieldsDate)
{
    TIBDate* d = date();
    show();
    focus(other);
    QDate started;
    QString caption;
    bool weekNumbers = false;
    // The calendar is modal, so its handling has to be queued before the click that opens it. From
    // 5 March, Down moves a week to 12 March and Right a day to 13, and Return accepts that date.
    onModal<TfrmMonthCalendar>(form.get(), [&](TfrmMonthCalendar* cal) {
        started = cal->date();
        caption = cal->windowTitle();
        weekNumbers = cal->calendar()->verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers;
        QTest::keyClick(cal, Qt::Key_Down);   // a week on
        QTest::keyClick(cal, Qt::Key_Right);  // a day on
        QTest::keyClick(cal, Qt::Key_Return);
    });
    QTest::mouseClick(d->button(), Qt::LeftButton);
    // After the modal window closes, the form is active again only once the events have run.
    reactivate();
    EXPECT_EQ(caption, QStringLiteral("Zvoľte dátum..."));
    EXPECT_TRUE(weekNumbers);
    EXPECT_EQ(started, QDate(2024, 3, 5));
    EXPECT_TRUE(d->hasFocus()) << "the button first gives the field the focus";
    EXPECT_EQ(d->Date().toDate(), QDate(2024, 3, 13));
    EXPECT_EQ(d->selectedText(), QStringLiteral("13032024"));

    // Ctrl+Enter does the same; Escape changes nothing.
    onModal<TfrmMonthCalendar>(form.get(), [](TfrmMonthCalendar* cal) {
        QTest::keyClick(cal, Qt::Key_Left);
        QTest::keyClick(cal, Qt::Key_Up);
        EXPECT_EQ(cal->date(), QDate(2024, 3, 5));
        QTest::keyClick(cal, Qt::Key_Escape);
    });
    QTest::keyClick(d, Qt::Key_Return, Qt::ControlModifier);
    reactivate();
    EXPECT_EQ(d->Date().toDate(), QDate(2024, 3, 13));

    // The form's own handler replaces the calendar.
    int handled = 0;
    // No modal handling is queued here, so the test relies on the handler running in place of the
    // calendar.
    d->OnButtonClick = [&](QObject*) { ++handled; };
    d->ButtonClick();
    EXPECT_EQ(handled, 1);
}

// The fixture points the user store at a file in a temporary directory of its own. The stored
// placement therefore comes only from this test: the first calendar is moved, accepted and
// destroyed at the end of the block, and a fresh one then opens at the same point.
TEST_F(DateTest, TheCalendarKeepsItsPlaceForTheUser)
{
    {
        TfrmMonthCalendar cal;
        onModal<TfrmMonthCalendar>(&cal, [](TfrmMonthCalendar* c) {
            c->move(40, 50);
            c->accept();
        });
        cal.exec();
    }
    EXPECT_EQ(platform::UserStore::value(TfrmMonthCalendar::placementKey(), QStringLiteral("Left")).toInt(), 40);
    TfrmMonthCalendar again;
    QPoint at;
    onModal<TfrmMonthCalendar>(&again, [&](TfrmMonthCalendar* c) {
        at = c->pos();
        c->reject();
    });
    again.exec();
    EXPECT_EQ(at, QPoint(40, 50));
}

TEST(VymenDatumy, ExchangesOnlyTwoDatesInTheWrongOrder)
{
    TIBDate od, po;
    od.setDate(QDate(2024, 5, 1));
    po.setDate(QDate(2024, 4, 1));
    // The first call swaps 1 May and 1 April, which were in the wrong order. The second finds them
    // in order and changes nothing, and an emptied second date also leaves both as they are.
    Vymen_Datumy(od, po);
    EXPECT_EQ(od.Date().toDate(), QDate(2024, 4, 1));
    EXPECT_EQ(po.Date().toDate(), QDate(2024, 5, 1));
    Vymen_Datumy(od, po);
    EXPECT_EQ(od.Date().toDate(), QDate(2024, 4, 1));

    po.Clear();
    Vymen_Datumy(od, po);
    EXPECT_EQ(od.Date().toDate(), QDate(2024, 4, 1));
    EXPECT_TRUE(po.Date().isNull());
}

// --- time ---

class TimeTest : public FormFixture {
protected:
    TIBTime* time()
    {
        auto* t = add(new TIBTime);
        t->setTime(QTime(9, 30));
        return t;
    }
};

// The field shows "09:30" and edits as "0930". Typing "14" replaces only the hour, giving 14:30.
TEST_F(TimeTest, DigitsByPositionAndTheChecksOnEveryExit)
{
    TIBTime* t = time();
    t->MaxTime = QTime(18, 0);
    show();
    EXPECT_EQ(t->text(), QStringLiteral("09:30"));
    focus(t);
    EXPECT_EQ(t->text(), QStringLiteral("0930"));
    QTest::keyClicks(t, QStringLiteral("14"));
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(t->Time().toTime(), QTime(14, 30)) << "the minutes kept";
    EXPECT_EQ(t->text(), QStringLiteral("14:30"));

    focus(t);
    QTest::keyClicks(t, QStringLiteral("2561"));
    // Unlike the date field, the time field checks even when the focus goes to the cancel button.
    // "2561" fails and the previous digits "1430" come back.
    btnNezapis->setFocus();  // no exception for the cancel button here
    EXPECT_EQ(lastText(), QStringLiteral("Nesprávny čas! Opravte hodnotu."));
    EXPECT_TRUE(t->hasFocus());
    EXPECT_EQ(t->text(), QStringLiteral("1430"));

    // "1900" is beyond MaxTime 18:00, and the bound in the message uses the locale's short time
    // format.
    QTest::keyClicks(t, QStringLiteral("1900"));
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(lastText(), QStringLiteral("Zadaný čas je väčší ako je povolené! (%1)")
                              .arg(QLocale().toString(QTime(18, 0), QLocale::ShortFormat)));

    t->setRequired(true);
    QTest::keyClicks(t, QStringLiteral("\b"));
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(lastText(), QStringLiteral("Povinný údaj. Položka musí byť zadaná!"));
    t->setRequired(false);
    // With Required switched off, the empty field passes and its time becomes null.
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_TRUE(t->Time().isNull());
    EXPECT_EQ(t->text(), QString());
}

TEST_F(TimeTest, F5AndTheButton)
{
    TIBTime* t = time();
    int clicks = 0;
    show();
    focus(t);
    QTest::keyClick(t, Qt::Key_F5);
    // Only the hour is compared, against the current time read just after the key.
    EXPECT_EQ(t->Time().toTime().hour(), QTime::currentTime().hour());
    QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 0) << "no picker of its own";
    t->OnButtonClick = [&](QObject*) { ++clicks; };
    // With a handler set, both the button click and Ctrl+Return reach it, which gives the count of
    // two.
    QTest::mouseClick(t->button(), Qt::LeftButton);
    QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(t->width(), 65);
}

} // namespace
