// The history of a complaint or a service job: the database records every
// change of state, expected date and forwarding with its time, workstation
// and old and new values, whoever makes it (a form here, plain SQL on another
// attachment); the case form shows it on F9, the serial-number history under
// its grid.
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "core/workstation.h"
#include "modules/cases/case_history.h"
#include "modules/complaints/entry_form.h"
#include "modules/complaints/list_window.h"
#include "modules/serials/history_window.h"
#include "modules/service/entry_form.h"
#include "modules/service/list_window.h"
#include "platform/fb/query.h"
#include "tests/modules/module_fixture.h"

#include <QDateTime>
#include <QPushButton>

using namespace Qt::StringLiterals;
using modulestest::key;

namespace {

// Contacts 1 to 3 are made once per test. Complaints use contact 1, service jobs contact 2, and
// the forwarding target is contact 3.
class HistoriaZmien : public modulestest::ModuleFixture {
protected:
    HistoriaZmien()
    {
        contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s, u"Comp Dodávateľ"_s});
        // What the program does after connecting: the attachment carries the workstation's name.
        fb::Transaction tr(db.db());
        tr.start();
        fb::Query q(db.db(), tr);
        // The name is set on the fixture's own attachment and committed before any case exists, so
        // every change made through db.db() is recorded as PC-PREDAJNA.
        OznacPracovisko(q, u"PC-PREDAJNA"_s);
        tr.commit();
    }

    void complaint(int jedin)
    {
        exec(u"insert into reklamacie (jedin, datum, adresar, typ, predmet, cislo, stav, vratene_zakaznikovi, "
             "datum_predpokladany) values (%1, '2024-05-03', 1, 1, 'Notebook', 'SN-7', 0, 0, '2024-05-17')"_s.arg(jedin));
        // Setting the generator to 100 keeps ids the program draws from it above the keys inserted
        // here by hand.
        exec(u"set generator reklamacie_id to 100"_s);
    }
    void job(int jedin)
    {
        exec(u"insert into servis (jedin, datum, adresar, typ, predmet, cislo, stav, vratene_zakaznikovi, "
             "datum_predpokladany) values (%1, '2024-05-04', 2, 1, 'Tlačiareň', 'SN-7', 0, 0, '2024-05-11')"_s.arg(jedin));
        exec(u"set generator servis_id to 100"_s);
    }

    // "POLE: old » new @ computer", oldest first, for one case.
    QStringList changes(const QString& table, int key)
    {
        QStringList rows;
        fb::Transaction tr(db.db());
        tr.start();
        fb::Query q(db.db(), tr);
        // Rows with the same time keep the order of their jedin. coalesce turns a missing old or
        // new value into "-", so a creation row reads "- » value".
        q.sql = QStringList{u"select pole, coalesce(stara_hodnota,'-'), coalesce(nova_hodnota,'-'), computer_name "
                            "from historia_zmien where tabulka=:T and zaznam=:Z order by zmenene, jedin"_s};
        q.setParam(u"T"_s, table);
        q.setParam(u"Z"_s, key);
        for (q.execute(); !q.eof(); q.next())
            rows << u"%1: %2 » %3 @ %4"_s.arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                                               q.field(3).asString());
        q.close();
        tr.commit();
        return rows;
    }

    // The time of every change of a case lies between these two moments.
    void expectTimesWithin(const QString& table, int key, const QDateTime& from, const QDateTime& to)
    {
        // Only the first and the last recorded times are checked against the window, each with one
        // second of slack.
        const QVariant first = scalar(u"select min(zmenene) from historia_zmien where tabulka='%1' and zaznam=%2"_s.arg(table).arg(key));
        const QVariant last = scalar(u"select max(zmenene) from historia_zmien where tabulka='%1' and zaznam=%2"_s.arg(table).arg(key));
        EXPECT_GE(first.toDateTime(), from.addSecs(-1));
        EXPECT_LE(last.toDateTime(), to.addSecs(1));
    }
};

