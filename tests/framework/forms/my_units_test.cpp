// The shared procedures: the form check, the read-only switch, the toolbar
// hints and icons, ExecSQL and the copy of the keys to print.
#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/time_edit.h"
#include "framework/forms/marked_rows.h"
#include "framework/forms/form_controls.h"
#include "framework/forms/single_statement.h"
#include "framework/forms/toolbar_hints.h"
#include "framework/forms/toolbar_icons.h"
#include "platform/fb/error.h"
#include "tests/framework/forms/list_window_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace formstest;

namespace {

// Adds nothing to ListFixture. The fixture provides the presenter that records messages, the
// database and the list windows.
class MyUnitsTest : public ListFixture {};

// --- HasError ---

class CheckForm : public QWidget {};

// Only the first failing control is reported. The order is the order of the form's children, not
// the order of the layout.
TEST_F(MyUnitsTest, HasErrorStopsAtTheFirstFailingControlInCreationOrder)
{
    CheckForm form;
    auto* layout = new QVBoxLayout(&form);
    // Required but cleared later in no case here. The test shows that a time edit is never looked
    // at.
    auto* time = new TIBTime;
    time->setRequired(true);  // not asked
    // second is built before first, but neither has a parent yet. Only the setParent calls below
    // decide their order among the form's children.
    auto* second = new TIBEdit;
    auto* first = new TIBEdit;
    // Created second-then-first, laid out the other way round: creation order counts.
    second->setParent(&form);
    first->setParent(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(time);
    // A required edit that is hidden. HasError passes over it even when it is empty.
    auto* hidden = new TIBEdit(&form);
    hidden->setRequired(true);
    hidden->hide();
    second->setRequired(true);
    first->setRequired(true);
    activate(&form);

    // Both edits are empty and required. Exactly one message (code 1001) is shown, and focus goes
    // to second, which is first in child order even though it is laid out below first.
    EXPECT_TRUE(HasError(&form));
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().code, 1001);
    EXPECT_EQ(QApplication::focusWidget(), second);

    // Clearing the presenter first means the check below sees only what this second call of
    // HasError shows.
    second->setText(QStringLiteral("x"));
    first->setText(QStringLiteral("y"));
    presenter.clear();
    // By now every check that remains fails only for the hidden edit and the time edit, neither of
    // which is asked.
    EXPECT_FALSE(HasError(&form)) << "hidden and time controls are not asked";
    EXPECT_TRUE(presenter.empty());

    // A given order wins over the creation order.
    auto* plain = new QLineEdit(&form);
    layout->addWidget(plain);
    plain->show();
    plain->setFocus();
    first->clear();
    second->clear();
    // The list form checks the widgets in the order given. first comes before second here, so
    // first fails first and gets the focus.
    EXPECT_TRUE(HasError(QList<QWidget*>{first, second}));
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// Each control type is tested alone in a fresh form. The message presenter must be used exactly
// when HasError returns true.
TEST_F(MyUnitsTest, HasErrorAsksTheDateComboCurrencyAndTextFieldsOnly)
{
    // Each alone in a form, empty and required (the currency edit refusing 0).
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        bool asked;
    };
    // The currency edit is not marked as required. Refusing zero is what makes its empty value
    // fail. The date and time edits are cleared so they hold no value.
    const Case cases[] = {
        {"TIBEdit", [] { auto* e = new TIBEdit; e->setRequired(true); return static_cast<QWidget*>(e); }, true},
        {"TIBComboBox", [] { auto* c = new TIBComboBox; c->setRequired(true); return static_cast<QWidget*>(c); }, true},
        {"TIBDate",
         [] {
             auto* d = new TIBDate;
             d->setRequired(true);
             d->Clear();
             return static_cast<QWidget*>(d);
         },
         true},
        {"TIBCurrencyEdit",
         [] {
             auto* m = new TIBCurrencyEdit;
             m->AllowZero = false;
             return static_cast<QWidget*>(m);
         },
         true},
        {"TIBTime",
         [] {
             // Required and cleared, like the date case. The expected false shows that time edits
             // are left out.
             auto* t = new TIBTime;
             t->setRequired(true);
             t->Clear();
             return static_cast<QWidget*>(t);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckForm form;
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(c.make());
        activate(&form);
        // Cleared after activate, so only messages from HasError count toward the empty check.
        presenter.clear();
        EXPECT_EQ(HasError(&form), c.asked);
        // A message is shown exactly when an error is returned, and none is shown otherwise.
        EXPECT_EQ(presenter.empty(), !c.asked);
    }
}

// --- CompSetReadOnly ---

TEST_F(MyUnitsTest, CompSetReadOnlyLocksTheControlsButNotTheClosingButtons)
{
    CheckForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new TIBEdit;
    // Made visible first, so seeing it hidden later proves that CompSetReadOnly hid it.
    edit->setButtonVisible(true);
    auto* combo = new TIBComboBox;
    auto* money = new TIBCurrencyEdit;
    auto* date = new TIBDate;
    auto* memo = new TIBMemo;
    // A plain text edit has no ReadOnly() of this framework. It is disabled instead.
    auto* plainMemo = new QPlainTextEdit;
    auto* check = new TIBCheckBox(QStringLiteral("Príznak:"));
    auto* time = new TIBTime;
    // A bare tool button is hidden rather than disabled.
    auto* pick = new QToolButton;
    // A TKvoBtn whose object name is none of the three names below gets disabled.
    auto* other = new TKvoBtn(QStringLiteral("Iné"));
    QList<TKvoBtn*> closing;
    // These buttons are known by their object names. btnDalsi and btnZapis stay enabled, and
    // btnZapis stays visible. btnNezapis is hidden.
    for (const char* name : {"btnDalsi", "btnZapis", "btnNezapis"}) {
        closing << new TKvoBtn;
        closing.last()->setObjectName(QString::fromLatin1(name));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edit, combo, money, date, memo, plainMemo, check, time, pick, other})
        layout->addWidget(w);
    for (TKvoBtn* b : closing)
        layout->addWidget(b);
    activate(&form);

    CompSetReadOnly(&form);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_TRUE(edit->button()->isHidden()) << "the edit's own button follows its read-only state";
    EXPECT_TRUE(combo->ReadOnly());
    EXPECT_TRUE(money->ReadOnly());
    EXPECT_TRUE(date->ReadOnly());
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_FALSE(plainMemo->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    // The time edit keeps its editable state, just as HasError leaves it out.
    EXPECT_FALSE(time->ReadOnly()) << "time edits are left as they are";
    EXPECT_TRUE(pick->isHidden());
    EXPECT_FALSE(other->isEnabled());
    EXPECT_TRUE(closing[0]->isEnabled());
    EXPECT_TRUE(closing[1]->isEnabled());
    EXPECT_FALSE(closing[1]->isHidden());
    EXPECT_TRUE(closing[2]->isHidden());
}

// --- NastavHinty and the icons ---

TEST_F(MyUnitsTest, NastavHintyGivesTheStandardTooltipOfTheIconNumber)
{
    struct Case {
        framework::TImageList set;
        int icon;
        const char* hint;
    };
    // The hint depends on the image set and the icon number together. For example, "Pridanie
    // záznamu" is icon 0 of the large set but icon 5 of the small set. Large 19 and small 0 have
    // no standard hint, and the None set gives none at all.
    const Case cases[] = {
        {framework::TImageList::Large, 0, "Pridanie záznamu (P,F2)"},
        {framework::TImageList::Large, 2, "Vymazanie záznamu (DELETE,F8)"},
        {framework::TImageList::Large, 6, "Zmena smeru zotriedenia (A)"},
        {framework::TImageList::Large, 8,
         "Zobraz len označené záznamy alebo zobraz všetky záznamy (neber do úvahy označenie záznamu) (/,*)"},
        {framework::TImageList::Large, 14, "Kópia záznamu (K,F5)"},
        {framework::TImageList::Large, 19, ""},
        {framework::TImageList::Large, 20, "Súčet hodnôt zobrazený v spodnom riadku (S)"},
        {framework::TImageList::Large, 26, "Služby"},
        {framework::TImageList::Small, 3, "Zruš nadefinovaný filter (X)"},
        {framework::TImageList::Small, 5, "Pridanie záznamu (P,F2)"},
        {framework::TImageList::Small, 8, "Vykonaj"},
        {framework::TImageList::Small, 0, ""},
        {framework::TImageList::None, 0, ""},
    };
    for (const Case& c : cases) {
        TKvoToolBar bar;
        bar.setImages(c.set);
        QAction* button = bar.AddButton(QStringLiteral("b"), c.icon);
        // A hint passed to AddButton is kept when NastavHinty runs.
        QAction* own = bar.AddButton(QStringLiteral("own"), c.icon, QStringLiteral("Prepne zobrazenie do archívu"));
        NastavHinty(&bar);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint)) << int(c.set) << "/" << c.icon;
        EXPECT_EQ(own->toolTip(), QStringLiteral("Prepne zobrazenie do archívu"));
        // Hints are switched on for the bar unless its image set is None.
        EXPECT_EQ(bar.ShowHint, c.set != framework::TImageList::None);
    }
}

TEST_F(MyUnitsTest, EveryIconNumberOfBothSetsIsDrawnAndTheToggleRedrawsIt)
{
    // Every number below the count must give an icon in both sets.
    for (int i = 0; i < framework::kLargeIconCount; ++i)
        EXPECT_FALSE(framework::toolbarIcon(framework::TImageList::Large, i).isNull()) << i;
    for (int i = 0; i < framework::kSmallIconCount; ++i)
        EXPECT_FALSE(framework::toolbarIcon(framework::TImageList::Small, i).isNull()) << i;
    // The first number past the end of the large set gives a null icon, not a drawn one.
    EXPECT_TRUE(framework::toolbarIcon(framework::TImageList::Large, framework::kLargeIconCount).isNull());
    EXPECT_EQ(framework::toolbarIcon(framework::TImageList::Small, 0).availableSizes().first(), QSize(16, 16));

    TKvoToolBar bar;
    // Starts the button on icon 7. Its cacheKey is saved so that a new QIcon can be told apart
    // from the old one.
    QAction* toggle = bar.AddButton(QStringLiteral("btnOznacene"), 7, {}, true);
    const qint64 off = toggle->icon().cacheKey();
    TKvoToolBar::SetImageIndex(toggle, 8);
    EXPECT_EQ(TKvoToolBar::ImageIndex(toggle), 8);
    // A different cacheKey means SetImageIndex built a new icon, not just a new stored index.
    EXPECT_NE(toggle->icon().cacheKey(), off);
}

// --- ExecSQL ---

TEST_F(MyUnitsTest, ExecSqlCommitsOrReportsOrPassesTheErrorOn)
{
    contacts({QStringLiteral("Adam")});
    note(1, QStringLiteral("t"), 1, 9);
    // True means the update was committed. The later read through db.scalar sees 'Nitra'.
    EXPECT_TRUE(ExecSQL(db.db(), QStringLiteral("update adresar set mesto='Nitra' where jedin=1")));
    EXPECT_EQ(db.scalar(QStringLiteral("select mesto from adresar where jedin=1")).toString(), QStringLiteral("Nitra"));

    // A customer with an order: reported as message 2002, nothing deleted.
    EXPECT_FALSE(ExecSQL(db.db(), QStringLiteral("delete from adresar where jedin=1")));
    // The failure shows the message with code 2002 and returns false instead of throwing.
    EXPECT_EQ(presenter.last().code, 2002);
    EXPECT_EQ(count(QStringLiteral("select count(*) from adresar")), 1);

    // An error VypisChybu does not handle goes on to the caller.
    EXPECT_THROW(ExecSQL(db.db(), QStringLiteral("delete from nijaka_tabulka")), fb::Error);
}

// Contacts 1 to 3. The marks 3 and then 1 come out in marking order, after a leading space. With
// no marks the result is an empty string.
TEST_F(MyUnitsTest, MarkedKeysAreWrittenFromIntegersOnly)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača"), QStringLiteral("Cyril")});
    auto list = openList<TfrmTestKontakty>();
    EXPECT_EQ(MarkedKeysCondition(list->gr1), QString());
    list->Locate(3);
    list->gr1->CheckRow();
    list->Locate(1);
    list->gr1->CheckRow();
    EXPECT_EQ(MarkedKeysCondition(list->gr1), QStringLiteral(" jedin in (3,1)"));
}

