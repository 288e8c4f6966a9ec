/*
 * Builds the address-book pieces that other forms reuse. These are a combo box over adresar, a
 * LookupSource whose factories create the list or the entry form on the same database, and
 * AddCustomerRow, which joins both into a required 420-pixel row.
 */
#include "modules/addresses/lookup.h"

#include "controls/lookup_combo_box.h"
#include "framework/forms/entry_form.h"
#include "modules/addresses/entry_form.h"
#include "modules/addresses/list_window.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace modules {

TIBComboBox* CustomerCombo(fb::Database& db, QWidget* parent, int maxLength)
{
    auto* c = new TIBComboBox(parent);
    // Only a pointer to db is kept, so the database must outlive the combo box.
    c->Database = &db;
    c->setSAutoAppend(true);
    c->STableName = u"adresar"_s;
    c->SAppendFromField = u"nazov_uplny"_s;
    c->SKeyField = u"jedin"_s;
    c->SUseBasicASCIIColumn = true;
    c->SOrderBy = u"nazov_uplny"_s;
    c->setMaxLength(maxLength);
    c->setMinimumWidth(260);
    return c;
}

framework::LookupSource AdresarLookup(fb::Database& db)
{
    framework::LookupSource s;
    s.selectRight = ADRESAR_SELECT;
    s.insertRight = ADRESAR_INSERT;
    // The factories capture db by reference, so the database must outlive this LookupSource and
    // anything holding a copy of it.
    s.createList = [&db](QWidget* parent) -> std::unique_ptr<framework::ListWindow> {
        return std::make_unique<TfrmCAdresar>(db, parent);
    };
    s.createForm = [&db](QWidget* parent) -> std::unique_ptr<framework::EntryForm> {
        return std::make_unique<TfrmCAdresarPridaj>(db, parent);
    };
    s.buttonHint = u"Oprav údaje zákazníka"_s;
    return s;
}

framework::FieldRow<TIBComboBox> AddCustomerRow(framework::EntryForm& form, fb::Database& db,
                                                const QString& caption)
{
    // A maximum length of 75 matches the 75-character cap that VratNazovUplny puts on nazov_uplny.
    // The combo box is parented to the form.
    return form.AddLookupRow(u"eDBAdresar"_s, caption, u"ADRESAR"_s, CustomerCombo(db, &form, 75), AdresarLookup(db))
        .Required()
        .Width(420);
}

} // namespace modules
