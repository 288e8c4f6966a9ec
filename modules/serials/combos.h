#pragma once

// The type combo box the serial-number list and form share.

#include <QString>

class QWidget;
class TIBComboBox;

namespace fb {
class Database;
}

namespace modules::serials {

// The product types already typed (distinct typ of vyrobne_cisla), searched
// in the diacritics-free copy; a new type may be typed.
TIBComboBox* TypCombo(fb::Database& db, QWidget* parent, int maxLength);

} // namespace modules::serials
