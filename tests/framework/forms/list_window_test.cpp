// The list window on a real database: the query it builds (filters, marked
// only, direction, position), the add/edit/copy loops over its entry form,
// delete, chooser mode, keys and printing.
#include "tests/framework/forms/list_window_fixture.h"

#include "framework/report/print_window.h"
#include "core/program_config.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QSet>
#include <QLayout>
#include <QPlainTextEdit>

using namespace formstest;

namespace {

// An empty subclass that gives these tests their own suite name; the database, the message
// presenter, the modal-dialog hooks and helpers such as contacts, note, openList and keys are all
// used unqualified from ListFixture.
class ListWindowTest : public ListFixture {};

// --- the query ---

TEST_F(ListWindowTest, OpensOnTheFirstColumnAscendingWithoutDirectionText)
{
    // The expected key lists show the contacts get keys 1, 2, 3 in the order given, so Mráz=1,
    // Adam=2, Zeman=3.
    contacts({QStringLiteral("Mráz"), QStringLiteral("Adam"), QStringLiteral("Zeman")});
    auto list = openList<TfrmTestKontakty>();
    // An empty Smer means no direction text is added to the order-by columns.
    EXPECT_EQ(list->Smer, QString());
    // Title index 1 is the first added column; index 0 is the key, as the descending test below
    // shows when it falls back to a.jedin.
    EXPECT_EQ(list->gr1->activeTitleIndex(), 1);
    // sql() is a list of lines, so mid from the "order by" element takes that element and every
    // line after it; a.mesto is a second sort column that breaks ties on the name.
    EXPECT_EQ(list->ibList->sql().mid(list->ibList->sql().indexOf(QStringLiteral("order by"))),
              (QStringList{QStringLiteral("order by"), QStringLiteral("a.meno,a.mesto")}));
    // Ascending by name: Adam(2), Mráz(1), Zeman(3).
    EXPECT_EQ(keys(*list), (QList<qint64>{2, 1, 3}));
    // Image 5 marks ascending and image 6 descending on the direction button.
    EXPECT_EQ(TKvoToolBar::ImageIndex(list->btnSmer), 5);
}

// The toggle never returns to the empty start state: the first press gives " DESC" and the second
// gives an explicit " ASC".
TEST_F(ListWindowTest, DirectionGoesDescendingFirstThenAscending)
{
    contacts({QStringLiteral("Mráz"), QStringLiteral("Adam"), QStringLiteral("Zeman")});
    auto list = openList<TfrmTestKontakty>();
    list->btnSmer->trigger();
    EXPECT_EQ(list->Smer, QStringLiteral(" DESC"));
    EXPECT_EQ(TKvoToolBar::ImageIndex(list->btnSmer), 6);
    // Smer keeps its leading space and is appended after each column's own separator, so the exact
    // text has two spaces before DESC.
    EXPECT_EQ(list->ibList->sql().last(), QStringLiteral("a.meno  DESC,a.mesto  DESC"));
    // Descending by name: Zeman(3), Mráz(1), Adam(2).
    EXPECT_EQ(keys(*list), (QList<qint64>{3, 1, 2}));
    list->btnSmer->trigger();
    EXPECT_EQ(list->Smer, QStringLiteral(" ASC"));
    EXPECT_EQ(TKvoToolBar::ImageIndex(list->btnSmer), 5);
    EXPECT_EQ(keys(*list), (QList<qint64>{2, 1, 3}));
}

// A module whose direction setting is on states it before FormCreate.
class TfrmTestZostupne : public framework::ListWindow {
public:
    // FormCreate must come last because it reads Table, Select, the columns and
    // DescendingByDefault, which are all set above it.
    explicit TfrmTestZostupne(fb::Database& d)
        : ListWindow(d)
    {
        Table = QStringLiteral("adresar");
        Select = {QStringLiteral("select a.jedin,a.meno from adresar a")};
        AddColumn(QStringLiteral("MENO"), QStringLiteral("Meno"), QStringLiteral("a.meno"));
        DescendingByDefault = true;
        FormCreate();
    }
};

TEST_F(ListWindowTest, DirectionSettingStartsDescendingAndWithoutActiveColumnSortsByKey)
{
    contacts({QStringLiteral("Mráz"), QStringLiteral("Adam"), QStringLiteral("Zeman")});
    TfrmTestZostupne list(db.db());
    // The list is already descending right after construction, with no button press.
    EXPECT_EQ(list.Smer, QStringLiteral(" DESC"));
    EXPECT_EQ(TKvoToolBar::ImageIndex(list.btnSmer), 6);
    EXPECT_EQ(keys(list), (QList<qint64>{3, 1, 2}));
    // With index 0 no data column is active, so the sort falls back to the key column with the
    // current direction, written with one space only.
    list.gr1->SetActiveTitleIndex(0);
    list.Refresh();
    EXPECT_EQ(list.ibList->sql().last(), QStringLiteral("a.jedin DESC"));
    // By key descending: 3, 2, 1, which differs from the name order 3, 1, 2 and so proves the
    // switch.
    EXPECT_EQ(keys(list), (QList<qint64>{3, 2, 1}));
}

// One filter scenario: a name used in failure messages, a setter applied to a freshly cleared
// list, and the expected keys in display order.
struct FilterCase {
    const char* name;
    std::function<void(TfrmTestPoznamky&)> set;
    QList<qint64> rows;
};

TEST_F(ListWindowTest, FiltersNarrowTheQueryWithParameters)
{
    // Adam gets key 1 and Mráz key 2; the third argument of note is the customer key.
    contacts({QStringLiteral("Adam"), QStringLiteral("Mráz")});
    // Note 1 at 23:59 on 4 March and note 2 at 00:01 on 5 March fall on either side of midnight,
    // so a date filter from 5 March must keep 2 and drop 1 even though they are two minutes apart.
    note(1, QStringLiteral("oprava"), 1, 9, QStringLiteral("2024-03-04 23:59:00"), QStringLiteral("pokazený displej"));
    note(2, QStringLiteral("objednávka"), 2, 9, QStringLiteral("2024-03-05 00:01:00"), QStringLiteral("nový displej"));
    // The fourth argument is the state: 9 for notes 1 and 2, 0 for note 3. The "1" in eOtvorene
    // keeps only note 3. The apostrophe in this description is what the "an apostrophe is data"
    // case searches for.
    note(3, QStringLiteral("oprava"), 2, 0, QStringLiteral("2024-03-06 10:00:00"), QStringLiteral("O'Brien: batéria"));
    const std::vector<FilterCase> cases = {
        {"none", [](TfrmTestPoznamky&) {}, {1, 2, 3}},
        {"date from 5 March takes the whole day", [](TfrmTestPoznamky& l) { l.eOdDatumu->setDate(QDate(2024, 3, 5)); }, {2, 3}},
        {"type starting", [](TfrmTestPoznamky& l) { l.eTyp->setText(QStringLiteral("opr")); }, {1, 3}},
        {"blank type is no filter", [](TfrmTestPoznamky& l) { l.eTyp->setText(QStringLiteral("  ")); }, {1, 2, 3}},
        {"description containing", [](TfrmTestPoznamky& l) { l.ePopis->setText(QStringLiteral("displej")); }, {1, 2}},
        {"an apostrophe is data", [](TfrmTestPoznamky& l) { l.ePopis->setText(QStringLiteral("O'Brien")); }, {3}},
        {"customer by key", [](TfrmTestPoznamky& l) { l.eZakaznik->FindIt(2); }, {2, 3}},
        {"the module's own line", [](TfrmTestPoznamky& l) { l.eOtvorene->setText(QStringLiteral("1")); }, {3}},
        {"all together",
         [](TfrmTestPoznamky& l) {
             // Each filter alone gives customer 2 → {2,3}, type "opr" → {1,3}, from 5 March →
             // {2,3}; the combined query must return only their intersection, {3}.
             l.eZakaznik->FindIt(2);
             l.eTyp->setText(QStringLiteral("opr"));
             l.eOdDatumu->setDate(QDate(2024, 3, 5));
         },
         {3}},
    };
    auto list = openList<TfrmTestPoznamky>();
    for (const FilterCase& c : cases) {
        // Every case starts from the cleared filters, so settings from the previous case never
        // carry over.
        list->btnFilterZrusClick(false);
        c.set(*list);
        list->Refresh();
        EXPECT_EQ(keys(*list), c.rows) << c.name;
        // One "where", the other conditions joined by "and".
        const QString sql = list->ibList->sql().join(QLatin1Char('\n'));
        EXPECT_LE(sql.count(QStringLiteral(" where ")), 1) << c.name;
    }
}

// The module's eOtvorene default is "0". Note 2 has type "iné", so the "opr" filter leaves only
// note 1.
TEST_F(ListWindowTest, ClearingTheFiltersRestoresTheDefaultsAndRunsTheQuery)
{
    contacts({QStringLiteral("Adam")});
    note(1, QStringLiteral("oprava"), 1, 9);
    note(2, QStringLiteral("iné"), 1, 9);
    auto list = openList<TfrmTestPoznamky>();
    // Clearing must restore this default rather than blanking the field.
    EXPECT_EQ(list->eOtvorene->text(), QStringLiteral("0"));  // its own default
    list->eTyp->setText(QStringLiteral("opr"));
    list->Refresh();
    ASSERT_EQ(keys(*list).size(), 1);
    // X in the grid clears the filters and reruns the query; no explicit Refresh follows.
    QTest::keyClick(list->gr1, Qt::Key_X);
    EXPECT_TRUE(list->eTyp->text().isEmpty());
    EXPECT_EQ(keys(*list).size(), 2);
}

TEST_F(ListWindowTest, LeavingTheFilterPanelRunsTheQuery)
{
    // Keys are Adam=1, Bača=2, Adamec=3, so the prefix "Ada" matches 1 and 3.
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača"), QStringLiteral("Adamec")});
    auto list = openList<TfrmTestKontakty>();
    list->eMeno->setFocus();
    ASSERT_TRUE(list->eMeno->hasFocus());
    QTest::keyClicks(list->eMeno, "Ada");
    EXPECT_EQ(keys(*list).size(), 3);  // typing alone runs nothing
    // The query runs only once the focus leaves the filter panel for the grid.
    list->gr1->setFocus();
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 3}));

    // "Zruš filtrovanie" empties the panel and, as the focus leaves it, runs
    // the query; the button itself never takes the focus.
    list->eMeno->setFocus();
    // The button takes no focus, so the click sends the focus from eMeno to the grid, and that
    // change reruns the now unfiltered query.
    QTest::mouseClick(list->btnFilterZrus, Qt::LeftButton);
    EXPECT_TRUE(list->gr1->hasFocus());
    EXPECT_EQ(keys(*list).size(), 3);
}

