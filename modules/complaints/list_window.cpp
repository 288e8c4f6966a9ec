/*
 * Builds the complaints list window. The SELECT joins customer, recipient and the code lists for
 * type and state. Filters cover state, return state, customer and recipient. A print definition
 * produces the complaint sheet from the keys in temp_spracuj under kListName. CreateEntryForm
 * supplies the form for one row, and gr1DrawColumnCell colours cells from the state.
 */
#include "modules/complaints/list_window.h"

#include "controls/lookup_combo_box.h"
#include "core/settings_store.h"
#include "framework/forms/value_combos.h"
#include "modules/addresses/lookup.h"
#include "modules/cases/case_cells.h"
#include "modules/cases/case_deadlines.h"
#include "modules/complaints/entry_form.h"

using namespace Qt::StringLiterals;

TfrmEReklamacie::TfrmEReklamacie(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmEReklamacie"_s);
    setWindowTitle(u"Evidencia reklamácií"_s);
    Rights = {REKLAMACIE_SELECT, REKLAMACIE_INSERT, REKLAMACIE_UPDATE, REKLAMACIE_DELETE};
    Table = u"reklamacie"_s;
    DescendingByDefault = ProgramSettings.REKLAMACIE_DESC;
    // a.stav is read both as the joined text and raw as stav_hodnota. Each ponuky join also
    // filters on zaradenie, so type and state numbers resolve in their own code list.
    Select = {u"select a.jedin,a.datum,d.text as typ,a.predmet,b.nazov_uplny as adresar,"_s,
              u"a.zavada,a.datum_vratenia,c.text as stav,a.stav as stav_hodnota,"_s,
              u"vratene_zakaznikovi,e.nazov_uplny as odoslane_adresar,a.zmenene from reklamacie a"_s,
              u"left join adresar b on b.jedin=a.adresar"_s,
              u"left join ponuky c on c.cislo=a.stav and c.zaradenie='stav_reklamacie'"_s,
              u"left join ponuky d on d.cislo=a.typ and d.zaradenie='typ_opravy'"_s,
              u"left join adresar e on e.jedin=a.odoslane_adresar"_s};

    // The joined texts sort by the row's own copies of them, kept by the
    // database, so each title reads along an index.
    //         field                    title               sort               width
    AddColumn(u"JEDIN"_s,            u"Číslo"_s,           u"a.jedin"_s,         60);
    AddColumn(u"DATUM"_s,            u"Dátum"_s,           u"a.datum"_s,         85)->DisplayFormat = u"dd.MM.yyyy"_s;
    AddColumn(u"TYP"_s,              u"Typ reklamácie"_s,  u"a.typ_text"_s,     100);
    AddColumn(u"ADRESAR"_s,          u"Zákazník"_s,        u"a.adresar_nazov"_s, 230);
    AddColumn(u"ODOSLANE_ADRESAR"_s, u"Komu(servis)"_s,    u"a.odoslane_nazov"_s, 170);
    AddColumn(u"PREDMET"_s,          u"Výrobok"_s,         u"a.predmet"_s,      170);
    AddColumn(u"STAV"_s,             u"Stav reklamácie"_s, u"a.stav_text"_s,    140);
    AddColumn(u"ZMENENE"_s,          u"Zmenené"_s,         u"a.zmenene"_s,      135)->DisplayFormat =
        u"dd.MM.yyyy HH:mm:ss"_s;
    ActiveColumn = u"JEDIN"_s;
    MemoField = u"ZAVADA"_s;

    eStav = AddFilter(u"Stav:"_s, framework::ValueListCombo(db, u"stav_reklamacie"_s), u"a.stav=:STAV"_s,
                      framework::FilterValue::Key);
    // Kept in a member before AddFilter because the two lambdas read it later. The first builds
    // the filter line from it, and the second sets it to key 0.
    eStavVratenia = framework::ValueListCombo(db, u"stav_vratenia"_s);
    // A cleared list shows what has not gone back to the customer yet.
    AddFilter(u"Stav vrátenia:"_s, eStavVratenia, [this] { return modules::ReturnedFilterLine(*eStavVratenia); },
              [this] { eStavVratenia->FindIt(0); });
    // Customer and recipient filters each match their own column through a named parameter.
    eZakaznik = AddFilter(u"Zákazník:"_s, modules::CustomerCombo(db, nullptr, 50), u"a.adresar=:ADRESAR"_s,
                          framework::FilterValue::Key);
    // Its own parameter: both address filters may hold different customers.
    eKomu = AddFilter(u"Komu(servis):"_s, modules::CustomerCombo(db, nullptr, 50),
                      u"a.odoslane_adresar=:ODOSLANE_ADRESAR"_s, framework::FilterValue::Key);
    eStav->setMinimumWidth(170);
    eStavVratenia->setMinimumWidth(130);
    eStav->setObjectName(u"eStav"_s);
    eStavVratenia->setObjectName(u"eStavVratenia"_s);
    eZakaznik->setObjectName(u"eZakaznik"_s);
    eKomu->setObjectName(u"eKomu"_s);

    // The print query takes its rows from temp_spracuj joined to reklamacie by x.cislo, not from
    // the list's SELECT. It adds contact details, accessories and the forwarding date, with a flag
    // set to 1 when that date is null. It also adds the change history from historia_zmien_text.
    Print = framework::ListPrint{
        QString::fromLatin1(kListName), false, u"Tlač reklamácií"_s, u"Reklamacie.frf"_s,
        {u"select a.jedin,a.datum,d.text as typ,a.cislo,b.meno,"_s,
         u"b.telefon,b.email,b.mesto,b.ulica,a.predmet,a.prislusenstvo,"_s,
         u"a.zavada,a.datum_vratenia,c.text as stav,a.odoslane_datum,"_s,
         u"case when (a.odoslane_datum is null) then 1 else 0 end as odoslane_datum_isnull,"_s,
         u"e.nazov_uplny as odoslane_adresar,a.datum_predpokladany, a.cena,"_s,
         u"(select text from historia_zmien_text('REKLAMACIE',a.jedin)) as historia"_s,
         u"from temp_spracuj x"_s,
         u"left join reklamacie a on a.jedin=x.cislo"_s,
         u"left join adresar b on b.jedin=a.adresar"_s,
         u"left join ponuky c on c.cislo=a.stav and c.zaradenie='stav_reklamacie'"_s,
         u"left join ponuky d on d.cislo=a.typ and d.zaradenie='typ_opravy'"_s,
         u"left join adresar e on e.jedin=a.odoslane_adresar"_s}};
    Print->Mail = framework::SheetMail{u"Reklamačný list"_s, u"Reklamačné listy"_s, u"Reklamacny_list"_s};
    // A lambda, so the settings are read at print time rather than when the window is built.
    Print->Variables = [] {
        return framework::QueryParams{{u" Nastavenia"_s, QString()},
                                      {u"TlacitDruhuStranu"_s, ProgramSettings.REKLAMACIE_TLACIT_DRUHU_STRANU},
                                      {u"LehotaDni"_s, ProgramSettings.REKLAMACIE_LEHOTA_DNI}};
    };
    // The expected date, red once overdue; the filter on what is overdue.
    eLenPoTermine = modules::AddDeadline(*this, modules::CaseKind::Complaint);
    DesignedSize = QSize(1000, 580);
    // Called last, once columns, filters, the print set-up and the deadline are in place.
    FormCreate();
}

std::unique_ptr<framework::EntryForm> TfrmEReklamacie::CreateEntryForm()
{
    return std::make_unique<TfrmEReklamaciePridaj>(database(), this);
}

// The rule table is built once and shared by every call: state 0 red, 1 cyan, 2 green.
// PaintCaseCell applies it to the given row and column.
void TfrmEReklamacie::gr1DrawColumnCell(int row, int column, TCellStyle& style)
{
    static const modules::CaseCellRule cells{
        .stateColours = {{0, QColor(255, 0, 0)}, {1, QColor(0, 255, 255)}, {2, QColor(0, 255, 0)}}};
    modules::PaintCaseCell(*gr1, *ibList, row, column, style, cells);
}
