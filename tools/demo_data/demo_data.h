#pragma once

// A realistic Slovak data set for trying the program: customers and partners
// with diacritics, orders in every state entered over the last months, a few
// archived orders, some complaints, service jobs and serial numbers, a year
// of the finance journal, the mail book with its filing marks, and the
// priced work of a dozen customers.

#include <QString>

namespace fb {
class Database;
}

namespace demodata {

struct Counts {
    int addresses = 300;
    int orders = 1500;
    int archived = 60;
    int complaints = 40;  // each of these three only where its table exists
    int service = 40;
    int serialNumbers = 80;
    int journal = 600;  // with its document types and categories
    int mail = 300;  // over the last four years, with the filing marks
    int work = 240;  // work entries of the first dozen customers over half a year
};

// Adds the data to a database at the supported version; names already used
// in the address book are not used again. Throws fb::Error.
void fill(fb::Database& db, const Counts& counts = {});

} // namespace demodata