// Notes 1 and 3 have type "oprava" and are what remains once "opr" is applied.
TEST_F(ListWindowTest, EnterWalksTheFiltersAndFromTheLastAppliesThemInTheGrid)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Mráz")});
    note(1, QStringLiteral("oprava"), 1, 9);
    note(2, QStringLiteral("objednávka"), 2, 9);
    note(3, QStringLiteral("oprava"), 2, 0);
    auto list = openList<TfrmTestPoznamky>();
    // Both panel buttons refuse focus, so the Enter chain can never land on them.
    EXPECT_EQ(list->btnFilterZrus->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(list->btnRefresh2->focusPolicy(), Qt::NoFocus);

    // The order here is the order in which Enter is expected to move through the filters.
    const QList<QWidget*> filters{list->eOdDatumu, list->eTyp, list->ePopis, list->eZakaznik, list->eOtvorene};
    list->eOdDatumu->setFocus();
    for (int i = 0; i < filters.size(); ++i) {
        QWidget* now = QApplication::focusWidget();
        // A composite filter such as the customer finder can pass the focus to a child widget,
        // which is why the check also accepts a descendant.
        ASSERT_TRUE(now == filters[i] || filters[i]->isAncestorOf(now)) << "filter " << i;
        if (filters[i] == list->eTyp)
            QTest::keyClicks(now, "opr");
        if (i < filters.size() - 1) {
            // Until the last filter, pressing Enter only moves the focus; the row count stays at
            // the unfiltered 3.
            EXPECT_EQ(keys(*list).size(), 3) << "moving inside the panel runs nothing";
        }
        QTest::keyClick(now, Qt::Key_Return);
        EXPECT_FALSE(list->btnFilterZrus->hasFocus() || list->btnRefresh2->hasFocus()) << "after filter " << i;
    }
    // Enter in the last filter: the filter applies and the grid has the focus.
    EXPECT_TRUE(list->gr1->hasFocus());
    EXPECT_EQ(list->eTyp->text(), QStringLiteral("opr"));
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 3}));
    // No message box may appear during the walk; if one does, the shown texts are joined into the
    // failure message.
    EXPECT_TRUE(presenter.empty()) << texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ListWindowTest, TheFilterPanelIsReachedByKeysAndLeftForTheGrid)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Mráz")});
    note(1, QStringLiteral("oprava"), 1, 9);
    note(2, QStringLiteral("objednávka"), 2, 9);
    auto list = openList<TfrmTestPoznamky>();
    // True when the focused widget is w or lies inside it, which covers composite filters.
    auto focusIn = [](QWidget* w) {
        QWidget* now = QApplication::focusWidget();
        return now && (now == w || w->isAncestorOf(now));
    };

    // F: the first filter. Esc there: back to the grid, the filter applied;
    // the window stays.
    QTest::keyClick(list->gr1, Qt::Key_F);
    ASSERT_TRUE(focusIn(list->eOdDatumu));
    // Tab from the date filter reaches eTyp, matching the Enter order above.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(focusIn(list->eTyp));
    QTest::keyClicks(QApplication::focusWidget(), "obj");
    // Esc in a filter returns to the grid and applies the filter instead of closing the window;
    // only note 2 has a type starting with "obj".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->gr1->hasFocus());
    EXPECT_EQ(keys(*list), (QList<qint64>{2}));

    // Alt letters: one per filter, none the list's own letter or another's.
    QSet<QString> letters;
    for (const framework::ListKey& k : list->Keys()) {
        for (int key : k.keys)
            letters << framework::KeyName(key);
    }
    letters << QStringLiteral("V");
    for (QWidget* filter : {static_cast<QWidget*>(list->eOdDatumu), static_cast<QWidget*>(list->eTyp),
                            static_cast<QWidget*>(list->ePopis), static_cast<QWidget*>(list->eZakaznik),
                            static_cast<QWidget*>(list->eOtvorene)}) {
        // A filter's caption is found as the panel label whose buddy is that filter widget.
        QLabel* label = nullptr;
        for (QLabel* l : list->pnlFilter->findChildren<QLabel*>())
            if (l->buddy() == filter)
                label = l;
        ASSERT_NE(label, nullptr);
        const QString alt = framework::AltKeyOf(label->text());
        ASSERT_FALSE(alt.isEmpty()) << label->text().toStdString();
        // The last character of the Alt key text is taken as the letter to press.
        const QString letter = alt.right(1);
        // The module's own letters (&Popis, &Zákazník) stay as it set them.
        if (!label->text().startsWith(QLatin1Char('&'))) {
            EXPECT_FALSE(letters.contains(letter)) << label->text().toStdString();
        }
        letters << letter;
        // The letter reaches the filter from the grid.
        list->gr1->setFocus();
        // Qt::Key_A to Key_Z equal the uppercase character codes, so the letter's code can be cast
        // straight to a Qt key.
        QTest::keyClick(list->gr1, Qt::Key(letter.at(0).unicode()), Qt::AltModifier);
        EXPECT_TRUE(focusIn(filter)) << label->text().toStdString();
    }
    // Esc in the grid closes the window.
    list->gr1->setFocus();
    // Esc in the grid, unlike Esc in a filter, closes the window.
    QTest::keyClick(list->gr1, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(ListWindowTest, F1ListsTheKeysTheListHas)
{
    contacts({QStringLiteral("Adam")});
    // One list module to check: how to build it, and whether it offers printing, which decides
    // whether T or the copy keys appear in the help.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<framework::ListWindow>(fb::Database&)> open;
        bool prints;
    };
    const Case cases[] = {
        {"contacts: copy, no print", [](fb::Database& d) { return std::make_unique<TfrmTestKontakty>(d); }, false},
        {"notes: print, no copy", [](fb::Database& d) { return std::make_unique<TfrmTestPoznamky>(d); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = c.open(db.db());
        // A module's own key takes over a letter of the base.
        int own = 0;
        // The module claims R, a letter the base list already uses (R refreshes in the test
        // further down); own counts how many times its action runs.
        list->AddKey({Qt::Key_R}, QStringLiteral("Vlastná"), [&own] { ++own; });
        activate(list.get());
        list->gr1->setFocus();
        QList<framework::KeyHelpRow> shown;
        // The handler is registered before F1 is pressed; it copies the help rows out of the
        // dialog and then rejects it so that the key press returns.
        expectModal([&](QDialog& help) {
            shown = as<framework::TfrmKlavesy>(help).Rows();
            help.reject();
        });
        QTest::keyClick(list->gr1, Qt::Key_F1);
        // Once the help has closed, R must run the module's action exactly once rather than the
        // base action.
        QTest::keyClick(list->gr1, Qt::Key_R);
        EXPECT_EQ(own, 1);
        QStringList keys, actions;
        for (const auto& r : shown) {
            keys << r.keys;
            actions << r.action;
        }
        for (const framework::ListKey& k : list->Keys()) {
            // A key must appear in the help exactly when its offered predicate, if it has one,
            // holds and its button, if it has one, is visible.
            const bool offered = (!k.offered || k.offered()) && (!k.button || k.button->isVisible());
            EXPECT_EQ(keys.contains(framework::KeyNames(k.keys)), offered) << k.action.toStdString();
        }
        // The help joins several keys of one action with ", ", so copy shows up as "K, F5" and
        // only on the contacts list, while T shows up only on the notes list.
        EXPECT_EQ(keys.contains(QStringLiteral("T")), c.prints);
        EXPECT_EQ(keys.contains(QStringLiteral("K, F5")), !c.prints);
        // The module's key is listed once even though its letter also belongs to the base.
        EXPECT_EQ(actions.count(QStringLiteral("Vlastná")), 1);
        EXPECT_FALSE(actions.contains(QStringLiteral("Obnovenie zobrazenia")));
        // The grid's own keys and the filter key are there too.
        EXPECT_TRUE(keys.contains(QStringLiteral("V")));
        EXPECT_TRUE(keys.contains(QStringLiteral("F")));
    }
}

TEST_F(ListWindowTest, FiltersShareThePanelByTheLengthOfTheirText)
{
    auto list = openList<TfrmTestPoznamky>();
    // The maximum lengths must be set before FitFilterWidths, which shares the panel width among
    // the filters according to them.
    list->eTyp->setMaxLength(6);     // a short code
    list->ePopis->setMaxLength(30);  // a text
    list->eOtvorene->setMaxLength(1);
    list->FitFilterWidths();
    list->resize(1400, 500);
    // Processing events delivers the resize, and activating the layout computes the geometry
    // before the widths are read.
    QApplication::processEvents();
    list->pnlFilter->layout()->activate();
    const int typ = list->eTyp->width(), popis = list->ePopis->width(), otvorene = list->eOtvorene->width();
    // With lengths 6 and 30, the description must be more than one and a half times as wide as the
    // type.
    EXPECT_GT(popis, typ * 3 / 2);
    EXPECT_LE(otvorene, typ);
    // Even the shortest shows a few characters.
    EXPECT_GE(otvorene, QFontMetrics(list->eOtvorene->font()).averageCharWidth() * 6);
}

// Keys are Adam=1, Bača=2, Cyril=3. The insert simulates a change made by another workstation.
TEST_F(ListWindowTest, RefreshKeepsTheCurrentRowAndShowsOtherWorkstationsChanges)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača"), QStringLiteral("Cyril")});
    auto list = openList<TfrmTestKontakty>();
    ASSERT_TRUE(list->Locate(2));
    exec(QStringLiteral("insert into adresar (jedin, meno) values (50, 'Aaron')"));
    // R refreshes and keeps row 2 as the current row, while Aaron (key 50) now sorts first by
    // name.
    QTest::keyClick(list->gr1, Qt::Key_R);
    EXPECT_EQ(list->CurrentKey().toInt(), 2);
    EXPECT_EQ(keys(*list).first(), 50);
    // The current row gone: the first row.
    exec(QStringLiteral("delete from adresar where jedin=2"));
    list->Refresh();
    // When the current row no longer exists, the refresh stands on the first row, which is Aaron.
    EXPECT_EQ(list->CurrentKey().toInt(), 50);
}

TEST_F(ListWindowTest, MemoPanelShowsTheLongTextOfTheCurrentRow)
{
    contacts({QStringLiteral("Adam")});
    // Both notes belong to customer 1; only the description matters here.
    note(1, QStringLiteral("a"), 1, 9, {}, QStringLiteral("prvý popis"));
    note(2, QStringLiteral("b"), 1, 9, {}, QStringLiteral("druhý popis"));
    auto list = openList<TfrmTestPoznamky>();
    list->Locate(2);
    EXPECT_EQ(list->eMemo->toPlainText(), QStringLiteral("druhý popis"));
    list->Locate(1);
    EXPECT_EQ(list->eMemo->toPlainText(), QStringLiteral("prvý popis"));
    list->eTyp->setText(QStringLiteral("nič"));
    list->Refresh();
    // No row matches "nič", so the memo is emptied, but its panel remains shown.
    EXPECT_TRUE(list->eMemo->toPlainText().isEmpty());
    EXPECT_FALSE(list->pnlMemo->isHidden());
}

// --- marked only ---

TEST_F(ListWindowTest, MarkedOnlyWithNothingMarkedSaysSoAndStaysUp)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača")});
    auto list = openList<TfrmTestKontakty>();
    // With nothing marked, switching on "marked only" gives a gray information message and leaves
    // the toggle up; image 7 is the raised state and 8 the pressed one.
    list->btnOznacene->trigger();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Nie je označený žiadny záznam!"));
    EXPECT_EQ(presenter.last().style, MessageRequest::Style::Gray);
    EXPECT_EQ(presenter.last().type, mtInformation);
    EXPECT_FALSE(list->btnOznacene->isChecked());
    EXPECT_EQ(TKvoToolBar::ImageIndex(list->btnOznacene), 7);
    EXPECT_EQ(keys(*list).size(), 2);
}

