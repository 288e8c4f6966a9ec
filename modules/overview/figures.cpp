/*
 * Reads the overview's yearly figures from the complaints, service and journal tables, each in one
 * aggregate query grouped by month or by state. setYear binds the year's bounds, and eachMonth
 * runs a query and routes each row to its month slot. Each Query function then fills its result
 * type from those rows. Every function reads in the caller's transaction and closes its query
 * before returning.
 */
#include "modules/overview/figures.h"

#include "platform/fb/query.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace overview {
namespace {

// The year as a half-open range of dates, so every condition is an index range.
void setYear(fb::Query& q, int year)
{
    // For year Y, OD is 1 January of Y and DO is 1 January of Y+1; with datum>=:OD and datum<:DO,
    // the last day of Y is inside and nothing of Y+1 is.
    q.setParam(u"OD"_s, QDate(year, 1, 1));
    q.setParam(u"DO"_s, QDate(year + 1, 1, 1));
}

// Runs the year's query and hands each row with a month in COLUMN to ROW
// with the month's index (0 for January).
template <class Row>
void eachMonth(fb::Query& q, int year, int column, Row row)
{
    setYear(q, year);
    for (q.execute(); !q.eof(); q.next()) {
        const int month = q.field(column).asInt();
        // A row whose month is outside 1 to 12 is skipped, so ROW only ever sees indices 0 to 11.
        if (month >= 1 && month <= 12)
            row(month - 1);
    }
    q.close();
}

} // namespace

ReceivedSettled QueryReceivedSettled(fb::Database& db, fb::Transaction& tr, int year)
{
    fb::Query q(db, tr);
    // Each of the four branches counts into its own column, with zeros in the others. The outer
    // sum per month merges them, so any month seen by any branch yields one row.
    q.sql = QStringList{
        u"select m,sum(rp),sum(rv),sum(sp),sum(sv) from ("_s,
        u"select extract(month from datum) as m,count(*) as rp,0 as rv,0 as sp,0 as sv from reklamacie"_s,
        u"where datum>=:OD and datum<:DO group by 1"_s,
        u"union all select extract(month from datum_vratenia),0,count(*),0,0 from reklamacie"_s,
        u"where datum_vratenia>=:OD and datum_vratenia<:DO and vratene_zakaznikovi=1 group by 1"_s,
        u"union all select extract(month from datum),0,0,count(*),0 from servis"_s,
        u"where datum>=:OD and datum<:DO group by 1"_s,
        u"union all select extract(month from datum_vratenia),0,0,0,count(*) from servis"_s,
        u"where datum_vratenia>=:OD and datum_vratenia<:DO and vratene_zakaznikovi=1 group by 1"_s,
        u") group by m"_s};
    ReceivedSettled r;
    eachMonth(q, year, 0, [&](int m) {
        r.complaintsReceived[m] = q.field(1).asInt64();
        r.complaintsSettled[m] = q.field(2).asInt64();
        r.serviceReceived[m] = q.field(3).asInt64();
        r.serviceSettled[m] = q.field(4).asInt64();
    });
    return r;
}

QList<StateCount> QueryStatesToday(fb::Database& db, fb::Transaction& tr, int year)
{
    fb::Query q(db, tr);
    q.sql = QStringList{
        u"select x.druh,x.stav,p.text,x.pocet from ("_s,
        u"select 1 as druh,stav,count(*) as pocet from reklamacie where datum>=:OD and datum<:DO group by stav"_s,
        u"union all select 2,stav,count(*) from servis where datum>=:OD and datum<:DO group by stav) x"_s,
        u"left join ponuky p on p.cislo=x.stav"_s,
        u"and p.zaradenie=iif(x.druh=1,'stav_reklamacie','stav_servisu')"_s,
        u"order by x.druh,x.stav"_s};
    setYear(q, year);
    QList<StateCount> r;
    for (q.execute(); !q.eof(); q.next()) {
        StateCount s;
        s.kind = q.field(0).asInt();
        s.state = q.field(1).asInt();
        // Without a value-list text the code is shown as a number, and a case with no code at all
        // is labelled bez stavu.
        s.text = q.field(2).isNull() ? (q.field(1).isNull() ? u"bez stavu"_s : QString::number(s.state))
                                     : q.field(2).asString();
        s.count = q.field(3).asInt64();
        r << s;
    }
    q.close();
    return r;
}

DaysToSettle QueryDaysToSettle(fb::Database& db, fb::Transaction& tr, int year)
{
    fb::Query q(db, tr);
    // In the database, date minus date gives whole days, and the cast to double before avg keeps
    // the average's fraction. Cases without an intake date are left out.
    q.sql = QStringList{
        u"select druh,m,avg(cast(dni as double precision)) from ("_s,
        u"select 1 as druh,extract(month from datum_vratenia) as m,datum_vratenia-datum as dni from reklamacie"_s,
        u"where datum_vratenia>=:OD and datum_vratenia<:DO and vratene_zakaznikovi=1 and datum is not null"_s,
        u"union all select 2,extract(month from datum_vratenia),datum_vratenia-datum from servis"_s,
        u"where datum_vratenia>=:OD and datum_vratenia<:DO and vratene_zakaznikovi=1 and datum is not null"_s,
        u") group by druh,m"_s};
    DaysToSettle r;
    // The month is the second column here, so eachMonth reads column 1, and the kind in column 0
    // picks the array.
    eachMonth(q, year, 1, [&](int m) {
        if (!q.field(2).isNull())
            (q.field(0).asInt() == kComplaints ? r.complaints : r.service)[m] = q.field(2).asDouble();
    });
    return r;
}

JournalMonths QueryJournalMonths(fb::Database& db, fb::Transaction& tr, int year)
{
    fb::Query q(db, tr);
    // In cents as whole numbers: the sums stay exact on their way out.
    q.sql = QStringList{
        u"select extract(month from datum),"_s,
        u"cast(coalesce(sum(prijem),0)*100 as bigint),cast(coalesce(sum(vydaj),0)*100 as bigint)"_s,
        u"from dennik where datum>=:OD and datum<:DO group by 1"_s};
    JournalMonths r;
    eachMonth(q, year, 0, [&](int m) {
        r.receiptsCents[m] = q.field(1).asInt64();
        r.paymentsCents[m] = q.field(2).asInt64();
    });
    return r;
}

std::optional<int> QueryFirstYear(fb::Database& db, fb::Transaction& tr)
{
    fb::Query q(db, tr);
    // Each minimum is the first key of its date index.
    q.sql = QStringList{u"select extract(year from minvalue(coalesce(r,s,d),coalesce(s,r,d),coalesce(d,r,s))) from ("_s,
                        u"select (select min(datum) from reklamacie) as r,(select min(datum) from servis) as s,"_s,
                        u"(select min(datum) from dennik) as d from rdb$database)"_s};
    // Each coalesce replaces the null minimum of an empty table with another table's. For example,
    // with no complaints the three arguments become s, s and d, giving the smaller of s and d.
    // With all three tables empty the result is null and the year stays empty.
    q.execute();
    std::optional<int> year;
    if (!q.eof() && !q.field(0).isNull())
        year = q.field(0).asInt();
    q.close();
    return year;
}

} // namespace overview
