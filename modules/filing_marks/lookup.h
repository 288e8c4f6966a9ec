#pragma once

// How the mail book reaches the filing marks: the combo box over
// posta_znacky_combo (either "abbreviation - name" or "name - abbreviation"
// can be typed; the second key is the retention period) and the pick from the
// marks list as a chooser.

#include "framework/forms/lookup_field.h"

class QWidget;
class TIBComboBox;

namespace fb {
class Database;
}

namespace modules {

TIBComboBox* FilingMarkCombo(fb::Database& db, QWidget* parent);

// Pick through TfrmCPostaZnacky (POSTA_ZNACKY_SELECT); nothing is added from here.
framework::LookupSource PostaZnackyLookup(fb::Database& db);

} // namespace modules