TEST_F(ListWindowTest, MarkedOnlyShowsTheMarkedRowsUntilRaised)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača"), QStringLiteral("Cyril")});
    auto list = openList<TfrmTestKontakty>();
    // Row 3 is marked first and row 1 second; the IN list below keeps that marking order.
    list->Locate(3);
    list->gr1->CheckRow();
    list->Locate(1);
    list->gr1->CheckRow();
    // * switches the marked-only view on and / switches it off, neither showing a message.
    QTest::keyClick(list->gr1, Qt::Key_Asterisk);
    EXPECT_TRUE(list->btnOznacene->isChecked());
    EXPECT_EQ(TKvoToolBar::ImageIndex(list->btnOznacene), 8);
    EXPECT_TRUE(list->ibList->sql().contains(QStringLiteral("where  a.jedin in (3,1)")));
    // The display still sorts by name: Adam(1), Cyril(3).
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 3}));
    QTest::keyClick(list->gr1, Qt::Key_Slash);
    EXPECT_FALSE(list->btnOznacene->isChecked());
    EXPECT_EQ(keys(*list).size(), 3);
    EXPECT_TRUE(presenter.empty());
}

TEST_F(ListWindowTest, MarkedOnlyLosingItsMarksIsRaisedWhenTheGridHasTheFocus)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača")});
    auto list = openList<TfrmTestKontakty>();
    // CheckRow acts on the current row, here the first row after opening.
    list->gr1->CheckRow();
    list->btnOznacene->trigger();
    ASSERT_EQ(keys(*list).size(), 1);
    list->gr1->UnCheckAll();
    // With no marks left, the refresh raises the toggle silently and shows all rows again.
    list->Refresh();
    EXPECT_FALSE(list->btnOznacene->isChecked());
    EXPECT_EQ(TKvoToolBar::ImageIndex(list->btnOznacene), 7);
    EXPECT_EQ(keys(*list).size(), 2);
    EXPECT_TRUE(presenter.empty());
}

