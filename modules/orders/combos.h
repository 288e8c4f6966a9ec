#pragma once

// The combo boxes the orders list and form share.

class QWidget;
class TIBComboBox;

namespace fb {
class Database;
}

namespace modules::orders {

// The types already used (distinct typ of objednavky); a new one may be typed.
TIBComboBox* TypCombo(fb::Database& db, QWidget* parent);

// The value list "stav", by poradie and text, keyed by cislo. The form offers
// the real states only (below 10); the filter also code 10, "0 to 8".
TIBComboBox* StavCombo(fb::Database& db, QWidget* parent, bool withFilterCodes);

} // namespace modules::orders
