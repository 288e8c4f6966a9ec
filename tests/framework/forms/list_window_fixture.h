/*
 * Defines two small modules, each an entry form, a list window and a customer lookup, along with a
 * print window that records what it is handed and the fixture every list test derives from. Each
 * window constructor sets its SQL, columns, filters and bindings first and calls FormCreate last.
 * The fixture's constructor points the user store at a temporary directory and saves the access
 * rights. It also swaps in the modal runner and the print-window factory. The destructor restores
 * all of them in turn and fails the test if any scripted modal action was left unused.
 */
#pragma once

// Two small modules on the list-window and entry-form bases, over the real
// tables of an embedded database at the supported version: contacts (table
// adresar) and notes (table objednavky, with a customer lookup into the
// contacts and printing). Modal windows run through the modal-runner seam:
// each expected window gets the next scripted action, which drives it to its
// close while it is shown and active.

#include "controls/lookup_combo_box.h"
#include "controls/date_edit.h"
#include "controls/kvo_button.h"
#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "framework/grid/data_set.h"
#include "framework/forms/entry_form.h"
#include "framework/forms/list_window.h"
#include "framework/forms/list_window_print.h"
#include "framework/forms/lookup_field.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "platform/user_store.h"
#include "core/access_rights.h"
#include "core/messages.h"
#include "core/wait_window.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/scripted_modal_windows.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

// --- contacts ---

class TfrmTestKontaktyPridaj : public framework::EntryForm {
    Q_OBJECT
public:
    explicit TfrmTestKontaktyPridaj(fb::Database& db, QWidget* parent = nullptr)
        : EntryForm(db, parent)
    {
        CaptionAdd = QStringLiteral("Pridanie kontaktu");
        CaptionEdit = QStringLiteral("Oprava kontaktu");
        CaptionCopy = QStringLiteral("Kópia kontaktu");
        Table = QStringLiteral("adresar");
        // The read, insert and update statements share the parameter name JEDIN for the row's key.
        ReadSql = {QStringLiteral("SELECT MENO,MESTO,POZNAMKA"), QStringLiteral("FROM ADRESAR where JEDIN=:JEDIN")};
        InsertSql = {QStringLiteral("INSERT INTO ADRESAR (JEDIN,MENO,MESTO,POZNAMKA,NAZOV_UPLNY)"),
                     QStringLiteral("VALUES (:JEDIN,:MENO,:MESTO,:POZNAMKA,:NAZOV_UPLNY)")};
        UpdateSql = {QStringLiteral("UPDATE ADRESAR SET MENO=:MENO,MESTO=:MESTO,POZNAMKA=:POZNAMKA,"),
                     QStringLiteral("NAZOV_UPLNY=:NAZOV_UPLNY where JEDIN=:JEDIN")};
        eDBMeno = new TIBEdit(this);
        eDBMeno->setObjectName(QStringLiteral("eDBMeno"));
        eDBMeno->setRequired(true);
        eDBMeno->setMaxLength(50);
        eDBMesto = new TIBEdit(this);
        eDBMesto->setObjectName(QStringLiteral("eDBMesto"));
        eDBMesto->setMaxLength(50);
        eDBPoznamka = new TIBMemo(this);
        eDBPoznamka->setObjectName(QStringLiteral("eDBPoznamka"));
        AddRow(QStringLiteral("Meno:"), eDBMeno);
        AddRow(QStringLiteral("Mesto:"), eDBMesto);
        AddRow(QStringLiteral("Poznámka:"), eDBPoznamka);
        Bind(QStringLiteral("MENO"), eDBMeno);
        Bind(QStringLiteral("MESTO"), eDBMesto);
        Bind(QStringLiteral("POZNAMKA"), eDBPoznamka);
        // NAZOV_UPLNY is computed when saving rather than edited. For name "Adam" and town " Brno
        // " it gives "Adam, Brno"; with an empty town it gives just the name. The result is cut to
        // 75 characters, and only the town is trimmed.
        BindValue(QStringLiteral("NAZOV_UPLNY"), [this] {
            const QString mesto = eDBMesto->text().trimmed();
            return QVariant((mesto.isEmpty() ? eDBMeno->text() : eDBMeno->text() + QStringLiteral(", ") + mesto).left(75));
        });
        ValidationOrder = {eDBMeno, eDBMesto};
        NameField = eDBMeno;
    }