TEST_F(ListWindowTest, MarkAllAndUnmarkAllActOnTheResultOnly)
{
    // Keys are Adam=1, Bača=2, Adamec=3; the filter "Ada" leaves 1 and 3.
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača"), QStringLiteral("Adamec")});
    auto list = openList<TfrmTestKontakty>();
    list->eMeno->setText(QStringLiteral("Ada"));
    list->Refresh();
    // Mark all marks only the filtered result, so Bača stays unmarked and the count is 2.
    list->btnOznac->trigger();
    EXPECT_EQ(list->gr1->GetCheckedCount(), 2);
    list->btnFilterZrusClick(false);
    // CheckRow toggles, so Adam, who was marked by mark all, goes off here and only Adamec is left
    // marked before unmark all.
    list->gr1->CheckRow();  // Adam again: unmarked
    list->btnOdznac->trigger();
    EXPECT_EQ(list->gr1->GetCheckedCount(), 0);
}

// --- add, edit, copy ---

TEST_F(ListWindowTest, AddWithNextThenOkStoresBothAndStandsOnTheLast)
{
    // Modal handlers are queued in order and each one serves the next dialog the list opens: F11
    // stores the form and opens a blank one, and F12 stores it and closes.
    contacts({QStringLiteral("Adam"), QStringLiteral("Zeman")});
    auto list = openList<TfrmTestKontakty>();
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Pridanie kontaktu"));
        EXPECT_EQ(f.Tag, framework::emAdd);
        f.eDBMeno->setText(QStringLiteral("Nový Peter"));
        f.eDBMesto->setText(QStringLiteral("Žilina"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    });
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        EXPECT_TRUE(f.eDBMeno->text().isEmpty()) << "the next pass starts blank";
        EXPECT_TRUE(f.eDBMesto->text().isEmpty());
        // RecordId 0 means this pass inserts a new row and does not edit the previous one.
        EXPECT_EQ(f.RecordId, 0);
        f.eDBMeno->setText(QStringLiteral("Malý Ján"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    });
    QTest::keyClick(list->gr1, Qt::Key_P);
    EXPECT_EQ(count(QStringLiteral("select count(*) from adresar")), 4);
    EXPECT_EQ(field(*list, QStringLiteral("MENO")), QStringLiteral("Malý Ján"));
    // With the generator at 100, the two inserts take keys 101 and 102, and the list stands on
    // 102, the last one added.
    EXPECT_EQ(list->CurrentKey().toInt(), 102);  // adresar_id stood at 100
    // The full name stored for key 101 joins name and town with a comma.
    EXPECT_EQ(db.scalar(QStringLiteral("select nazov_uplny from adresar where jedin=101")).toString(),
              QStringLiteral("Nový Peter, Žilina"));
}

