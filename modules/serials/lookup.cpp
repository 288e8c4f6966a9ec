/*
 * Opens the serial-number list as a modal chooser, preset with what the caller knows, and returns
 * the key of the chosen row, or nothing when the list is not closed with OK.
 */
#include "modules/serials/lookup.h"

#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "core/messages.h"
#include "framework/forms/modal_runner.h"
#include "modules/serials/list_window.h"

#include <memory>

namespace modules {

std::optional<QVariant> PickSerialNumber(fb::Database& db, QWidget* parent, const SerialSearch& search)
{
    auto list = std::make_unique<TfrmEVyrobneCisla>(db, parent);
    list->Tag = 1;
    // The list runs its first query when shown, with what the caller knows.
    if (!search.cislo.isEmpty())
        list->eCislo->setText(search.cislo);
    if (!search.odDatumu.isNull() && search.odDatumu.toDate().isValid())
        list->eOdDatumu->setDate(search.odDatumu);
    if (!search.dodavatel.isNull() && search.dodavatel.isValid())
        list->eDodavatel->FindIt(search.dodavatel);
    if (framework::ExecModal(*list) != mrOk)
        return std::nullopt;
    return list->CurrentKey();
}

} // namespace modules
