/*
 * Builds the form for one filing mark. It reads and writes the abbreviation, name and retention
 * period of a posta_znacky row through the SQL set here.
 */
#include "modules/filing_marks/entry_form.h"

#include "controls/currency_edit.h"
#include "controls/validated_edit.h"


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

    // The abbreviation takes at most 5 characters, is upper-cased as typed and must be unique, as
    // the name must.
    eDBSkratka = AddText(u"eDBSkratka"_s, u"Skratka:"_s, u"SKRATKA"_s, 5)
                     .Unique()
                     .Set(&TIBEdit::setCharCase, ecUpperCase)
                     .Set(&QWidget::setMaximumWidth, 90);
    eDBNazov = AddText(u"eDBNazov"_s, u"Názov:"_s, u"NAZOV"_s, 25).Unique().Width(260);
    // A period in whole years; a negative one would date the shredding before the post.
    AddLine(u"Lehota skartácie:"_s, [&] {
        eDBLehota = AddWholeNumber(u"eDBLehota"_s, {}, u"LEHOTA"_s, 3, 999).Required();
    }, u"zadajte v rokoch"_s);
    // Fields are checked name first, then abbreviation, then period, although the abbreviation
    // comes first on the form.
    ValidationOrder = {eDBNazov, eDBSkratka, eDBLehota};
    NameField = eDBNazov;
}
