/*
 * Builds the form that adds, corrects or views one order. Each field binds to a column of
 * OBJEDNAVKY, the SQL statements read, insert and update the order by JEDIN, and COMPUTER_NAME is
 * filled from this workstation's name on every save. The date and time only show an existing
 * order's stored DATUM: they are read only and hidden while adding, and neither insert nor update
 * writes DATUM.
 */
#include "modules/orders/entry_form.h"

#include "controls/date_edit.h"
#include "controls/kvo_button.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/time_edit.h"
#include "modules/addresses/lookup.h"
#include "modules/orders/combos.h"
#include "platform/computer_name.h"
#include "platform/fb/query.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TfrmEObjednavkyPridaj::TfrmEObjednavkyPridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
    , ComputerName(platform::computerName())
{
    setObjectName(u"frmEObjednavkyPridaj"_s);
    CaptionAdd = u"Pridanie objednávky"_s;
    CaptionEdit = u"Oprava objednávky"_s;
    Table = u"objednavky"_s;
    ReadSql = {u"SELECT DATUM,ADRESAR,STAV,TYP,COMPUTER_NAME,POPIS"_s, u"FROM OBJEDNAVKY WHERE JEDIN=:JEDIN"_s};
    InsertSql = {u"INSERT INTO OBJEDNAVKY (JEDIN,ADRESAR,STAV,"_s, u"TYP,COMPUTER_NAME,POPIS) VALUES (:JEDIN,:ADRESAR,"_s,
                 u":STAV,:TYP,:COMPUTER_NAME,:POPIS)"_s};
    UpdateSql = {u"UPDATE OBJEDNAVKY SET ADRESAR=:ADRESAR,STAV=:STAV,TYP=:TYP,"_s,
                 u"COMPUTER_NAME=:COMPUTER_NAME,POPIS=:POPIS"_s, u"WHERE JEDIN=:JEDIN"_s};

    eDBTyp = AddTextCombo(u"eDBTyp"_s, u"Typ:"_s, u"TYP"_s, modules::orders::TypCombo(db, this), 25).Required();
    // The date and time edits share one row, and both bind to DATUM.
    const framework::LineRow datum = AddLine(u"Dátum, čas:"_s, [&] {
        eDBDatum = AddDate(u"eDBDatum"_s, {}, u"DATUM"_s).ReadOnly();
        eDBCas = AddTime(u"eDBCas"_s, {}, u"DATUM"_s).ReadOnly();
    });
    lblDatum = datum.label;
    pnlDatum = datum.panel;
    eDBAdresar = modules::AddCustomerRow(*this, db, u"Zákazník:"_s).Button(btnDBAdresar).Lookup(lookupAdresar);
    eDBPopis = AddMemo(u"eDBPopis"_s, u" Popis:                                 (Ctrl+Enter=nový riadok) "_s,
                       u"POPIS"_s, 110, false)
                   .Group(gbPopis, u"gbPopis"_s);
    eDBStav = AddCombo(u"eDBStav"_s, u"Stav:"_s, u"STAV"_s, modules::orders::StavCombo(db, this, false)).Required();

    lblPC = new QLabel(this);
    lblPC->setObjectName(u"lblPC"_s);
    // The PC label takes a new row below all the fields and spans three columns.
    Body()->addWidget(lblPC, Body()->rowCount(), 0, 1, 3);

    // Every save records the workstation that made it.
    BindValue(u"COMPUTER_NAME"_s, [this] { return QVariant(ComputerName.left(15)); });
    HiddenWhenAdding = {lblDatum, pnlDatum};
    ValidationOrder = {eDBAdresar, eDBTyp, eDBDatum, eDBStav};
}

void TfrmEObjednavkyPridaj::ClearAll()
{
    EntryForm::ClearAll();
    // A cleared form starts in state code 0 with an empty PC label.
    eDBStav->FindIt(0);
    lblPC->clear();
}

void TfrmEObjednavkyPridaj::RecordRead(fb::Query& row)
{
    // An existing order shows the workstation that last saved it.
    lblPC->setText(u"PC: %1"_s.arg(row.field(u"COMPUTER_NAME"_s).asString()));
}

void TfrmEObjednavkyPridaj::Shown()
{
    // A new order shows this workstation's full name, although a save stores only its first 15
    // characters.
    if (Tag == framework::emAdd)
        lblPC->setText(u"PC: %1"_s.arg(ComputerName));
    // A long customer name shows from its beginning.
    for (TIBComboBox* c : {eDBTyp, eDBAdresar, eDBStav})
        if (QLineEdit* edit = c->lineEdit())
            edit->setCursorPosition(0);
}
