/*
 * Declares the document-type list over druhy_dokladov and its entry form. The list shows
 * abbreviation and name, and CreateEntryForm gives it a TfrmCDruhyDokladovPridaj. That form's
 * read, insert and update statements bind the same SKRATKA and NAZOV fields its two edits hold.
 */
#include "modules/journal/document_types.h"

#include "controls/validated_edit.h"

using namespace Qt::StringLiterals;

TfrmCDruhyDokladov::TfrmCDruhyDokladov(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmCDruhyDokladov"_s);
    setWindowTitle(u"Číselník druhov dokladov"_s);
    // The four rights, in the order select, insert, update, delete.
    Rights = {DRUHY_DOKLADOV_SELECT, DRUHY_DOKLADOV_INSERT, DRUHY_DOKLADOV_UPDATE, DRUHY_DOKLADOV_DELETE};
    Table = u"druhy_dokladov"_s;
    MarkedOnlyNeedsGridFocus = false;
    Select = {u"select a.jedin,a.skratka,a.nazov from druhy_dokladov a"_s};

    //         field          title              sort            width
    AddColumn(u"SKRATKA"_s, u"Skratka"_s,      u"a.skratka"_s,  80);
    AddColumn(u"NAZOV"_s,   u"Druh dokladu"_s, u"a.nazov"_s,   220);

    DesignedSize = QSize(420, 400);
    FormCreate();
}

std::unique_ptr<framework::EntryForm> TfrmCDruhyDokladov::CreateEntryForm()
{
    // Each call makes a new entry form on this list's database, with the list as its parent.
    return std::make_unique<TfrmCDruhyDokladovPridaj>(database(), this);
}

TfrmCDruhyDokladovPridaj::TfrmCDruhyDokladovPridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
{
    setObjectName(u"frmCDruhyDokladovPridaj"_s);
    CaptionAdd = u"Pridanie druhu dokladu"_s;
    CaptionEdit = u"Oprava druhu dokladu"_s;
    Table = u"druhy_dokladov"_s;
    ReadSql = {u"select skratka,nazov"_s, u"from druhy_dokladov where jedin=:JEDIN"_s};
    InsertSql = {u"insert into druhy_dokladov (jedin,skratka,nazov)"_s, u"VALUES (:JEDIN,:SKRATKA,:NAZOV)"_s};
    UpdateSql = {u"UPDATE druhy_dokladov SET NAZOV=:NAZOV,SKRATKA=:SKRATKA"_s, u"WHERE JEDIN=:JEDIN"_s};

    // At most five characters, unique among types and forced to upper case, so two abbreviations
    // cannot differ only by case.
    eDBSkratka = AddText(u"eDBSkratka"_s, u"Skratka:"_s, u"SKRATKA"_s, 5)
                     .Unique()
                     .Set(&TIBEdit::setCharCase, ecUpperCase)
                     .Width(80);
    eDBNazov = AddText(u"eDBNazov"_s, u"Názov:"_s, u"NAZOV"_s, 25).Unique().Width(240);
    ValidationOrder = {eDBNazov, eDBSkratka};
    NameField = eDBNazov;
}
