/*
 * Sets up the work list: the select joining each VYKONY row to its customer's name, the money
 * columns, the shared filters and a status bar with the count and the summed total. Printing gives
 * per-customer subtotals, and the S button and key open the summary. Rows are added, edited or
 * copied through TfrmEVykonyPridaj. FormCreate runs last, after all of this is set.
 */
#include "modules/work/list_window.h"

#include "controls/kvo_button.h"
#include "controls/lookup_combo_box.h"
#include "core/settings_store.h"
#include "framework/forms/list_totals.h"
#include "framework/grid/data_set.h"
#include "modules/work/entry_form.h"
#include "modules/work/summary_window.h"

using namespace Qt::StringLiterals;

TfrmEVykony::TfrmEVykony(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmEVykony"_s);
    setWindowTitle(u"Evidencia výkonov"_s);
    Rights = {VYKONY_SELECT, VYKONY_INSERT, VYKONY_UPDATE, VYKONY_DELETE};
    Table = u"vykony"_s;
    DescendingByDefault = ProgramSettings.VYKONY_DESC;
    MarkedOnlyNeedsGridFocus = false;
    // Lets a row be copied; the entry form carries a caption for the copy.
    HasCopy = true;
    Select = {u"SELECT a.JEDIN,a.DATUM,b.meno as ADRESAR,a.ROZSAH,a.CENA_MJ,a.CENA,"_s,
              u"a.POPIS FROM VYKONY a"_s,
              u"left join adresar b on b.jedin=a.adresar"_s};

    //         field           title             sort           width
    AddColumn(u"DATUM"_s,   u"Dátum"_s,      u"a.datum"_s,    80)->DisplayFormat = u"dd.MM.yyyy"_s;
    // Sorted by the row's own copy of the name, kept by the database.
    TKvoColumn* zakaznik = AddColumn(u"ADRESAR"_s, u"Zákazník"_s, u"a.adresar_meno"_s, 220);
    AddColumn(u"ROZSAH"_s,  u"Rozsah"_s,     u"a.rozsah"_s,   80)->DisplayFormat = u",0.00"_s;
    AddColumn(u"CENA_MJ"_s, u"Cena MJ"_s,    u"a.cena_mj"_s,  90)->DisplayFormat = u",0.00"_s;
    AddColumn(u"CENA"_s,    u"Cena spolu"_s, u"a.cena"_s,    100)->DisplayFormat = u",0.00"_s;
    AddColumn(u"POPIS"_s,   u"Popis"_s,      u"a.popis"_s,   330);

    // The window keeps its own pointers to the shared filter controls, so the summary's filters
    // are separate ones.
    const modules::work::WorkFilters filters = modules::work::AddWorkFilters(*this);
    eDBDatum = filters.eDBDatum;
    eDruhPohybu = filters.eDruhPohybu;
    eDBAdresar = filters.eDBAdresar;
    SortsByKeptText(zakaznik, u"b.meno"_s);
    KeepsFewRows(eDBAdresar);

    // The button and the S key both call btnSumaClick; the separator is inserted before btnSmer.
    btnSuma = AddToolButton(u"btnSuma"_s, 20, u"Sumárne zobrazenie výkonov (S)"_s, false, btnSmer);
    tbToolbar->insertSeparator(btnSmer);
    connect(btnSuma, &QAction::triggered, this, [this] { btnSumaClick(); });
    AddKey({Qt::Key_S}, u"Sumárne zobrazenie výkonov"_s, [this] { btnSumaClick(); }, btnSuma);

    // The count is read from POCET in the first row, 0 when no row came back; the total is CENA
    // summed to cents and formatted for the panel.
    Totals = [](const framework::DataSet& sums) {
        const qint64 count = sums.isEmpty() ? 0 : sums.intValue(0, sums.fieldIndex(u"POCET"_s));
        return QStringList{u"Počet záznamov: %1"_s.arg(count),
                           u"Spolu: "_s + framework::MoneyPanelText(framework::SumCents(sums, u"CENA"_s))};
    };
    // One row with the count and the sum of cena, which the lambda above reads as POCET and CENA.
    TotalsSelect = {u"select count(*) as pocet,sum(a.cena) as cena"_s, u"from vykony a"_s};

    // The print is ordered by customer name, then key, so each customer's rows stay together for
    // the window sums; od_konca numbers them from the latest, 1 being the newest.
    Print = framework::ListPrint{
        QString::fromLatin1(kListName), true, u"Tlač výkonov"_s, u"Vykony.frf"_s,
        {u"select a.jedin,a.datum,b.nazov_uplny as adresar,"_s,
         u"a.ROZSAH,a.CENA_MJ,a.cena,a.popis,a.poznamka,"_s,
         // The template closes each customer's group with its subtotal; a
         // customer is its key, so two of one name stay two groups.
         u"sum(a.cena) over (partition by a.adresar) as cena_zakaznik,"_s,
         u"count(*) over (partition by a.adresar) as pocet_zakaznik,"_s,
         u"row_number() over (partition by a.adresar order by a.datum desc,a.jedin desc) as od_konca"_s,
         u"from temp_spracuj x"_s,
         u"left join vykony a on a.jedin=x.cislo"_s,
         u"left join adresar b on b.jedin=a.adresar"_s},
        u"order by b.nazov_uplny,a.adresar,a.datum,a.jedin"_s};
    DesignedSize = QSize(940, 520);
    FormCreate();
}

// The summary lives on the stack and runs modal; it is gone once ExecModal returns.
void TfrmEVykony::btnSumaClick()
{
    TfrmEVykonySumarne summary(database(), this);
    framework::ExecModal(summary);
}

std::unique_ptr<framework::EntryForm> TfrmEVykony::CreateEntryForm()
{
    // Each call makes a new form, owned by the caller, with this list as its parent widget.
    return std::make_unique<TfrmEVykonyPridaj>(database(), this);
}