    TIBEdit* eDBMeno;
    TIBEdit* eDBMesto;
    TIBMemo* eDBPoznamka;
};

// The contacts list: the select puts jedin first, the two columns show name and town, and the
// single filter binds the edit's text to :MENO as a prefix match.
class TfrmTestKontakty : public framework::ListWindow {
    Q_OBJECT
public:
    explicit TfrmTestKontakty(fb::Database& db, QWidget* parent = nullptr)
        : ListWindow(db, parent)
    {
        setWindowTitle(QStringLiteral("Adresár"));
        Rights = {ADRESAR_SELECT, ADRESAR_INSERT, ADRESAR_UPDATE, ADRESAR_DELETE};
        Table = QStringLiteral("adresar");
        HasCopy = true;
        Select = {QStringLiteral("select a.jedin,a.meno,a.mesto,a.poznamka"), QStringLiteral("from adresar a")};
        AddColumn(QStringLiteral("MENO"), QStringLiteral("Priezvisko a meno"), QStringLiteral("a.meno"), 150);
        AddColumn(QStringLiteral("MESTO"), QStringLiteral("Mesto"), QStringLiteral("a.mesto"), 100);
        eMeno = AddFilter(QStringLiteral("Meno:"), new TIBEdit, QStringLiteral("a.meno starting :MENO"));
        MemoField = QStringLiteral("POZNAMKA");
        DesignedSize = QSize(500, 350);
        FormCreate();
    }

    TIBEdit* eMeno;

protected:
    // Each call returns a new contact form parented to this list and using the same database.
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override
    {
        return std::make_unique<TfrmTestKontaktyPridaj>(database(), this);
    }
};

// The lambdas capture db by reference, so the database must outlive the returned source and every
// window it creates.
inline framework::LookupSource testKontaktyLookup(fb::Database& db)
{
    framework::LookupSource s;
    s.selectRight = ADRESAR_SELECT;
    s.insertRight = ADRESAR_INSERT;
    s.createList = [&db](QWidget* parent) { return std::make_unique<TfrmTestKontakty>(db, parent); };
    s.createForm = [&db](QWidget* parent) { return std::make_unique<TfrmTestKontaktyPridaj>(db, parent); };
    s.buttonHint = QStringLiteral("Oprav údaje zákazníka");
    return s;
}

// A customer combo keyed by jedin that shows and orders by nazov_uplny. With no parent, Qt's
// parent-child ownership does not apply, so whoever takes the pointer must own it.
inline TIBComboBox* testCustomerCombo(fb::Database& db, QWidget* parent = nullptr)
{
    auto* c = new TIBComboBox(parent);
    c->Database = &db;
    c->setSAutoAppend(true);
    c->STableName = QStringLiteral("adresar");
    c->SAppendFromField = QStringLiteral("nazov_uplny");
    c->SKeyField = QStringLiteral("jedin");
    c->SUseBasicASCIIColumn = true;
    c->SOrderBy = QStringLiteral("nazov_uplny");
    return c;
}

// --- notes ---

