/*
 * Builds the journal's combo boxes over druhy_dokladov, its view druhy_dokladov_combo and
 * dennik_clenenie, all through combo. It also builds the lookup sources that open the
 * document-type and category lists as choosers.
 */
#include "modules/journal/lookups.h"

#include "controls/lookup_combo_box.h"
#include "modules/journal/breakdown.h"
#include "modules/journal/document_types.h"

using namespace Qt::StringLiterals;

namespace modules::journal {
namespace {

TIBComboBox* combo(fb::Database& db, QWidget* parent, const QString& table, const QString& shown,
                   const QString& orderBy, int maxLength)
{
    auto* c = new TIBComboBox(parent);
    c->Database = &db;
    // Auto append is on and the key is jedin. maxLength caps what can be typed; callers pass the
    // shown column's length, 5 for skratka as in the type entry form.
    c->setSAutoAppend(true);
    c->STableName = table;
    c->SAppendFromField = shown;
    c->SKeyField = u"jedin"_s;
    c->SOrderBy = orderBy;
    c->setMaxLength(maxLength);
    return c;
}

} // namespace

TIBComboBox* DruhDokladuFilterCombo(fb::Database& db, QWidget* parent)
{
    return combo(db, parent, u"druhy_dokladov"_s, u"skratka"_s, u"skratka"_s, 5);
}

TIBComboBox* DruhDokladuCombo(fb::Database& db, QWidget* parent)
{
    // The view's column skratka carries the name. A name of 25 characters and
    // its abbreviation make 33: the box takes the view column's 35, so every
    // stored type shows whole.
    return combo(db, parent, u"druhy_dokladov_combo"_s, u"nazov_skratka"_s, u"skratka"_s, 35);
}

TIBComboBox* ClenenieCombo(fb::Database& db, QWidget* parent, bool withKindAndText)
{
    TIBComboBox* c = combo(db, parent, u"dennik_clenenie"_s, u"nazov"_s, u"nazov"_s, 25);
    // Only the entry form's box carries druh_pohybu and popis as second and third key; the filter
    // box needs only the row's key.
    if (withKindAndText) {
        c->SKeyField2 = u"druh_pohybu"_s;
        c->SKeyField3 = u"popis"_s;
    }
    return c;
}

framework::LookupSource DruhyDokladovLookup(fb::Database& db)
{
    framework::LookupSource s;
    s.selectRight = DRUHY_DOKLADOV_SELECT;
    // The list window is created only when the chooser opens. db is captured by reference, so the
    // database must outlive the lookup source.
    s.createList = [&db](QWidget* parent) -> std::unique_ptr<framework::ListWindow> {
        return std::make_unique<TfrmCDruhyDokladov>(db, parent);
    };
    s.buttonHint = u"Výber z číselníka druhov dokladov"_s;
    return s;
}

framework::LookupSource ClenenieLookup(fb::Database& db)
{
    framework::LookupSource s;
    s.selectRight = DENNIK_CLENENIE_SELECT;
    s.createList = [&db](QWidget* parent) -> std::unique_ptr<framework::ListWindow> {
        return std::make_unique<TfrmCDennikClenenie>(db, parent);
    };
    s.buttonHint = u"Výber z číselníka členenia financií"_s;
    return s;
}

} // namespace modules::journal