TEST_F(HistoriaZmien, AComplaintsStateDateAndForwardingChangedInTheFormAreRecordedWithTheWorkstation)
{
    complaint(1);
    const QStringList created = changes(u"REKLAMACIE"_s, 1);
    // Its creation counts too: the state and the expected date it started with.
    EXPECT_EQ(created.size(), 2);
    EXPECT_TRUE(created.value(0).startsWith(u"Stav: - » nevybavené @ "_s)) << created.value(0).toStdString();

    auto list = openList<TfrmEReklamacie>();
    ASSERT_TRUE(list->Locate(1));
    const QDateTime before = QDateTime::currentDateTime();
    expect<TfrmEReklamaciePridaj>([](TfrmEReklamaciePridaj& f) {
        // The test expects these picks to be recorded as the state "v servise" and as forwarding
        // to contact 3.
        f.eDBStav->FindIt(5);
        f.eDBDatumPredpokladany->setDate(QDate(2024, 5, 24));
        f.eDBOdoslaneDatum->setDate(QDate(2024, 5, 6));
        f.eDBOdoslaneAdresar->FindIt(3);
        f.eDBPredmet->setEditText(u"Notebook Lenovo"_s);  // not a tracked field
        key(Qt::Key_F12);
    });
    // The handler above runs when O opens the located complaint in its entry form. F12 inside it
    // is the key that saves, so the history is read only after the form has gone.
    key(Qt::Key_O);
    const QDateTime after = QDateTime::currentDateTime();
    // mid(2) skips the two creation rows. The product name change adds no row.
    EXPECT_EQ(changes(u"REKLAMACIE"_s, 1).mid(2),
              (QStringList{u"Stav: nevybavené » v servise @ PC-PREDAJNA"_s,
                           u"Predpokladaný dátum: 17.05.2024 » 24.05.2024 @ PC-PREDAJNA"_s,
                           u"Postúpená dňa: - » 06.05.2024 @ PC-PREDAJNA"_s,
                           u"Postúpená komu: - » Comp Dodávateľ, Žilina @ PC-PREDAJNA"_s}));
    expectTimesWithin(u"REKLAMACIE"_s, 1, before, after);

    // Saved again without a change: nothing more to record.
    expect<TfrmEReklamaciePridaj>([](TfrmEReklamaciePridaj&) { key(Qt::Key_F12); });
    key(Qt::Key_O);
    // Six rows are still there: the two from creation and the four from the first save.
    EXPECT_EQ(changes(u"REKLAMACIE"_s, 1).size(), 6);
    EXPECT_TRUE(presenter.empty());
}

// Any other client (a tool, a workstation of an older program) is caught by
// the same triggers and known by what its connection tells.
TEST_F(HistoriaZmien, ChangesMadeInSqlOnAnotherAttachmentAreRecordedForBothKindsOfCase)
{
    complaint(1);
    job(1);
    const auto other = db.attachAgain();
    // The other attachment is never marked, so MenoPracoviska reports whatever its connection
    // tells, which must differ from the fixture's name.
    fb::Transaction tr(*other);
    tr.start();
    fb::Query q(*other, tr);
    const QString otherName = MenoPracoviska(q);
    EXPECT_FALSE(otherName.isEmpty());
    EXPECT_NE(otherName, u"PC-PREDAJNA"_s);
    struct Case {
        QString table;
        QString update;
        QStringList recorded;
    };
    const Case cases[] = {
        {u"REKLAMACIE"_s, u"update reklamacie set stav=3, odoslane_adresar=3 where jedin=1"_s,
         {u"Stav: nevybavené » vybavené"_s, u"Postúpená komu: - » Comp Dodávateľ, Žilina"_s}},
        {u"SERVIS"_s, u"update servis set stav=1, datum_predpokladany='2024-05-20' where jedin=1"_s,
         {u"Stav: neopravené » opravené"_s, u"Predpokladaný dátum: 11.05.2024 » 20.05.2024"_s}},
        {u"SERVIS"_s, u"update servis set popis='iný popis', stav=stav where jedin=1"_s, {}},
    };
    // Index 0 counts complaint rows and index 1 service rows. Each case compares only the rows
    // that appeared since the previous one of its table.
    int recordedBefore[2] = {int(changes(u"REKLAMACIE"_s, 1).size()), int(changes(u"SERVIS"_s, 1).size())};
    const QDateTime before = QDateTime::currentDateTime();
    for (const Case& c : cases) {
        q.sql = QStringList{c.update};
        q.execute();
        // commitRetaining lets changes(), which reads through db.db() in its own transaction, see
        // the update while q's transaction stays open for the next case.
        tr.commitRetaining();
        int& seen = recordedBefore[c.table == u"SERVIS"_s];
        const QStringList now = changes(c.table, 1);
        QStringList expected;
        for (const QString& r : c.recorded)
            expected << r + u" @ "_s + otherName;
        EXPECT_EQ(now.mid(seen), expected) << c.update.toStdString();
        seen = int(now.size());
    }
    tr.commit();
    // The window starts a minute early because job 1's creation rows were recorded before before
    // was taken.
    expectTimesWithin(u"SERVIS"_s, 1, before.addSecs(-60), QDateTime::currentDateTime());

    // A deleted case takes its history with it.
    exec(u"delete from servis where jedin=1"_s);
    // History rows are keyed by table and record, so deleting job 1 leaves complaint 1's rows in
    // place.
    EXPECT_TRUE(changes(u"SERVIS"_s, 1).isEmpty());
    EXPECT_FALSE(changes(u"REKLAMACIE"_s, 1).isEmpty());
}

