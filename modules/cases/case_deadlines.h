#pragma once

// The deadlines of the customer cases, written once as SQL so the lists, their
// filter and the main window's count cannot disagree. A complaint is overdue
// while its product is still with us, its state is "nevybavené" or "v servise"
// and its expected date or its legal limit (its date plus
// REKLAMACIE_LEHOTA_DNI days) has passed; a service job while it is not
// returned, not finished and its expected date has passed. A complaint whose
// legal limit is at most three days away is near its limit.

#include <QString>

class TIBCheckBox;

namespace fb {
class Database;
}

namespace framework {
class ListWindow;
}

namespace modules {

enum class CaseKind { Complaint, Service };

// The state of a row's deadline, as the expression below gives it.
enum DeadlineState { dsInTime = 0, dsNearLimit = 1, dsOverdue = 2 };

// Condition on the case table under alias: the case is overdue. legalDays
// counts only for complaints.
QString OverdueCondition(CaseKind kind, int legalDays, const QString& alias = QStringLiteral("a"));
// 0, 1 or 2 (DeadlineState) for each row of the case table under alias.
QString DeadlineStateExpression(CaseKind kind, int legalDays, const QString& alias = QStringLiteral("a"));

// The field names the lists select and paint by.
inline const QString kDeadlineColumn = QStringLiteral("DATUM_PREDPOKLADANY");
inline const QString kDeadlineStateField = QStringLiteral("TERMIN_STAV");

// Adds to a case list (alias a, select list on its first line) the expected
// date and its state, the sortable column "Termín" and the filter check box
// "Len po termíne:". Call before FormCreate.
TIBCheckBox* AddDeadline(framework::ListWindow& list, CaseKind kind);

struct OverdueCounts {
    int complaints = 0;
    int service = 0;
};

// The overdue complaints and service jobs now, read in a short read-only
// transaction of its own. Throws fb::Error.
OverdueCounts CountOverdue(fb::Database& database, int legalDays);

} // namespace modules