class TfrmTestPoznamkyPridaj : public framework::EntryForm {
    Q_OBJECT
public:
    // The notes form reads DATUM and STAV, but neither its insert nor its update writes DATUM. The
    // date edit is read-only and hidden when adding. STAV is supplied from the member stav, so a
    // new note gets 9 and an edited one keeps the state it was read with.
    explicit TfrmTestPoznamkyPridaj(fb::Database& db, QWidget* parent = nullptr)
        : EntryForm(db, parent)
    {
        CaptionAdd = QStringLiteral("Pridanie poznámky");
        CaptionEdit = QStringLiteral("Oprava poznámky");
        Table = QStringLiteral("objednavky");
        ReadSql = {QStringLiteral("SELECT DATUM,ADRESAR,STAV,TYP,POPIS"), QStringLiteral("FROM OBJEDNAVKY WHERE JEDIN=:JEDIN")};
        InsertSql = {QStringLiteral("INSERT INTO OBJEDNAVKY (JEDIN,ADRESAR,STAV,TYP,POPIS)"),
                     QStringLiteral("VALUES (:JEDIN,:ADRESAR,:STAV,:TYP,:POPIS)")};
        UpdateSql = {QStringLiteral("UPDATE OBJEDNAVKY SET ADRESAR=:ADRESAR,STAV=:STAV,TYP=:TYP,POPIS=:POPIS"),
                     QStringLiteral("WHERE JEDIN=:JEDIN")};
        eDBTyp = new TIBEdit(this);
        eDBTyp->setObjectName(QStringLiteral("eDBTyp"));
        eDBTyp->setRequired(true);
        eDBDatum = new TIBDate(this);
        eDBDatum->setObjectName(QStringLiteral("eDBDatum"));
        eDBDatum->setReadOnly(true);
        eDBAdresar = testCustomerCombo(db, this);
        eDBAdresar->setObjectName(QStringLiteral("eDBAdresar"));
        eDBAdresar->setRequired(true);
        eDBAdresar->setMaxLength(75);
        btnDBAdresar = AddPickButton();
        btnDBAdresar->setObjectName(QStringLiteral("btnDBAdresar"));
        eDBPopis = new TIBMemo(this);
        eDBPopis->setObjectName(QStringLiteral("eDBPopis"));
        AddRow(QStringLiteral("Typ:"), eDBTyp);
        AddRow(QStringLiteral("Dátum:"), eDBDatum);
        AddRow(QStringLiteral("Zákazník:"), eDBAdresar, btnDBAdresar);
        AddRow(QStringLiteral("Popis:"), eDBPopis);
        Bind(QStringLiteral("TYP"), eDBTyp, 25);
        Bind(QStringLiteral("DATUM"), eDBDatum);
        Bind(QStringLiteral("ADRESAR"), eDBAdresar);
        Bind(QStringLiteral("POPIS"), eDBPopis);
        BindValue(QStringLiteral("STAV"), [this] { return stav; });
        HiddenWhenAdding = {eDBDatum};
        ValidationOrder = {eDBAdresar, eDBTyp, eDBDatum};
        // Ties the customer combo and its pick button to the contacts lookup; the returned field
        // is kept for tests to reach.
        lookup = AddLookup(eDBAdresar, btnDBAdresar, testKontaktyLookup(db));
    }

    // The base reset runs first, then stav goes back to 9, matching its initial value.
    void ClearAll() override
    {
        EntryForm::ClearAll();
        stav = 9;
    }

    TIBEdit* eDBTyp;
    TIBDate* eDBDatum;
    TIBComboBox* eDBAdresar;
    QToolButton* btnDBAdresar;
    TIBMemo* eDBPopis;
    framework::LookupField* lookup;
    int stav = 9;

protected:
    // Keeps the row's state so that an update writes it back unchanged.
    void RecordRead(fb::Query& row) override { stav = row.field(QStringLiteral("STAV")).asInt(); }
};

// Printing list name of the notes.
inline const QString kPoznamkyList = QStringLiteral("TEST-POZNAMKY");