TEST_F(ListWindowTest, AddCancelledStoresNothingAndKeepsThePosition)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Zeman")});
    auto list = openList<TfrmTestKontakty>();
    list->Locate(2);
    // The answer is queued before the dialog opens, because Esc on a changed form asks this
    // question while the form is still modal.
    presenter.answer(mrYes);  // "Zahodiť zmeny?"
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        f.eDBMeno->setText(QStringLiteral("Nikto"));
        QTest::keyClick(f.eDBMeno, Qt::Key_Escape);
    });
    list->btnPridajClick();
    EXPECT_EQ(count(QStringLiteral("select count(*) from adresar")), 2);
    // Cancelling leaves the current row and the Changed flag exactly as they were.
    EXPECT_EQ(list->CurrentKey().toInt(), 2);
    EXPECT_FALSE(list->Changed);
}

TEST_F(ListWindowTest, EditWithNextWalksTheRowsAndEndsAfterTheLast)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača"), QStringLiteral("Cyril")});
    auto list = openList<TfrmTestKontakty>();
    // Starting the edit from row 2, btnDalsi stores the form and moves on to the next row. After
    // Cyril, the last row, no third form opens.
    list->Locate(2);
    for (const char* name : {"Bača", "Cyril"}) {
        expectModal([name](QDialog& d) {
            auto& f = as<TfrmTestKontaktyPridaj>(d);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Oprava kontaktu"));
            EXPECT_EQ(f.Tag, framework::emEdit);
            EXPECT_EQ(f.eDBMeno->text(), QString::fromUtf8(name));
            f.eDBMeno->setText(f.eDBMeno->text() + QStringLiteral(" x"));
            f.btnDalsi->click();
        });
    }
    QTest::keyClick(list->gr1, Qt::Key_O);
    // Firebird's list() joins the names in key order, so only rows 2 and 3 carry the " x".
    EXPECT_EQ(db.scalar(QStringLiteral("select list(meno, '|') from (select meno from adresar order by jedin)")).toString(),
              QStringLiteral("Adam|Bača x|Cyril x"));
    EXPECT_EQ(list->CurrentKey().toInt(), 3);
    EXPECT_TRUE(list->Changed);
}

