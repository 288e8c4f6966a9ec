// A form stated as field rows: each row names, places, binds and orders its
// control, so the form saves, reads, checks and tabs in the order of its rows
// without stating any of it twice.
#include "controls/currency_edit.h"
#include "tests/framework/forms/list_window_fixture.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

using namespace formstest;

namespace {

class TfrmRowsPoznamkyPridaj : public framework::EntryForm {
public:
    explicit TfrmRowsPoznamkyPridaj(fb::Database& db)
        : EntryForm(db)
    {
        CaptionAdd = QStringLiteral("Pridanie poznámky");
        CaptionEdit = QStringLiteral("Oprava poznámky");
        Table = QStringLiteral("riadky");
        ReadSql = {QStringLiteral("SELECT TYP,DATUM,STAV,ADRESAR,POPIS FROM RIADKY WHERE JEDIN=:JEDIN")};
        InsertSql = {QStringLiteral("INSERT INTO RIADKY (JEDIN,TYP,DATUM,STAV,ADRESAR,POPIS)"),
                     QStringLiteral("VALUES (:JEDIN,:TYP,:DATUM,:STAV,:ADRESAR,:POPIS)")};
        UpdateSql = {QStringLiteral("UPDATE RIADKY SET TYP=:TYP,DATUM=:DATUM,STAV=:STAV,ADRESAR=:ADRESAR,"),
                     QStringLiteral("POPIS=:POPIS WHERE JEDIN=:JEDIN")};
        eDBTyp = AddText(QStringLiteral("eDBTyp"), QStringLiteral("Typ:"), QStringLiteral("TYP"), 25).Required();
        // The lambda adds the line's controls. Both become children of line.panel, and the line's
        // label becomes the buddy of the first one. The last argument is the note placed after
        // them.
        line = AddLine(
            QStringLiteral("Dátum:"),
            [&] {
                eDBDatum = AddDate(QStringLiteral("eDBDatum"), {}, QStringLiteral("DATUM")).Required();
                eDBStav = AddWholeNumber(QStringLiteral("eDBStav"), QStringLiteral("stav"), QStringLiteral("STAV"),
                                         2, 20)
                              .Required();
            },
            QStringLiteral("(1 až 20)"));
        // Button and Lookup write the created pick button and lookup field into the members passed
        // to them. Those members start as nullptr, so the tests can tell whether the row filled
        // them in.
        eDBAdresar = AddLookupRow(QStringLiteral("eDBAdresar"), QStringLiteral("Zákazník:"), QStringLiteral("ADRESAR"),
                                  testCustomerCombo(db, this), testKontaktyLookup(db))
                         .Required()
                         .Button(btnDBAdresar)
                         .Lookup(lookup);
        // Group places the memo inside a group box, stores it in gbPopis and gives it the object
        // name "gbPopis".
        eDBPopis = AddMemo(QStringLiteral("eDBPopis"), QStringLiteral("&Popis:"), QStringLiteral("POPIS"))
                       .Group(gbPopis, QStringLiteral("gbPopis"));
    }

    TIBEdit* eDBTyp;
    framework::LineRow line;
    TIBDate* eDBDatum;
    TIBCurrencyEdit* eDBStav;
    TIBComboBox* eDBAdresar;
    QToolButton* btnDBAdresar = nullptr;
    framework::LookupField* lookup = nullptr;
    TIBMemo* eDBPopis;
    QGroupBox* gbPopis = nullptr;
};

class EntryFormRowsTest : public ListFixture {
protected:
    EntryFormRowsTest()
    {
        // One column per row of TfrmRowsPoznamkyPridaj. The generator next to it supplies the key
        // on add, which the save test moves to 9.
        exec(QStringLiteral("create table riadky (jedin integer not null primary key, typ varchar(25), datum date, "
                            "stav smallint, adresar integer, popis blob sub_type text)"));
        exec(QStringLiteral("create generator riadky_id"));
    }

    // ClearAll comes first so a form opened again does not start with the previous run's values.
    int run(framework::EntryForm& form, int mode, qint64 id = 0)
    {
        form.ClearAll();
        form.Tag = mode;
        form.RecordId = id;
        return framework::ExecModal(form);
    }

