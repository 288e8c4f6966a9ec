/*
 * Builds the filing-marks list over posta_znacky, with columns for abbreviation, name and period,
 * and opens the mark entry form from it.
 */
#include "modules/filing_marks/list_window.h"

#include "modules/filing_marks/entry_form.h"

using namespace Qt::StringLiterals;

TfrmCPostaZnacky::TfrmCPostaZnacky(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmCPostaZnacky"_s);
    setWindowTitle(u"Číselník ukladacích značiek"_s);
    Rights = {POSTA_ZNACKY_SELECT, POSTA_ZNACKY_INSERT, POSTA_ZNACKY_UPDATE, POSTA_ZNACKY_DELETE};
    Table = u"posta_znacky"_s;
    Select = {u"select a.jedin,a.skratka,a.nazov,a.lehota from posta_znacky a"_s};
    MarkedOnlyNeedsGridFocus = false;

    //         field          title                        sort           width
    AddColumn(u"SKRATKA"_s, u"Skratka"_s,                u"a.SKRATKA"_s,  80);
    AddColumn(u"NAZOV"_s,   u"Názov ukladacej značky"_s, u"a.nazov"_s,   240);
    AddColumn(u"LEHOTA"_s,  u"Lehota"_s,                 u"a.lehota"_s,   70)->Alignment = Qt::AlignCenter;

    DesignedSize = QSize(480, 400);
    FormCreate();
}

// Each call makes a new entry form, parented to this list, whose ownership passes to the caller.
std::unique_ptr<framework::EntryForm> TfrmCPostaZnacky::CreateEntryForm()
{
    return std::make_unique<TfrmCPostaZnackyPridaj>(database(), this);
}
