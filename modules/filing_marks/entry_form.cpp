#include "modules/filing_marks/entry_form.h"

#include "controls/currency_edit.h"
#include "controls/validated_edit.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

TfrmCPostaZnackyPridaj::TfrmCPostaZnackyPridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
{
    setObjectName(u"frmCPostaZnackyPridaj"_s);
    CaptionAdd = u"Pridanie ukladacej značky"_s;
    CaptionEdit = u"Oprava ukladacej značky"_s;
    Table = u"posta_znacky"_s;
    ReadSql = {u"select skratka,nazov,LEHOTA"_s, u"from posta_znacky where jedin=:JEDIN"_s};
    InsertSql = {u"insert into posta_znacky (jedin,skratka,nazov,lehota)"_s,
                 u"VALUES (:JEDIN,:SKRATKA,:NAZOV,:LEHOTA)"_s};
    UpdateSql = {u"UPDATE posta_znacky SET NAZOV=:NAZOV,SKRATKA=:SKRATKA,"_s,
                 u"LEHOTA=:LEHOTA WHERE JEDIN=:JEDIN"_s};

    eDBSkratka = UniqueField(u"eDBSkratka"_s, u"skratka"_s, 5);
    eDBSkratka->setCharCase(ecUpperCase);
    eDBSkratka->setMaximumWidth(90);
    eDBNazov = UniqueField(u"eDBNazov"_s, u"nazov"_s, 25);
    eDBNazov->setMinimumWidth(260);

    // A period in whole years; a negative one would date the shredding before the post.
    eDBLehota = new TIBCurrencyEdit(this);
    eDBLehota->setObjectName(u"eDBLehota"_s);
    eDBLehota->setDecimals(0);
    eDBLehota->setMaxLength(3);
    eDBLehota->MaxValue = 999;
    eDBLehota->AllowZero = true;
    eDBLehota->AllowNegative = false;
    eDBLehota->setRequired(true);
    eDBLehota->setMaximumWidth(70);
    auto* lehota = new QWidget(this);
    auto* row = new QHBoxLayout(lehota);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(eDBLehota);
    row->addWidget(new QLabel(u"zadajte v rokoch"_s, lehota));
    row->addStretch();

    AddRow(u"Skratka:"_s, eDBSkratka);
    AddRow(u"Názov:"_s, eDBNazov);
    AddRow(u"Lehota skartácie:"_s, lehota)->setBuddy(eDBLehota);

    Bind(u"SKRATKA"_s, eDBSkratka);
    Bind(u"NAZOV"_s, eDBNazov);
    Bind(u"LEHOTA"_s, eDBLehota);
    ValidationOrder = {eDBNazov, eDBSkratka, eDBLehota};
    TabOrder({eDBSkratka, eDBNazov, eDBLehota});
    NameField = eDBNazov;
}
