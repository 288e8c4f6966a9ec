// The entry form's bindings over every kind of data control: each column is
// written from its control and read back into it, on a real database.
#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/time_edit.h"
#include "tests/framework/forms/list_window_fixture.h"

using namespace formstest;

namespace {

// One control of every kind, each bound to a column of a table of its own.
class TfrmTestDruhyPridaj : public framework::EntryForm {
public:
    explicit TfrmTestDruhyPridaj(fb::Database& db)
        : EntryForm(db)
    {
        CaptionAdd = QStringLiteral("Pridanie");
        CaptionEdit = QStringLiteral("Oprava");
        Table = QStringLiteral("druhy");
        ReadSql = {QStringLiteral("SELECT NAZOV,POZNAMKA,DATUM,CAS,SUMA,PRIZNAK,ADRESAR,TYP"),
                   QStringLiteral("FROM DRUHY WHERE JEDIN=:JEDIN")};
        InsertSql = {QStringLiteral("INSERT INTO DRUHY (JEDIN,NAZOV,POZNAMKA,DATUM,CAS,SUMA,PRIZNAK,ADRESAR,TYP)"),
                     QStringLiteral("VALUES (:JEDIN,:NAZOV,:POZNAMKA,:DATUM,:CAS,:SUMA,:PRIZNAK,:ADRESAR,:TYP)")};
        UpdateSql = {QStringLiteral("UPDATE DRUHY SET NAZOV=:NAZOV,POZNAMKA=:POZNAMKA,DATUM=:DATUM,CAS=:CAS,"),
                     QStringLiteral("SUMA=:SUMA,PRIZNAK=:PRIZNAK,ADRESAR=:ADRESAR,TYP=:TYP WHERE JEDIN=:JEDIN")};
        eNazov = new TIBEdit(this);
        ePoznamka = new TIBMemo(this);
        eDatum = new TIBDate(this);
        eCas = new TIBTime(this);
        eSuma = new TIBCurrencyEdit(this);
        ePriznak = new TIBCheckBox(QStringLiteral("Príznak:"), this);
        eAdresar = testCustomerCombo(db, this);
        eTyp = new TIBComboBox(this);  // a free list: its typed text is stored
        eTyp->setEditable(true);
        AddRow(QStringLiteral("Názov:"), eNazov);
        AddRow(QStringLiteral("Poznámka:"), ePoznamka);
        AddRow(QStringLiteral("Dátum:"), eDatum);
        AddRow(QStringLiteral("Čas:"), eCas);
        AddRow(QStringLiteral("Suma:"), eSuma);
        AddRow(QString(), ePriznak);
        AddRow(QStringLiteral("Zákazník:"), eAdresar);
        AddRow(QStringLiteral("Typ:"), eTyp);
        // The length 4 cuts the stored text to four characters even though the column holds ten,
        // so "Dlhý názov" is stored as "Dlhý".
        Bind(QStringLiteral("NAZOV"), eNazov, 4);
        Bind(QStringLiteral("POZNAMKA"), ePoznamka);
        Bind(QStringLiteral("DATUM"), eDatum);
        Bind(QStringLiteral("CAS"), eCas);
        Bind(QStringLiteral("SUMA"), eSuma);
        Bind(QStringLiteral("PRIZNAK"), ePriznak);
        Bind(QStringLiteral("ADRESAR"), eAdresar);
        BindText(QStringLiteral("TYP"), eTyp);
    }

    // The controls are public so the tests can fill them and read them back directly inside the
    // modal callbacks.
    TIBEdit* eNazov;
    TIBMemo* ePoznamka;
    TIBDate* eDatum;
    TIBTime* eCas;
    TIBCurrencyEdit* eSuma;
    TIBCheckBox* ePriznak;
    TIBComboBox* eAdresar;
    TIBComboBox* eTyp;
};

// Two contacts and a table with one column per control kind, so each binding has a column of
// matching type to write to.
class EntryFormBindingTest : public ListFixture {
protected:
    EntryFormBindingTest()
    {
        // The add test picks key 2 and expects the second name, and the edit picks key 1, so both
        // contacts must exist before the combo box loads them.
        contacts({QStringLiteral("Adam"), QStringLiteral("Bea")});
        exec(QStringLiteral("create table druhy (jedin integer not null primary key, nazov varchar(10), "
                            "poznamka blob sub_type text, datum date, cas time, suma numeric(15,2), "
                            "priznak smallint, adresar integer, typ varchar(25))"));
        exec(QStringLiteral("create generator druhy_id"));
    }

    // ClearAll runs first because the same form object is opened twice in a test. Without it,
    // values left from the first run would still be in the controls when the second one starts.
    int run(TfrmTestDruhyPridaj& form, int mode, qint64 id = 0)
    {
        form.ClearAll();
        form.Tag = mode;
        form.RecordId = id;
        return framework::ExecModal(form);
    }

    // Each test leaves only one row in druhy, so a select without WHERE reads that row. The column
    // argument can also be an expression, such as the cast used for the money column.
    QVariant stored(const char* column)
    {
        return db.scalar(QStringLiteral("select %1 from druhy").arg(QLatin1String(column)));
    }

    // The key goes to the focused control when there is one, so F12 takes the same path a user's
    // key press would.
    static void save(QWidget& form)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_F12);
    }
};