class TfrmTestPoznamky : public framework::ListWindow {
    Q_OBJECT
public:
    explicit TfrmTestPoznamky(fb::Database& db, QWidget* parent = nullptr)
        : ListWindow(db, parent)
    {
        setWindowTitle(QStringLiteral("Poznámky"));
        Rights = {OBJEDNAVKY_SELECT, OBJEDNAVKY_INSERT, OBJEDNAVKY_UPDATE, OBJEDNAVKY_DELETE};
        Table = QStringLiteral("objednavky");
        // The left join keeps notes that have no customer. The customer's full name is aliased
        // ADRESAR, so that column shows the name rather than the key.
        Select = {QStringLiteral("select a.jedin,a.datum,a.typ,b.nazov_uplny as adresar,a.popis,a.stav"),
                  QStringLiteral("from objednavky a"), QStringLiteral("left join adresar b on b.jedin=a.adresar")};
        AddColumn(QStringLiteral("JEDIN"), QStringLiteral("Číslo"), QStringLiteral("a.jedin"), 60);
        AddColumn(QStringLiteral("DATUM"), QStringLiteral("Dátum a čas pridania"), QStringLiteral("a.datum"), 130);
        AddColumn(QStringLiteral("TYP"), QStringLiteral("Typ"), QStringLiteral("a.typ"), 100);
        AddColumn(QStringLiteral("ADRESAR"), QStringLiteral("Zákazník"), QStringLiteral("b.nazov_uplny"), 150);
        eOdDatumu = AddFilter(QStringLiteral("Od dátumu:"), new TIBDate, QStringLiteral("a.datum>=:DATUM"),
                              framework::FilterValue::Date);
        eTyp = AddFilter(QStringLiteral("Typ:"), new TIBEdit, QStringLiteral("a.typ starting :TYP"));
        ePopis = AddFilter(QStringLiteral("&Popis:"), new TIBEdit, QStringLiteral("a.popis containing :POPIS"));
        eZakaznik = AddFilter(QStringLiteral("&Zákazník:"), testCustomerCombo(db), QStringLiteral("a.adresar=:ADRESAR"),
                              framework::FilterValue::Key);
        // Set on the customer filter combo after it is created.
        eZakaznik->SSearchIfFound = false;
        // A filter of the module's own: "open" stands for states below 2.
        eOtvorene = AddFilter(
            QStringLiteral("Otvorené:"), new TIBEdit,
            [this]() -> std::optional<framework::FilterLine> {
                // Only the exact text "1" adds a filter, a.stav below HRANICA = 2; any other text,
                // including empty, adds nothing. The second callback sets "0", which this one
                // treats as no filter.
                if (eOtvorene->text() != QLatin1String("1"))
                    return std::nullopt;
                return framework::FilterLine{QStringLiteral("a.stav<:HRANICA"), {{QStringLiteral("HRANICA"), 2}}};
            },
            [this] { eOtvorene->setText(QStringLiteral("0")); });
        MemoField = QStringLiteral("POPIS");
        // The print statement reads the notes through temp_spracuj, joining each row's cislo to a
        // note's key and then to its customer.
        Print = framework::ListPrint{kPoznamkyList, true, QStringLiteral("Tlač poznámok"), QStringLiteral("Vovezaduva.frf"),
                                     {QStringLiteral("select a.jedin,a.datum,a.typ,b.nazov_uplny as adresar"),
                                      QStringLiteral("from temp_spracuj x"),
                                      QStringLiteral("left join objednavky a on a.jedin=x.cislo"),
                                      QStringLiteral("left join adresar b on b.jedin=a.adresar")}};
        FormCreate();
    }

    TIBDate* eOdDatumu;
    TIBEdit* eTyp;
    TIBEdit* ePopis;
    TIBComboBox* eZakaznik;
    TIBEdit* eOtvorene;

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override
    {
        return std::make_unique<TfrmTestPoznamkyPridaj>(database(), this);
    }
};

// --- a print window that records what it was given ---

struct PrintRecord {
    // Fields filled by the recording print window: title and file from SetReport, variables from
    // SetVariables, sql copied in Open, rows counted in Open, shown counted by ShowModal.
    QString title;
    QString fileName;
    QList<QPair<QString, QVariant>> variables;
    QStringList sql;
    int rows = 0;
    int shown = 0;
};

// Runs the print query for real but shows nothing. It writes into a PrintRecord held by reference,
// so that record must outlive the window.
class RecordingPrintWindow : public framework::PrintWindow {
public:
    // m_transaction is declared before m_query, so it is constructed first and the query is built
    // over a live transaction object.
    RecordingPrintWindow(fb::Database& db, PrintRecord& record)
        : m_transaction(db)
        , m_query(db, m_transaction)
        , m_record(record)
    {
        m_transaction.params = {QStringLiteral("concurrency"), QStringLiteral("nowait")};
    }
    fb::Transaction& Transaction() override { return m_transaction; }
    fb::Query& Query() override { return m_query; }
    void SetReport(const QString& title, const QString& fileName) override
    {
        m_record.title = title;
        m_record.fileName = fileName;
    }
    void SetVariables(const QList<QPair<QString, QVariant>>& variables) override { m_record.variables = variables; }
    // The SQL is copied before executing so the record holds it even if execution throws. Rows are
    // counted to the end, and an empty result returns false.
    bool Open() override
    {
        m_record.sql = m_query.sql;
        m_query.execute();
        for (m_record.rows = 0; !m_query.eof(); m_query.next())
            ++m_record.rows;
        m_query.close();
        return m_record.rows > 0;
    }
    // Counts the call and returns 1 without showing any window.
    int ShowModal() override
    {
        ++m_record.shown;
        return 1;
    }

private:
    fb::Transaction m_transaction;
    fb::Query m_query;
    PrintRecord& m_record;
};

namespace formstest {

// The database, the presenter, a store of its own, the rights restored, the
// modal runner and the print window installed.
class ListFixture : public ::testing::Test, protected testsupport::ScriptedModalWindows {
protected:

