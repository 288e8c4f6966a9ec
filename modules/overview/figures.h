#pragma once

// The figures of the overview for one calendar year, each worked out by the
// database in one aggregate query over the year's index range, so a database
// of millions of cases answers at once.
//
// A case is received on its date and settled on the day its product went
// back to the customer (returned, with its return date).

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace overview {

using Months = std::array<qint64, 12>;  // January first

// Complaints and service jobs received and settled in each month.
struct ReceivedSettled {
    Months complaintsReceived{};
    Months complaintsSettled{};
    Months serviceReceived{};
    Months serviceSettled{};
};

// The cases received in the year, counted by the state they are in today.
struct StateCount {
    int kind = 0;   // 1 complaints, 2 service
    int state = 0;  // the stored code
    QString text;   // its text in the value list (the code when it has none)
    qint64 count = 0;
};

// The average whole days from intake to settlement of the cases settled in
// each month; none in a month without a settled case.
struct DaysToSettle {
    std::array<std::optional<double>, 12> complaints{};
    std::array<std::optional<double>, 12> service{};
};

// The journal's receipts and payments of each month in cents (exact); the
// month's balance is receipts minus payments.
struct JournalMonths {
    Months receiptsCents{};
    Months paymentsCents{};
    qint64 balanceCents(int month) const { return receiptsCents[month] - paymentsCents[month]; }
};

inline constexpr int kComplaints = 1;
inline constexpr int kService = 2;

// Each reads in the given transaction (started by the caller); database
// errors are thrown as fb::Error.
ReceivedSettled QueryReceivedSettled(fb::Database& db, fb::Transaction& tr, int year);
QList<StateCount> QueryStatesToday(fb::Database& db, fb::Transaction& tr, int year);
DaysToSettle QueryDaysToSettle(fb::Database& db, fb::Transaction& tr, int year);
JournalMonths QueryJournalMonths(fb::Database& db, fb::Transaction& tr, int year);
// The first year that holds a case or a journal entry; none in an empty database.
std::optional<int> QueryFirstYear(fb::Database& db, fb::Transaction& tr);

} // namespace overview
