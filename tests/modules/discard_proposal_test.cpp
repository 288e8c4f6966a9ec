// The mail book's discard proposal: the entries whose shredding day has come,
// by filing mark with their years and counts, printed through the report
// engine, and then exactly those entries flagged shredded in one transaction,
// also while another workstation holds or changes one of them.
#include "controls/date_edit.h"
#include "controls/kvo_button.h"
#include "core/program_config.h"
#include "framework/report/print_window.h"
#include "modules/mail/discard_proposal.h"
#include "modules/mail/discard_record.h"
#include "platform/computer_name.h"
#include "modules/mail/list_window.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "tests/modules/module_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using modulestest::key;

namespace {

// Every test starts from two contacts, three marks and eight entries, then opens the proposal
// through proposal().
class Vyradenie : public modulestest::ModuleFixture {
protected:
    Vyradenie()
    {
        // post() below always sets adresar 1.
        contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s});
        // The marks' own periods are 5, 10 and 1 years, while post() files each entry with 5.
        mark(1, u"BEZ"_s, u"Bežná korešpondencia"_s, 5);
        mark(2, u"ZML"_s, u"Zmluvy"_s, 10);
        mark(3, u"OZN"_s, u"Oznámenia"_s, 1);
        // Due by 2023-12-31 are entries 1, 2 and 3 under BEZ (2015–2017) and 6 and 7 under ZML
        // (2010–2012), which makes five. Entry 4 is already shredded, 5 falls due in 2025 and 8 on
        // 2024-03-01.
        post(1, 2015, 1, 1, u"2015-03-01"_s, u"2020-03-01"_s);
        post(2, 2016, 4, 1, u"2016-05-01"_s, u"2021-05-01"_s);
        post(3, 2017, 2, 1, u"2017-07-01"_s, u"2022-07-01"_s);
        post(4, 2017, 3, 1, u"2017-08-01"_s, u"2022-08-01"_s, 1);  // shredded already
        post(5, 2020, 1, 1, u"2020-01-10"_s, u"2025-01-10"_s);     // not yet
        post(6, 2010, 7, 2, u"2010-02-01"_s, u"2020-02-01"_s);
        post(7, 2012, 9, 2, u"2012-04-01"_s, u"2022-04-01"_s);
        post(8, 2023, 5, 3, u"2023-03-01"_s, u"2024-03-01"_s);     // due on the first of March 2024
    }

    void mark(int jedin, const QString& skratka, const QString& nazov, int lehota)
    {
        // Values are spliced straight into the SQL, so the text must not contain quotes.
        exec(u"insert into posta_znacky (jedin, skratka, nazov, lehota) values (%1, '%2', '%3', %4)"_s.arg(jedin)
                 .arg(skratka, nazov)
                 .arg(lehota));
    }
    void post(int jedin, int rok, int cislo, int znacka, const QString& datum, const QString& skartacia,
              int skartovany = 0)
    {
        // %1 fills both jedin and the description 'list %1', and the paired arg fills %5 and %6.
        // lehota_skartacie is always 5 whatever the mark.
        exec(u"insert into posta (jedin, rok, cislo, druh_posty, posta_znacka, datum, lehota_skartacie, "
             "datum_skartacie, adresar, popis, registraturna_znacka, skartovany) values "
             "(%1, %2, %3, 1, %4, '%5', 5, '%6', 1, 'list %1', 'R-1', %7)"_s.arg(jedin)
                 .arg(rok)
                 .arg(cislo)
                 .arg(znacka)
                 .arg(datum, skartacia)
                 .arg(skartovany));
    }

    // "BEZ 2015-2017 3": each group's mark, years and count, in the list's order.
    static QStringList groups(framework::ListWindow& list)
    {
        QStringList rows;
        // An inactive or empty data set yields no rows, which is how a carried-out proposal shows
        // as an empty list.
        if (list.ibList->isActive() && !list.ibList->isEmpty())
            list.gr1->WalkDataSet([&] {
                rows << u"%1 %2-%3 %4"_s.arg(field(list, u"SKRATKA"_s), field(list, u"ROK_OD"_s),
                                             field(list, u"ROK_DO"_s), field(list, u"POCET"_s));
            });
        return rows;
    }
    // list() joins the ids with commas in jedin order; "4" means only the entry shredded in the
    // fixture.
    QString shredded() { return scalar(u"select list(jedin) from (select jedin from posta where skartovany=1 order by jedin)"_s).toString(); }

    // The proposal opened with N from the mail book, set to a day.
    void proposal(QDate day, std::function<void(TfrmEPostaVyradenie&)> action)
    {
        // The mail book's grid gets focus so the N keystroke below reaches it.
        m_list = openList<TfrmEPosta>();
        m_list->gr1->setFocus();
        // The handler runs once the proposal window opens. It sets the day and refreshes before
        // the test's action, so each action starts from the chosen day.
        expect<TfrmEPostaVyradenie>([day, action](TfrmEPostaVyradenie& p) {
            EXPECT_EQ(p.KuDnu(), QDate::currentDate()) << "today at first";
            p.eKuDnu->setDate(day);
            p.Refresh();
            action(p);
        });
        key(Qt::Key_N);
    }

    // A statement another workstation runs in its own transaction.
    std::unique_ptr<fb::Database> other = db.attachAgain();
    // Kept after the proposal closes so a test can check whether the book is marked Changed.
    std::unique_ptr<TfrmEPosta> m_list;
};