    // m_rights copies the global rights before the body changes them, so the destructor can put
    // them back. The user store file lives in the temporary directory, which is removed along with
    // the fixture.
    ListFixture()
        : db(testsupport::TestDatabase::Level::Supported)
        , m_rights(PristupovePrava)
    {
        platform::UserStore::setFileName(m_storeDir.filePath(QStringLiteral("user.ini")));
        NastavPristupy(true);
        m_previousRunner = framework::setModalRunner([this](QDialog& d) { return runModal(d); });
        // The factory ignores the parent; every window it makes records into the same printed
        // member, so a second print overwrites the first.
        m_previousPrint = framework::setPrintWindowFactory(
            [this](fb::Database& database, QWidget*) { return std::make_unique<RecordingPrintWindow>(database, printed); });
    }

    ~ListFixture() override
    {
        // The previous runner and factory are moved back, so whatever was installed before this
        // test runs again afterwards.
        framework::setModalRunner(std::move(m_previousRunner));
        framework::setPrintWindowFactory(std::move(m_previousPrint));
        PristupovePrava = m_rights;
        platform::UserStore::setFileName(QString());
        // Every scripted modal action must have been used by a window that actually opened.
        EXPECT_TRUE(actions.empty()) << actions.size() << " expected modal windows did not open";
    }

    // Shows a list window (its query has run) and puts the focus on the grid.
    template <class W>
    std::unique_ptr<W> openList()
    {
        // The caller owns the window; activate shows it through the scripted-modal base before the
        // grid takes focus.
        auto w = std::make_unique<W>(db.db());
        activate(w.get());
        w->gr1->setFocus();
        return w;
    }

    void exec(const QString& sql) { db.exec(sql); }
    // The first column of the statement's result, converted to int.
    int count(const QString& sql) { return db.scalar(sql).toInt(); }

    // Contacts jedin 1.. with these names (and town "Mesto <jedin>").
    void contacts(const QStringList& names)
    {
        // Keys run 1, 2, 3 in the order of names, and each town is "Mesto" followed by the key.
        int id = 1;
        for (const QString& n : names) {
            exec(QStringLiteral("insert into adresar (jedin, meno, mesto, nazov_uplny) values (%1, '%2', 'Mesto %1', '%2')")
                     .arg(id)
                     .arg(n));
            ++id;
        }
        // Sets the generator to 100, so keys it hands out later start above this range as long as
        // there are fewer than 100 names.
        exec(QStringLiteral("set generator adresar_id to 100"));
    }

    // A note of customer adresar in state stav.
    void note(int jedin, const QString& typ, int adresar, int stav, const QString& datum = {},
              const QString& popis = {})
    {
        // An empty popis is stored as null; any other popis is quoted with its single quotes
        // doubled.
        exec(QStringLiteral("insert into objednavky (jedin, typ, adresar, stav, popis) values (%1, '%2', %3, %4, %5)")
                 .arg(jedin)
                 .arg(typ)
                 .arg(adresar)
                 .arg(stav)
                 .arg(popis.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + QString(popis).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'')));
        // The date is written only when given, by a separate update after the insert.
        if (!datum.isEmpty())
            exec(QStringLiteral("update objednavky set datum='%1' where jedin=%2").arg(datum).arg(jedin));
    }

    // The JEDIN of every row of a list, in its order.
    static QList<qint64> keys(framework::ListWindow& list)
    {
        QList<qint64> k;
        // WalkDataSet runs the lambda once per row, and CurrentKey gives that row's key.
        list.gr1->WalkDataSet([&] { k << list.CurrentKey().toLongLong(); });
        return k;
    }

    static QString field(framework::ListWindow& list, const QString& name)
    {
        const framework::DataField f = list.ibList->findField(name);
        // Returns an empty string when the data set has no field of that name.
        return f ? f.asString() : QString();
    }

    QStringList texts() const
    {
        QStringList t;
        // The text of each request the presenter recorded, in the order they were made.
        for (const auto& r : presenter.requests)
            t << r.text;
        return t;
    }

    testsupport::TestDatabase db;
    testsupport::RecordingPresenter presenter;
    PrintRecord printed;

private:
    QTemporaryDir m_storeDir;
    TPristupovePrava m_rights;
    framework::ModalRunner m_previousRunner;
    framework::PrintWindowFactory m_previousPrint;
};

} // namespace formstest
