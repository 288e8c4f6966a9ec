#pragma once

// How the other modules reach the address book: the customer combo box of a
// form or a filter, and the lookup that picks a customer from the address
// book or adds the one the user typed.
//
//   eDBAdresar = modules::AddCustomerRow(*this, db, u"Zákazník:"_s).Button(btnDBAdresar).Lookup(lookupAdresar);

#include "framework/forms/entry_form.h"
#include "framework/forms/lookup_field.h"

class QWidget;

namespace fb {
class Database;
}

namespace modules {

// A combo box over the address book: shows and completes nazov_uplny, keeps
// jedin, searches the diacritics-free column, lists by nazov_uplny.
TIBComboBox* CustomerCombo(fb::Database& db, QWidget* parent, int maxLength);

// Pick through TfrmCAdresar as a chooser (ADRESAR_SELECT), add through
// TfrmCAdresarPridaj (ADRESAR_INSERT).
framework::LookupSource AdresarLookup(fb::Database& db);

// The customer row of an entry form: a required customer combo box
// ("eDBAdresar") bound to ADRESAR, its pick button ("btnDBAdresar") and the
// address-book lookup behind both, under caption.
framework::FieldRow<TIBComboBox> AddCustomerRow(framework::EntryForm& form, fb::Database& db,
                                                const QString& caption);

} // namespace modules