TEST_F(Vyradenie, TheProposalGroupsTheDueEntriesByMarkWithTheirYearsAndCounts)
{
    proposal(QDate(2023, 12, 31), [](TfrmEPostaVyradenie& p) {
        EXPECT_EQ(p.windowTitle(), u"Návrh na vyradenie registratúrnych záznamov"_s);
        // Groups sort by abbreviation, and each spans the earliest to the latest year of its due
        // entries.
        EXPECT_EQ(groups(p), (QStringList{u"BEZ 2015-2017 3"_s, u"ZML 2010-2012 2"_s}));
        EXPECT_EQ(p.Total(), 5);
        EXPECT_EQ(field(p, u"NAZOV"_s), u"Bežná korešpondencia"_s);
        EXPECT_EQ(field(p, u"LEHOTA"_s), u"5"_s);
        // The shredding day itself belongs to the proposal.
        p.eKuDnu->setDate(QDate(2024, 3, 1));
        p.Refresh();
        // Entry 8 falls due exactly on 2024-03-01 and joins as OZN; one day earlier, on the leap
        // day, it drops out and the total returns to 5.
        EXPECT_EQ(groups(p), (QStringList{u"BEZ 2015-2017 3"_s, u"OZN 2023-2023 1"_s, u"ZML 2010-2012 2"_s}));
        EXPECT_EQ(p.Total(), 6);
        p.eKuDnu->setDate(QDate(2024, 2, 29));
        p.Refresh();
        EXPECT_EQ(p.Total(), 5);
        key(Qt::Key_Escape);
    });
    // Only entry 4, flagged by the fixture, is shredded.
    EXPECT_EQ(shredded(), u"4"_s) << "looking flags nothing";
}

// The period each entry was filed with, not the one its mark has now.
TEST_F(Vyradenie, EachEntryIsProposedUnderThePeriodItWasFiledWith)
{
    // Entry 7 keeps its shredding day of 2022-04-01, so it stays due but now forms its own ZML
    // group with period 10.
    exec(u"update posta set lehota_skartacie=10 where jedin=7"_s);
    proposal(QDate(2023, 12, 31), [](TfrmEPostaVyradenie& p) {
        QStringList rows;
        p.gr1->WalkDataSet([&] {
            rows << u"%1 %2 %3"_s.arg(field(p, u"SKRATKA"_s), field(p, u"LEHOTA"_s), field(p, u"POCET"_s));
        });
        // ZML's own period is 10 years; entry 6 was filed with 5.
        EXPECT_EQ(rows, (QStringList{u"BEZ 5 3"_s, u"ZML 5 1"_s, u"ZML 10 1"_s}));
        EXPECT_EQ(p.Total(), 5);
        key(Qt::Key_Escape);
    });
}

