// The demo data set fits the schema the program supports and shows every
// state a newcomer should see.
#include "modules/cases/case_deadlines.h"
#include "tests/modules/module_fixture.h"
#include "tools/demo_data/demo_data.h"

using namespace Qt::StringLiterals;

namespace {

// Adds nothing to ModuleFixture; db, scalar and exec all come from it.
class DemoData : public modulestest::ModuleFixture {};

TEST_F(DemoData, FillsEveryOrderStateTheArchiveAndTheOtherCasesWithComposedNames)
{
    // Each member is the number of rows one fill run adds to its table.
    demodata::Counts counts;
    counts.addresses = 40;
    counts.orders = 200;
    counts.archived = 7;
    counts.complaints = 3;
    counts.service = 4;
    counts.serialNumbers = 5;
    counts.journal = 60;
    counts.mail = 60;
    counts.work = 60;
    demodata::fill(db.db(), counts);
    // Every expected count below is therefore twice the Counts value: 40 addresses give 80, 7
    // archived give 14, 3 complaints 6, 4 service 8, 5 serial numbers 10, and 60 each of journal,
    // mail and work give 120.
    demodata::fill(db.db(), counts);  // a second run adds to the first

    EXPECT_EQ(scalar(u"select count(*) from adresar"_s).toInt(), 80);
    // Comparing upper(meno) makes the check case-blind, so the second run must not repeat any name
    // from the first, even in other letter case.
    EXPECT_EQ(scalar(u"select count(distinct upper(meno)) from adresar"_s).toInt(), 80) << "names stay unique";
    // The full name is meno, then phone, email and city, each added as ", value" only when it is
    // not blank after trimming, all cut to 75 characters; for example meno "A", a blank phone,
    // email "e" and city "c" give "A, e, c". Using is distinct from also counts rows where either
    // side is null.
    EXPECT_EQ(scalar(u"select count(*) from adresar where nazov_uplny is distinct from "
                     "substring(meno || iif(trim(telefon)='', '', ', ' || trim(telefon)) || "
                     "iif(trim(email)='', '', ', ' || trim(email)) || iif(trim(mesto)='', '', ', ' || trim(mesto)) "
                     "from 1 for 75)"_s)
                  .toInt(),
              0);
    // Counts the state codes below 10 offered in ponuky under 'stav' that no order uses; zero
    // means each of them has an order.
    EXPECT_EQ(scalar(u"select count(*) from ponuky p where p.zaradenie='stav' and p.cislo<10 and not exists "
                     "(select 1 from objednavky o where o.stav=p.cislo)"_s)
                  .toInt(),
              0)
        << "an order in every state";
    EXPECT_EQ(scalar(u"select count(*) from objednavky_archiv"_s).toInt(), 14);
    // No order is dated later than now.
    EXPECT_EQ(scalar(u"select count(*) from objednavky where datum > current_timestamp"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"select count(*) from reklamacie"_s).toInt(), 6);
    EXPECT_EQ(scalar(u"select count(*) from servis"_s).toInt(), 8);
    // One set of filing marks; the post numbered 1.. within every year, some shredded.
    EXPECT_EQ(scalar(u"select count(*) from posta_znacky"_s).toInt(), 6);
    EXPECT_EQ(scalar(u"select count(*) from posta"_s).toInt(), 120);
    // A year passes only if its numbers start at 1 and the highest equals the row count, so 1,2,3
    // passes and 1,2,4 fails.
    EXPECT_EQ(scalar(u"select count(*) from (select rok from posta group by rok "
                     "having min(cislo)<>1 or max(cislo)<>count(*))"_s)
                  .toInt(),
              0);
    EXPECT_GT(scalar(u"select count(*) from posta where skartovany=1"_s).toInt(), 0);
    // Each entry's shredding day is its filing date plus its own retention years.
    EXPECT_EQ(scalar(u"select count(*) from posta where datum_skartacie<>dateadd(lehota_skartacie year to datum)"_s)
                  .toInt(),
              0);
    EXPECT_EQ(scalar(u"select count(*) from vyrobne_cisla"_s).toInt(), 10);
    // Serial numbers come in deliveries; complaints find theirs in the register.
    EXPECT_LT(scalar(u"select count(distinct doklad_cislo) from vyrobne_cisla"_s).toInt(), 10);
    EXPECT_GT(scalar(u"select count(*) from reklamacie r where exists "
                     "(select 1 from vyrobne_cisla v where v.cislo=r.cislo)"_s)
                  .toInt(),
              0);
    EXPECT_EQ(scalar(u"select count(distinct stav) from reklamacie"_s).toInt(), 3) << "states in turn";
    EXPECT_EQ(scalar(u"select count(*) from reklamacie where (vratene_zakaznikovi=1 and datum_vratenia is null) "
                     "or (vratene_zakaznikovi=0 and datum_vratenia is not null)"_s)
                  .toInt(),
              0)
        << "a return date exactly on the returned ones";
    EXPECT_EQ(scalar(u"select count(*) from dennik"_s).toInt(), 120);
    // count minus count distinct is zero only when no abbreviation repeats, so the second run
    // reuses the document kinds and adds no duplicates.
    EXPECT_EQ(scalar(u"select count(*) - count(distinct skratka) from druhy_dokladov"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"select count(*) - count(distinct nazov) from dennik_clenenie"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"select count(distinct druh_pohybu) from dennik_clenenie"_s).toInt(), 2) << "both kinds";
    // The amount the category's kind offers, and only that one.
    EXPECT_EQ(scalar(u"select count(*) from dennik a join dennik_clenenie d on d.jedin=a.clenenie where "
                     "(d.druh_pohybu=1 and (a.prijem is null or a.vydaj is not null)) or "
                     "(d.druh_pohybu=-1 and (a.vydaj is null or a.prijem is not null))"_s)
                  .toInt(),
              0);
    EXPECT_EQ(scalar(u"select count(*) from vykony"_s).toInt(), 120);
    // 24 allows at most twelve distinct customers in each of the two runs.
    EXPECT_LE(scalar(u"select count(distinct adresar) from vykony"_s).toInt(), 24) << "a dozen customers a run";
    // The total is quantity times unit price rounded to 2 places; 1.5 × 10.333 = 15.4995 must be
    // stored as 15.50.
    EXPECT_EQ(scalar(u"select count(*) from vykony where cena <> round(rozsah*cena_mj, 2) or datum > current_date"_s).toInt(), 0)
        << "every total is its product";
}

} // namespace

