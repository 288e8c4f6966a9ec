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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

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

    eDBTyp = modules::orders::TypCombo(db, this);
    eDBTyp->setObjectName(u"eDBTyp"_s);
    eDBTyp->setRequired(true);
    AddRow(u"Typ:"_s, eDBTyp);

    pnlDatum = new QWidget(this);
    eDBDatum = new TIBDate(pnlDatum);
    eDBDatum->setObjectName(u"eDBDatum"_s);
    eDBDatum->setReadOnly(true);
    eDBCas = new TIBTime(pnlDatum);
    eDBCas->setObjectName(u"eDBCas"_s);
    eDBCas->setReadOnly(true);
    auto* datum = new QHBoxLayout(pnlDatum);
    datum->setContentsMargins(0, 0, 0, 0);
    datum->addWidget(eDBDatum);
    datum->addWidget(eDBCas);
    datum->addStretch();
    lblDatum = AddRow(u"Dátum, čas:"_s, pnlDatum);

    const modules::CustomerRow customer = modules::AddCustomerRow(*this, db, u"Zákazník:"_s);
    eDBAdresar = customer.combo;
    btnDBAdresar = customer.button;
    lookupAdresar = customer.lookup;

    eDBPopis = new TIBMemo;
    eDBPopis->setObjectName(u"eDBPopis"_s);
    gbPopis = AddMemoGroup(u" Popis:                                 (Ctrl+Enter=nový riadok) "_s, eDBPopis, 110, false);
    gbPopis->setObjectName(u"gbPopis"_s);

    eDBStav = modules::orders::StavCombo(db, this, false);
    eDBStav->setObjectName(u"eDBStav"_s);
    eDBStav->setRequired(true);
    AddRow(u"Stav:"_s, eDBStav);

    lblPC = new QLabel(this);
    lblPC->setObjectName(u"lblPC"_s);
    Body()->addWidget(lblPC, Body()->rowCount(), 0, 1, 3);

    BindText(u"TYP"_s, eDBTyp, 25);
    Bind(u"DATUM"_s, eDBDatum);
    Bind(u"DATUM"_s, eDBCas);
    Bind(u"ADRESAR"_s, eDBAdresar);
    Bind(u"POPIS"_s, eDBPopis);
    Bind(u"STAV"_s, eDBStav);
    // Every save records the workstation that made it.
    BindValue(u"COMPUTER_NAME"_s, [this] { return QVariant(ComputerName.left(15)); });
    HiddenWhenAdding = {lblDatum, pnlDatum};
    ValidationOrder = {eDBAdresar, eDBTyp, eDBDatum, eDBStav};
    TabOrder({eDBTyp, eDBDatum, eDBCas, eDBAdresar, eDBPopis, eDBStav});
}

void TfrmEObjednavkyPridaj::ClearAll()
{
    EntryForm::ClearAll();
    eDBStav->FindIt(0);
    lblPC->clear();
}

void TfrmEObjednavkyPridaj::RecordRead(fb::Query& row)
{
    lblPC->setText(u"PC: %1"_s.arg(row.field(u"COMPUTER_NAME"_s).asString()));
}

void TfrmEObjednavkyPridaj::Shown()
{
    if (Tag == framework::emAdd)
        lblPC->setText(u"PC: %1"_s.arg(ComputerName));
    // A long customer name shows from its beginning.
    for (TIBComboBox* c : {eDBTyp, eDBAdresar, eDBStav})
        if (QLineEdit* edit = c->lineEdit())
            edit->setCursorPosition(0);
}
