/*
 * Sets up the service job list. Its select joins each job to its customer and to the
 * 'stav_servisu' and 'typ_opravy' texts in ponuky. It adds the columns, memos for the current
 * row's description and note, and three filters. Cells are painted by the shared case-cell rule
 * with state colours set here, and the expected-date column and overdue filter come from
 * AddDeadline. Jobs print through temp_spracuj under kListName, and adding or editing opens
 * TfrmEServisPridaj.
 */
#include "modules/service/list_window.h"

#include "controls/lookup_combo_box.h"
#include "core/settings_store.h"
#include "framework/forms/value_combos.h"
#include "modules/addresses/lookup.h"
#include "modules/cases/case_deadlines.h"
#include "modules/service/entry_form.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

TfrmEServis::TfrmEServis(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmEServis"_s);
    setWindowTitle(u"Evidencia servisu"_s);
    // The four rights that gate viewing, adding, changing and deleting jobs.
    Rights = {SERVIS_SELECT, SERVIS_INSERT, SERVIS_UPDATE, SERVIS_DELETE};
    Table = u"servis"_s;
    DescendingByDefault = ProgramSettings.SERVIS_DESC;
    // Type and state come twice, as the joined text shown and as the stored code (typ_hodnota,
    // stav_hodnota); all joins are left joins, so a job without customer, state or type still
    // lists, with nulls there.
    Select = {u"select a.jedin,a.datum,d.text as typ,a.typ as typ_hodnota,a.predmet,"_s,
              u"b.nazov_uplny as adresar,a.popis,a.poznamka,a.datum_vratenia,"_s,
              u"c.text as stav,a.stav as stav_hodnota,a.vratene_zakaznikovi, a.zmenene"_s,
              u"from servis a"_s,
              u"left join adresar b on b.jedin=a.adresar"_s,
              u"left join ponuky c on c.cislo=a.stav and c.zaradenie='stav_servisu'"_s,
              u"left join ponuky d on d.cislo=a.typ and d.zaradenie='typ_opravy'"_s};

    // The joined texts sort by the row's own copies of them, kept by the
    // database, so each title reads along an index.
    //         field            title            sort              width
    AddColumn(u"JEDIN"_s,    u"Číslo"_s,       u"a.jedin"_s,        60);
    AddColumn(u"DATUM"_s,    u"Dátum"_s,       u"a.datum"_s,        80)->DisplayFormat = u"dd.MM.yyyy"_s;
    AddColumn(u"TYP"_s,      u"Typ opravy"_s,  u"a.typ_text"_s,     90);
    AddColumn(u"ADRESAR"_s,  u"Zákazník"_s,    u"a.adresar_nazov"_s, 250);
    AddColumn(u"PREDMET"_s,  u"Výrobok"_s,     u"a.predmet"_s,     200);
    AddColumn(u"STAV"_s,     u"Stav opravy"_s, u"a.stav_text"_s,   140);
    AddColumn(u"ZMENENE"_s,  u"Zmenené"_s,     u"a.zmenene"_s,     130)->DisplayFormat = u"dd.MM.yyyy HH:mm:ss"_s;
    ActiveColumn = u"JEDIN"_s;
    // The current row's POPIS and POZNAMKA are shown in memos, not as grid columns.
    ePopis = AddMemo(u" Popis závady: "_s, u"POPIS"_s);
    ePopis->setObjectName(u"ePopis"_s);
    ePoznamka = AddMemo(u" Poznámka: "_s, u"POZNAMKA"_s);
    ePoznamka->setObjectName(u"ePoznamka"_s);

    // A Key filter: the code chosen in the combo is bound to :STAV.
    eStav = AddFilter(u"Stav:"_s, framework::ValueListCombo(db, u"stav_servisu"_s), u"a.stav=:STAV"_s,
                      framework::FilterValue::Key);
    // The condition is built in code by ReturnedFilterLine from the combo's choice, not from a
    // fixed SQL line.
    eStavVratenia = AddFilter(u"Stav vrátenia:"_s, framework::ValueListCombo(db, u"stav_vratenia"_s),
                              [this] { return modules::ReturnedFilterLine(*eStavVratenia); },
                              // A fresh list shows the jobs still with us.
                              [this] { eStavVratenia->FindIt(0); });
    // The chosen customer's key is bound to :ADRESAR.
    eZakaznik = AddFilter(u"Zákazník:"_s, modules::CustomerCombo(db, nullptr, 50), u"a.adresar=:ADRESAR"_s,
                          framework::FilterValue::Key);
    eStav->setObjectName(u"eStav"_s);
    eStavVratenia->setObjectName(u"eStavVratenia"_s);
    eZakaznik->setObjectName(u"eZakaznik"_s);
    eStav->setMinimumWidth(180);
    eStavVratenia->setMinimumWidth(140);

    // State codes 0 and 1 map to red and green for the cell rule; other codes are not in this map.
    m_cells.stateColours = {{0, QColor(255, 0, 0)}, {1, QColor(0, 255, 0)}};

    // With nothing marked only the current job goes out: its service sheet.
    Print = framework::ListPrint{QString::fromLatin1(kListName), false, u"Tlač servisu"_s, u"Servis.frf"_s,
                                 {u"select a.jedin,a.datum,d.text as typ,a.predmet,a.cislo,"_s,
                                  u"b.meno,b.mesto,b.email,b.telefon,b.ulica,a.popis,a.poznamka,a.datum_vratenia,"_s,
                                  u"c.text as stav,a.vratene_zakaznikovi,a.prislusenstvo,"_s,
                                  u"a.datum_predpokladany from temp_spracuj x"_s,
                                  u"left join servis a on a.jedin=x.cislo"_s,
                                  u"left join adresar b on b.jedin=a.adresar"_s,
                                  u"left join ponuky c on c.cislo=a.stav and c.zaradenie='stav_servisu'"_s,
                                  u"left join ponuky d on d.cislo=a.typ and d.zaradenie='typ_opravy'"_s}};
    // The sheet's names for mail: singular, plural, and one written without diacritics.
    Print->Mail = framework::SheetMail{u"Servisný list"_s, u"Servisné listy"_s, u"Servisny_list"_s};
    // The expected date, red once overdue; the filter on what is overdue.
    eLenPoTermine = modules::AddDeadline(*this, modules::CaseKind::Service);
    DesignedSize = QSize(980, 560);
    // Comes last, so it finds every column, filter, print and deadline setting already in place.
    FormCreate();
}

// Each cell is styled by PaintCaseCell from the grid, the list's dataset and m_cells, so the state
// colours set in the constructor apply here.
void TfrmEServis::gr1DrawColumnCell(int row, int column, TCellStyle& style)
{
    modules::PaintCaseCell(*gr1, *ibList, row, column, style, m_cells);
}

// Each call makes a new form, owned by the caller, with this list as its parent widget.
std::unique_ptr<framework::EntryForm> TfrmEServis::CreateEntryForm()
{
    return std::make_unique<TfrmEServisPridaj>(database(), this);
}
