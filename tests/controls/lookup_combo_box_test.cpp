// TIBComboBox on a real database: completion after the pause, the list with
// its prefix and word searches, keys, the checks on leaving and their errors.
#include "controls/lookup_combo_box.h"
#include "controls/lookup_sql.h"
#include "platform/fb/error.h"
#include "core/messages.h"
#include "tests/controls/form_fixture.h"
#include "tests/support/lost_connection.h"
#include "tests/support/test_database.h"

#include <QAbstractItemView>
#include <QLineEdit>

using namespace controls_test;

namespace {

// Fixture shared by the combo box tests. Each test object builds its own TestDatabase `t`, and the
// constructor seeds it. The helpers add boxes configured as the entry forms use them, so each test
// only sets what differs.
class ComboTest : public FormFixture {
protected:
    ComboTest()
    {
        // The names are chosen so that searches overlap. "Kom" starts two names, and "oprava"
        // appears in three, in either letter case. "Žilinská" differs from typed "zil" in case and
        // diacritics. "O'Neill" carries an apostrophe for the quoting cases.
        const char* rows[][2] = {
            {"7", "Žilinská a.s."},
            {"8", "Košická oprava komínov"},
            {"9", "Oprava áut Komárno"},
            {"10", "Komárňanská oprava"},
            {"11", "Oprava bicyklov"},
            {"12", "Komfort s.r.o."},
            {"13", "O'Neill s.r.o."},
            {"14", "Bratislavská a.s."},
        };
        // Single quotes are doubled before the name goes into the SQL literal. For example,
        // "O'Neill s.r.o." is inserted as 'O''Neill s.r.o.'. Without this, that statement would
        // fail.
        for (const auto& r : rows)
            t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (%1, '%2')")
                       .arg(QLatin1String(r[0]), QString::fromUtf8(r[1]).replace(QLatin1Char('\''), QLatin1String("''"))));
        // Four order states are inserted under zaradenie 'test_stav'. For i = 0..3, jedin is
        // 100+i, and cislo and poradie are both i. So cislo 2 is "vybavená" with jedin 102, which
        // NumbersAreComparedAsNumbers relies on.
        for (int i = 0; i < 4; ++i)
            t.exec(QStringLiteral("insert into ponuky (jedin, cislo, text, zaradenie, poradie) values (%1, %2, '%3', "
                                  "'test_stav', %4)")
                       .arg(100 + i)
                       .arg(i)
                       .arg(QStringList{QStringLiteral("nevybavená"), QStringLiteral("priebežná"),
                                        QStringLiteral("vybavená"), QStringLiteral("zrušená")}[i])
                       .arg(i));
    }

    // The customer field of the entry forms.
    TIBComboBox* customer(bool basicAscii = true)
    {
        // The box looks names up in adresar.nazov_uplny, keys rows by jedin and lists them by
        // name. `basicAscii` decides whether searches use a separate search column or fold the
        // text in the query. The parameterised tests run both ways.
        auto* c = add(new TIBComboBox);
        c->setObjectName(QStringLiteral("eDBAdresar"));
        c->Database = &t.db();
        c->setSAutoAppend(true);
        c->STableName = QStringLiteral("adresar");
        c->SAppendFromField = QStringLiteral("nazov_uplny");
        c->SKeyField = QStringLiteral("jedin");
        c->SUseBasicASCIIColumn = basicAscii;
        c->SOrderBy = QStringLiteral("nazov_uplny");
        return c;
    }

    // A value list: the state of an order.
    TIBComboBox* state()
    {
        // Value list with a two-part key (cislo, zaradenie). SWhere limits it to the seeded
        // states. Ordering by poradie, not by text, keeps the list in the stated order.
        auto* c = add(new TIBComboBox);
        c->setObjectName(QStringLiteral("eDBStav"));
        c->Database = &t.db();
        c->setSAutoAppend(true);
        c->STableName = QStringLiteral("ponuky");
        c->SAppendFromField = QStringLiteral("text");
        c->SKeyField = QStringLiteral("cislo");
        c->SKeyField2 = QStringLiteral("zaradenie");
        c->SWhere = QStringLiteral("zaradenie='test_stav'");
        c->SOrderBy = QStringLiteral("poradie");
        return c;
    }