// A day after today would propose entries still within their period: asked
// first with their count, No the default and back to today.
TEST_F(Vyradenie, ADayAfterTodayAsksWithTheEntriesStillRetainedAndNoKeepsToday)
{
    const QDate today = QDate::currentDate();
    // Entries 9 and 10 fall due within 90 days and 11 does not, so a day 90 days ahead adds
    // exactly two entries still within their period.
    post(9, 2025, 8, 2, u"2025-01-01"_s, today.addDays(30).toString(Qt::ISODate));
    post(10, 2025, 9, 2, u"2025-02-01"_s, today.addDays(60).toString(Qt::ISODate));
    post(11, 2025, 10, 2, u"2025-03-01"_s, today.addDays(400).toString(Qt::ISODate));
    // Counted from the database because which fixture entries are due depends on today's date.
    const int due = scalar(u"select count(*) from posta where skartovany=0 and datum_skartacie<=current_date"_s).toInt();
    // The answer is queued before opening because the question comes during the first Refresh
    // inside proposal().
    presenter.answer(mrNo);
    proposal(today.addDays(90), [&](TfrmEPostaVyradenie& p) {
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().defaultResult, mrNo);
        EXPECT_TRUE(presenter.last().text.contains(u"2 záznamov"_s)) << presenter.last().text.toStdString();
        EXPECT_EQ(p.KuDnu(), today) << "No keeps today";
        EXPECT_EQ(p.Total(), due);

        // With Yes the later day is accepted, and the two entries are added to today's due ones.
        presenter.answer(mrYes);
        p.eKuDnu->setDate(today.addDays(90));
        p.Refresh();
        EXPECT_EQ(presenter.count(), 2);
        EXPECT_EQ(p.Total(), due + 2);
        p.Refresh();
        EXPECT_EQ(presenter.count(), 2) << "the day agreed to asks no more";
        key(Qt::Key_Escape);
    });
}

TEST_F(Vyradenie, VyraditAsksWithNoAsDefaultThenFlagsExactlyTheProposedEntries)
{
    proposal(QDate(2023, 12, 31), [this](TfrmEPostaVyradenie& p) {
        presenter.answer(mrNo);
        // With No nothing is flagged, as the next checks show.
        p.btnVyradit->click();
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, u"Označiť 5 záznamov ako skartované?"_s);
        EXPECT_EQ(presenter.last().defaultResult, mrNo);
        EXPECT_EQ(shredded(), u"4"_s);

        presenter.answer(mrYes);
        p.btnVyradit->click();
        // Entries 1, 2, 3, 6 and 7 are added to the 4 that was already flagged.
        EXPECT_EQ(shredded(), u"1,2,3,4,6,7"_s);
        EXPECT_TRUE(groups(p).isEmpty()) << "the proposal is carried out";
        key(Qt::Key_Escape);
    });
    // Nothing else of the entries changed.
    EXPECT_EQ(scalar(u"select count(*) from posta where popis<>'list '||jedin or datum_skartacie is null"_s).toInt(), 0);
    // Changed is set on the mail book after the discard, so the book reads itself again.
    EXPECT_EQ(m_list->Changed, true) << "the book refreshes after the proposal";
}

TEST_F(Vyradenie, AnEntryHeldByAnotherWorkstationStopsTheWholeDiscard)
{
    // Until the rollback below, the uncommitted update on the other attachment holds a lock on
    // entry 6, one of the proposed entries.
    fb::Transaction holder(*other);
    holder.start();
    fb::Query hold(*other, holder);
    hold.sql << u"update posta set popis='drží iný' where jedin=6"_s;
    hold.execute();

    proposal(QDate(2023, 12, 31), [&](TfrmEPostaVyradenie& p) {
        presenter.answer(mrYes);
        p.btnVyradit->click();
        // The error code from the failed update reaches the message shown to the user.
        EXPECT_EQ(presenter.last().code, 335544345) << "the lock, in the program's words";
        EXPECT_EQ(shredded(), u"4"_s) << "all or nothing";
        // The failed attempt leaves the proposal as it was.
        EXPECT_EQ(p.Total(), 5);

        // Releasing the lock lets the same click succeed.
        holder.rollback();
        presenter.answer(mrYes);
        p.btnVyradit->click();
        EXPECT_EQ(shredded(), u"1,2,3,4,6,7"_s);
        key(Qt::Key_Escape);
    });
}