TEST_F(DemoData, TheCasesHaveOverdueComplaintsOneNearItsLimitAndRepeatedSerialNumbers)
{
    demodata::Counts counts;
    counts.addresses = 30;
    counts.orders = 10;
    counts.complaints = 30;
    counts.service = 12;
    counts.serialNumbers = 20;
    // With no journal, mail or work rows, this run fills only addresses, orders and the case
    // tables.
    counts.journal = 0;
    counts.mail = 0;
    counts.work = 0;
    demodata::fill(db.db(), counts);
    EXPECT_GT(modules::CountOverdue(db.db(), 30).complaints, 0);
    // The expression names the table by the alias a, so the query must use reklamacie a; both this
    // call and CountOverdue get the same 30.
    EXPECT_GT(scalar(u"select count(*) from reklamacie a where %1=1"_s.arg(
                  modules::DeadlineStateExpression(modules::CaseKind::Complaint, 30)))
                  .toInt(),
              0)
        << "one near its legal limit";
    // Counts serial numbers that appear on more than one complaint.
    EXPECT_GT(scalar(u"select count(*) from (select cislo from reklamacie group by cislo having count(*)>1)"_s).toInt(), 0);
    EXPECT_GT(scalar(u"select count(*) from servis s where exists (select 1 from reklamacie r where r.cislo=s.cislo)"_s)
                  .toInt(),
              0)
        << "a product both claimed and serviced";
}
