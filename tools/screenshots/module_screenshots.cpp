// Pictures of the address book, the orders and the other modules with the demo data set, for
// the documentation. Written when VOVEZADUVA_SCREENSHOTS names a folder, e.g.
//   VOVEZADUVA_SCREENSHOTS=$PWD/docs/screenshots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1280x900x24" build/bin/module_screenshots
// Without it nothing is written.
#include "controls/check_box.h"
#include "controls/lookup_combo_box.h"
#include "modules/addresses/entry_form.h"
#include "modules/addresses/list_window.h"
#include "modules/complaints/entry_form.h"
#include "modules/complaints/list_window.h"
#include "modules/journal/journal_form.h"
#include "modules/journal/journal_list.h"
#include "modules/filing_marks/list_window.h"
#include "modules/mail/entry_form.h"
#include "modules/mail/discard_proposal.h"
#include "modules/mail/list_window.h"
#include "modules/orders/entry_form.h"
#include "modules/orders/list_window.h"
#include "shell/settings_window.h"
#include "shell/rights_list_window.h"
#include "shell/rights_entry_form.h"
#include "modules/serials/history_window.h"
#include "modules/serials/list_window.h"
#include "modules/service/entry_form.h"
#include "modules/service/list_window.h"
#include "modules/work/summary_window.h"
#include "modules/work/list_window.h"
#include "modules/work/entry_form.h"
#include "core/settings_store.h"
#include "shell/backup_window.h"
#include "shell/main_window.h"
#include "shell/overdue_line.h"
#include "controls/date_edit.h"
#include "framework/grid/data_set.h"

#include <QFile>
#include "tests/modules/module_fixture.h"
#include "tools/demo_data/demo_data.h"

#include <QDir>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

class Screenshots : public modulestest::ModuleFixture {
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("VOVEZADUVA_SCREENSHOTS");
        if (folder.isEmpty())
            GTEST_SKIP() << "set VOVEZADUVA_SCREENSHOTS to write the pictures";
        demodata::Counts counts;
        counts.addresses = 120;
        counts.orders = 300;
        demodata::fill(db.db(), counts);
    }

    void save(QWidget& w, const QString& name)
    {
        QApplication::processEvents();
        const QString file = QDir(folder).filePath(name);
        EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
    }

    QString folder;
};

