/*
 * Builds the deadline SQL for complaints and service jobs from three fragments over a table alias:
 * the case is still open, it is late, and it is near the legal limit. OverdueCondition joins open
 * and late, and DeadlineStateExpression ranks each row 2, 1 or 0 from the same fragments.
 * AddDeadline puts the column, its state and a filter into a case list. CountOverdue runs the
 * overdue condition against both case tables in one query.
 */
#include "modules/cases/case_deadlines.h"

#include "controls/check_box.h"
#include "core/settings_store.h"
#include "core/unit_of_work.h"
#include "framework/forms/list_window.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

namespace modules {
namespace {

// The case is still ours to settle.
QString openCondition(CaseKind kind, const QString& a)
{
    // coalesce makes a null flag count as not returned and a null state count as 0, so rows never
    // filled in still count as open.
    const QString notReturned = QStringLiteral("coalesce(%1.vratene_zakaznikovi,0)<>1").arg(a);
    // Complaints stay open in states 0 and 5, service jobs only in state 0.
    if (kind == CaseKind::Complaint)
        return notReturned + QStringLiteral(" and coalesce(%1.stav,0) in (0,5)").arg(a);
    return notReturned + QStringLiteral(" and coalesce(%1.stav,0)=0").arg(a);
}

QString lateCondition(CaseKind kind, int legalDays, const QString& a)
{
    const QString expected = QStringLiteral("%1.datum_predpokladany<current_date").arg(a);
    if (kind == CaseKind::Service)
        return expected;
    // The first arg fills %1 and %2 and the second fills %3. A complaint is late once either date
    // has passed: with legalDays 30, a case dated d is late from d+31 on.
    return QStringLiteral("(%1 or %2.datum+%3<current_date)").arg(expected, a).arg(legalDays);
}

// Service jobs have no legal limit.
QString nearCondition(CaseKind kind, int legalDays, const QString& a)
{
    if (kind == CaseKind::Service)
        return QStringLiteral("1=0");
    // With legalDays 30, a case dated d is near from d+27 on. Overdue rows match too, which is why
    // the state expression tests overdue first.
    return QStringLiteral("%1.datum+%2<=current_date+3").arg(a).arg(legalDays);
}

} // namespace

QString OverdueCondition(CaseKind kind, int legalDays, const QString& alias)
{
    return QStringLiteral("(%1 and %2)").arg(openCondition(kind, alias), lateCondition(kind, legalDays, alias));
}

QString DeadlineStateExpression(CaseKind kind, int legalDays, const QString& alias)
{
    // CASE takes the first branch that holds. Near also needs the case to be open, so a returned
    // complaint past its limit gets 0.
    return QStringLiteral("case when %1 then 2 when %2 and %3 then 1 else 0 end")
        .arg(OverdueCondition(kind, legalDays, alias), openCondition(kind, alias),
             nearCondition(kind, legalDays, alias));
}

TIBCheckBox* AddDeadline(framework::ListWindow& list, CaseKind kind)
{
    // The lambda below captures this value, so the filter keeps the setting read here.
    const int days = ProgramSettings.REKLAMACIE_LEHOTA_DNI;
    // After the first line of the select list, which ends with a comma.
    list.Select.insert(1, QStringLiteral("a.datum_predpokladany,%1 as termin_stav,")
                              .arg(DeadlineStateExpression(kind, days)));
    TKvoColumn* column = list.AddColumn(kDeadlineColumn, QStringLiteral("Termín"), QStringLiteral("a.datum_predpokladany"), 85);
    column->DisplayFormat = QStringLiteral("dd.MM.yyyy");
    column->Alignment = Qt::AlignCenter;
    auto* box = new TIBCheckBox;
    box->setObjectName(QStringLiteral("eLenPoTermine"));
    // No line while the box is unticked, so the list is not narrowed.
    list.AddFilter(QStringLiteral("Len po termíne:"), box, [box, kind, days]() -> std::optional<framework::FilterLine> {
        if (!box->isChecked())
            return std::nullopt;
        return framework::FilterLine{OverdueCondition(kind, days), {}};
    });
    return box;
}

OverdueCounts CountOverdue(fb::Database& database, int legalDays)
{
    fb::Transaction t(database);
    t.params = core::ListReadTransaction();
    t.start();
    fb::Query q(database, t);
    // Both counts come back as one row from rdb$database, Firebird's one-row system table, so a
    // single execute reads both.
    q.sql << QStringLiteral("select (select count(*) from reklamacie a where %1),")
                 .arg(OverdueCondition(CaseKind::Complaint, legalDays))
          << QStringLiteral("(select count(*) from servis a where %1) from rdb$database")
                 .arg(OverdueCondition(CaseKind::Service, legalDays));
    q.execute();
    // Field 0 is the complaints subselect and field 1 is the service one, in the order they were
    // written.
    const OverdueCounts counts{q.field(0).asInt(), q.field(1).asInt()};
    q.close();
    t.commit();
    return counts;
}

} // namespace modules
