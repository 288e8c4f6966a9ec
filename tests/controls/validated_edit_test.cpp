// TIBEdit: the checks on leaving, the red flash, the key filter, the "..."
// button, and the uniqueness check against a real database.
#include "controls/lookup_sql.h"
#include "controls/validated_edit.h"
#include "platform/fb/error.h"
#include "tests/controls/form_fixture.h"
#include "tests/support/test_database.h"

#include <QMessageBox>
#include <QToolButton>
#include <QTimer>

using namespace controls_test;

namespace {

class EditTest : public FormFixture {
protected:
    // The default name "eNazov" is what the database-error test expects as the prefix of its first
    // message. Pass another name when a test needs two edits.
    TIBEdit* edit(const QString& name = QStringLiteral("eNazov"))
    {
        auto* e = add(new TIBEdit);
        e->setObjectName(name);
        return e;
    }
};

TEST_F(EditTest, RequiredBlankFailsWith1001AndKeepsTheFocusUnlessGoingToCancel)
{
    TIBEdit* e = edit();
    e->setRequired(true);
    show();
    e->setText(QStringLiteral("   "));
    focus(e);

    // While the message is up the field is red with white text.
    QColor during, textDuring;
    // The colours are captured while the message is up, because once it closes the field that kept
    // the focus shows kFocusRequiredColor instead.
    presenter.onShow = [&](const MessageRequest&) {
        during = base(e);
        textDuring = textColor(e);
    };
    // Moving to btnNezapis runs no leave checks, so a blank required field never blocks
    // cancelling.
    focus(btnNezapis);
    EXPECT_TRUE(presenter.empty()) << "leaving for the cancel button checks nothing";
    EXPECT_TRUE(btnNezapis->hasFocus());

    focus(e);
    // Tab runs the leave checks. The three spaces count as blank, giving one error message 1001
    // whose text starts with the message header, and the focus stays.
    QTest::keyClick(e, Qt::Key_Tab);
    ASSERT_EQ(codes(), std::vector<long>{1001});
    EXPECT_EQ(presenter.last().type, mtError);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Hlásenie #1001")));
    EXPECT_EQ(during, controls::kErrorColor);
    EXPECT_EQ(textDuring, controls::kErrorTextColor);
    EXPECT_TRUE(e->hasFocus());
    EXPECT_TRUE(e->InError());
    // After the message the field is still focused and still in error, so it shows the
    // focused-required colour rather than the error colour.
    EXPECT_EQ(base(e), controls::kFocusRequiredColor);

    // Entering again clears the error state; a text lets the user go.
    presenter.clear();
    e->setText(QStringLiteral("Novák"));
    focus(other);
    EXPECT_TRUE(presenter.empty());
    EXPECT_TRUE(other->hasFocus());
    // Once unfocused and valid, the field falls back to the plain required colour.
    EXPECT_EQ(base(e), controls::kRequiredColor);
}

// Both fields are required and empty, yet IsError passes them without any message, because one is
// read-only and the other hidden.
TEST_F(EditTest, ReadOnlyOrHiddenRequiredEditNeverFails)
{
    TIBEdit* readOnly = edit();
    readOnly->setRequired(true);
    readOnly->setReadOnly(true);
    TIBEdit* hidden = edit();
    hidden->setRequired(true);
    show();
    hidden->hide();
    EXPECT_FALSE(readOnly->IsError());
    EXPECT_FALSE(hidden->IsError());
    EXPECT_TRUE(presenter.empty());
}

// The length is taken after trimming: " ab " counts as 2, which is below 3, so it fails with an
// information message and the field takes the focus. An empty text is exempt from MinLength, and
// "abc" meets it exactly.
TEST_F(EditTest, MinLengthCountsTheTrimmedTextAndLetsAnEmptyFieldPass)
{
    TIBEdit* e = edit();
    e->MinLength = 3;
    show();
    e->setText(QStringLiteral(" ab "));
    EXPECT_TRUE(e->IsError());
    EXPECT_EQ(lastText(), QStringLiteral("Zadajte minimálne 3 znakov"));
    EXPECT_EQ(presenter.last().type, mtInformation);
    EXPECT_TRUE(e->hasFocus()) << "the failed field takes the focus";

    presenter.clear();
    e->setText(QString());
    EXPECT_FALSE(e->IsError());
    e->setText(QStringLiteral("abc"));
    EXPECT_FALSE(e->IsError());
    EXPECT_TRUE(presenter.empty());
}

// Ctrl+Return fires only OnCtrlEnter and leaves the focus where it is. Keypad Enter fires
// OnClickEnter, runs the checks, fires OnExit and then moves to the next edit in tab order.
TEST_F(EditTest, EnterMovesOnAfterTheChecksAndCtrlEnterStays)
{
    TIBEdit* e = edit();
    TIBEdit* next = edit(QStringLiteral("eNext"));
    int clickEnter = 0, ctrlEnter = 0, exits = 0;
    e->OnClickEnter = [&](QObject*) { ++clickEnter; };
    e->OnCtrlEnter = [&](QObject*) { ++ctrlEnter; };
    e->OnExit = [&](QObject*) { ++exits; };
    show();
    focus(e);

    QTest::keyClick(e, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(ctrlEnter, 1);
    EXPECT_TRUE(e->hasFocus());

    QTest::keyClick(e, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clickEnter, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(next->hasFocus());

    // A failed check keeps the focus and holds back OnExit.
    focus(e);
    e->setRequired(true);
    e->clear();
    // With a blank required field, Return fails with 1001. The focus stays and OnExit is held
    // back, so exits remains 1.
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(codes(), std::vector<long>{1001});
}

// A right-justified edit shows right alignment only while unfocused. Entering fires OnEnter once,
// selects the whole text and aligns it left for typing, and leaving restores the right alignment.
TEST_F(EditTest, EnteringSelectsTheTextAndAlignsLeftWhileEditing)
{
    TIBEdit* e = edit();
    e->setAlignment(TIBEdit::taRightJustify);
    e->setText(QStringLiteral("125"));
    int enters = 0;
    e->OnEnter = [&](QObject*) { ++enters; };
    show();
    EXPECT_TRUE(e->alignment() & Qt::AlignRight);
    focus(e);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(e->selectedText(), QStringLiteral("125"));
    EXPECT_TRUE(e->alignment() & Qt::AlignLeft);
    focus(other);
    EXPECT_TRUE(e->alignment() & Qt::AlignRight);
}

// A message box that really opens takes the focus and gives it back: the
// field that failed gets it, and the field the user was going to is neither
// entered nor checked.
class RealDialogPresenter : public MessagePresenter {
public:
    // Opens a real modal QMessageBox so that the form loses activation. The zero-delay timer fires
    // inside exec's own event loop and accepts the box, so the call returns without a user. The
    // result is always mrOk, and shown counts the calls.
    int show(const MessageRequest& request) override
    {
        ++shown;
        QMessageBox box(QApplication::activeWindow());
        box.setText(request.text);
        QTimer::singleShot(0, &box, [&box] { box.accept(); });
        box.exec();
        return mrOk;
    }
    int shown = 0;
};

// Both fields are required and empty. Tabbing out of e must show exactly one box, the one for e.
// The focus must come back to e, next must never receive OnEnter, and next must keep the unfocused
// required colour.
TEST_F(EditTest, AMessageBoxThatTakesTheFocusReturnsItToTheFailedField)
{
    TIBEdit* e = edit();
    e->setRequired(true);
    TIBEdit* next = edit(QStringLiteral("eNext"));
    next->setRequired(true);
    int nextEntered = 0;
    next->OnEnter = [&](QObject*) { ++nextEntered; };
    show();
    RealDialogPresenter dialogs;
    // setMessagePresenter returns the presenter it replaces. It is put back before the assertions
    // so that the fixture's recording presenter is active again.
    MessagePresenter* previous = setMessagePresenter(&dialogs);
    focus(e);
    QTest::keyClick(e, Qt::Key_Tab);
    // The closed box does not hand activation back on its own, so the form is activated again and
    // awaited before the focus is examined.
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    setMessagePresenter(previous);

    EXPECT_EQ(dialogs.shown, 1) << "the next required field was not checked";
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(nextEntered, 0);
    EXPECT_EQ(base(next), controls::kRequiredColor);
}

TEST_F(EditTest, AfterAMessageOnlyTheFocusedFieldLooksFocused)
{
    TIBEdit* typed = edit();
    TIBEdit* missing = edit(QStringLiteral("eNext"));
    missing->setRequired(true);
    show();
    RealDialogPresenter dialogs;
    MessagePresenter* previous = setMessagePresenter(&dialogs);
    // The form's check before a save finds the other field empty while the
    // user is still in this one: the message takes the window, the empty
    // field the focus.
    focus(typed);
    // The argument to focusColor matches whether the field is required: false for typed here and
    // true for missing below.
    ASSERT_EQ(base(typed), controls::focusColor(false));
    // IsError on missing is called while typed has the focus. It shows the box and moves the focus
    // to missing.
    EXPECT_TRUE(missing->IsError());
    reactivate();
    QApplication::processEvents();
    setMessagePresenter(previous);

    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_TRUE(missing->hasFocus());
    EXPECT_EQ(base(missing), controls::focusColor(true));
    // typed lost the focus while the window was inactive, yet it must return to the plain window
    // colour.
    EXPECT_EQ(base(typed), controls::windowColor()) << "the field left meanwhile still looks focused";
}

TEST_F(EditTest, FocusLostWithNowhereToGoIsReported)
{
    auto* lone = new TIBEdit(form.get());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Disabling the focused edit takes the focus away from it. The expected last message is the
    // one reporting that no focus could be set.
    focus(lone);
    lone->setEnabled(false);
    EXPECT_EQ(lastText(), QStringLiteral("nie je mozne nastavit fokus"));
}

struct FilterCase {
    const char* name;
    bool onlyNumbers;
    bool withDecimals;
    const char* theseChars;
    TEditCharCase charCase;
    const char* typed;
    const char* expected;
};

class EditKeyFilter : public EditTest, public ::testing::WithParamInterface<FilterCase> {};

// Each case sets the filter flags before typing, because typeText sends real key events through
// the edit's filter.
TEST_P(EditKeyFilter, TypedCharacters)
{
    const FilterCase& c = GetParam();
    TIBEdit* e = edit();
    e->OnlyNumbers = c.onlyNumbers;
    e->WithDecimals = c.withDecimals;
    e->OnlyTheseChars = QString::fromUtf8(c.theseChars);
    e->setCharCase(c.charCase);
    show();
    focus(e);
    typeText(e, QString::fromUtf8(c.typed));
    EXPECT_EQ(e->text(), QString::fromUtf8(c.expected));
}

// With decimals on, "12,5,3" drops the second comma, giving "12,53", and a typed point becomes a
// comma. With decimals off, "-1a2,3" keeps only the digits, "123". With OnlyTheseChars "AB",
// "AxB/C" gives "AB/", because the slash still passes. ecUpperCase raises "č" to "Č".
INSTANTIATE_TEST_SUITE_P(
    Cases, EditKeyFilter,
    ::testing::Values(FilterCase{"second_separator_dropped", true, true, "", ecNormal, "12,5,3", "12,53"},
                      FilterCase{"point_becomes_comma", true, true, "", ecNormal, "12.5", "12,5"},
                      FilterCase{"no_decimals_no_minus", true, false, "", ecNormal, "-1a2,3", "123"},
                      FilterCase{"only_these_and_slash", false, false, "AB", ecNormal, "AxB/C", "AB/"},
                      FilterCase{"upper_case_entry", false, false, "", ecUpperCase, "pc-01 č", "PC-01 Č"},
                      FilterCase{"free_text", false, false, "", ecNormal, "Ž 1,5.-", "Ž 1,5.-"}),
    [](const auto& info) { return std::string(info.param.name); });

// The button stays hidden until setButtonVisible. It is then 16 pixels wide, and the right text
// margin of 18 keeps the text clear of it.
TEST_F(EditTest, TheButtonShowsOnlyWhenVisibleAndWritable)
{
    TIBEdit* e = edit();
    int clicks = 0;
    e->OnButtonClick = [&](QObject*) { ++clicks; };
    show();
    EXPECT_TRUE(e->button()->isHidden());
    e->setButtonVisible(true);
    EXPECT_FALSE(e->button()->isHidden());
    EXPECT_EQ(e->button()->width(), 16);
    EXPECT_EQ(e->textMargins().right(), 18);

    focus(other);
    // The focus is on another widget when the button is clicked. The click fires OnButtonClick
    // once and moves the focus into the edit.
    QTest::mouseClick(e->button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(e->hasFocus()) << "the click's focus goes to the edit";

    // Read-only hides the button and removes its margin. A programmatic click on the hidden button
    // then fires nothing, so clicks stays 1.
    e->setReadOnly(true);
    EXPECT_TRUE(e->button()->isHidden());
    EXPECT_EQ(e->textMargins().right(), 0);
    e->button()->click();
    EXPECT_EQ(clicks, 1);
}

// --- uniqueness on a real database ---

class EditUniqueness : public EditTest {
protected:
    // adresar must already exist in the test database, while cisla is created here. The rows
    // include a name with an apostrophe and a stored text shaped like a quote injection, so
    // matching must treat such text literally.
    EditUniqueness()
    {
        t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (1, 'Košice')"));
        t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (2, 'O''Brien s.r.o.')"));
        t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (3, 'x'' or ''a''=''a')"));
        t.exec(QStringLiteral("create table cisla (jedin integer not null primary key, cislo integer)"));
        t.exec(QStringLiteral("insert into cisla values (1, 5)"));
        t.exec(QStringLiteral("insert into cisla values (2, 12)"));
    }

    // UniqueColumn names the key column, and UniqueColumnValue is compared against it to leave the
    // edited record out of the duplicate search.
    TIBEdit* uniqueEdit(const QString& table, const QString& column)
    {
        TIBEdit* e = edit();
        e->Database = &t.db();
        e->UniqueTest = true;
        e->UTableName = table;
        e->UTestColumn = column;
        e->UniqueColumn = QStringLiteral("jedin");
        return e;
    }

    testsupport::TestDatabase t;
};

struct UniqueCase {
    const char* name;
    bool folded;
    bool numbers;
    const char* text;
    int ownKey;
    bool duplicate;
};

class EditUniqueCases : public EditUniqueness, public ::testing::WithParamInterface<UniqueCase> {};

// IsUnique is expected to return true exactly when another row matches, and only then is the
// single message 1004 shown.
TEST_P(EditUniqueCases, TheTypedTextIsComparedNeverExecuted)
{
    const UniqueCase& c = GetParam();
    TIBEdit* e = c.numbers ? uniqueEdit(QStringLiteral("cisla"), QStringLiteral("cislo"))
                           : uniqueEdit(QStringLiteral("adresar"), QStringLiteral("nazov_uplny"));
    e->UBezDiakritiky = c.folded;
    e->OnlyNumbers = c.numbers;
    e->UniqueColumnValue = c.ownKey;
    show();
    e->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(e->IsUnique(), c.duplicate);
    EXPECT_EQ(codes(), c.duplicate ? std::vector<long>{1004} : std::vector<long>{});
}

// "Kosice" matches "Košice" only in folded mode, and own key 1 excludes that row. The collated
// mode ignores letter case but not diacritics. "y' or 'a'='a" matches nothing, while its "x" twin
// equals row 3, which own key 3 excludes. "12" and "12,0" both equal 12. "1 or 1=1" is no number,
// so nothing matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditUniqueCases,
    ::testing::Values(
        UniqueCase{"folded_without_diacritics", true, false, "Kosice", 0, true},
        UniqueCase{"folded_own_record_passes", true, false, "Kosice", 1, false},
        UniqueCase{"collated_letter_case", false, false, "KOŠICE", 0, true},
        UniqueCase{"collated_keeps_diacritics", false, false, "Kosice", 0, false},
        UniqueCase{"apostrophe", false, false, "O'Brien s.r.o.", 0, true},
        UniqueCase{"quote_injection_is_text", false, false, "y' or 'a'='a", 0, false},
        UniqueCase{"quote_injection_own_row", false, false, "x' or 'a'='a", 3, false},
        UniqueCase{"quote_injection_stored_text", true, false, "X' OR 'A'='A", 0, true},
        UniqueCase{"number_equal", false, true, "12", 0, true},
        UniqueCase{"number_with_decimals", false, true, "12,0", 0, true},
        UniqueCase{"number_own_record", false, true, "5", 1, false},
        UniqueCase{"number_injection_is_no_number", false, true, "1 or 1=1", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UniqueStatement, TheTextTravelsOnlyAsAParameter)
{
    // Traced from the expected SQL below: the fields are the selected column, the table, the key
    // column, the excluded key value 7, the compared column and a condition appended at the end.
    controls::UniqueQuery q{QStringLiteral("jedin"), QStringLiteral("adresar"), QStringLiteral("jedin"), 7,
                            QStringLiteral("nazov_uplny"), QStringLiteral("and 1=1")};
    const QString hostile[] = {QStringLiteral("x' or 'a'='a"), QStringLiteral("1 or 1=1"), QStringLiteral("a")};
    for (auto match : {controls::UniqueMatch::Text, controls::UniqueMatch::TextCollated, controls::UniqueMatch::Folded}) {
        // The statement for the harmless "a" serves as the baseline. Every hostile text must give
        // identical SQL lines and travel only as the single parameter. The parameter is compared
        // case-insensitively because a mode may pass it in another letter case.
        const auto plain = controls::uniqueStatement(q, match, hostile[2]);
        ASSERT_TRUE(plain);
        for (const QString& text : hostile) {
            const auto st = controls::uniqueStatement(q, match, text);
            ASSERT_TRUE(st);
            EXPECT_EQ(st->lines, plain->lines) << text.toStdString();
            ASSERT_EQ(st->params.size(), 1);
            EXPECT_TRUE(st->params[0].second.toString().compare(text, Qt::CaseInsensitive) == 0);
        }
    }
    // A number column compares numbers; a text that is none equals no row.
    EXPECT_FALSE(controls::uniqueStatement(q, controls::UniqueMatch::Number, hostile[1]));
    // "42" is bound as qlonglong 42, and the column is cast to numeric(18,4) for the comparison.
    const auto n = controls::uniqueStatement(q, controls::UniqueMatch::Number, QStringLiteral("42"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->lines.join(QLatin1Char(' ')),
              QStringLiteral("Select first 1 jedin from adresar where jedin<>7 and nazov_uplny=cast(:VALUE as "
                             "numeric(18,4)) and 1=1"));
    EXPECT_EQ(n->params[0].second, QVariant(qlonglong(42)));
}

// Folded matching finds "košice" despite the lower case. The Tab fails with 1004, keeps the focus
// and reselects the whole text so it can be retyped at once.
TEST_F(EditUniqueness, ADuplicateFoundOnLeavingKeepsTheFocusWithTheTextSelected)
{
    TIBEdit* e = uniqueEdit(QStringLiteral("adresar"), QStringLiteral("nazov_uplny"));
    e->UBezDiakritiky = true;
    show();
    focus(e);
    e->setText(QStringLiteral("košice"));
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(codes(), std::vector<long>{1004});
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->selectedText(), QStringLiteral("košice"));
    EXPECT_TRUE(e->InError());
}

// Outer blanks are trimmed both for the comparison and for the value handed to the data layer.
TEST_F(EditUniqueness, ANameIsComparedAndGivenWithoutOuterBlanks)
{
    TIBEdit* e = uniqueEdit(QStringLiteral("adresar"), QStringLiteral("nazov_uplny"));
    show();
    focus(e);
    e->setText(QStringLiteral("  Košice "));
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(codes(), std::vector<long>{1004});
    EXPECT_EQ(e->dataValue(), QVariant(QStringLiteral("Košice")));
}

// A missing table makes IsError show two messages, the field and function first and then the
// failing SQL. It then rethrows fb::Error to the caller. The override cursor must be gone even
// though the exception escaped.
TEST_F(EditUniqueness, ADatabaseErrorIsShownAndGoesOnToTheCaller)
{
    TIBEdit* e = uniqueEdit(QStringLiteral("no_such_table"), QStringLiteral("nazov"));
    show();
    e->setText(QStringLiteral("abc"));
    EXPECT_THROW(e->IsError(), fb::Error);
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.requests[0].text, QStringLiteral("eNazov: Error in \"IsUnique\" function"));
    EXPECT_TRUE(presenter.requests[1].text.startsWith(QStringLiteral("Select first 1 jedin from no_such_table")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // On leaving the same error keeps the user on the field.
    presenter.clear();
    focus(e);
    // On leaving, the same two messages appear and the focus stays, and the key click itself must
    // not let the exception escape.
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(presenter.count(), 2);
    EXPECT_TRUE(e->hasFocus());
}

} // namespace
