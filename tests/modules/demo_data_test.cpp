// The demo data set fits the schema the program supports and shows every
// state a newcomer should see.
#include "tests/modules/module_fixture.h"
#include "tools/demo_data/demo_data.h"

using namespace Qt::StringLiterals;

namespace {

class DemoData : public modulestest::ModuleFixture {};

TEST_F(DemoData, FillsEveryOrderStateTheArchiveAndTheOtherCasesWithComposedNames)
{
    demodata::Counts counts;
    counts.addresses = 40;
    counts.orders = 200;
    counts.archived = 7;
    counts.complaints = 3;
    counts.service = 4;
    counts.serialNumbers = 5;
    counts.work = 60;
    demodata::fill(db.db(), counts);
    demodata::fill(db.db(), counts);  // a second run adds to the first

    EXPECT_EQ(scalar(u"select count(*) from adresar"_s).toInt(), 80);
    EXPECT_EQ(scalar(u"select count(distinct upper(meno)) from adresar"_s).toInt(), 80) << "names stay unique";
    EXPECT_EQ(scalar(u"select count(*) from adresar where nazov_uplny is distinct from "
                     "substring(meno || iif(trim(telefon)='', '', ', ' || trim(telefon)) || "
                     "iif(trim(email)='', '', ', ' || trim(email)) || iif(trim(mesto)='', '', ', ' || trim(mesto)) "
                     "from 1 for 75)"_s)
                  .toInt(),
              0);
    EXPECT_EQ(scalar(u"select count(*) from ponuky p where p.zaradenie='stav' and p.cislo<10 and not exists "
                     "(select 1 from objednavky o where o.stav=p.cislo)"_s)
                  .toInt(),
              0)
        << "an order in every state";
    EXPECT_EQ(scalar(u"select count(*) from objednavky_archiv"_s).toInt(), 14);
    EXPECT_EQ(scalar(u"select count(*) from objednavky where datum > current_timestamp"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"select count(*) from reklamacie"_s).toInt(), 6);
    EXPECT_EQ(scalar(u"select count(*) from servis"_s).toInt(), 8);
    EXPECT_EQ(scalar(u"select count(*) from vyrobne_cisla"_s).toInt(), 10);
    EXPECT_EQ(scalar(u"select count(*) from vykony"_s).toInt(), 120);
    EXPECT_LE(scalar(u"select count(distinct adresar) from vykony"_s).toInt(), 24) << "a dozen customers a run";
    EXPECT_EQ(scalar(u"select count(*) from vykony where cena <> round(rozsah*cena_mj, 2) or datum > current_date"_s).toInt(), 0)
        << "every total is its product";
}

} // namespace