    // Collects the display texts in model order, so the comparisons also check the order the box
    // gave the rows.
    QStringList items(const QComboBox* c) const
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }

    // Down opens the popup, which loads the rows from the database. Hiding it at once leaves the
    // loaded items in the box for the caller to inspect. The ASSERT only returns from this helper,
    // not from the calling test.
    void openList(TIBComboBox* c)
    {
        QTest::keyClick(c, Qt::Key_Down);
        ASSERT_TRUE(c->popupOpen());
        c->hidePopup();
    }

    testsupport::TestDatabase t;
};

// The parameter sets SUseBasicASCIIColumn. Completion must give the same result whether the search
// column or the folded query is used.
class ComboCompletion : public ComboTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ComboCompletion, TypingZilCompletesToZilinskaAfterThePause)
{
    TIBComboBox* c = customer(GetParam());
    show();
    focus(c);
    // The look-up waits for searchTimer. The test calls searchTimerFired itself instead of waiting
    // the 500 ms.
    QTest::keyClicks(c, QStringLiteral("zil"));
    EXPECT_EQ(c->currentText(), QStringLiteral("zil")) << "nothing is looked up before the pause";
    ASSERT_TRUE(c->searchTimer()->isActive());
    EXPECT_EQ(c->searchTimer()->interval(), 500);

    c->searchTimerFired();
    // The typed part stays as typed, the completed tail is selected.
    EXPECT_EQ(c->currentText(), QStringLiteral("zilinská a.s."));
    EXPECT_EQ(c->lineEdit()->selectedText(), QStringLiteral("inská a.s."));
    EXPECT_EQ(c->TypedLength(), 3);
    EXPECT_EQ(c->FoundText(), QStringLiteral("Žilinská a.s."));
    EXPECT_EQ(c->GetSKeyValue().toInt(), 7);
    EXPECT_EQ(base(c), controls::kFocusColor);
    EXPECT_EQ(c->MaxLength(), 75) << "from the column's declared size";

    // Accepting it shows the row's own name and keeps its key.
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(c->currentText(), QStringLiteral("Žilinská a.s."));
    EXPECT_EQ(c->GetSKeyValue().toInt(), 7);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_TRUE(presenter.empty());
}

// The name generator turns the bool into readable test names for the two search modes.
INSTANTIATE_TEST_SUITE_P(SearchColumn, ComboCompletion, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "search_copy" : "folded_in_query"; });

TEST_F(ComboTest, BackspaceAndSpaceNeverComplete)
{
    TIBComboBox* c = customer();
    show();
    focus(c);
    QTest::keyClicks(c, QStringLiteral("zil"));
    c->searchTimerFired();
    // Backspace only deletes the selected tail, leaving "zil". The following look-up must not
    // complete it again, and the key must go back to null.
    QTest::keyClick(c, Qt::Key_Backspace);  // takes away the completed tail
    c->searchTimerFired();
    EXPECT_EQ(c->currentText(), QStringLiteral("zil"));
    EXPECT_TRUE(c->GetSKeyValue().isNull());

    // The same holds for a trailing space: "zilinská " is left as typed, and nothing is found.
    typeText(c, QStringLiteral("inská "));
    c->searchTimerFired();
    EXPECT_EQ(c->currentText(), QStringLiteral("zilinská "));
    EXPECT_TRUE(c->FoundText().isEmpty());
}

TEST_F(ComboTest, ATextMatchingNothingTurnsRedAndIsReportedOnLeaving)
{
    TIBComboBox* c = customer();
    show();
    focus(c);
    QTest::keyClicks(c, QStringLiteral("xyz"));
    c->searchTimerFired();
    // A failed completion only colours the box. The typed text stays.
    EXPECT_EQ(base(c), controls::kErrorColor);
    EXPECT_EQ(c->currentText(), QStringLiteral("xyz"));

    // Leaving runs the check. One message is reported, the focus stays in the box and InError is
    // set. The colour returns to the focus colour rather than keeping the error colour.
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_EQ(codes(), std::vector<long>{1019});
    EXPECT_TRUE(c->hasFocus());
    EXPECT_TRUE(c->InError());
    EXPECT_EQ(base(c), controls::kFocusColor);
}

