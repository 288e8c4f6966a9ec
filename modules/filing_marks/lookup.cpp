/*
 * Supplies the filing-mark combo box over the posta_znacky_combo view, keyed by jedin with lehota
 * as a second key. It also supplies the lookup source that opens the marks list as a chooser,
 * guarded by POSTA_ZNACKY_SELECT.
 */
#include "modules/filing_marks/lookup.h"

#include "controls/lookup_combo_box.h"
#include "modules/filing_marks/list_window.h"

using namespace Qt::StringLiterals;

namespace modules {

TIBComboBox* FilingMarkCombo(fb::Database& db, QWidget* parent)
{
    auto* c = new TIBComboBox(parent);
    c->Database = &db;
    c->setSAutoAppend(true);
    c->STableName = u"posta_znacky_combo"_s;
    c->SAppendFromField = u"nazov_skratka"_s;
    c->SKeyField = u"jedin"_s;
    c->SKeyField2 = u"lehota"_s;
    c->SOrderBy = u"poradie,nazov_skratka"_s;
    // The view's text: a 5-character abbreviation, " - " and a 25-character name.
    c->setMaxLength(35);
    c->setMinimumWidth(260);
    return c;
}

framework::LookupSource PostaZnackyLookup(fb::Database& db)
{
    framework::LookupSource s;
    s.selectRight = POSTA_ZNACKY_SELECT;
    // db is captured by reference, so the database must outlive every use of the returned source.
    s.createList = [&db](QWidget* parent) -> std::unique_ptr<framework::ListWindow> {
        return std::make_unique<TfrmCPostaZnacky>(db, parent);
    };
    return s;
}

} // namespace modules