// --- GridSpracuj ---

// Counts the committed rows of temp_spracuj each time pending events run:
// a posted event that posts itself again is seen once per pass.
class CommitProbe : public QObject {
public:
    // The first event is posted at construction. The first event pass inside GridSpracuj takes the
    // first reading.
    explicit CommitProbe(testsupport::TestDatabase& db)
        : m_db(db)
    {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    QList<int> seen;
    bool stopped = false;

protected:
    // Records one count per delivery and posts itself again, so the probe takes one reading per
    // event pass until stopped.
    void customEvent(QEvent*) override
    {
        if (stopped)
            return;
        // A transaction of its own sees only what was committed.
        seen << m_db.scalar(QStringLiteral("select count(*) from temp_spracuj")).toInt();
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

private:
    testsupport::TestDatabase& m_db;
};

// 1200 orders, no marks and true: every row is written. The readings 1, 501 and 1001 show that a
// commit follows row 1 and then each further 500 rows.
TEST_F(MyUnitsTest, GridSpracujCommitsRetainingAfterTheFirstAndEveryFiveHundredth)
{
    contacts({QStringLiteral("Adam")});
    exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 1200) do begin "
                        "insert into objednavky (jedin, typ, adresar, stav) values (:i, 'x', 1, 9); i = i + 1; end end"));
    auto list = openList<TfrmTestPoznamky>();
    // Flushes the events queued while the window opened, before the probe starts taking readings.
    QCoreApplication::processEvents();
    QList<int> seen;
    {
        CommitProbe probe(db);
        ASSERT_TRUE(GridSpracuj(list->gr1, kPoznamkyList, true));
        // Stops the chain before the probe goes out of scope, so no reading comes after
        // GridSpracuj returns.
        probe.stopped = true;
        seen = probe.seen;
    }
    // 1, then 1 + 500 = 501, then 501 + 500 = 1001. The 1200 rows never reach a 1501st commit
    // point.
    EXPECT_EQ(seen, (QList<int>{1, 501, 1001}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from temp_spracuj where zaradenie='TEST-POZNAMKY'")), 1200);
    EXPECT_EQ(count(QStringLiteral("select count(distinct cislo) from temp_spracuj")), 1200);
    // The rows belong to the list window's connection.
    fb::Transaction tr(db.db());
    tr.start();
    fb::Query q(db.db(), tr);
    q.sql << QStringLiteral("select count(*) from temp_spracuj where connection_id=current_connection");
    q.execute();
    EXPECT_EQ(q.field(0).asInt(), 1200);
    q.close();
    tr.commit();
    // The walk over the rows ends on the key it started from.
    EXPECT_EQ(list->CurrentKey().toInt(), 1) << "the walk comes back to where it started";
}

// The foreign rows stay through every run: one with the name INY, and one with connection_id -5.
// This list's rows on this connection are replaced each time.
TEST_F(MyUnitsTest, GridSpracujTakesTheMarksInOrderOrTheCurrentRowAndKeepsOtherLists)
{
    contacts({QStringLiteral("Adam")});
    for (int i = 1; i <= 4; ++i)
        note(i, QStringLiteral("t"), 1, 9);
    auto list = openList<TfrmTestPoznamky>();
    // Another list of this connection, and this list of another connection, stay.
    exec(QStringLiteral("insert into temp_spracuj (jedin, cislo, zaradenie, connection_id) "
                        "values (gen_id(temp_spracuj_id,1), 99, 'INY', current_connection)"));
    exec(QStringLiteral("insert into temp_spracuj (jedin, cislo, zaradenie, connection_id) "
                        "values (gen_id(temp_spracuj_id,1), 98, 'TEST-POZNAMKY', -5)"));
    // Keys of this list on positive connections, joined in jedin order. The result is empty when
    // there are none.
    auto listed = [this] {
        return db.scalar(QStringLiteral("select list(cislo) from (select cislo from temp_spracuj "
                                        "where zaradenie='TEST-POZNAMKY' and connection_id>0 order by jedin)"))
            .toString();
    };
    // The marks 3, 1, 4 are written in that order, not sorted.
    for (int key : {3, 1, 4}) {
        list->Locate(key);
        list->gr1->CheckRow();
    }
    ASSERT_TRUE(GridSpracuj(list->gr1, kPoznamkyList, false));
    EXPECT_EQ(listed(), QStringLiteral("3,1,4"));

    // With no marks, the current row 2 replaces the earlier three rows.
    list->gr1->UnCheckAll();
    list->Locate(2);
    ASSERT_TRUE(GridSpracuj(list->gr1, kPoznamkyList, false));
    EXPECT_EQ(listed(), QStringLiteral("2"));

    // A filter that matches nothing empties the list. Writing with true then leaves this list with
    // no rows, and the total of 2 is the two foreign rows.
    list->eTyp->setText(QStringLiteral("nič"));
    list->Refresh();
    ASSERT_TRUE(GridSpracuj(list->gr1, kPoznamkyList, true));
    EXPECT_EQ(listed(), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from temp_spracuj")), 2);
}

} // namespace
