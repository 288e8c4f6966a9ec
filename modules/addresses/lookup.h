#pragma once

// How the other modules reach the address book: the customer combo box of a
// form or a filter, and the lookup that picks a customer from the address
// book or adds the one the user typed.
//
//   eDBAdresar = modules::CustomerCombo(db, this, 75);
//   eDBAdresar->setRequired(true);
//   AddRow(u"Zákazník:"_s, eDBAdresar, btnDBAdresar = AddPickButton());
//   AddLookup(eDBAdresar, btnDBAdresar, modules::AdresarLookup(db));

#include "framework/forms/lookup_field.h"

class QWidget;
class TIBComboBox;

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

} // namespace modules
