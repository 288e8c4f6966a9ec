// The lists that a firm's years of data make long read their first screen
// along an index: the engine's plan of each default list query, in both
// directions, navigates the table's index instead of sorting the whole result,
// and finds each joined row by an index.
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "modules/addresses/list_window.h"
#include "modules/complaints/list_window.h"
#include "modules/journal/journal_list.h"
#include "modules/mail/list_window.h"
#include "modules/orders/list_window.h"
#include "modules/serials/list_window.h"
#include "modules/service/list_window.h"
#include "modules/work/list_window.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "tests/modules/module_fixture.h"

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class ListPlans : public modulestest::ModuleFixture {
protected:
    // The plan the engine makes for the window's query as it stands.
    QString planOf(framework::ListWindow& w)
    {
        const framework::ListQuery q = w.BuildQuery();
        fb::Transaction tr(db.db());
        tr.start();
        fb::Query query(db.db(), tr);
        query.sql = q.lines;
        const QString plan = query.plan();
        tr.commit();
        return plan;
    }

    // The plan reads the list's table along index, sorts nothing and finds
    // every joined row, value lists included, by an index.
    static void expectReadAlong(const QString& plan, const QString& index, const std::string& what)
    {
        EXPECT_TRUE(plan.contains(QRegularExpression(u"\\bA ORDER "_s + index + u"\\b"_s)))
            << what << ": " << plan.toStdString();
        EXPECT_FALSE(plan.contains(u"SORT"_s)) << what << ": " << plan.toStdString();
        EXPECT_FALSE(plan.contains(u"NATURAL"_s)) << what << ": " << plan.toStdString();
    }
};

TEST_F(ListPlans, DefaultListsNavigateAnIndexInBothDirections)
{
    struct Case {
        const char* list;
        std::function<std::unique_ptr<framework::ListWindow>(fb::Database&)> open;
        QString ascending;   // the index the plan reads the table along
        QString descending;
    } cases[] = {
        {"orders", [](fb::Database& d) { return std::make_unique<TfrmEObjednavky>(d); },
         u"IDX_OBJEDNAVKY_DATUM_JEDIN"_s, u"IDX_OBJEDNAVKY_DATUM_JEDIN_D"_s},
        {"complaints", [](fb::Database& d) { return std::make_unique<TfrmEReklamacie>(d); },
         u"PK_REKLAMACIE"_s, u"IDX_REKLAMACIE_JEDIN_D"_s},
        {"service", [](fb::Database& d) { return std::make_unique<TfrmEServis>(d); },
         u"PK_SERVIS"_s, u"IDX_SERVIS_JEDIN_D"_s},
        {"mail", [](fb::Database& d) { return std::make_unique<TfrmEPosta>(d); },
         u"UK_POSTA_ROK_CISLO"_s, u"IDX_POSTA_ROK_CISLO_D"_s},
        {"address book", [](fb::Database& d) { return std::make_unique<TfrmCAdresar>(d); },
         u"IDX_ADRESAR_ZOZNAM"_s, u"IDX_ADRESAR_ZOZNAM_D"_s},
        // Sorted to the supplier's name too, through the row's own copy of it.
        {"serial numbers", [](fb::Database& d) { return std::make_unique<TfrmEVyrobneCisla>(d); },
         u"IDX_VYROBNE_CISLA_ZOZNAM"_s, u"IDX_VYROBNE_CISLA_ZOZNAM_D"_s},
        // By the document type, date, partner and category the entries keep
        // copies of, then the rest; their other titles sort the result (an
        // index per title would rewrite every entry naming a renamed text).
        {"journal", [](fb::Database& d) { return std::make_unique<TfrmEDennik>(d); },
         u"IDX_DENNIK_DOKLAD"_s, u"IDX_DENNIK_DOKLAD_D"_s},
        {"work", [](fb::Database& d) { return std::make_unique<TfrmEVykony>(d); },
         u"IDX_VYKONY_DATUM"_s, u"IDX_VYKONY_DATUM_D"_s},
    };
    for (const Case& c : cases) {
        std::unique_ptr<framework::ListWindow> w = c.open(db.db());
        for (const auto& [direction, index] : {std::pair{u" ASC"_s, c.ascending}, std::pair{u" DESC"_s, c.descending}}) {
            w->Smer = direction;
            expectReadAlong(planOf(*w), index, c.list + direction.toStdString());
        }
    }
}