// With SNotFoundErrorText set to 0, an unknown name calls OnNotFound instead of showing a message.
// The handler here creates row 20 and points the box at it.
TEST_F(ComboTest, ANameNotFoundGoesToTheFormsHandlerInstead)
{
    TIBComboBox* c = customer();
    c->SNotFoundErrorText = 0;
    int notFound = 0;
    QString typed;
    c->OnNotFound = [&](QObject*) {
        ++notFound;
        typed = c->currentText();
        // The form adds the customer and sets the box from the new key.
        t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (20, 'Nový zákazník')"));
        c->FindIt(20);
    };
    show();
    focus(c);
    // The text is set directly, so no search timer or completion is involved.
    c->setEditText(QStringLiteral("Nový zákazník"));
    // The first check still fails even though the handler resolved the name. The second passes
    // without calling the handler again.
    EXPECT_TRUE(c->IsError()) << "the save stops this time";
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(typed, QStringLiteral("Nový zákazník"));
    EXPECT_TRUE(presenter.empty());
    EXPECT_EQ(c->GetSKeyValue().toInt(), 20);
    EXPECT_FALSE(c->IsError()) << "and passes the next time";
    EXPECT_EQ(notFound, 1);
}

// Focusing selects the whole text. Opening the list therefore applies no filter: all 8 seeded rows
// are loaded, and the text is kept.
TEST_F(ComboTest, TheListShowsEverythingRightAfterEntering)
{
    TIBComboBox* c = customer();
    c->setEditText(QStringLiteral("Oprava áut Komárno"));
    show();
    focus(c);  // the whole text is selected
    openList(c);
    EXPECT_EQ(c->count(), 8);
    EXPECT_EQ(c->currentText(), QStringLiteral("Oprava áut Komárno")) << "loading the list keeps the text";
}

TEST_F(ComboTest, StarredWordsListRowsHoldingEveryWord)
{
    TIBComboBox* c = customer();
    show();
    focus(c);
    // A star separates the words. Rows must contain every word, ignoring letter case. "Košická
    // oprava komínov" matches through "komínov". "Oprava bicyklov" and "Komfort s.r.o." each miss
    // one word.
    QTest::keyClicks(c, QStringLiteral("*oprava*kom"));
    openList(c);
    QStringList l = items(c);
    // The list is sorted here so the check does not depend on the database's collation order.
    l.sort();
    EXPECT_EQ(l, (QStringList{QStringLiteral("Komárňanská oprava"), QStringLiteral("Košická oprava komínov"),
                              QStringLiteral("Oprava áut Komárno")}));
    EXPECT_EQ(base(c), controls::kFocusColor) << "a starred search is no failed completion";

    // Picking a row from the list brings its own keys.
    c->showPopup();
    const int row = c->findText(QStringLiteral("Oprava áut Komárno"));
    c->view()->setCurrentIndex(c->model()->index(row, 0));
    QTest::keyClick(c->view(), Qt::Key_Return);
    EXPECT_EQ(c->currentText(), QStringLiteral("Oprava áut Komárno"));
    EXPECT_EQ(c->GetSKeyValue().toInt(), 9);
}

TEST_F(ComboTest, APrefixMatchingNothingOpensTheFullListWithTheTextSelected)
{
    TIBComboBox* c = customer();
    show();
    focus(c);
    QTest::keyClicks(c, QStringLiteral("kom"));
    openList(c);
    // A plain prefix only matches at the start of the name. So "Košická…" is absent even though it
    // contains "kom".
    EXPECT_EQ(items(c), (QStringList{QStringLiteral("Komárňanská oprava"), QStringLiteral("Komfort s.r.o.")}));

    // The text is cleared first so the typed "qq" is not appended to "kom".
    c->setEditText(QString());
    QTest::keyClicks(c, QStringLiteral("qq"));
    openList(c);
    // With no row starting with "qq", the full list opens. The typed text is selected, so the next
    // keystrokes replace it.
    EXPECT_EQ(c->count(), 8);
    EXPECT_EQ(c->lineEdit()->selectedText(), QStringLiteral("qq"));
}