TEST_F(ListWindowTest, EditWithoutUpdateRightOpensTheViewWhichWritesNothing)
{
    contacts({QStringLiteral("Adam")});
    // The update right is removed before the list opens, so O or Enter opens the form in view
    // mode.
    PristupovePrava[ADRESAR_UPDATE] = false;
    auto list = openList<TfrmTestKontakty>();
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        EXPECT_EQ(f.Tag, framework::emView);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Zobrazenie kontaktu"));
        EXPECT_TRUE(f.btnNezapis->isHidden());
        EXPECT_TRUE(f.eDBMeno->ReadOnly());
        EXPECT_TRUE(f.eDBPoznamka->ReadOnly());
        f.eDBMeno->setText(QStringLiteral("Zmenený"));
        // The fallback to the dialog itself covers the case where no widget has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_F12);
        // F12 still closes the view with mrOk, but the database row and Changed stay untouched.
        EXPECT_EQ(f.result(), mrOk);
    });
    QTest::keyClick(list->gr1, Qt::Key_Return);
    EXPECT_EQ(db.scalar(QStringLiteral("select meno from adresar where jedin=1")).toString(), QStringLiteral("Adam"));
    EXPECT_FALSE(list->Changed) << "a view saves nothing";
}

TEST_F(ListWindowTest, CopyWithNextAddsCopiesOfTheRowsInTurn)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača")});
    auto list = openList<TfrmTestKontakty>();
    // K copies from the current row, Adam. btnDalsi stores the copy and opens a copy of the next
    // row, and btnZapis stores that one and ends the loop.
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Kópia kontaktu"));
        EXPECT_EQ(f.eDBMeno->text(), QStringLiteral("Adam"));
        f.eDBMeno->setText(QStringLiteral("Adam II"));
        f.btnDalsi->click();
    });
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        EXPECT_EQ(f.eDBMeno->text(), QStringLiteral("Bača"));
        f.btnZapis->click();
    });
    QTest::keyClick(list->gr1, Qt::Key_K);
    EXPECT_EQ(db.scalar(QStringLiteral("select list(meno, '|') from (select meno from adresar order by jedin)")).toString(),
              QStringLiteral("Adam|Bača|Adam II|Bača"));
    // The copy with key 101 takes its town from its source row, since only the name was edited.
    EXPECT_EQ(db.scalar(QStringLiteral("select mesto from adresar where jedin=101")).toString(), QStringLiteral("Mesto 1"));
}

// One refused action: a name for messages, the right to revoke, and the key that triggers the
// action.
struct RefusedCase {
    const char* name;
    TPravo right;
    int key;
};

TEST_F(ListWindowTest, MissingRightsRefuseAndOpenNothing)
{
    contacts({QStringLiteral("Adam")});
    const std::vector<RefusedCase> cases = {
        {"add", ADRESAR_INSERT, Qt::Key_F2},
        {"copy", ADRESAR_INSERT, Qt::Key_F5},
        {"delete", ADRESAR_DELETE, Qt::Key_F8},
    };
    auto list = openList<TfrmTestKontakty>();
    for (const RefusedCase& c : cases) {
        // All rights are restored before each case so that exactly one right is missing at a time;
        // F5 is the copy key listed with K.
        NastavPristupy(true);
        PristupovePrava[c.right] = false;
        presenter.clear();
        QTest::keyClick(list->gr1, Qt::Key(c.key));
        ASSERT_EQ(presenter.count(), 1) << c.name;
        EXPECT_EQ(presenter.last().text, QStringLiteral("Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."))
            << c.name;
    }
    // No entry form opened and no row was added or deleted across all three cases.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from adresar")), 1);
}

TEST_F(ListWindowTest, DisabledButtonsIgnoreTheirKeys)
{
    contacts({QStringLiteral("Adam")});
    auto list = openList<TfrmTestKontakty>();
    // With its button disabled, P does nothing; T does nothing on contacts because the print
    // button is hidden.
    list->btnPridaj->setEnabled(false);
    QTest::keyClick(list->gr1, Qt::Key_P);
    QTest::keyClick(list->gr1, Qt::Key_T);  // the contacts do not print
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(presenter.empty());
    EXPECT_FALSE(list->btnTlac->isVisible());
}

// --- delete ---

TEST_F(ListWindowTest, DeletingTheCurrentRowAsksOnceAndStandsOnTheNextRow)
{
    // onShow captures the grid's red highlight at the moment the question is on screen.
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača"), QStringLiteral("Cyril")});
    auto list = openList<TfrmTestKontakty>();
    list->Locate(2);
    bool redWhileAsking = false;
    presenter.onShow = [&](const MessageRequest&) { redWhileAsking = list->gr1->oznacNaCerveno(); };
    QTest::keyClick(list->gr1, Qt::Key_Delete);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Naozaj vymazať označený záznam?"));
    EXPECT_EQ(presenter.last().style, MessageRequest::Style::Red);
    // The queued default answer is Yes, so the row is deleted; afterwards the red highlight is
    // gone and the list stands on the row that followed, 3.
    EXPECT_EQ(presenter.last().defaultResult, mrYes);
    EXPECT_TRUE(redWhileAsking);
    EXPECT_FALSE(list->gr1->oznacNaCerveno());
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 3}));
    EXPECT_EQ(list->CurrentKey().toInt(), 3);
    EXPECT_TRUE(list->Changed);
}

