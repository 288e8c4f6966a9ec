#pragma once

// A realistic Slovak data set for trying the program: customers and partners
// with diacritics, orders in every state entered over the last months, a few
// archived orders, some complaints, service jobs and serial numbers, a year
// of the finance journal, the mail book with its filing marks, and the
// priced work of a dozen customers.

#include <QString>

#include <functional>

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
    // Days back the entries spread over; 0: each table's own span (months to
    // a few years).
    int spanDays = 0;
    // Called now and then while a table fills: its name, rows written, rows due.
    std::function<void(const QString& table, int done, int total)> progress;

    // A firm's years of data at scale n: n serial numbers, n/10 addresses,
    // n/5 orders, complaints, service jobs and work entries, n/2 journal and
    // mail entries, spread over ten years.
    static Counts scaled(int n);
};

// Adds the data to a database at the supported version; names already used
// in the address book are not used again. Throws fb::Error.
void fill(fb::Database& db, const Counts& counts = {});

} // namespace demodata