TEST_F(ComboTest, FindItSetsTheBoxFromStoredKeys)
{
    TIBComboBox* c = state();
    int changes = 0;
    // Counts OnChange calls, to show that one FindIt raises exactly one change.
    c->OnChange = [&](QObject*) { ++changes; };
    show();
    // FindIt with only the first key also fills the second key from the found row, here
    // "test_stav".
    c->FindIt(2);
    EXPECT_EQ(c->currentText(), QStringLiteral("vybavená"));
    EXPECT_EQ(c->GetSKeyValue().toInt(), 2);
    EXPECT_EQ(c->GetSKeyValue2().toString(), QStringLiteral("test_stav"));
    EXPECT_EQ(changes, 1);

    c->FindIt2(3, QStringLiteral("test_stav"));
    EXPECT_EQ(c->currentText(), QStringLiteral("zrušená"));
    // FindIt2 needs both keys to match. With a wrong second key, or an unknown first key (99), the
    // box is emptied rather than keeping the previous row.
    c->FindIt2(3, QStringLiteral("typ"));
    EXPECT_EQ(c->currentText(), QString());
    EXPECT_TRUE(c->GetSKeyValue().isNull());

    c->FindIt(99);
    EXPECT_EQ(c->currentText(), QString());
    c->FindIt(1);
    // An empty QVariant clears the box, including the second key, without reporting anything.
    c->FindIt(QVariant());
    EXPECT_EQ(c->currentText(), QString());
    EXPECT_TRUE(c->GetSKeyValue2().isNull());
    EXPECT_TRUE(presenter.empty());
}

// A narrow box shows the beginning of a long name whenever it is not being edited.
TEST_F(ComboTest, ALongNameShowsItsBeginningWhileTheBoxIsNotFocused)
{
    TIBComboBox* c = customer();
    // The width is capped at 90 so the name is wider than the box and would show scrolled.
    c->setMaximumWidth(90);
    show();
    const QString name = QStringLiteral("Košická oprava komínov");
    auto atStart = [c] {
        // The first character is drawn at the left edge, not scrolled away.
        return c->lineEdit()->cursorPosition() == 0 && !c->lineEdit()->hasSelectedText();
    };

    // Each way of setting the text is checked: from a key, the same text again, and plain text
    // after Clear.
    c->FindIt(8);
    ASSERT_EQ(c->currentText(), name);
    EXPECT_TRUE(atStart()) << "set from its key";
    c->setDataText(name);
    EXPECT_TRUE(atStart()) << "the same text set again";
    c->Clear();
    c->setEditText(name);
    EXPECT_TRUE(atStart()) << "set as text";

    // Edited at its end, then left: back at the beginning, the row unchanged.
    focus(c);
    QTest::keyClick(c, Qt::Key_End);
    EXPECT_EQ(c->lineEdit()->cursorPosition(), name.size());
    QTest::keyClick(c, Qt::Key_Tab);
    ASSERT_FALSE(c->hasFocus());
    EXPECT_EQ(c->currentText(), name);
    EXPECT_EQ(c->GetSKeyValue().toInt(), 8);
    EXPECT_TRUE(atStart()) << "after leaving";
    EXPECT_TRUE(presenter.empty());
}

// One existence case: the search mode, the text set into the box, and the expected key.
struct ExistCase {
    const char* name;
    bool basicAscii;
    const char* text;
    // A null key reads as 0 through QVariant::toInt, so 0 also checks that no key was set.
    int key;  // 0: not found
};

class ComboExists : public ComboTest, public ::testing::WithParamInterface<ExistCase> {};

TEST_P(ComboExists, TheTextMustNameARow)
{
    const ExistCase& c = GetParam();
    TIBComboBox* box = customer(c.basicAscii);
    // Not-found messages are turned off, so only the return value and the key are checked.
    box->SNotFoundErrorText = 0;
    show();
    box->setEditText(QString::fromUtf8(c.text));
    EXPECT_EQ(box->IsNotExist(false), c.key == 0);
    EXPECT_EQ(box->GetSKeyValue().toInt(), c.key);
}

