/*
 * Builds the product-type combo box of the serial-number list and form from the distinct typ
 * values of vyrobne_cisla, searched in the basic-ASCII column.
 */
#include "modules/serials/combos.h"

#include "controls/lookup_combo_box.h"
#include "framework/forms/value_combos.h"

using namespace Qt::StringLiterals;

namespace modules::serials {

TIBComboBox* TypCombo(fb::Database& db, QWidget* parent, int maxLength)
{
    TIBComboBox* c = framework::DistinctValuesCombo(db, u"vyrobne_cisla"_s, u"typ"_s, maxLength, {}, parent);
    c->SUseBasicASCIIColumn = true;
    return c;
}

} // namespace modules::serials