// A click on any sortable title, in either direction, reads the first screen
// along an index that covers the whole sort, as the default sort does.
TEST_F(ListPlans, EveryTitleClickNavigatesAnIndexInBothDirections)
{
    struct Title {
        QString field;
        QString ascending;  // the index the plan reads the table along; the
                            // descending one is its "_D" twin unless named
        QString descending = {};
    };
    struct Case {
        const char* list;
        std::function<std::unique_ptr<framework::ListWindow>(fb::Database&)> open;
        std::vector<Title> titles;
    } cases[] = {
        {"orders",
         [](fb::Database& d) { return std::make_unique<TfrmEObjednavky>(d); },
         {{u"DATUM"_s, u"IDX_OBJEDNAVKY_DATUM_JEDIN"_s},
          {u"JEDIN"_s, u"PK_OBJEDNAVKY"_s, u"IDX_OBJEDNAVKY_JEDIN_D"_s},
          {u"TYP"_s, u"IDX_OBJEDNAVKY_TYP_DATUM"_s},
          {u"ADRESAR"_s, u"IDX_OBJEDNAVKY_ADRESAR_DATUM"_s},
          {u"COMPUTER_NAME"_s, u"IDX_OBJEDNAVKY_CN_DATUM"_s},
          {u"STAV"_s, u"IDX_OBJEDNAVKY_STAV_DATUM"_s}}},
        {"complaints",
         [](fb::Database& d) { return std::make_unique<TfrmEReklamacie>(d); },
         {{u"JEDIN"_s, u"PK_REKLAMACIE"_s, u"IDX_REKLAMACIE_JEDIN_D"_s},
          {u"DATUM"_s, u"IDX_REKLAMACIE_DATUM_JEDIN"_s},
          {u"TYP"_s, u"IDX_REKLAMACIE_TYP_JEDIN"_s},
          {u"ADRESAR"_s, u"IDX_REKLAMACIE_ADRESAR_JEDIN"_s},
          {u"ODOSLANE_ADRESAR"_s, u"IDX_REKLAMACIE_ODOSLANE_JEDIN"_s},
          {u"PREDMET"_s, u"IDX_REKLAMACIE_PREDMET_JEDIN"_s},
          {u"STAV"_s, u"IDX_REKLAMACIE_STAV_JEDIN"_s},
          {u"ZMENENE"_s, u"IDX_REKLAMACIE_ZMENENE_JEDIN"_s},
          {u"DATUM_PREDPOKLADANY"_s, u"IDX_REKLAMACIE_TERMIN_JEDIN"_s}}},
        {"service",
         [](fb::Database& d) { return std::make_unique<TfrmEServis>(d); },
         {{u"JEDIN"_s, u"PK_SERVIS"_s, u"IDX_SERVIS_JEDIN_D"_s},
          {u"DATUM"_s, u"IDX_SERVIS_DATUM_JEDIN"_s},
          {u"TYP"_s, u"IDX_SERVIS_TYP_JEDIN"_s},
          {u"ADRESAR"_s, u"IDX_SERVIS_ADRESAR_JEDIN"_s},
          {u"PREDMET"_s, u"IDX_SERVIS_PREDMET_JEDIN"_s},
          {u"STAV"_s, u"IDX_SERVIS_STAV_JEDIN"_s},
          {u"ZMENENE"_s, u"IDX_SERVIS_ZMENENE_JEDIN"_s},
          {u"DATUM_PREDPOKLADANY"_s, u"IDX_SERVIS_TERMIN_JEDIN"_s}}},
        {"address book",
         [](fb::Database& d) { return std::make_unique<TfrmCAdresar>(d); },
         {{u"MENO"_s, u"IDX_ADRESAR_ZOZNAM"_s},
          {u"ULICA"_s, u"IDX_ADRESAR_ULICA_ZOZNAM"_s},
          {u"MESTO"_s, u"IDX_ADRESAR_MESTO_ZOZNAM"_s},
          {u"TELEFON"_s, u"IDX_ADRESAR_TELEFON_ZOZNAM"_s},
          {u"EMAIL"_s, u"IDX_ADRESAR_EMAIL_ZOZNAM"_s}}},
        {"serial numbers",
         [](fb::Database& d) { return std::make_unique<TfrmEVyrobneCisla>(d); },
         {{u"DATUM"_s, u"IDX_VYROBNE_CISLA_ZOZNAM"_s},
          {u"TYP"_s, u"IDX_VYROBNE_CISLA_TYP_DATUM"_s},
          {u"CISLO"_s, u"IDX_VYROBNE_CISLA_CISLO_DATUM"_s},
          {u"ADRESAR"_s, u"IDX_VYROBNE_CISLA_DODAVATEL"_s}}},
        {"mail",
         [](fb::Database& d) { return std::make_unique<TfrmEPosta>(d); },
         {{u"ROK"_s, u"UK_POSTA_ROK_CISLO"_s, u"IDX_POSTA_ROK_CISLO_D"_s},
          {u"CISLO"_s, u"IDX_POSTA_CISLO_ROK"_s},
          {u"DRUH_POSTY_TEXT"_s, u"IDX_POSTA_DRUH_ZOZNAM"_s},
          {u"POSTA_ZNACKA"_s, u"IDX_POSTA_ZNACKA_ZOZNAM"_s},
          {u"DATUM"_s, u"IDX_POSTA_DATUM_ZOZNAM"_s},
          {u"NAZOV_UPLNY"_s, u"IDX_POSTA_ADRESAR_ZOZNAM"_s},
          {u"POPIS"_s, u"IDX_POSTA_POPIS_ZOZNAM"_s}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<framework::ListWindow> w = c.open(db.db());
        std::vector<bool> covered(std::size_t(w->gr1->ColumnCount()));
        for (const Title& t : c.titles) {
            int column = -1;
            for (int i = 0; i < w->gr1->ColumnCount(); ++i)
                if (w->gr1->Column(i)->FieldName == t.field)
                    column = i;
            ASSERT_GE(column, 0) << c.list << ": " << t.field.toStdString();
            covered[std::size_t(column)] = true;
            w->gr1->SetActiveTitleIndex(column + w->gr1->GetIndicatorOffset());
            const QString descending = t.descending.isEmpty() ? t.ascending + u"_D"_s : t.descending;
            for (const auto& [direction, index] : {std::pair{u" ASC"_s, t.ascending}, std::pair{u" DESC"_s, descending}}) {
                w->Smer = direction;
                expectReadAlong(planOf(*w), index,
                                std::string(c.list) + " " + t.field.toStdString() + direction.toStdString());
            }
        }
        // No sortable title left out of the table.
        for (int i = 0; i < w->gr1->ColumnCount(); ++i)
            EXPECT_TRUE(covered[std::size_t(i)] || w->gr1->Column(i)->OrderBy.trimmed().isEmpty())
                << c.list << ": " << w->gr1->Column(i)->FieldName.toStdString();
    }
}

// Under a filter that keeps few rows (a partner or customer, a description)
// or the marked rows alone, walking the whole index to find them costs more
// than sorting them: those lists sort by the joined texts, the same order,
// and read the rows kept by their own index; without it they walk again.
TEST_F(ListPlans, TheJournalAndWorkListsSortTheFewRowsANarrowFilterKeeps)
{
    exec(u"insert into adresar (jedin, meno, nazov_uplny) values (901, 'Alfa', 'Alfa, Nitra')"_s);
    exec(u"insert into druhy_dokladov (jedin, skratka, nazov) values (901, 'PPD', 'Príjmový doklad')"_s);
    exec(u"insert into dennik (jedin, druh_dokladu, datum, adresar) values (901, 901, '2026-01-05', 901)"_s);
    auto journal = openList<TfrmEDennik>();
    auto work = openList<TfrmEVykony>();
    struct Case {
        const char* name;
        framework::ListWindow* list;
        std::function<void()> narrow;
        QString reads;  // how the kept rows are found
        QString walks;  // the default sort's index, walked without the filter
    } cases[] = {
        {"journal, partner", journal.get(), [&] { journal->eDBAdresar->FindIt(901); }, u"FK_DENNIK_ADRESAR"_s,
         u"IDX_DENNIK_DOKLAD"_s},
        {"journal, description", journal.get(), [&] { journal->eDBPopis->setText(u"nájom"_s); }, u"NATURAL"_s,
         u"IDX_DENNIK_DOKLAD"_s},
        {"journal, marked only", journal.get(),
         [&] {
             ASSERT_TRUE(journal->Locate(901));
             journal->gr1->CheckRow();
             journal->btnOznacene->setChecked(true);
         },
         u"PK_DENNIK"_s, u"IDX_DENNIK_DOKLAD"_s},
        {"work, customer", work.get(), [&] { work->eDBAdresar->FindIt(901); }, u"FK_VYKONY_ADRESAR"_s,
         u"IDX_VYKONY_DATUM"_s},
    };
    for (const Case& c : cases) {
        c.narrow();
        c.list->Refresh();
        const QString narrowed = planOf(*c.list);
        EXPECT_TRUE(narrowed.contains(u"SORT"_s) && narrowed.contains(c.reads)) << c.name << ": " << narrowed.toStdString();
        c.list->btnFilterZrusClick(false);
        c.list->btnOznacene->setChecked(false);
        c.list->gr1->UnCheckAll();
        c.list->Refresh();
        const QString whole = planOf(*c.list);
        EXPECT_TRUE(whole.contains(u"A ORDER "_s + c.walks) && !whole.contains(u"SORT"_s))
            << c.name << ", filter cleared: " << whole.toStdString();
    }
}

// A category keeps a seventh of the entries, but often all of one document
// type: the walk along the default order checks each entry's category by its
// index, not by reading the entry.
TEST_F(ListPlans, TheJournalWalksItsOrderCheckingTheCategoryByItsIndex)
{
    exec(u"insert into dennik_clenenie (jedin, nazov) values (901, 'Tržby')"_s);
    auto journal = openList<TfrmEDennik>();
    journal->eDBClenenie->FindIt(901);
    for (const auto& [direction, index] : {std::pair{u" ASC"_s, u"IDX_DENNIK_DOKLAD"_s},
                                           std::pair{u" DESC"_s, u"IDX_DENNIK_DOKLAD_D"_s}}) {
        journal->Smer = direction;
        journal->Refresh();
        const QString plan = planOf(*journal);
        EXPECT_TRUE(plan.contains(u"A ORDER "_s + index + u" INDEX (IDX_DENNIK_CLENENIE)"_s))
            << direction.toStdString() << ": " << plan.toStdString();
    }
}

} // namespace
