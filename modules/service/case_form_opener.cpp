/*
 * Hands out a new service job entry form, over parent, typed as the framework's EntryForm.
 */
#include "modules/cases/case_form_openers.h"

#include "modules/service/entry_form.h"

namespace modules {

std::unique_ptr<framework::EntryForm> ServiceForm(fb::Database& db, QWidget* parent)
{
    return std::make_unique<TfrmEServisPridaj>(db, parent);
}

} // namespace modules