TEST_F(Vyradenie, AnEntryChangedMeanwhileFlagsNothingAndTheProposalIsReadAgain)
{
    proposal(QDate(2023, 12, 31), [&](TfrmEPostaVyradenie& p) {
        ASSERT_EQ(p.Total(), 5);
        // Another workstation moves one entry's shredding day on and adds a due one.
        fb::Transaction t(*other);
        t.start();
        fb::Query q(*other, t);
        q.sql << u"update posta set datum_skartacie='2030-01-01' where jedin=7"_s;
        q.execute();
        q.close();
        q.sql = QStringList{u"update posta set datum_skartacie='2023-01-01' where jedin=5"_s};
        q.execute();
        t.commit();

        presenter.answer(mrYes);
        p.btnVyradit->click();
        // The mismatch gives a warning, flags nothing and reads the proposal again: BEZ gains
        // entry 5 from 2020, and ZML keeps only entry 6.
        EXPECT_EQ(presenter.last().type, mtWarning);
        EXPECT_EQ(shredded(), u"4"_s);
        EXPECT_EQ(groups(p), (QStringList{u"BEZ 2015-2020 4"_s, u"ZML 2010-2010 1"_s}));

        // What is flagged now is the proposal as read again, the new entry included.
        presenter.answer(mrYes);
        p.btnVyradit->click();
        EXPECT_EQ(presenter.requests.back().text, u"Označiť 5 záznamov ako skartované?"_s);
        // Entries 1, 2, 3, 5 and 6 are added to 4, and entry 7 is left out.
        EXPECT_EQ(shredded(), u"1,2,3,4,5,6"_s);
        key(Qt::Key_Escape);
    });
}

TEST_F(Vyradenie, WithoutTheRightToChangeMailTheProposalOnlyShows)
{
    // The right is removed before the proposal opens.
    PristupovePrava[POSTA_UPDATE] = false;
    proposal(QDate(2023, 12, 31), [this](TfrmEPostaVyradenie& p) {
        p.btnVyradit->click();
        // Only the rights message appears, with no confirmation question.
        EXPECT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s);
        EXPECT_EQ(shredded(), u"4"_s);
        key(Qt::Key_Escape);
    });
}

TEST_F(Vyradenie, TheProposalPrintsWithItsDayGroupsTotalAndSignatureLine)
{
    // A reports folder from before the proposal: it gets its template.
    ASSERT_TRUE(QDir().mkpath(ProgramConfig.Reports));
    const QString pdf = tempPath(u"vyradenie.pdf"_s);
    proposal(QDate(2023, 12, 31), [&](TfrmEPostaVyradenie& p) {
        expect<TfrmTlac>([&](TfrmTlac& tlac) {
            EXPECT_EQ(tlac.frReport1.title, u"Návrh na vyradenie registratúrnych záznamov"_s);
            tlac.LoadReport();
            EXPECT_TRUE(tlac.loadError().isEmpty()) << tlac.loadError().toStdString();
            QString error;
            const auto prepared = tlac.frReport1.prepare(&error);
            ASSERT_TRUE(prepared) << error.toStdString();
            // The prepared report is exported straight to PDF so its text can be checked.
            EXPECT_TRUE(prepared->exportTo(report::ExportFormat::Pdf, pdf, &error)) << error.toStdString();
            tlac.accept();
        });
        p.btnTlacNavrh->click();
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(QFile::exists(QDir(ProgramConfig.Reports).filePath(u"Vyradenie.frf"_s)));
    QProcess pdftotext;
    // -layout keeps columns on one line, and "-" sends the text to standard output, which is why
    // "Spolu" and 5 match with only whitespace between them.
    pdftotext.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString& s : {u"Návrh na vyradenie registratúrnych záznamov"_s, u"Ku dňu: 31.12.2023"_s,
                             u"Bežná korešpondencia"_s, u"2015 – 2017"_s, u"Zmluvy"_s, u"2010 – 2012"_s,
                             u"Pôvodca"_s, u"Podpis"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"Spolu\\s+5"_s))) << text.toStdString();
    // BEZ prints before ZML, and OZN is absent because entry 8 is not due by 2023-12-31.
    EXPECT_LT(text.indexOf(u"BEZ"_s), text.indexOf(u"ZML"_s));
    EXPECT_FALSE(text.contains(u"OZN"_s));
    EXPECT_EQ(shredded(), u"4"_s) << "printing flags nothing";
}

