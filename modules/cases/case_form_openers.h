#pragma once

// How modules below the complaints and the service jobs show a case (the
// serial number's history): the case's entry form, made by its own module,
// so they include neither module.

#include <memory>

class QWidget;

namespace fb {
class Database;
}

namespace framework {
class EntryForm;
}

namespace modules {

// TfrmEReklamaciePridaj, defined beside it.
std::unique_ptr<framework::EntryForm> ComplaintForm(fb::Database& db, QWidget* parent);
// TfrmEServisPridaj, defined beside it.
std::unique_ptr<framework::EntryForm> ServiceForm(fb::Database& db, QWidget* parent);

} // namespace modules
