#pragma once

// The filter panel the work list and its summary share: from-date, the kind
// of movement by the sign of the total, the customer. Each window holds its
// own controls; the conditions come from the list base, so both windows
// filter alike.

class TIBComboBox;
class TIBDate;

namespace framework {
class ListWindow;
}

namespace modules::work {

struct WorkFilters {
    TIBDate* eDBDatum = nullptr;
    TIBComboBox* eDruhPohybu = nullptr;
    TIBComboBox* eDBAdresar = nullptr;
};

// Adds the three filters to the window, in their order.
WorkFilters AddWorkFilters(framework::ListWindow& window);

} // namespace modules::work
