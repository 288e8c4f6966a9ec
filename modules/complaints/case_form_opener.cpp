/*
 * Creates the complaint entry form and returns it as a generic EntryForm to whoever opens case
 * forms.
 */
#include "modules/cases/case_form_openers.h"

#include "modules/complaints/entry_form.h"

namespace modules {

std::unique_ptr<framework::EntryForm> ComplaintForm(fb::Database& db, QWidget* parent)
{
    return std::make_unique<TfrmEReklamaciePridaj>(db, parent);
}

} // namespace modules
