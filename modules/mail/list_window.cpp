/*
 * Sets up the list window of the mail book. Its query joins each entry to its type text, mark and
 * partner, and its columns, filters, print query and toolbar button are all declared in the
 * constructor, with FormCreate called last. Rows whose SKARTOVANY is 1 are drawn struck through.
 * The shredding proposal opens as a modal dialog, and when it reports a change the list is marked
 * changed and read again. Adding and correcting go through the entry form that CreateEntryForm
 * returns.
 */
#include "modules/mail/list_window.h"

#include "controls/check_box.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "core/settings_store.h"
#include "framework/forms/value_combos.h"
#include "framework/grid/data_set.h"
#include "modules/addresses/lookup.h"
#include "modules/mail/discard_proposal.h"
#include "modules/mail/entry_form.h"

using namespace Qt::StringLiterals;

TfrmEPosta::TfrmEPosta(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmEPosta"_s);
    setWindowTitle(u"Evidencia prijatej a odoslanej pošty"_s);
    Rights = {POSTA_SELECT, POSTA_INSERT, POSTA_UPDATE, POSTA_DELETE};
    Table = u"posta"_s;
    DescendingByDefault = ProgramSettings.POSTA_DESC;
    MarkedOnlyNeedsGridFocus = false;
    // Year and number are unique (UK_POSTA_ROK_CISLO) and every entry has both.
    UniqueKeys = {{u"a.rok"_s, u"a.cislo"_s}};
    // The select pulls jedin, the year and number, the joined texts and the skartovany flag; the
    // left joins keep an entry whose type, mark or partner is missing, with those texts null.
    Select = {u"select a.jedin,a.rok,a.cislo,b.text as druh_posty_text,a.druh_posty,"_s,
              u"c.skratka as posta_znacka,a.datum,d.nazov_uplny,a.popis,a.skartovany"_s,
              u"from posta a"_s,
              u"left join ponuky b on b.cislo=a.druh_posty and b.zaradenie='druh_posty'"_s,
              u"left join posta_znacky c on c.jedin=a.posta_znacka"_s,
              u"left join adresar d on d.jedin=a.adresar"_s};

    // The joined texts sort by the row's own copies, kept by the database,
    // so each title reads along an index instead of sorting every entry.
    //         field                  title                        sort               width
    AddColumn(u"ROK"_s,             u"Rok"_s,                   u"a.rok"_s,          50);
    AddColumn(u"CISLO"_s,           u"Číslo"_s,                 u"a.cislo"_s,        60);
    AddColumn(u"DRUH_POSTY_TEXT"_s, u"Druh"_s,                  u"a.druh_posty_text"_s, 80)->Alignment = Qt::AlignCenter;
    AddColumn(u"POSTA_ZNACKA"_s,    u"Značka"_s,                u"a.posta_znacka_skratka"_s, 60);
    TKvoColumn* datum = AddColumn(u"DATUM"_s, u"Dátum"_s,       u"a.datum"_s,        80);
    datum->Alignment = Qt::AlignCenter;
    datum->DisplayFormat = u"dd.MM.yyyy"_s;
    AddColumn(u"NAZOV_UPLNY"_s,     u"Adresát / Odosielateľ"_s, u"a.adresar_nazov"_s, 260);
    AddColumn(u"POPIS"_s,           u"Popis"_s,                 u"a.popis"_s,       260);

    // The two date edits, labelled from and to, both filter on a.datum and are unpacked into the
    // two members.
    std::tie(eDBDatum, eDBDatum2) = AddDateRange(u"Od dátumu:"_s, u"Do dátumu:"_s, u"a.datum"_s);
    eDBDruhPosty = AddFilter(u"Druh pošty:"_s, framework::ValueListCombo(db, u"druh_posty"_s),
                             u"a.druh_posty=:DRUH_POSTY"_s, framework::FilterValue::Key);
    eDBAdresar = AddFilter(u"Partner:"_s, modules::CustomerCombo(db, nullptr, 75), u"a.adresar=:ADRESAR"_s,
                           framework::FilterValue::Key);
    // Checked, only entries whose shredding date is today or earlier pass, and an entry with no
    // shredding date fails the comparison and drops out; unchecked, it adds no condition.
    eDatumSkartacieExpirovany = AddFilter(u"Po dátume skartácie:"_s, new TIBCheckBox,
                                          [this]() -> std::optional<framework::FilterLine> {
                                              if (!eDatumSkartacieExpirovany->isChecked())
                                                  return std::nullopt;
                                              return framework::FilterLine{u"a.datum_skartacie<=current_date"_s, {}};
                                          });
    // Clearing the filter leaves this one as the user set it.
    eZobrazAjSkartovane = AddFilter(
        u"Zobraz aj skartované záznamy:"_s, new TIBCheckBox,
        [this]() -> std::optional<framework::FilterLine> {
            // Unchecked, it hides every entry whose skartovany is not 0; checked, it adds no
            // condition, so shredded entries show and gr1DrawColumnCell strikes them through.
            if (eZobrazAjSkartovane->isChecked())
                return std::nullopt;
            return framework::FilterLine{u"a.skartovany=0"_s, {}};
        },
        [] {});
    eDBPopis = AddFilter(u"Popis obsahujúci text:"_s, new TIBEdit, u"a.popis containing :POPIS"_s);
    eDBPopis->setMaxLength(50);
    eDBDruhPosty->setMinimumWidth(120);
    eDBAdresar->setMinimumWidth(260);
    eDBDatum->setObjectName(u"eDBDatum"_s);
    eDBDatum2->setObjectName(u"eDBDatum2"_s);
    eDBDruhPosty->setObjectName(u"eDBDruhPosty"_s);
    eDBAdresar->setObjectName(u"eDBAdresar"_s);
    eDatumSkartacieExpirovany->setObjectName(u"eDatumSkartacieExpirovany"_s);
    eZobrazAjSkartovane->setObjectName(u"eZobrazAjSkartovane"_s);
    eDBPopis->setObjectName(u"eDBPopis"_s);

    // The print query reads the rows listed under kListName in temp_spracuj and joins each x.cislo
    // to a posta jedin, so only the listed entries print, with partner name and type text.
    framework::ListPrint print{QString::fromLatin1(kListName), true, u"Tlač knihy pošty"_s, u"Posta.frf"_s,
                               {u"select a.jedin,a.datum,a.rok,a.cislo,b.nazov_uplny as adresar,"_s,
                                u"c.text as druh_posty,a.popis"_s,
                                u"from temp_spracuj x"_s,
                                u"left join posta a on a.jedin=x.cislo"_s,
                                u"left join adresar b on b.jedin=a.adresar"_s,
                                u"left join ponuky c on c.cislo=a.druh_posty and c.zaradenie='druh_posty'"_s}};
    // The book is filed in year and number order, whatever the list shows.
    print.OrderBy = u"order by a.rok,a.cislo"_s;
    Print = print;
    btnVyradenie = AddToolButton(u"btnVyradenie"_s, 24, u"Návrh na vyradenie (N)"_s, false, btnSmer);
    btnVyradenie->setText(u"Návrh na vyradenie"_s);
    tbToolbar->insertSeparator(btnSmer);
    // The button and the N key both run btnVyradenieClick, so either path opens the same proposal.
    connect(btnVyradenie, &QAction::triggered, this, [this] { btnVyradenieClick(); });
    AddKey({Qt::Key_N}, u"Návrh na vyradenie"_s, [this] { btnVyradenieClick(); }, btnVyradenie);

    DesignedSize = QSize(980, 560);
    // FormCreate runs after every column, filter, print setting and button above is in place.
    FormCreate();
}

// Looks up the SKARTOVANY column by name for each cell. A missing column (negative index) or a
// null value leaves the style untouched, and only the value 1 strikes the text out, in every
// column of the row.
void TfrmEPosta::gr1DrawColumnCell(int row, int, TCellStyle& style)
{
    const int col = ibList->fieldIndex(u"SKARTOVANY"_s);
    if (col >= 0 && !ibList->isNull(row, col) && ibList->intValue(row, col) == 1)
        style.font.setStrikeOut(true);
}

std::unique_ptr<framework::EntryForm> TfrmEPosta::CreateEntryForm()
{
    return std::make_unique<TfrmEPostaPridaj>(database(), this);
}

void TfrmEPosta::btnVyradenieClick()
{
    // The proposal is modal and built on the stack, so it is gone before the list is read again;
    // without a change the list is not refreshed.
    TfrmEPostaVyradenie proposal(database(), this);
    framework::ExecModal(proposal);
    // Flagged entries leave the list (or show struck through).
    if (proposal.Changed) {
        Changed = true;
        Refresh();
    }
}
