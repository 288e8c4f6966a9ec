#pragma once

// The combo boxes over the journal's two code lists, for the journal's filter
// and entry form, and the picks from their list windows as choosers.

#include "framework/forms/lookup_field.h"

class QWidget;
class TIBComboBox;

namespace fb {
class Database;
}

namespace modules::journal {

// Document types by abbreviation (the list's filter).
TIBComboBox* DruhDokladuFilterCombo(fb::Database& db, QWidget* parent);
// Document types as "FA - Faktúra" and "Faktúra - FA" (view druhy_dokladov_combo,
// ordered by the name), so either can be typed (the entry form).
TIBComboBox* DruhDokladuCombo(fb::Database& db, QWidget* parent);
// Categories by name; the entry form's also keeps the kind of movement
// (second key) and the default description (third key).
TIBComboBox* ClenenieCombo(fb::Database& db, QWidget* parent, bool withKindAndText);

// Picks from TfrmCDruhyDokladov (DRUHY_DOKLADOV_SELECT) and from
// TfrmCDennikClenenie (DENNIK_CLENENIE_SELECT); nothing is added from here.
framework::LookupSource DruhyDokladovLookup(fb::Database& db);
framework::LookupSource ClenenieLookup(fb::Database& db);

} // namespace modules::journal
