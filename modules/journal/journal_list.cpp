/*
 * Shows the journal table dennik in a list window. The document type, partner and category are
 * joined in as texts, each with a filter, beside filters on a date range and the description. The
 * status bar shows the count, receipts, payments and balance. TotalsOf builds those texts either
 * from the one aggregate row of TotalsSelect or from the fetched rows, summing in cents. The print
 * button prints the cash book of the filter's dates through PrintCashBook, and CreateEntryForm
 * supplies the form for adding, correcting and copying.
 */
#include "modules/journal/journal_list.h"

#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "core/dates.h"
#include "core/settings_store.h"
#include "framework/forms/list_totals.h"
#include "framework/grid/data_set.h"
#include "modules/addresses/lookup.h"
#include "modules/journal/cash_book.h"
#include "modules/journal/journal_form.h"
#include "modules/journal/lookups.h"

#include <tuple>

using namespace Qt::StringLiterals;

TfrmEDennik::TfrmEDennik(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmEDennik"_s);
    setWindowTitle(u"Evidencia financií"_s);
    Rights = {DENNIK_SELECT, DENNIK_INSERT, DENNIK_UPDATE, DENNIK_DELETE};
    Table = u"dennik"_s;
    // Whether the list opens in descending order comes from the program settings.
    DescendingByDefault = ProgramSettings.DENNIK_DESC;
    MarkedOnlyNeedsGridFocus = false;
    // Copying an entry into a new one is offered besides add, correct and delete.
    HasCopy = true;
    Select = {u"select a.jedin,b.skratka as druh_dokladu,a.datum,"_s,
              u"c.nazov_uplny as adresar,d.nazov as clenenie,a.popis,"_s,
              u"a.prijem,a.vydaj"_s,
              u"from dennik a"_s,
              u"left join druhy_dokladov b on b.jedin=a.druh_dokladu"_s,
              u"left join adresar c on c.jedin=a.adresar"_s,
              u"left join dennik_clenenie d on d.jedin=a.clenenie"_s};

    // The joined texts sort by the row's own copies of them, which the
    // database keeps: the same order, read along an index.
    //         field               title          sort                       width
    TKvoColumn* doklad = AddColumn(u"DRUH_DOKLADU"_s, u"Doklad"_s, u"a.druh_dokladu_skratka"_s, 60);
    TKvoColumn* datum = AddColumn(u"DATUM"_s, u"Dátum"_s, u"a.datum"_s, 85);
    TKvoColumn* partner = AddColumn(u"ADRESAR"_s, u"Partner"_s, u"a.adresar_nazov"_s, 250);
    TKvoColumn* clenenie = AddColumn(u"CLENENIE"_s, u"Členenie"_s, u"a.clenenie_nazov"_s, 150);
    AddColumn(u"POPIS"_s,        u"Popis"_s,    u"a.popis"_s,        220);
    // Amounts show with thousands grouping and two decimals.
    AddColumn(u"PRIJEM"_s,       u"Príjem"_s,   u"a.prijem"_s,       100)->DisplayFormat = u",0.00"_s;
    AddColumn(u"VYDAJ"_s,        u"Výdaj"_s,    u"a.vydaj"_s,        100)->DisplayFormat = u",0.00"_s;
    SortsByKeptText(doklad, u"b.skratka"_s);
    SortsByKeptText(partner, u"c.nazov_uplny"_s);
    SortsByKeptText(clenenie, u"d.nazov"_s);
    datum->Alignment = Qt::AlignCenter;
    datum->DisplayFormat = u"dd.MM.yyyy"_s;
    gr1->ColumnsChanged();

    eDBDruhDokladu = AddFilter(u"Doklad:"_s, modules::journal::DruhDokladuFilterCombo(db, nullptr),
                               u"a.druh_dokladu=:DRUH_DOKLADU"_s, framework::FilterValue::Key);
    // The two date edits filter a.datum as a range; btnTlacClick reads the same two edits for the
    // cash book.
    std::tie(eDBDatum, eDBDatum2) = AddDateRange(u"Od dátumu:"_s, u"Do dátumu:"_s, u"a.datum"_s);
    eDBAdresar = AddFilter(u"Partner:"_s, modules::CustomerCombo(db, nullptr, 75), u"a.adresar=:ADRESAR"_s,
                           framework::FilterValue::Key);
    eDBClenenie = AddFilter(u"Členenie:"_s, modules::journal::ClenenieCombo(db, nullptr, false),
                            u"a.clenenie=:CLENENIE"_s, framework::FilterValue::Key);
    // Firebird's containing matches the text anywhere in the description, whatever its letter
    // case. The edit takes 50 characters, the description's length in the entry form.
    eDBPopis = AddFilter(u"Popis obsahujúci text:"_s, new TIBEdit, u"a.popis containing :POPIS"_s);
    eDBPopis->setMaxLength(50);
    // A partner's entries, or the few whose description holds a text.
    KeepsFewRows(eDBAdresar);
    KeepsFewRows(eDBPopis);
    eDBDruhDokladu->setMinimumWidth(70);
    eDBAdresar->setMinimumWidth(220);
    eDBClenenie->setMinimumWidth(150);
    eDBPopis->setMinimumWidth(160);
    eDBDruhDokladu->setObjectName(u"eDBDruhDokladu"_s);
    eDBDatum->setObjectName(u"eDBDatum"_s);
    eDBDatum2->setObjectName(u"eDBDatum2"_s);
    eDBAdresar->setObjectName(u"eDBAdresar"_s);
    eDBClenenie->setObjectName(u"eDBClenenie"_s);
    eDBPopis->setObjectName(u"eDBPopis"_s);

    Totals = [](const framework::DataSet& result) { return TotalsOf(result); };
    TotalsSelect = {u"select count(*) as pocet,sum(a.prijem) as prijem,sum(a.vydaj) as vydaj"_s, u"from dennik a"_s};
    // Printing is the cash book; its button and T stand where every list has them.
    Print = framework::ListPrint{QString(), true, u"Pokladničná kniha"_s, u"Pokladna.frf"_s, {}};
    DesignedSize = QSize(1000, 560);
    FormCreate();
}

