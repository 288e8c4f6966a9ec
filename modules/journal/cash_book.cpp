/*
 * Builds the cash book of a period and prints it. periodWhere turns the period's open or bound
 * ends into a where line on a.datum with its parameters. That one line is shared by the entry
 * query and the totals query, so both cover the same rows. CashBookQuery lists the entries with a
 * running balance that starts from everything before the period. ReadCashBookTotals sums the
 * brought-forward balance, receipts, payments and count in whole cents through cents().
 * CashBookVariables formats these for the report, and PrintCashBook reads the totals inside the
 * transaction the print hands it.
 */
#include "modules/journal/cash_book.h"

#include "core/program_config.h"
#include "framework/forms/list_window_print.h"
#include "framework/report/report_data.h"
#include "framework/report/report_defaults.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace modules::journal {

namespace {

// The report template, handed to ensureDefaultReport and then to PrintReport on each print.
constexpr const char* kTemplate = "Pokladna.frf";

// The period as the where line on a.datum (none when both ends are open),
// its parameters into params.
QStringList periodWhere(const CashBookPeriod& period, framework::QueryParams& params)
{
    QStringList conditions;
    // Each bound end adds one condition and one parameter, so a name is in params only when its
    // condition is in the text.
    if (period.od.isValid()) {
        conditions << u"a.datum>=:OD"_s;
        params.append({u"OD"_s, period.od});
    }
    if (period.po.isValid()) {
        conditions << u"a.datum<=:DO"_s;
        params.append({u"DO"_s, period.po});
    }
    if (conditions.isEmpty())
        return {};
    // Example: with both ends set this gives "where a.datum>=:OD and a.datum<=:DO"; with only po
    // set it gives "where a.datum<=:DO".
    return {u"where "_s + conditions.join(u" and "_s)};
}

// The whole amount of a NUMERIC(18,2) sum in cents, without a detour through binary floating point.
qint64 cents(fb::Query& q, int field)
{
    // A sum over no rows is null and counts as zero cents.
    if (q.field(field).isNull())
        return 0;
    QString text = q.field(field).asString().trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    // The fraction is padded or cut to two digits. "12.5" gives whole 12 and fraction "50", so
    // 1250. "-0.50" loses its sign first, gives 50 and returns -50; the sign would have been lost
    // on a whole part of "0".
    const QString fraction = (point < 0 ? QString() : text.mid(point + 1)).leftJustified(2, u'0').left(2);
    const qint64 value = whole.toLongLong() * 100 + fraction.toLongLong();
    return negative ? -value : value;
}

QString money(qint64 value)
{
    // Turned into a double only to be shown with two decimals; every sum and balance stays in
    // integer cents.
    return report::displayText(QVariant(double(value) / 100.0), 2);
}

} // namespace

CashBookTotals ReadCashBookTotals(fb::Query& q, const CashBookPeriod& period)
{
    CashBookTotals totals;
    // With an open start nothing comes before the period, so prevod stays 0.
    if (period.od.isValid()) {
        q.close();
        q.sql = QStringList{u"select sum(a.prijem),sum(a.vydaj) from dennik a where a.datum<:OD"_s};
        q.setParam(u"OD"_s, period.od);
        q.execute();
        // Example: 1500.00 received and 400.25 paid before od give 150000 - 40025 = 109975 cents
        // brought forward.
        totals.prevod = cents(q, 0) - cents(q, 1);
        q.close();
    }
    q.close();
    q.sql = QStringList{u"select count(*),sum(a.prijem),sum(a.vydaj) from dennik a"_s};
    framework::QueryParams params;
    // This is the same where line CashBookQuery uses, so the count and sums cover exactly the
    // listed entries.
    q.sql << periodWhere(period, params);
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.execute();
    totals.pocet = q.field(0).asInt();
    totals.prijmy = cents(q, 1);
    totals.vydaje = cents(q, 2);
    q.close();
    return totals;
}

framework::ListQuery CashBookQuery(const CashBookPeriod& period)
{
    framework::ListQuery query;
    query.lines = {u"select a.jedin,a.datum,b.skratka as doklad,c.meno as partner,"_s,
                   u"d.nazov as clenenie,a.popis,a.prijem,a.vydaj,"_s};
    // The balance after each entry in the order printed, from what came before the period.
    query.lines << (period.od.isValid()
                        ? u"(select coalesce(sum(p.prijem),0)-coalesce(sum(p.vydaj),0) from dennik p where p.datum<:OD)+"_s
                        : QString())
                       + u"sum(coalesce(a.prijem,0)-coalesce(a.vydaj,0)) over (order by a.datum,a.jedin) as zostatok"_s;
    query.lines << u"from dennik a"_s << u"left join druhy_dokladov b on b.jedin=a.druh_dokladu"_s
                << u"left join adresar c on c.jedin=a.adresar"_s << u"left join dennik_clenenie d on d.jedin=a.clenenie"_s;
    // This adds :OD only when od is valid, the same test that put the brought-forward subquery
    // above, so the subquery's parameter exists exactly when it is used.
    query.lines << periodWhere(period, query.params);
    // The window's order by a.datum,a.jedin is this order, so each row's zostatok is the balance
    // after that row as printed; jedin settles entries of one day.
    query.lines << u"order by a.datum,a.jedin"_s;
    return query;
}

QList<QPair<QString, QVariant>> CashBookVariables(const CashBookPeriod& period, const CashBookTotals& totals)
{
    // An open end is printed as an empty text.
    const auto date = [](const QDate& d) { return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : QString(); };
    return {{u" Pokladničná kniha"_s, QString()},
            {u"OD"_s, date(period.od)},
            {u"DO"_s, date(period.po)},
            {u"PREVOD"_s, money(totals.prevod)},
            {u"PRIJMY"_s, money(totals.prijmy)},
            {u"VYDAJE"_s, money(totals.vydaje)},
            {u"KONECNY_ZOSTATOK"_s, money(totals.zostatok())},
            {u"POCET"_s, totals.pocet}};
}

void PrintCashBook(fb::Database& database, QWidget* parent, const CashBookPeriod& period)
{
    report::ensureDefaultReport(ProgramConfig.Reports, QString::fromLatin1(kTemplate));
    const framework::ListQuery query = CashBookQuery(period);
    framework::PrintReport(database, parent, u"Pokladničná kniha"_s, QString::fromLatin1(kTemplate), query.lines,
                           query.params, [&](fb::Transaction& snapshot) {
                               fb::Query q(database, snapshot);
                               // The totals are read on the snapshot PrintReport passes in, so
                               // they come from the same transaction as the printed lines. The
                               // closing balance then equals the last row's zostatok.
                               return CashBookVariables(period, ReadCashBookTotals(q, period));
                           });
}

} // namespace modules::journal