// Letter case is ignored in both modes, but diacritics are not: the found row must read as the
// text. Quote-laden texts must match nothing in either mode, and a prefix alone is no match.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboExists,
    ::testing::Values(ExistCase{"letter_case_ignored", false, "žilinská A.S.", 7},
                      ExistCase{"diacritics_kept", false, "Zilinska a.s.", 0},
                      ExistCase{"search_copy_letter_case", true, "ŽILINSKÁ A.S.", 7},
                      // The row found must still read as the text, diacritics and all.
                      ExistCase{"search_copy_same_letters", true, "Zilinska a.s.", 0},
                      ExistCase{"apostrophe", false, "O'Neill s.r.o.", 13},
                      ExistCase{"quote_injection_is_text", false, "x' or 'a'='a", 0},
                      ExistCase{"quote_injection_in_search_copy", true, "x' or 'a'='a", 0},
                      ExistCase{"prefix_is_not_enough", false, "Oprava", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComboTest, NumbersAreComparedAsNumbers)
{
    TIBComboBox* c = state();
    // The box is rebuilt to look up the numeric cislo column, keyed by jedin. Seeded row cislo 2
    // carries jedin 102.
    c->SAppendFromField = QStringLiteral("cislo");
    c->SKeyField = QStringLiteral("jedin");
    c->SKeyField2.clear();
    c->OnlyNumbers = true;
    c->SNotFoundErrorText = 0;
    show();
    c->setEditText(QStringLiteral("2"));
    EXPECT_FALSE(c->IsNotExist(false));
    EXPECT_EQ(c->GetSKeyValue().toInt(), 102);
    // Pasted, so never filtered: still only a text that is no number.
    c->setEditText(QStringLiteral("1 or 1=1"));
    EXPECT_TRUE(c->IsNotExist(false));

    controls::LookupSource s;
    s.table = QStringLiteral("ponuky");
    s.field = QStringLiteral("text");
    s.keys[0] = QStringLiteral("jedin");
    // Two different texts, one with quotes, give the same statement lines. The text is passed as a
    // parameter, never spliced into the SQL.
    const auto a = controls::notExistStatement(s, QStringLiteral("x' or 'a'='a"));
    const auto b = controls::notExistStatement(s, QStringLiteral("abc"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->lines, b->lines);
}

TEST_F(ComboTest, TypingKeepsToTheFilterAndTheCase)
{
    TIBComboBox* c = customer();
    c->OnlyNumbers = true;
    c->setSAutoAppend(false);
    TIBComboBox* upper = customer();
    upper->CharCase = ecUpperCase;
    upper->setSAutoAppend(false);
    show();
    focus(c);
    // OnlyNumbers drops the non-digits as they are typed: "a1-2" becomes "12". Auto-append is off
    // so no completion interferes.
    QTest::keyClicks(c, QStringLiteral("a1-2"));
    EXPECT_EQ(c->currentText(), QStringLiteral("12"));
    focus(upper);
    // typeText is used rather than keyClicks, which is built for single key codes. CharCase raises
    // "ž" to "Ž" as well as the ASCII letters.
    typeText(upper, QStringLiteral("žilina"));
    EXPECT_EQ(upper->currentText(), QStringLiteral("ŽILINA"));
}

TEST_F(ComboTest, AutoCompleteAndTableListsExcludeEachOther)
{
    TIBComboBox* c = customer();
    // Turning on AutoComplete switches SAutoAppend off, and turning SAutoAppend back on switches
    // AutoComplete off.
    c->setAutoComplete(true);
    EXPECT_FALSE(c->SAutoAppend());
    c->addItems({QStringLiteral("Banská Bystrica"), QStringLiteral("Bardejov")});
    show();
    focus(c);
    // AutoComplete completes from the items already in the box, with no database look-up. "bard"
    // becomes "Bardejov" with "ejov" selected.
    QTest::keyClicks(c, QStringLiteral("bard"));
    EXPECT_EQ(c->currentText(), QStringLiteral("Bardejov"));
    EXPECT_EQ(c->lineEdit()->selectedText(), QStringLiteral("ejov"));
    c->setSAutoAppend(true);
    EXPECT_FALSE(c->AutoComplete());
}

TEST_F(ComboTest, TheRowCountIsKeptPerUserAndNeverFallsBelowThree)
{
    TIBComboBox* c = customer();
    show();
    // The settings key is built from the application title and ends with a segment naming the
    // form. The value name is the box's objectName plus ".DropDownCount".
    const QString key = c->dropDownCountKey();
    EXPECT_EQ(key, QStringLiteral("Software\\Vermo s.r.o.\\") + ApplicationTitle()
                       + QStringLiteral("\\ComboBox Settings\\TfrmTestPridaj"));
    EXPECT_EQ(c->dropDownCountName(), QStringLiteral("eDBAdresar.DropDownCount"));
    EXPECT_EQ(c->DropDownCount(), 30);
    focus(c);
    // Ctrl with the keypad plus raises the stored count from the default 30 to 31.
    QTest::keyClick(c, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(platform::UserStore::value(key, c->dropDownCountName()).toInt(), 31);

    platform::UserStore::setValue(key, c->dropDownCountName(), 3);
    // With 3 stored, the keypad minus leaves it at 3: the count never goes below three.
    QTest::keyClick(c, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(platform::UserStore::value(key, c->dropDownCountName()).toInt(), 3);
    // The main keyboard's minus is a typed character, not the count.
    QTest::keyClick(c, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(platform::UserStore::value(key, c->dropDownCountName()).toInt(), 3);

    // A box of the same form made later (a later run) opens with it.
    auto* again = customer();
    again->show();
    again->showPopup();
    again->hidePopup();
    EXPECT_EQ(again->maxVisibleItems(), 3);
}

TEST_F(ComboTest, AReadOnlyBoxOpensNoListAndKeepsItsText)
{
    TIBComboBox* c = customer();
    c->FindIt(7);
    c->setReadOnly(true);
    show();
    // A read-only box uses the button-face colour whether or not it has the focus.
    EXPECT_EQ(base(c), controls::buttonFaceColor());
    focus(c);
    EXPECT_EQ(base(c), controls::buttonFaceColor()) << "no focus colour without writing";
    // Down opens no list, and typed keys are ignored, so the row's text stays.
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_FALSE(c->popupOpen());
    QTest::keyClicks(c, QStringLiteral("abc"));
    QTest::keyClick(c, Qt::Key_Up);
    EXPECT_EQ(c->currentText(), QStringLiteral("Žilinská a.s."));
    c->setRequired(true);
    c->setEditText(QString());
    // Required and empty would normally fail, but IsError skips read-only boxes.
    EXPECT_FALSE(c->IsError()) << "a read-only box never fails";
}

TEST_F(ComboTest, RequiredEmptyFailsUnlessTheFocusGoesToCancel)
{
    TIBComboBox* c = customer();
    c->setRequired(true);
    int exits = 0;
    c->OnExit = [&](QObject*) { ++exits; };
    show();
    // The required colour shows before the focus arrives, and has its own focused variant.
    EXPECT_EQ(base(c), controls::kRequiredColor);
    focus(c);
    EXPECT_EQ(base(c), controls::kFocusRequiredColor);
    // Moving to the cancel button skips the required check: no message, and the box returns to the
    // plain required colour.
    focus(btnNezapis);
    EXPECT_TRUE(presenter.empty());
    EXPECT_EQ(base(c), controls::kRequiredColor);

    focus(c);
    // Return on the empty required box reports one error. It keeps the focus, and OnExit does not
    // fire.
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(codes(), std::vector<long>{1001});
    EXPECT_TRUE(c->hasFocus());
    EXPECT_EQ(exits, 0);

    // Enter runs the checks once; the move that follows does not repeat them.
    presenter.clear();
    QTest::keyClicks(c, QStringLiteral("brat"));
    // Return with the look-up still pending completes "brat" to the only name starting with it.
    // OnExit fires once, and the focus moves on without a second check.
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(c->currentText(), QStringLiteral("Bratislavská a.s."));
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_TRUE(presenter.empty());
}

// In this test IsUnique returns true, and reports UniqueErrorText, when another record already
// holds the value. The record whose UniqueColumn equals UniqueColumnValue does not count as
// another. The two 1004 codes at the end come from the two true results.
TEST_F(ComboTest, UniquenessComparesTheTextOrTheChosenKey)
{
    t.exec(QStringLiteral("insert into objednavky (jedin, adresar, typ) values (1, 9, 'Oprava')"));
    TIBComboBox* typ = add(new TIBComboBox);
    typ->setObjectName(QStringLiteral("eDBTyp"));
    typ->Database = &t.db();
    typ->UniqueTest = true;
    typ->UniqueErrorText = 1004;
    typ->UTableName = QStringLiteral("objednavky");
    typ->UTestColumn = QStringLiteral("typ");
    typ->UniqueColumn = QStringLiteral("jedin");
    TIBComboBox* c = customer();
    c->UniqueTest = true;
    c->UniqueErrorText = 1004;
    c->UTableName = QStringLiteral("objednavky");
    c->UniqueTestSKeyValue = true;
    c->UniqueTestSKeyField = QStringLiteral("adresar");
    c->UniqueColumn = QStringLiteral("jedin");
    show();

    // The text box compares its text with objednavky.typ regardless of letter case, so "OPRAVA"
    // finds the row's "Oprava".
    typ->setEditText(QStringLiteral("OPRAVA"));
    EXPECT_TRUE(typ->IsUnique());
    // The quote-laden text is compared as a plain value, and no row holds it.
    typ->setEditText(QStringLiteral("x') or ('a'='a"));
    EXPECT_FALSE(typ->IsUnique());
    // UniqueColumnValue 1 marks record 1 as the one being edited. Its own "Oprava" is then not
    // counted.
    typ->UniqueColumnValue = 1;
    typ->setEditText(QStringLiteral("oprava"));
    EXPECT_FALSE(typ->IsUnique()) << "the record being edited";

    // With UniqueTestSKeyValue set, the customer box compares its chosen key with
    // objednavky.adresar instead of its text. Key 9 is used by record 1, and key 8 is not.
    c->FindIt(9);
    EXPECT_TRUE(c->IsUnique());
    c->FindIt(8);
    EXPECT_FALSE(c->IsUnique());
    EXPECT_EQ(codes(), (std::vector<long>{1004, 1004}));
}

TEST_F(ComboTest, RowsCommittedElsewhereAreSeenAtTheNextLookup)
{
    TIBComboBox* c = customer();
    show();
    focus(c);
    // "tat" matches no seeded name, which gives a baseline before the other connection adds one.
    QTest::keyClicks(c, QStringLiteral("tat"));
    c->searchTimerFired();
    EXPECT_TRUE(c->FoundText().isEmpty());

    // A second attachment inserts and commits in its own transaction while the box stays open. The
    // next look-up must not be held to an older view of the table.
    auto second = t.attachAgain();
    fb::Transaction tr(*second);
    tr.start();
    fb::Query q(*second, tr);
    q.sql << QStringLiteral("insert into adresar (jedin, nazov_uplny) values (30, 'Tatra banka')");
    q.execute();
    tr.commit();

    // Typing "r" makes the text "tatr", and its look-up finds the newly committed row.
    QTest::keyClicks(c, QStringLiteral("r"));
    c->searchTimerFired();
    EXPECT_EQ(c->FoundText(), QStringLiteral("Tatra banka"));
}

// The connection lost under the box (the server restarted): each look-up
// offers to connect again instead of its raw error; after Yes a stored key
// is shown on the new connection, after No the rest of the same action asks
// no more, and a typed name is neither refused nor offered as a new entry.
TEST_F(ComboTest, ALostConnectionIsOfferedOnceInsteadOfTheRawError)
{
    const QString question = QStringLiteral("Spojenie s databázou bolo prerušené. Pripojiť znova?");
    // Test support whose count tells how many times a reconnect was carried out.
    testsupport::ReopeningReconnect reconnect(t.db());
    const auto cut = [this] { testsupport::cutConnection(t); };
    TIBComboBox* c = customer();
    int notFound = 0;
    c->OnNotFound = [&](QObject*) { ++notFound; };
    show();

    cut();
    presenter.answer(mrYes);
    // Answering Yes reconnects once, and FindIt then shows row 9 from the new connection.
    c->FindIt(9);
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, question);
    EXPECT_EQ(reconnect.count, 1);
    EXPECT_EQ(c->currentText(), QStringLiteral("Oprava áut Komárno")) << "shown on the new connection";

    cut();
    presenter.clear();
    // After a second cut and the answer No, typing, IsError, FindIt and Down all belong to one
    // action. Only one question is asked, OnNotFound never fires, and the typed text stays.
    presenter.answer(mrNo);
    focus(c);
    c->lineEdit()->selectAll();
    QTest::keyClicks(c, QStringLiteral("Komfort s.r.o."));
    EXPECT_TRUE(c->IsError());
    c->FindIt(7);
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(presenter.count(), 1) << "one question for the whole action";
    EXPECT_EQ(presenter.last().text, question);
    EXPECT_EQ(notFound, 0);
    EXPECT_EQ(c->currentText(), QStringLiteral("Komfort s.r.o.")) << "what was typed stays";
    EXPECT_EQ(reconnect.count, 1);

    // Processing events ends the action, so the next look-up may ask again.
    QCoreApplication::processEvents();  // the user's next action
    presenter.clear();
    presenter.answer(mrYes);
    // The first IsError after Yes still returns true because the text was not checked. The next
    // call checks on the new connection: no second question, and key 12 is found.
    EXPECT_TRUE(c->IsError()) << "not checked yet: the next check decides";
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_FALSE(c->IsError());
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_EQ(c->GetSKeyValue().toInt(), 12);
    EXPECT_EQ(notFound, 0);
}

TEST_F(ComboTest, DatabaseErrorsAreReportedInTheBoxsWords)
{
    TIBComboBox* c = customer();
    // An unknown table makes every look-up fail, to show how each entry point reports and
    // recovers.
    c->STableName = QStringLiteral("no_such_table");
    show();
    focus(c);

    QTest::keyClicks(c, QStringLiteral("abc"));
    c->searchTimerFired();
    // The completion failure gives two messages: a heading naming the box and "AppendText", then
    // one containing the statement.
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.requests[0].text, QStringLiteral("eDBAdresar: Error in \"AppendText\" procedure"));
    EXPECT_TRUE(presenter.requests[1].text.contains(QStringLiteral("from no_such_table where")));
    EXPECT_EQ(c->currentText(), QStringLiteral("abc")) << "the box carries on with no match";

    presenter.clear();
    // A failing list load reports one message that starts with the heading and the statement, and
    // no popup stays open.
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_FALSE(c->popupOpen());
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(QStringLiteral("eDBAdresar: Error in \"DropDown\" event\r\n\r\nSelect")));

    presenter.clear();
    c->FindIt(7);
    // FindIt reports the same way as the completion and leaves the text and key as they were.
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.requests[0].text, QStringLiteral("eDBAdresar: Error in \"FindIt\" procedure"));
    EXPECT_EQ(c->currentText(), QStringLiteral("abc")) << "FindIt keeps the previous state";

    presenter.clear();
    // FindIt2 and IsNotExist(true) report and then let the fb::Error reach the caller.
    EXPECT_THROW(c->FindIt2(7, 1), fb::Error);
    EXPECT_EQ(presenter.requests[0].text, QStringLiteral("eDBAdresar: Error in \"FindIt2\" procedure"));

    presenter.clear();
    EXPECT_THROW(c->IsNotExist(true), fb::Error);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(QStringLiteral("eDBAdresar: Error in \"IsNotExist\" function\nSelect")));

    // Leaving with the same error keeps the user in the box.
    presenter.clear();
    // Leaving runs the existence check, which fails again. The user stays in the box, and no
    // override cursor is left set after the error.
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_TRUE(c->hasFocus());
    EXPECT_FALSE(presenter.empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Checks the list statement built for the word and prefix filters without touching a database.
TEST(DropDownStatement, WordsAndPrefixesAreParameters)
{
    controls::LookupSource s;
    s.table = QStringLiteral("adresar");
    s.field = QStringLiteral("nazov_uplny");
    s.keys[0] = QStringLiteral("jedin");
    s.where = QStringLiteral("jedin>0");
    s.orderBy = QStringLiteral("nazov_uplny");

    // Each starred word becomes its own "containing" condition with parameters :DATA1, :DATA2 and
    // so on. The folding tested here uppercases the word and strips the diacritic, so "kôm" is
    // passed as "KOM".
    const auto words = controls::dropDownStatement(s, controls::ListFilter::Words, QStringLiteral("*oprava* kôm"), 0);
    EXPECT_EQ(words.lines, (QStringList{QStringLiteral("Select"), QStringLiteral("nazov_uplny"), QStringLiteral(",jedin"),
                                        QStringLiteral("from adresar"),
                                        QStringLiteral("where UpperKvo2(nazov_uplny) containing :DATA1"),
                                        QStringLiteral("and UpperKvo2(nazov_uplny) containing :DATA2"),
                                        QStringLiteral("and jedin>0"), QStringLiteral("order by nazov_uplny")}));
    EXPECT_EQ(words.params.size(), 2);
    EXPECT_EQ(words.params[1].second.toString(), QStringLiteral("KOM"));

    // With stars but no words, only the fixed where clause remains.
    const auto stars = controls::dropDownStatement(s, controls::ListFilter::Words, QStringLiteral("**"), 0);
    EXPECT_TRUE(stars.lines.contains(QStringLiteral("where jedin>0")));

    s.basicAscii = true;
    // With the search column, the prefix filter uses nazov_uplny_x. The last argument, 3, keeps
    // the first three characters: "Žilinská" gives "ZIL".
    const auto prefix = controls::dropDownStatement(s, controls::ListFilter::Prefix, QStringLiteral("Žilinská"), 3);
    EXPECT_TRUE(prefix.lines.contains(QStringLiteral("where nazov_uplny_x starting :DATA")));
    EXPECT_EQ(prefix.params[0].second.toString(), QStringLiteral("ZIL"));
}

} // namespace