TEST_F(ListWindowTest, AnsweringNoDeletesNothing)
{
    contacts({QStringLiteral("Adam")});
    auto list = openList<TfrmTestKontakty>();
    // No is queued, so the question is declined and both the row and Changed stay as they were.
    presenter.answer(mrNo);
    list->btnVymaz->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from adresar")), 1);
    EXPECT_FALSE(list->Changed);
}

TEST_F(ListWindowTest, DeletingInAnEmptyListAsksNothingButRunsTheQuery)
{
    // The list opens empty and the row is inserted afterwards. Delete on the empty list shows no
    // question but reruns the query, which picks up that row.
    auto list = openList<TfrmTestKontakty>();
    exec(QStringLiteral("insert into adresar (jedin, meno) values (1, 'Adam')"));
    list->btnVymaz->trigger();
    EXPECT_TRUE(presenter.empty());
    EXPECT_EQ(keys(*list).size(), 1);
}

// Tests deleting several notes at once, on five notes (keys 1 to 5) that all have customer 1 and
// state 9.
class DeleteMarkedTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        // Every deleted row notes the transaction that deleted it.
        exec(QStringLiteral("create table log_delete (jedin integer, tx integer)"));
        // The trigger logs current_transaction for each deleted row, so counting distinct tx
        // values shows how many transactions the delete used.
        exec(QStringLiteral("create trigger objednavky_log for objednavky after delete as begin "
                            "insert into log_delete values (old.jedin, current_transaction); end"));
        contacts({QStringLiteral("Adam")});
        for (int i = 1; i <= 5; ++i)
            note(i, QStringLiteral("t%1").arg(i), 1, 9);
    }
};

TEST_F(DeleteMarkedTest, ThreeMarkedRowsGoInOneStatementAndTheMarksAreCleared)
{
    auto list = openList<TfrmTestPoznamky>();
    // Rows 4, 1 and 2 are marked; once the marked-only view and the delete have run, 3 and 5
    // remain.
    for (int key : {4, 1, 2}) {
        list->Locate(key);
        list->gr1->CheckRow();
    }
    list->btnOznacene->trigger();
    list->btnVymaz->trigger();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Naozaj vymazať všetky označené záznamy?"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from log_delete")), 3);
    // All three deleted rows share one transaction.
    EXPECT_EQ(count(QStringLiteral("select count(distinct tx) from log_delete")), 1);
    EXPECT_EQ(list->gr1->GetCheckedCount(), 0);
    // The marked-only toggle goes up and the rest shows.
    EXPECT_FALSE(list->btnOznacene->isChecked());
    EXPECT_EQ(keys(*list), (QList<qint64>{3, 5}));
}

TEST_F(DeleteMarkedTest, ARefusedDeleteDeletesNoneAndKeepsTheMarks)
{
    // Note 2 gets state 0, which makes the delete of that note fail.
    exec(QStringLiteral("update objednavky set stav=0 where jedin=2"));  // "nevybavená" stays
    auto list = openList<TfrmTestPoznamky>();
    for (int key : {1, 2, 3}) {
        list->Locate(key);
        list->gr1->CheckRow();
    }
    list->btnVymaz->trigger();
    // Two messages appear: the confirmation and then the error with code 2001. All five notes
    // remain, so rows 1 and 3 were not deleted either.
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.last().code, 2001);
    EXPECT_EQ(count(QStringLiteral("select count(*) from objednavky")), 5);
    // The marks stay for a second attempt, and the red highlight is cleared.
    EXPECT_EQ(list->gr1->GetCheckedCount(), 3);
    EXPECT_FALSE(list->gr1->oznacNaCerveno());
}