// The record of each discard: written with the flags, listed newest first,
// printed as the protocol.
class VyradenieZaznam : public Vyradenie {
protected:
    // Answers Yes, discards the proposal for the day and closes the window.
    void discard(QDate day)
    {
        proposal(day, [this](TfrmEPostaVyradenie& p) {
            presenter.answer(mrYes);
            p.btnVyradit->click();
            key(Qt::Key_Escape);
        });
    }
    // "2010/7 ZML 5 list 6": each copied entry of a record, in year and number order.
    QStringList copied(int record)
    {
        QStringList rows;
        // Reads in a transaction of its own, committed after the rows are collected.
        fb::Transaction t(db.db());
        t.start();
        fb::Query q(db.db(), t);
        q.sql << u"select rok,cislo,znacka,lehota_skartacie,popis from posta_vyradenie_zaznamy"_s
              << u"where vyradenie=%1 order by rok,cislo"_s.arg(record);
        for (q.execute(); !q.eof(); q.next())
            rows << u"%1/%2 %3 %4 %5"_s.arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                                            q.field(3).asString(), q.field(4).asString());
        t.commit();
        return rows;
    }
    int records() { return scalar(u"select count(*) from posta_vyradenie"_s).toInt(); }
};

TEST_F(VyradenieZaznam, EveryDiscardKeepsWhenWhereTheDayAndACopyOfItsEntries)
{
    // Taken a second early, so a record stamped within the same second still passes.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    discard(QDate(2023, 12, 31));
    ASSERT_EQ(records(), 1);
    EXPECT_EQ(scalar(u"select ku_dnu from posta_vyradenie"_s).toDate(), QDate(2023, 12, 31));
    EXPECT_EQ(scalar(u"select pocet from posta_vyradenie"_s).toInt(), 5);
    EXPECT_EQ(scalar(u"select computer_name from posta_vyradenie"_s).toString(), platform::computerName());
    EXPECT_GE(scalar(u"select datum from posta_vyradenie"_s).toDateTime(), before);
    const int first = scalar(u"select jedin from posta_vyradenie"_s).toInt();
    EXPECT_EQ(copied(first), (QStringList{u"2010/7 ZML 5 list 6"_s, u"2012/9 ZML 5 list 7"_s, u"2015/1 BEZ 5 list 1"_s,
                                          u"2016/4 BEZ 5 list 2"_s, u"2017/2 BEZ 5 list 3"_s}));

    // The copy stays what was discarded, whatever the book does later.
    exec(u"update posta set popis='prepísané' where jedin=6"_s);
    // Renaming the mark after the discard must not reach the copied rows.
    exec(u"update posta_znacky set skratka='ZM2' where jedin=2"_s);
    EXPECT_EQ(copied(first).first(), u"2010/7 ZML 5 list 6"_s);

    // By 2024-03-01 only entry 8 is left due, so the second record counts 1.
    discard(QDate(2024, 3, 1));
    EXPECT_EQ(records(), 2);
    EXPECT_EQ(scalar(u"select pocet from posta_vyradenie where jedin<>%1"_s.arg(first)).toInt(), 1);
}

