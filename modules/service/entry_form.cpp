/*
 * Builds the service job's entry form on the shared case form. It sets the SQL that reads, inserts
 * and updates one SERVIS row by JEDIN, and the service texts, list and settings for the rows the
 * case base lays out. It also fixes the order in which fields are checked and the tab chain. The
 * description and note memos are added from the beforeState callback handed to the base, and the
 * returned-to-customer box the base builds is kept under its own name.
 */
#include "modules/service/entry_form.h"

#include "controls/check_box.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "core/settings_store.h"
#include "modules/cases/case_history.h"

#include <QGroupBox>

using namespace Qt::StringLiterals;

TfrmEServisPridaj::TfrmEServisPridaj(fb::Database& db, QWidget* parent)
    : CaseForm(db, parent)
{
    setObjectName(u"frmEServisPridaj"_s);
    CaptionAdd = u"Pridanie servisu"_s;
    CaptionEdit = u"Oprava servisu"_s;
    Table = u"servis"_s;
    // Reads every column the form edits; the row is chosen by the :JEDIN parameter alone.
    ReadSql = {u"SELECT DATUM,ADRESAR,TYP,PREDMET,CISLO,POPIS,POZNAMKA,"_s,
               u"DATUM_VRATENIA,STAV,VRATENE_ZAKAZNIKOVI,PRISLUSENSTVO,"_s,
               u"DATUM_PREDPOKLADANY FROM SERVIS"_s,
               u"where jedin=:JEDIN"_s};
    // Each column pairs with a parameter of the same name, the key included, so a new row's JEDIN
    // is passed in as :JEDIN rather than left to the table.
    InsertSql = {u"INSERT INTO SERVIS (JEDIN,DATUM,ADRESAR,TYP,PREDMET,"_s,
                 u"CISLO,POPIS,POZNAMKA,DATUM_VRATENIA,STAV,VRATENE_ZAKAZNIKOVI,"_s,
                 u"prislusenstvo,datum_predpokladany)"_s,
                 u"VALUES (:JEDIN,:DATUM,:ADRESAR,:TYP,:PREDMET,:CISLO,:POPIS,"_s,
                 u":POZNAMKA,:DATUM_VRATENIA,:STAV,:VRATENE_ZAKAZNIKOVI,"_s,
                 u":PRISLUSENSTVO,:DATUM_PREDPOKLADANY)"_s};
    // Writes the same columns the insert does, all but the key, which only picks the row.
    UpdateSql = {u"UPDATE SERVIS SET DATUM=:DATUM,ADRESAR=:ADRESAR,TYP=:TYP,"_s,
                 u"PREDMET=:PREDMET,CISLO=:CISLO,POPIS=:POPIS,POZNAMKA=:POZNAMKA,"_s,
                 u"DATUM_VRATENIA=:DATUM_VRATENIA,STAV=:STAV,"_s,
                 u"VRATENE_ZAKAZNIKOVI=:VRATENE_ZAKAZNIKOVI,"_s,
                 u"PRISLUSENSTVO=:PRISLUSENSTVO,DATUM_PREDPOKLADANY=:DATUM_PREDPOKLADANY"_s,
                 u"WHERE JEDIN=:JEDIN"_s};

    // The expected days come through a lambda, so the setting is read when the base asks for it,
    // not when the form is built.
    AddCaseRows({
        .historyTable = modules::kHistoriaServis,
        .dayCountFormat = u"Predpokladaný počet dní opravy: %d"_s,
        .typeCaption = u"Typ opravy:"_s,
        .offerEarlierProducts = ProgramSettings.SERVIS_VYROBOK_COMBO,
        .repeatFormat = u"V servise už %d×"_s,
        .stateList = u"stav_servisu"_s,
        .stateCaption = u"Stav opravy:"_s,
        .returnedBoxName = u"chkVrateneZakaznikovi"_s,
        .returnedOnARow = false,
        .expectedDays = [] { return ProgramSettings.SERVIS_DATUM_PREDPOKLADANY; },
        .beforeState =
            [this] {
                // Each memo is wrapped in a group box of its own, kept in gbPopis and gbPoznamka.
                eDBPopis = AddMemo(u"eDBPopis"_s,
                                   u" Popis závady:                                 (Ctrl+Enter=nový riadok) "_s,
                                   u"POPIS"_s, 80, false)
                               .Group(gbPopis, u"gbPopis"_s);
                eDBPoznamka = AddMemo(u"eDBPoznamka"_s,
                                      u" Poznámka:                                 (Ctrl+Enter=nový riadok) "_s,
                                      u"POZNAMKA"_s, 60, false)
                                  .Group(gbPoznamka, u"gbPoznamka"_s);
            },
    });
    // Taken only after AddCaseRows, which was given the box's name; copied before that call, the
    // field would not yet hold the box.
    chkVrateneZakaznikovi = returnedBox;

    // The order the fields are checked in, apart from the tab order: customer and date are met
    // first.
    ValidationOrder = {eDBAdresar, eDBDatum, eDBCislo, eDBStav, eDBDatumVratenia,
                       eDBTyp, eDBPrislusenstvo, eDBDatumPredpokladany, eDBPredmet};
    // Links each listed control to the next with QWidget::setTabOrder, from the dates through the
    // texts to the state, the returned box and its date.
    TabOrder({eDBDatum, eDBDatumPredpokladany, eDBTyp, eDBAdresar, eDBPredmet, eDBPrislusenstvo, eDBCislo,
              eDBPopis, eDBPoznamka, eDBStav, chkVrateneZakaznikovi, eDBDatumVratenia});
}