TEST_F(DeleteMarkedTest, ManyMarksStayOneStatement)
{
    // Adds notes 6 through 1700 next to the five from SetUp, 1700 in all.
    exec(QStringLiteral("execute block as declare i integer = 6; begin while (i <= 1700) do begin "
                        "insert into objednavky (jedin, typ, adresar, stav) values (:i, 'x', 1, 9); i = i + 1; end end"));
    auto list = openList<TfrmTestPoznamky>();
    list->btnOznac->trigger();
    ASSERT_EQ(list->gr1->GetCheckedCount(), 1700);
    list->btnVymaz->trigger();
    // All 1700 marked rows are deleted within a single transaction.
    EXPECT_EQ(count(QStringLiteral("select count(*) from objednavky")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(distinct tx) from log_delete")), 1);
}

// --- chooser ---

TEST_F(ListWindowTest, ChooserClosesWithOkOnEnterOrDoubleClick)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača")});
    auto list = openList<TfrmTestKontakty>();
    // Tag 1 puts the list in chooser mode: Enter returns the current row instead of opening the
    // entry form.
    list->Tag = 1;
    list->Locate(2);
    QTest::keyClick(list->gr1, Qt::Key_Return);
    EXPECT_EQ(list->result(), mrOk);
    EXPECT_EQ(list->CurrentKey().toInt(), 2);
    EXPECT_TRUE(opened.isEmpty());  // no entry form in chooser mode
}

TEST_F(ListWindowTest, ChooserOnAnEmptyListStaysOpen)
{
    auto list = openList<TfrmTestKontakty>();
    list->Tag = 1;
    // On an empty list, choosing does nothing; only Esc closes the list, and the result is
    // mrCancel.
    list->gr1ClickEnter();
    EXPECT_TRUE(list->isVisible());
    QTest::keyClick(list->gr1, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->result(), mrCancel);
}

// --- window ---

TEST_F(ListWindowTest, ToolbarHintsAndTheDesignedMinimumSize)
{
    auto list = openList<TfrmTestPoznamky>();
    // Each tooltip ends with the action's keys in parentheses, comma-separated.
    EXPECT_EQ(list->btnPridaj->toolTip(), QStringLiteral("Pridanie záznamu (P,F2)"));
    EXPECT_EQ(list->btnTlac->toolTip(), QStringLiteral("Tlač (T)"));
    EXPECT_EQ(list->btnHladaj->toolTip(), QStringLiteral("Hľadaj v aktuálnom stĺpci (V)"));
    auto contactsList = openList<TfrmTestKontakty>();
    EXPECT_EQ(contactsList->minimumSize(), QSize(500, 350));
    EXPECT_FALSE(contactsList->btnKopia->toolTip().isEmpty());
}

TEST_F(ListWindowTest, PlacementIsKeptBetweenOpenings)
{
    {
        // The inner scope destroys this first list before the second one opens, so the size below
        // can only come from the stored placement.
        auto list = openList<TfrmTestKontakty>();
        list->resize(640, 420);
        list->move(40, 30);
        list->hide();
    }
    auto list = openList<TfrmTestKontakty>();
    EXPECT_EQ(list->size(), QSize(640, 420));
    // The width is stored in the user store under a key per window class.
    EXPECT_EQ(platform::UserStore::value(QStringLiteral("Software\\Vermo\\TfrmTestKontakty"), QStringLiteral("Width")).toInt(),
              640);
}

// --- print ---

TEST_F(ListWindowTest, PrintingHandsTheKeysAndTheQueryToThePrintWindow)
{
    contacts({QStringLiteral("Adam")});
    for (int i = 1; i <= 4; ++i)
        note(i, QStringLiteral("t%1").arg(i), 1, 9);
    // Four notes; rows 3 and 1 are marked, so only those two are handed to printing.
    auto list = openList<TfrmTestPoznamky>();
    list->Locate(3);
    list->gr1->CheckRow();
    list->Locate(1);
    list->gr1->CheckRow();
    QTest::keyClick(list->gr1, Qt::Key_T);
    EXPECT_EQ(printed.title, QStringLiteral("Tlač poznámok"));
    EXPECT_EQ(printed.fileName, QStringLiteral("Vovezaduva.frf"));
    // The last two query lines join the scratch table on the current connection and the module's
    // tag, then order by key and date.
    EXPECT_EQ(printed.sql.mid(printed.sql.size() - 2),
              (QStringList{QStringLiteral("where x.connection_id=current_connection and x.zaradenie='TEST-POZNAMKY'"),
                           QStringLiteral("order by a.jedin,a.datum")}));
    EXPECT_EQ(printed.rows, 2);
    // The print window opens once; afterwards no message is shown, the wait window is gone and the
    // override cursor has been restored.
    EXPECT_EQ(printed.shown, 1);
    EXPECT_TRUE(presenter.empty());
    EXPECT_EQ(WaitWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Nothing marked: the whole result.
    list->gr1->UnCheckAll();
    list->btnTlac->trigger();
    // With no marks, the whole result of four rows is printed.
    EXPECT_EQ(printed.rows, 4);
}

TEST_F(ListWindowTest, AnEmptyPrintSaysThereIsNothingToPrint)
{
    // The empty result shows a message, and the print window never opens.
    auto list = openList<TfrmTestPoznamky>();
    list->btnTlac->trigger();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Nie sú údaje pre tlač."));
    EXPECT_EQ(printed.shown, 0);
    EXPECT_EQ(WaitWindow(), nullptr);
}

TEST_F(ListWindowTest, PrintingTwelveHundredRowsFillsTheScratchTable)
{
    contacts({QStringLiteral("Adam")});
    // Notes 1 to 1200 for customer 1; every one of them must reach the scratch table under the
    // module's tag.
    exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 1200) do begin "
                        "insert into objednavky (jedin, typ, adresar, stav) values (:i, 'x', 1, 9); i = i + 1; end end"));
    auto list = openList<TfrmTestPoznamky>();
    list->btnTlac->trigger();
    EXPECT_EQ(printed.rows, 1200);
    EXPECT_EQ(count(QStringLiteral("select count(*) from temp_spracuj where zaradenie='TEST-POZNAMKY'")), 1200);
}

TEST_F(ListWindowTest, ThePrintWindowGetsTheReportFromTheReportsFolderAndTheRows)
{
    // Passing a null factory makes printing open the real print window, so the handler below can
    // inspect its report.
    framework::setPrintWindowFactory(nullptr);
    // The global config is saved here and written back at the end, because Reports points at a
    // temporary folder for this test only.
    const TProgramConfig saved = ProgramConfig;
    QTemporaryDir reports;
    ProgramConfig.Reports = reports.path();
    contacts({QStringLiteral("Adam")});
    for (int i = 1; i <= 3; ++i)
        note(i, QStringLiteral("t%1").arg(i), 1, 9);
    auto list = openList<TfrmTestPoznamky>();
    expectModal([&reports](QDialog& d) {
        auto& frm = as<TfrmTlac>(d);
        EXPECT_EQ(frm.frReport1.title, QStringLiteral("Tlač poznámok"));
        // The report file name is resolved inside the Reports folder.
        EXPECT_EQ(frm.frReport1.fileName, QDir(reports.path()).filePath(QStringLiteral("Vovezaduva.frf")));
        ASSERT_TRUE(frm.frReport1.masterData());
        EXPECT_EQ(frm.frReport1.masterData()->rowCount(), 3);
        // The print window's transaction is still open while the dialog is shown.
        EXPECT_TRUE(frm.IBT.isActive()) << "the rows come from one snapshot";
        frm.done(QDialog::Rejected);
    });
    list->btnTlac->trigger();
    EXPECT_TRUE(presenter.empty());
    ProgramConfig = saved;
}

} // namespace