TEST_F(EntryFormBindingTest, EveryKindIsWrittenToItsColumnAndReadBack)
{
    TfrmTestDruhyPridaj form(db.db());
    expectModal([&form](QDialog&) {
        form.eNazov->setText(QStringLiteral("Dlhý názov"));
        form.ePoznamka->setPlainText(QStringLiteral("riadok 1\nriadok 2"));
        form.eDatum->setDate(QDate(2024, 3, 5));
        form.eCas->setTime(QTime(10, 30));
        form.eSuma->setValue(1234567.89);
        form.ePriznak->setChecked(true);
        form.eAdresar->FindIt(2);
        form.eTyp->setEditText(QStringLiteral("servis"));
        save(form);
    });
    ASSERT_EQ(run(form, framework::emAdd), mrOk);
    EXPECT_EQ(stored("nazov").toString(), QStringLiteral("Dlhý")) << "cut to the bound length";
    EXPECT_EQ(stored("poznamka").toString(), QStringLiteral("riadok 1\nriadok 2"));
    EXPECT_EQ(stored("datum").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(stored("cas").toTime(), QTime(10, 30));
    EXPECT_EQ(stored("cast(suma*100 as bigint)").toLongLong(), 123456789) << "money arrives exact";
    EXPECT_EQ(stored("priznak").toInt(), 1);
    EXPECT_EQ(stored("adresar").toInt(), 2) << "a combo box stores its chosen key";
    EXPECT_EQ(stored("typ").toString(), QStringLiteral("servis")) << "one bound by text stores its text";

    expectModal([&form](QDialog&) {
        EXPECT_EQ(form.eNazov->text(), QStringLiteral("Dlhý"));
        EXPECT_EQ(form.ePoznamka->toPlainText(), QStringLiteral("riadok 1\nriadok 2"));
        EXPECT_EQ(form.eDatum->Date().toDate(), QDate(2024, 3, 5));
        EXPECT_EQ(form.eCas->Time().toTime(), QTime(10, 30));
        // The edit shows the amount with a comma as the decimal separator and no grouping, so
        // 1234567.89 reads back as "1234567,89".
        EXPECT_EQ(form.eSuma->text(), QStringLiteral("1234567,89"));
        EXPECT_TRUE(form.ePriznak->isChecked());
        EXPECT_EQ(form.eAdresar->GetSKeyValue().toInt(), 2);
        EXPECT_EQ(form.eAdresar->currentText(), QStringLiteral("Bea"));
        EXPECT_EQ(form.eTyp->currentText(), QStringLiteral("servis"));
        // A changed value goes back over the same bindings.
        form.ePriznak->setChecked(false);
        form.eSuma->setValue(0.07);
        form.eAdresar->FindIt(1);
        save(form);
    });
    // The add left the new key in form.RecordId, so the edit reopens the same row.
    ASSERT_EQ(run(form, framework::emEdit, form.RecordId), mrOk);
    EXPECT_EQ(stored("priznak").toInt(), 0);
    EXPECT_EQ(stored("cast(suma*100 as bigint)").toLongLong(), 7);
    EXPECT_EQ(stored("adresar").toInt(), 1);
}

TEST_F(EntryFormBindingTest, ClearAllAndStoredNullsEmptyWhatEveryKindHeld)
{
    // Only the key is set, so every other column of row 5 is null.
    exec(QStringLiteral("insert into druhy (jedin) values (5)"));
    TfrmTestDruhyPridaj form(db.db());
    auto fill = [&form] {
        form.eNazov->setText(QStringLiteral("x"));
        form.ePoznamka->setPlainText(QStringLiteral("y"));
        form.eDatum->setDate(QDate(2024, 3, 5));
        form.eCas->setTime(QTime(10, 30));
        form.eSuma->setValue(12.5);
        form.ePriznak->setChecked(true);
        form.eAdresar->FindIt(2);
        form.eTyp->setEditText(QStringLiteral("servis"));
    };
    auto expectEmpty = [&form] {
        EXPECT_TRUE(form.eNazov->text().isEmpty());
        EXPECT_TRUE(form.ePoznamka->toPlainText().isEmpty());
        EXPECT_FALSE(form.eDatum->Date().isValid());
        EXPECT_FALSE(form.eCas->Time().isValid());
        EXPECT_EQ(form.eSuma->Value(), 0);
        EXPECT_FALSE(form.ePriznak->isChecked());
        EXPECT_FALSE(form.eAdresar->GetSKeyValue().isValid());
        EXPECT_TRUE(form.eAdresar->currentText().isEmpty());
        EXPECT_TRUE(form.eTyp->currentText().isEmpty());
    };
    fill();
    form.ClearAll();
    expectEmpty();

    // The row of nulls is read over values the controls still hold.
    fill();
    // Mode and key are set by hand rather than through run(), because run() calls ClearAll and
    // would empty the controls before the read. This way the read itself has to clear what fill()
    // left behind.
    form.Tag = framework::emEdit;
    form.RecordId = 5;
    expectModal([&](QDialog&) {
        expectEmpty();
        save(form);
    });
    ASSERT_EQ(framework::ExecModal(form), mrOk);
    EXPECT_TRUE(stored("datum").isNull()) << "an empty date is written as null";
    EXPECT_TRUE(stored("cas").isNull());
    EXPECT_TRUE(stored("adresar").isNull());
    // An unchecked box is written as 0, not null, unlike the empty date, time and combo box above.
    EXPECT_EQ(stored("priznak").toInt(), 0);
}

} // namespace