TEST_F(Screenshots, AddressBookAndItsForm)
{
    auto list = openList<TfrmCAdresar>();
    list->resize(900, 520);
    list->gr1->setFocus();
    list->gr1->CheckVisible();
    list->gr1->UnCheckAll();
    for (int i : {2, 3, 6}) {
        list->ibList->moveTo(i);
        list->gr1->CheckRow();
    }
    list->ibList->moveTo(4);
    save(*list, u"addresses.png"_s);

    expect<TfrmCAdresarPridaj>([this](TfrmCAdresarPridaj& f) {
        save(f, u"addresses_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();
}

TEST_F(Screenshots, OrdersAndTheirForm)
{
    // Newest first, as most shops set it.
    ProgramSettings.OBJEDNAVKY_DESC = true;
    auto list = openList<TfrmEObjednavky>();
    ProgramSettings.OBJEDNAVKY_DESC = false;
    list->resize(1100, 620);
    list->Refresh();
    list->ibList->moveTo(3);
    save(*list, u"orders.png"_s);

    expect<TfrmEObjednavkyPridaj>([this](TfrmEObjednavkyPridaj& f) {
        save(f, u"orders_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();
}

TEST_F(Screenshots, SerialNumbersComplaintsAndTheComplaintForm)
{
    auto serials = openList<TfrmEVyrobneCisla>();
    serials->resize(900, 560);
    serials->ibList->moveTo(2);
    save(*serials, u"serial_numbers.png"_s);
    serials->close();

    auto list = openList<TfrmEReklamacie>();
    list->resize(1100, 620);
    list->btnFilterZrusClick(false);
    list->ibList->moveTo(1);
    save(*list, u"complaints.png"_s);

    expect<TfrmEReklamaciePridaj>([this](TfrmEReklamaciePridaj& f) {
        save(f, u"complaints_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();
}

TEST_F(Screenshots, JournalWithItsTotalsAndItsForm)
{
    ProgramSettings.DENNIK_DESC = true;
    auto list = openList<TfrmEDennik>();
    ProgramSettings.DENNIK_DESC = false;
    list->resize(1150, 620);
    list->Refresh();
    list->ibList->moveTo(2);
    save(*list, u"journal.png"_s);

    expect<TfrmEDennikPridaj>([this](TfrmEDennikPridaj& f) {
        save(f, u"journal_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();
}

TEST_F(Screenshots, ServiceAndItsForm)
{
    auto list = openList<TfrmEServis>();
    // Every job, the returned ones struck through.
    list->eStavVratenia->Clear();
    list->resize(1100, 620);
    list->Refresh();
    list->ibList->moveTo(1);
    save(*list, u"service.png"_s);

    expect<TfrmEServisPridaj>([this](TfrmEServisPridaj& f) {
        save(f, u"service_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();
}

TEST_F(Screenshots, MailBookItsFormAndTheFilingMarks)
{
    // The upgrades switch the four optional fields on.
    ProgramSettings.POSTA_ZAEVIDOVAL_VISIBLE = true;
    ProgramSettings.POSTA_SPOSOB_ODOSLANIA_VISIBLE = true;
    ProgramSettings.POSTA_NASE_ODDELENIE_VISIBLE = true;
    ProgramSettings.POSTA_STAV_ODOSLANIA_VISIBLE = true;
    ProgramSettings.POSTA_DESC = true;
    auto list = openList<TfrmEPosta>();
    ProgramSettings.POSTA_DESC = false;
    list->resize(1100, 620);
    list->eZobrazAjSkartovane->setChecked(true);
    list->Refresh();
    list->ibList->moveTo(2);
    save(*list, u"mail.png"_s);

    expect<TfrmEPostaPridaj>([this](TfrmEPostaPridaj& f) {
        save(f, u"mail_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();

    auto marks = openList<TfrmCPostaZnacky>();
    marks->resize(520, 360);
    save(*marks, u"filing_marks.png"_s);
}

TEST_F(Screenshots, SettingsOnTheComplaintsTab)
{
    TfrmNNastavenia form(db.db());
    activate(&form);
    form.pc1->setCurrentIndex(2);
    save(form, u"settings.png"_s);
    form.done(mrCancel);
}

TEST_F(Screenshots, RightsOfAWorkstation)
{
    exec(u"insert into pristupy (jedin, computer_name, objednavky_select, objednavky_insert, adresar_select, "
         "adresar_insert, adresar_update, reklamacie_select, nastavenia_select) values (1, 'SKLAD-2', 1, 1, 1, 1, 1, 1, 1)"_s);
    auto list = openList<TfrmNPristupy>();
    expect<TfrmNPristupyPridaj>([this](TfrmNPristupyPridaj& f) {
        save(f, u"rights_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();
}

TEST_F(Screenshots, WorkItsFormAndTheSummary)
{
    auto list = openList<TfrmEVykony>();
    list->resize(1000, 600);
    list->ibList->moveTo(2);
    save(*list, u"work.png"_s);

    expect<TfrmEVykonyPridaj>([this](TfrmEVykonyPridaj& f) {
        save(f, u"work_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();

    expect<TfrmEVykonySumarne>([this](TfrmEVykonySumarne& s) {
        s.resize(760, 480);
        save(s, u"work_summary.png"_s);
        s.done(mrCancel);
    });
    list->btnSumaClick();
}

TEST_F(Screenshots, BackupWindowAfterABackup)
{
    ProgramConfig.Database = db.path();
    ProgramConfig.UserName = u"SYSDBA"_s;
    ProgramConfig.Password = u"masterkey"_s;
    ProgramConfig.Backups = tempPath(u"Zalohy"_s);
    QDir().mkpath(ProgramConfig.Backups);
    fb::Database& main = db.db();
    TfrmZalohovanie w(shell::MainConnection{&main, [&main] { main.close(); }, [&main] { main.open(); }});
    activate(&w);
    QTest::keyClick(w.btnZalohuj, Qt::Key_Space);
    save(w, u"backup_window.png"_s);
}

TEST_F(Screenshots, OverdueComplaintsAndTheMainWindowsLine)
{
    auto list = openList<TfrmEReklamacie>();
    list->resize(1150, 620);
    list->ibList->moveTo(0);
    save(*list, u"complaints_overdue.png"_s);
    list->close();

    QFile ini(tempPath(u"Vovezaduva.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(u"[Settings]\r\nDatabase=%1\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\nReports=%2\r\n"
              "Backups=%3\r\nShiftForClose=0\r\n"_s
                  .arg(db.path(), tempPath(u"Reports"_s), tempPath(u"Zalohy"_s))
                  .toUtf8());
    ini.close();
    TfrmMain::Environment env;
    env.programPath = tempPath(u"Vovezaduva"_s);
    TfrmMain main(env);
    activate(&main);
    EXPECT_TRUE(main.lblPoTermine->isVisible());
    save(main, u"main_window_overdue.png"_s);
    main.hide();
}

TEST_F(Screenshots, SerialNumberHistory)
{
    // The number with the most cases, complaints and service jobs together.
    const QString cislo = scalar(u"select first 1 cislo from (select cislo from reklamacie union all "
                                 "select cislo from servis) group by cislo order by count(*) desc, cislo"_s).toString();
    TfrmEVyrobneCislaHistoria history(db.db(), cislo);
    activate(&history);
    history.resize(820, 420);
    save(history, u"serial_history.png"_s);
    history.done(mrCancel);
}

TEST_F(Screenshots, MailDiscardProposal)
{
    TfrmEPostaVyradenie proposal(db.db());
    activate(&proposal);
    proposal.resize(820, 460);
    save(proposal, u"discard_proposal.png"_s);
    proposal.done(mrCancel);
}

} // namespace