TEST_F(VyradenieZaznam, AFailureWhileTheRecordIsWrittenLeavesNeitherTheFlagsNorTheRecord)
{
    // Another workstation holds the key the third copied entry is about to take.
    fb::Transaction holder(*other);
    holder.start();
    fb::Query hold(*other, holder);
    // Both inserts stay uncommitted until the rollback below.
    hold.sql << u"insert into posta_vyradenie (jedin) values (900)"_s;
    hold.execute();
    hold.close();
    hold.sql = QStringList{u"insert into posta_vyradenie_zaznamy (jedin, vyradenie) values (3, 900)"_s};
    hold.execute();

    proposal(QDate(2023, 12, 31), [&](TfrmEPostaVyradenie& p) {
        presenter.answer(mrYes);
        // Rolled back, then on to the error report as any error the program has no words for.
        EXPECT_THROW(p.btnVyraditClick(), fb::Error);
        EXPECT_EQ(shredded(), u"4"_s) << "no flag without its record";
        EXPECT_EQ(records(), 0) << "no record without its flags";
        EXPECT_EQ(scalar(u"select count(*) from posta_vyradenie_zaznamy"_s).toInt(), 0);
        EXPECT_EQ(p.Total(), 5);

        holder.rollback();
        presenter.answer(mrYes);
        p.btnVyradit->click();
        EXPECT_EQ(shredded(), u"1,2,3,4,6,7"_s);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(records(), 1);
    // After the retry there is one record with the five copied entries.
    EXPECT_EQ(scalar(u"select count(*) from posta_vyradenie_zaznamy"_s).toInt(), 5);
}

TEST_F(VyradenieZaznam, TheRecordsListNewestFirstAndPrintAsTheProtocolWithTheFirm)
{
    discard(QDate(2023, 12, 31));
    discard(QDate(2024, 3, 1));
    // Moves the five-entry record a day back so newest-first order does not rest on timestamps
    // taken a moment apart.
    exec(u"update posta_vyradenie set datum=dateadd(-1 day to datum) where pocet=5"_s);
    // The firm's name and ICO are stored as settings and printed in the protocol's header.
    exec(u"execute procedure nastavenia_zapis('FIRMA_NAZOV','Vovezaduva s.r.o.',0)"_s);
    exec(u"execute procedure nastavenia_zapis('FIRMA_ICO','12345678',0)"_s);
    const QString pdf = tempPath(u"protokol.pdf"_s);
    proposal(QDate(2024, 3, 1), [&](TfrmEPostaVyradenie& p) {
        expect<TfrmEPostaVyradenia>([&](TfrmEPostaVyradenia& records) {
            EXPECT_EQ(records.windowTitle(), u"Záznamy o vyradení registratúrnych záznamov"_s);
            QStringList counts;
            records.gr1->WalkDataSet([&] { counts << field(records, u"POCET"_s); });
            EXPECT_EQ(counts, (QStringList{u"1"_s, u"5"_s})) << "newest first";
            ASSERT_TRUE(records.Locate(1));
            records.gr1->setFocus();
            expectPrintToPdf(pdf, [](TfrmTlac& tlac) {
                EXPECT_EQ(tlac.frReport1.title, u"Protokol o vyradení registratúrnych záznamov"_s);
            });
            // T prints the selected record, and Escape closes the records list.
            key(Qt::Key_T);
            key(Qt::Key_Escape);
        });
        EXPECT_EQ(p.btnZaznamy->text(), u"&Záznamy o vyradení"_s);
        // Z opens the records list from the proposal, matching the button's accelerator checked
        // above.
        key(Qt::Key_Z);
        key(Qt::Key_Escape);
    });
    const QString text = pdfText(pdf);
    for (const QString& s : {u"Protokol o vyradení registratúrnych záznamov"_s, u"Vovezaduva s.r.o."_s,
                             u"IČO: 12345678"_s, u"31.12.2023"_s, u"list 6"_s, u"list 3"_s, u"Vyradenie schválil"_s,
                             u"Zničenie záznamov vykonal"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // "list 8" belongs to the second record, and only the first, with entries 6 and 3, was
    // printed.
    EXPECT_FALSE(text.contains(u"list 8"_s)) << "only the record printed";
    EXPECT_TRUE(text.contains(QRegularExpression(u"Počet vyradených záznamov:\\s+5"_s))) << text.toStdString();
}

} // namespace