QStringList TfrmEDennik::TotalsOf(const framework::DataSet& result)
{
    // In hundredths: a hundred receipts of 0.10 are 10.00, not 9.999...
    const qint64 prijem = framework::SumCents(result, u"PRIJEM"_s);
    const qint64 vydaj = framework::SumCents(result, u"VYDAJ"_s);
    // POCET exists only in the aggregate row of TotalsSelect. A result of plain rows has no such
    // column, so its count is the number of rows fetched. Example: an aggregate row with POCET 42
    // shows "Počet záznamov: 42"; an inactive or empty result shows 0.
    const int pocet = result.fieldIndex(u"POCET"_s);
    const qint64 count = !result.isActive() || result.isEmpty() ? 0
                         : pocet >= 0                           ? result.intValue(0, pocet)
                                                                : result.fetchedCount();
    // The balance is receipts minus payments in cents, e.g. 120050 - 30025 = 90025. The fifth text
    // is empty.
    return {u"Počet záznamov: %1"_s.arg(count), u"Príjmy: "_s + framework::MoneyPanelText(prijem),
            u"Výdaje: "_s + framework::MoneyPanelText(vydaj),
            u"Zostatok: "_s + framework::MoneyPanelText(prijem - vydaj), QString()};
}

void TfrmEDennik::btnTlacClick()
{
    QDate od = eDBDatum->Date().toDate();
    QDate po = eDBDatum2->Date().toDate();
    // Vymen_Datumy gets both dates by reference, and only when both are set. An unset end goes to
    // the cash book as a null date, which leaves that side of the period open. The other filters
    // do not reach the cash book.
    if (od.isValid() && po.isValid())
        Vymen_Datumy(od, po);
    modules::journal::PrintCashBook(database(), this, {od, po});
}

std::unique_ptr<framework::EntryForm> TfrmEDennik::CreateEntryForm()
{
    // A new entry form for each add, correction or copy, on the list's database.
    return std::make_unique<TfrmEDennikPridaj>(database(), this);
}
