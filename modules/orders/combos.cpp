/*
 * Builds the orders type and state combo boxes from framework helpers, so the orders list and
 * entry form share one definition of each.
 */
#include "modules/orders/combos.h"

#include "controls/lookup_combo_box.h"
#include "framework/forms/value_combos.h"

using namespace Qt::StringLiterals;

namespace modules::orders {

TIBComboBox* TypCombo(fb::Database& db, QWidget* parent)
{
    return framework::DistinctValuesCombo(db, u"objednavky"_s, u"typ"_s, 25, {}, parent);
}

TIBComboBox* StavCombo(fb::Database& db, QWidget* parent, bool withFilterCodes)
{
    // An empty condition keeps every code of the list.
    return framework::ValueListCombo(db, u"stav"_s, withFilterCodes ? QString() : u"cislo<10"_s, 50, parent);
}

} // namespace modules::orders
