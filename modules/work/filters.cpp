/*
 * Builds the three filters the work list and its summary share, on whichever ListWindow it is
 * given, and returns the controls it made. The date binds to :DATUM as a lower bound and the
 * customer to :ADRESAR by key. The kind of movement binds no parameter; its code becomes a test on
 * the sign of a.cena.
 */
#include "modules/work/filters.h"

#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "framework/forms/list_window.h"
#include "framework/forms/value_combos.h"
#include "modules/addresses/lookup.h"

using namespace Qt::StringLiterals;

namespace modules::work {

WorkFilters AddWorkFilters(framework::ListWindow& window)
{
    WorkFilters f;
    f.eDBDatum = window.AddFilter(u"Od dátumu:"_s, new TIBDate, u"a.datum>=:DATUM"_s, framework::FilterValue::Date);
    f.eDBDatum->setObjectName(u"eDBDatum"_s);

    TIBComboBox* druh = framework::ValueListCombo(window.database(), u"druh_pohybu"_s);
    // Income is work with a positive total, expenses with a negative one; a
    // total of 0 is neither.
    f.eDruhPohybu = window.AddFilter(u"Druh pohybu:"_s, druh, [druh]() -> std::optional<framework::FilterLine> {
        const QVariant code = druh->GetSKeyValue();
        // Null, invalid or 0 sets no condition; a code of -1 gives a.cena<0, and any code above 0
        // gives a.cena>0.
        if (code.isNull() || !code.isValid() || code.toInt() == 0)
            return std::nullopt;
        return framework::FilterLine{code.toInt() < 0 ? u"a.cena<0"_s : u"a.cena>0"_s, {}};
    });
    f.eDruhPohybu->setObjectName(u"eDruhPohybu"_s);
    f.eDruhPohybu->setMinimumWidth(120);

    f.eDBAdresar = window.AddFilter(u"Zákazník:"_s, modules::CustomerCombo(window.database(), nullptr, 75),
                                    u"a.adresar=:ADRESAR"_s, framework::FilterValue::Key);
    f.eDBAdresar->setObjectName(u"eDBAdresar"_s);
    return f;
}

} // namespace modules::work