TEST_F(HistoriaZmien, F9InTheServiceFormListsTheJobsChangesOldestFirstAndNotWhileAdding)
{
    job(1);
    exec(u"update servis set stav=1 where jedin=1"_s);
    exec(u"update servis set stav=2 where jedin=1"_s);
    auto list = openList<TfrmEServis>();
    // The filter is cleared and the list refreshed because Locate must find job 1, whose state is
    // now 2.
    list->eStavVratenia->Clear();
    list->Refresh();
    ASSERT_TRUE(list->Locate(1));
    expect<TfrmEServisPridaj>([this](TfrmEServisPridaj& f) {
        EXPECT_TRUE(f.btnHistoria->isVisible());
        expect<TfrmEHistoriaZmien>([](TfrmEHistoriaZmien& h) {
            EXPECT_EQ(h.windowTitle(), u"História zmien - servis č. 1"_s);
            QStringList rows;
            h.gr1->WalkDataSet([&] {
                rows << field(h, u"POLE"_s) + u": "_s + field(h, u"STARA_HODNOTA"_s) + u" » "_s
                            + field(h, u"NOVA_HODNOTA"_s);
            });
            // The grid shows a missing old value as empty, unlike changes(), which prints "-". The
            // two creation rows come first.
            EXPECT_EQ(rows, (QStringList{u"Stav:  » neopravené"_s, u"Predpokladaný dátum:  » 11.05.2024"_s,
                                         u"Stav: neopravené » opravené"_s, u"Stav: opravené » vybavené"_s}));
            key(Qt::Key_Escape);
        });
        // F9 opens the history window, which the nested handler checks and closes with Escape. The
        // outer Escape then closes the entry form.
        key(Qt::Key_F9);
        key(Qt::Key_Escape);
    });
    key(Qt::Key_O);

    // A job being added has no history yet: F9 opens nothing.
    expect<TfrmEServisPridaj>([](TfrmEServisPridaj& f) {
        EXPECT_FALSE(f.btnHistoria->isVisible());
        key(Qt::Key_F9);
        key(Qt::Key_Escape);
    });
    // P opens the entry form for a new job, which has no key and so no history.
    key(Qt::Key_P);
}

TEST_F(HistoriaZmien, TheSerialNumberHistoryShowsEachCasesChangesUnderItsGrid)
{
    exec(u"insert into vyrobne_cisla (jedin, datum, adresar, typ, cislo) values (1, '2024-04-01', 3, 'Notebook', 'SN-7')"_s);
    complaint(1);
    job(1);
    exec(u"update reklamacie set stav=1 where jedin=1"_s);
    TfrmEVyrobneCislaHistoria h(db.db(), u"SN-7"_s);
    activate(&h);
    // Row 2 is the complaint and row 3 the job, both carrying serial SN-7.
    ASSERT_TRUE(h.Locate(2));  // complaint 1
    const QString complaintHistory = h.eMemo->toPlainText();
    // The complaint has three rows (two from creation and one state change), so the memo holds two
    // line breaks between them.
    EXPECT_EQ(complaintHistory.count(u'\n'), 2) << complaintHistory.toStdString();
    EXPECT_TRUE(complaintHistory.contains(u"PC-PREDAJNA  Stav: nevybavené » opravené"_s)) << complaintHistory.toStdString();
    ASSERT_TRUE(h.Locate(3));  // service job 1
    // The memo shows a missing old value as a dash "–", unlike the "-" in changes().
    EXPECT_TRUE(h.eMemo->toPlainText().contains(u"Predpokladaný dátum: – » 11.05.2024"_s));
    EXPECT_FALSE(h.eMemo->toPlainText().contains(u"» opravené"_s)) << "the complaint's change is not the job's";
}

} // namespace