    // The widgets of interest in the order Tab visits them, from the first one.
    static QList<QWidget*> tabChain(QWidget* first, const QList<QWidget*>& ofInterest)
    {
        // The walk goes once round the focus ring and stops when it is back at the first widget.
        // It keeps each widget of interest the first time it is met and skips widgets not in the
        // list. For example, a ring A, x, B, A with ofInterest {B, A} gives A, B.
        QList<QWidget*> chain;
        QWidget* w = first;
        do {
            if (ofInterest.contains(w) && !chain.contains(w))
                chain << w;
            w = w->nextInFocusChain();
        } while (w != first);
        return chain;
    }
};

TEST_F(EntryFormRowsTest, RowsAreNamedLabelledAndPlacedInTheirOrder)
{
    contacts({QStringLiteral("Adam")});
    TfrmRowsPoznamkyPridaj f(db.db());
    // Every row's control, the pick button and the group box must be findable by the object names
    // given to the rows.
    for (const char* name : {"eDBTyp", "eDBDatum", "eDBStav", "eDBAdresar", "btnDBAdresar", "eDBPopis", "gbPopis"})
        EXPECT_NE(f.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(f.eDBTyp->maxLength(), 25);
    EXPECT_TRUE(f.eDBTyp->Required());
    // Row by row down the grid, each label its control's buddy, the pick button after the combo box.
    const auto rowOf = [&](QWidget* w) {
        int row = -1, column = -1, rows = 0, columns = 0;
        f.Body()->getItemPosition(f.Body()->indexOf(w), &row, &column, &rows, &columns);
        return row;
    };
    const auto labelOf = [&](QWidget* w) {
        // Column 0 of a row holds its label, so the label is found from the row of its control.
        return qobject_cast<QLabel*>(f.Body()->itemAtPosition(rowOf(w), 0)->widget());
    };
    // The line is placed as its panel, so its row is looked up through line.panel rather than
    // through its controls.
    const QList<int> rows{rowOf(f.eDBTyp), rowOf(f.line.panel), rowOf(f.eDBAdresar), rowOf(f.gbPopis)};
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()) && rows.front() >= 0) << rows.size();
    EXPECT_EQ(labelOf(f.eDBTyp)->buddy(), f.eDBTyp);
    EXPECT_EQ(labelOf(f.line.panel), f.line.label);
    EXPECT_EQ(f.line.label->buddy(), f.eDBDatum) << "a line's label leads to its first control";
    EXPECT_EQ(labelOf(f.eDBAdresar)->text(), QStringLiteral("Zákazník:"));
    // Column 2 of the lookup row holds the pick button, to the right of the combo box in column 1.
    EXPECT_EQ(f.Body()->itemAtPosition(rowOf(f.eDBAdresar), 2)->widget(), f.btnDBAdresar);
    // The button's tooltip comes from the lookup description passed to AddLookupRow.
    EXPECT_EQ(f.btnDBAdresar->toolTip(), testKontaktyLookup(db.db()).buttonHint);
    ASSERT_NE(f.lookup, nullptr);
    EXPECT_EQ(f.lookup->button(), f.btnDBAdresar);
    EXPECT_TRUE(f.gbPopis->isAncestorOf(f.eDBPopis));
    // The line holds its controls, the text between them and the note after them.
    EXPECT_EQ(f.eDBDatum->parentWidget(), f.line.panel);
    EXPECT_EQ(f.eDBStav->parentWidget(), f.line.panel);
    QStringList texts;
    // Only direct children are counted, so the expected list holds just the text between the two
    // controls and the note after them.
    for (QLabel* l : f.line.panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts << l->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("stav"), QStringLiteral("(1 až 20)")}));
    // Tab goes down the rows, through the line, and on to the buttons.
    const QList<QWidget*> chain{f.eDBTyp, f.eDBDatum, f.eDBStav, f.eDBAdresar, f.eDBPopis,
                                f.btnDalsi, f.btnZapis, f.btnNezapis};
    EXPECT_EQ(tabChain(f.eDBTyp, chain), chain);
}

TEST_F(EntryFormRowsTest, AWidgetAfterARowStandsNextToItsControl)
{
    TfrmRowsPoznamkyPridaj f(db.db());
    auto* note = new QLabel(QStringLiteral("poznámka"), &f);
    // With no column name the row binds nothing; it is used here only to see where After places
    // the note.
    f.AddText(QStringLiteral("eDBPoradie"), QStringLiteral("Poradie:"), {}, 5).After(note);
    auto* control = f.findChild<QWidget*>(QStringLiteral("eDBPoradie"));
    int row = -1, column = -1, rows = 0, columns = 0;
    f.Body()->getItemPosition(f.Body()->indexOf(note), &row, &column, &rows, &columns);
    // Column 1 of the note's row holds the row's control, and the note sits next to it in column
    // 2.
    EXPECT_EQ(f.Body()->itemAtPosition(row, 1)->widget(), control);
    EXPECT_EQ(column, 2);
    // In a line it follows its control, before the next one.
    auto* button = new QToolButton(&f);
    // Inside a line, PlaceAfter puts the widget right after the given control in the line's box
    // layout.
    f.PlaceAfter(f.eDBDatum, button);
    auto* line = qobject_cast<QBoxLayout*>(f.line.panel->layout());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->indexOf(button), line->indexOf(f.eDBDatum) + 1);
    EXPECT_LT(line->indexOf(button), line->indexOf(f.eDBStav));
}

TEST_F(EntryFormRowsTest, AnExplicitTabOrderWinsOverTheRows)
{
    TfrmRowsPoznamkyPridaj f(db.db());
    // The order given by TabOrder is kept even for eDBNeskor, a row added after it.
    f.TabOrder({f.eDBPopis, f.eDBTyp, f.eDBAdresar, f.eDBDatum, f.eDBStav});
    auto* later = f.AddText(QStringLiteral("eDBNeskor"), QStringLiteral("Neskôr:"), {}, 5).control;
    const QList<QWidget*> chain{f.eDBPopis, f.eDBTyp, f.eDBAdresar, f.eDBDatum, f.eDBStav, f.btnDalsi};
    EXPECT_EQ(tabChain(f.eDBPopis, chain), chain) << "a row added after it keeps the stated order";
    EXPECT_NE(later, nullptr);
}

TEST_F(EntryFormRowsTest, TheRowsSaveAndReadTheirColumns)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bea")});
    // The generator is set to 9, so the insert gets key 10, which the select below asks for.
    exec(QStringLiteral("set generator riadky_id to 9"));
    TfrmRowsPoznamkyPridaj form(db.db());
    expectModal([&f = form](QDialog&) {
        f.eDBTyp->setText(QStringLiteral("servis"));
        f.eDBDatum->setDate(QDate(2025, 3, 4));
        f.eDBStav->setAsInteger(7);
        f.eDBAdresar->FindIt(2);
        f.eDBPopis->setPlainText(QStringLiteral("popis"));
        QTest::keyClick(&f, Qt::Key_F12);
    });
    ASSERT_EQ(run(form, framework::emAdd), mrOk);
    // The columns are joined with '|' so one comparison checks them all; the date column converts
    // to text as 2025-03-04.
    EXPECT_EQ(db.scalar(QStringLiteral("select typ || '|' || datum || '|' || stav || '|' || adresar || '|' || popis "
                                       "from riadky where jedin=10"))
                  .toString(),
              QStringLiteral("servis|2025-03-04|7|2|popis"));

    TfrmRowsPoznamkyPridaj again(db.db());
    expectModal([&f = again](QDialog&) {
        EXPECT_EQ(f.eDBTyp->text(), QStringLiteral("servis"));
        EXPECT_EQ(f.eDBDatum->Date().toDate(), QDate(2025, 3, 4));
        EXPECT_EQ(f.eDBStav->AsInteger(), 7);
        EXPECT_EQ(f.eDBAdresar->currentText(), QStringLiteral("Bea"));
        EXPECT_EQ(f.eDBPopis->toPlainText(), QStringLiteral("popis"));
        f.btnNezapis->click();
    });
    // The cancel button returns mrCancel, so the read is checked without writing anything.
    EXPECT_EQ(run(again, framework::emEdit, 10), mrCancel);
}

TEST_F(EntryFormRowsTest, TheCheckWalksTheRowsInTheirOrder)
{
    contacts({QStringLiteral("Adam")});
    TfrmRowsPoznamkyPridaj form(db.db());
    expectModal([this, &f = form](QDialog&) {
        // Each step fills the field the check stopped at; the next one down is reported.
        const QList<std::pair<QWidget*, std::function<void()>>> steps{
            {f.eDBDatum, [&] { f.eDBDatum->setDate(QDate(2025, 1, 2)); }},
            {f.eDBAdresar, [&] { f.eDBAdresar->FindIt(1); }},
        };
        f.eDBTyp->setText(QStringLiteral("x"));
        // The type is filled and the date emptied, so the first required field the check meets
        // empty is the date.
        f.eDBDatum->Clear();
        for (const auto& [stopsAt, fill] : steps) {
            presenter.clear();
            // The focus is put on the last field before each F12, so the focus landing on stopsAt
            // is the check's doing.
            f.eDBPopis->setFocus();
            QTest::keyClick(&f, Qt::Key_F12);
            // The form must still be open after a failed check; this ASSERT only leaves the
            // lambda.
            ASSERT_TRUE(f.isVisible());
            EXPECT_EQ(presenter.count(), 1) << texts().join(u'|').toStdString();
            // Focus may sit on a child of the field, such as a combo box's line edit, so an
            // ancestor also counts.
            EXPECT_TRUE(QApplication::focusWidget() == stopsAt || stopsAt->isAncestorOf(QApplication::focusWidget()))
                << stopsAt->objectName().toStdString();
            fill();
        }
        // With the date and the customer filled in, this F12 saves and closes the form, giving the
        // mrOk below.
        QTest::keyClick(&f, Qt::Key_F12);
    });
    EXPECT_EQ(run(form, framework::emAdd), mrOk);
    EXPECT_EQ(count(QStringLiteral("select count(*) from riadky")), 1);
}

} // namespace
