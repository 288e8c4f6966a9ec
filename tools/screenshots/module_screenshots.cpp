// Pictures of the address book, the orders and the other modules with the demo data set, for
// the documentation. Written when VOVEZADUVA_SCREENSHOTS names a folder, e.g.
//   VOVEZADUVA_SCREENSHOTS=$PWD/docs/screenshots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1280x900x24" build/bin/module_screenshots
// Without it nothing is written.
#include "controls/check_box.h"
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "modules/addresses/entry_form.h"
#include "modules/addresses/list_window.h"
#include "modules/cases/case_history.h"
#include "modules/complaints/entry_form.h"
#include "modules/complaints/list_window.h"
#include "modules/journal/journal_form.h"
#include "modules/journal/journal_list.h"
#include "modules/filing_marks/list_window.h"
#include "modules/mail/entry_form.h"
#include "modules/mail/discard_proposal.h"
#include "modules/mail/discard_record.h"
#include "modules/mail/list_window.h"
#include "modules/orders/entry_form.h"
#include "modules/orders/list_window.h"
#include "modules/overview/overview_window.h"
#include "shell/firm_tab.h"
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
#include "core/firm.h"
#include "core/settings_store.h"
#include "core/workstation.h"
#include "framework/report/print_window.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "shell/backup_window.h"
#include "shell/main_window.h"
#include "shell/overdue_line.h"
#include "controls/date_edit.h"
#include "framework/grid/data_set.h"
#include "framework/forms/key_help.h"
#include "shell/qt_translation.h"
#include "framework/report/report_preview.h"
#include "framework/report/report_ui_hooks.h"
#include "tests/modules/module_fixture.h"
#include "tools/demo_data/demo_data.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QScreen>
#include <QTextDocument>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// In SetUp, GTEST_SKIP stops before the demo data is filled, and the test body is skipped. So
// without the folder nothing is written.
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
        // 120 addresses and 300 orders, on the fixture's own database.
        demodata::fill(db.db(), counts);
    }

    // Flushes pending events first, so the layout and paint are current. A failed save is an
    // EXPECT, so the test goes on to its next picture.
    void save(QWidget& w, const QString& name)
    {
        QApplication::processEvents();
        const QString file = QDir(folder).filePath(name);
        EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
    }

    // The screen around a window and its popups (a context menu is a window of its own).
    void saveScreen(const QRect& area, const QString& name)
    {
        QApplication::processEvents();
        const QString file = QDir(folder).filePath(name);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                        .save(file))
            << file.toStdString();
    }

    QString folder;
};

TEST_F(Screenshots, AddressBookAndItsForm)
{
    auto list = openList<TfrmCAdresar>();
    list->resize(900, 520);
    list->gr1->setFocus();
    list->gr1->CheckVisible();
    // Clears the marks first, then marks rows 2, 3 and 6, and leaves the cursor on row 4, so
    // marked and current rows both show.
    list->gr1->UnCheckAll();
    for (int i : {2, 3, 6}) {
        list->ibList->moveTo(i);
        list->gr1->CheckRow();
    }
    list->ibList->moveTo(4);
    save(*list, u"addresses.png"_s);

    // The handler is registered before the click that opens the form. It takes the picture and
    // closes the form with mrCancel, so btnOpravClick can return.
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
    // Set only while the list opens, and reset right after, so later tests open with the default
    // order.
    ProgramSettings.OBJEDNAVKY_DESC = false;
    // At the size the window first opens with: the filters must fit it.
    list->Refresh();
    list->ibList->moveTo(3);
    save(*list, u"orders.png"_s);

    expect<TfrmEObjednavkyPridaj>([this](TfrmEObjednavkyPridaj& f) {
        save(f, u"orders_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();
}

// Qt's own dialogs and menus in Slovak: the save dialog of the preview's
// export and a text field's context menu. Sizes and dates in the dialog follow
// the system's locale: run it with LANG=sk_SK.UTF-8.
TEST_F(Screenshots, QtsOwnDialogsAndMenusInSlovak)
{
    // Stops the test when the translations cannot be installed.
    ASSERT_TRUE(shell::InstallQtTranslation(*qApp)) << "qt6-translations-l10n is missing";

    auto doc = std::make_unique<QTextDocument>();
    doc->setHtml(u"<h2>Tlač objednávok</h2><p>Objednávka č. 250</p>"_s);
    report::PreviewWindow preview(std::make_shared<report::TextDocumentPages>(
        std::move(doc), QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 10, 10, 16)),
        u"Tlač objednávok"_s));
    preview.resize(900, 640);
    activate(&preview);
    // Only the third hook is set. It builds the dialog itself, takes the picture and returns an
    // empty QString as the chosen file.
    report::ScopedUiHooks hooks{report::UiHooks{
        nullptr, nullptr, [this](QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
            // The dialog getSaveFileName opens where the desktop offers none of its own.
            // A folder of earlier exports rather than the developer's home.
            const QString exports = tempPath(u"Exporty"_s);
            QDir().mkpath(exports);
            for (const QString& name : {u"Objednávky november.pdf"_s, u"Reklamácie 2026.pdf"_s, u"Servis.pdf"_s}) {
                QFile f(QDir(exports).filePath(name));
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                // The sizes differ by the length of the name, so the dialog shows different file
                // sizes. A 10-character name gives 24576 + 10000 = 34576 bytes.
                f.write(QByteArray(24576 + int(name.size()) * 1000, ' '));
            }
            QFileDialog d(parent, caption, exports, filter);
            d.setAcceptMode(QFileDialog::AcceptSave);
            // A Qt dialog rather than the desktop's, so grab can capture it.
            d.setOption(QFileDialog::DontUseNativeDialog);
            d.selectFile(QFileInfo(suggested).fileName());
            d.resize(820, 460);
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            save(d, u"export_save_dialog.png"_s);
            return QString();
        }}};
    preview.exportAs(report::ExportFormat::Pdf);

    auto list = openList<TfrmEObjednavky>();
    list->resize(1000, 560);
    list->move(0, 0);
    QApplication::processEvents();
    QLineEdit* popis = list->ePopis;
    popis->setFocus();
    popis->setText(u"batéria"_s);
    popis->selectAll();
    // The unique_ptr owns the menu; it is closed at the end and deleted when the test ends.
    std::unique_ptr<QMenu> menu(popis->createStandardContextMenu());
    menu->popup(popis->mapToGlobal(QPoint(10, popis->height())));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    // Starts 40 pixels above and to the left of the field, and is wide and tall enough for the
    // field, the menu below it and a margin.
    const QRect field(popis->mapToGlobal(QPoint(-40, -40)), QSize(menu->width() + 120, menu->height() + popis->height() + 60));
    saveScreen(field, u"context_menu.png"_s);
    menu->close();
}

TEST_F(Screenshots, SerialNumbersComplaintsAndTheComplaintForm)
{
    auto serials = openList<TfrmEVyrobneCisla>();
    serials->resize(900, 560);
    serials->ibList->moveTo(2);
    save(*serials, u"serial_numbers.png"_s);
    // Closed before the next list opens, so only one list window is on screen at a time.
    serials->close();

    auto list = openList<TfrmEReklamacie>();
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
    // One rights row for a named workstation, so the list has a current row for btnOpravClick to
    // open.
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
    // The backup window gets the fixture's connection, together with callbacks that close and
    // reopen it.
    TfrmZalohovanie w(shell::MainConnection{&main, [&main] { main.close(); }, [&main] { main.open(); }});
    activate(&w);
    // A space key on the button presses it. The picture is taken after the backup has run.
    QTest::keyClick(w.btnZalohuj, Qt::Key_Space);
    save(w, u"backup_window.png"_s);
}

TEST_F(Screenshots, OverdueComplaintsAndTheMainWindowsLine)
{
    auto list = openList<TfrmEReklamacie>();
    // The overdue ones only, the second of them current: bold dates on and
    // off the selection.
    list->eLenPoTermine->setChecked(true);
    list->Refresh();
    list->ibList->moveTo(1);
    save(*list, u"complaints_overdue.png"_s);
    list->close();

    QFile ini(tempPath(u"Vovezaduva.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Written into the temp folder before the main window is built, with the fixture's database
    // path and temp folders for reports and backups. The lines end in CR LF.
    ini.write(u"[Settings]\r\nDatabase=%1\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\nReports=%2\r\n"
              "Backups=%3\r\nShiftForClose=0\r\n"_s
                  .arg(db.path(), tempPath(u"Reports"_s), tempPath(u"Zalohy"_s))
                  .toUtf8());
    ini.close();
    TfrmMain::Environment env;
    env.programPath = tempPath(u"Vovezaduva"_s);
    TfrmMain main(env);
    activate(&main);
    // Checks that the overdue line is shown before the picture is taken.
    EXPECT_TRUE(main.lblPoTermine->isVisible());
    save(main, u"main_window_overdue.png"_s);
    main.hide();
}

TEST_F(Screenshots, TheKeysOfAListAndOfAForm)
{
    auto list = openList<TfrmEReklamacie>();
    {
        // Kept in its own block, so the list's help window is gone before the form's help opens.
        framework::TfrmKlavesy help(list->windowTitle(), list->KeyHelp(), list.get());
        activate(&help);
        save(help, u"key_help.png"_s);
    }
    TfrmEReklamaciePridaj form(db.db());
    form.ClearAll();
    activate(&form);  // its keys as the open form offers them (F7 with its button)
    framework::TfrmKlavesy help(form.windowTitle(), form.KeyHelp(), &form);
    activate(&help);
    save(help, u"key_help_form.png"_s);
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

TEST_F(Screenshots, CaseHistoryAndTheSerialNumbersCasesWithTheirChanges)
{
    // A complaint that went through a few hands: the shop, the workshop, the shop again.
    const QString cislo = scalar(u"select first 1 cislo from (select cislo from reklamacie union all "
                                 "select cislo from servis) group by cislo order by count(*) desc, cislo"_s).toString();
    const qint64 jedin = scalar(u"select min(jedin) from reklamacie where cislo='%1'"_s.arg(cislo)).toLongLong();
    const qint64 komu = scalar(u"select min(jedin) from adresar"_s).toLongLong();
    // Runs each statement in its own committed transaction, after OznacPracovisko marks the given
    // workstation on the query.
    auto as = [this](const QString& pc, const QString& sql) {
        fb::Transaction tr(db.db());
        tr.start();
        fb::Query q(db.db(), tr);
        OznacPracovisko(q, pc);
        q.sql = QStringList{sql};
        q.execute();
        tr.commit();
    };
    // Four changes in turn: two from one workstation name and one each from two others.
    as(u"PREDAJNA-1"_s, u"update reklamacie set stav=0 where jedin=%1"_s.arg(jedin));
    as(u"DIELNA"_s, u"update reklamacie set stav=5, odoslane_datum=current_date-6, odoslane_adresar=%1 where jedin=%2"_s
                         .arg(komu)
                         .arg(jedin));
    as(u"DIELNA"_s, u"update reklamacie set datum_predpokladany=current_date+7 where jedin=%1"_s.arg(jedin));
    as(u"PREDAJNA-2"_s, u"update reklamacie set stav=1 where jedin=%1"_s.arg(jedin));

    TfrmEHistoriaZmien history(db.db(), modules::kHistoriaReklamacie, jedin);
    activate(&history);
    history.resize(900, 360);
    save(history, u"case_history.png"_s);
    history.done(mrCancel);

    TfrmEVyrobneCislaHistoria serial(db.db(), cislo);
    activate(&serial);
    serial.resize(900, 520);
    serial.Locate(jedin * 2);
    save(serial, u"serial_history.png"_s);
    serial.done(mrCancel);
}

TEST_F(Screenshots, OverviewOfAYear)
{
    // Added on top of what SetUp filled. Spread over two years, the data gives the previous year
    // shown below a full set.
    demodata::Counts more;
    more.addresses = 40;
    more.orders = 10;
    more.archived = 1;
    more.complaints = 900;
    more.service = 700;
    more.serialNumbers = 20;
    more.journal = 2000;
    more.mail = 10;
    more.work = 10;
    more.spanDays = 2 * 365;
    demodata::fill(db.db(), more);
    TfrmPrehlad overview(db.db(), true, true);
    activate(&overview);
    overview.resize(1240, 860);
    overview.SetYear(QDate::currentDate().year() - 1);
    overview.SetCurrentFigure(TfrmPrehlad::Journal);
    // As saved by Ctrl+S; the window shows the chart as before.
    EXPECT_TRUE(overview.ChartImage(TfrmPrehlad::Journal).save(QDir(folder).filePath(u"overview_chart.png"_s)));
    save(overview, u"overview.png"_s);
    overview.done(mrCancel);
}

// The firm in the settings and on a complaint sheet, the cash book, and the
// records of a discard with the protocol printed from one.
class FirmScreenshots : public Screenshots {
protected:
    void SetUp() override
    {
        Screenshots::SetUp();
        // Ends here when the base SetUp skipped, so no firm is written without a folder.
        if (IsSkipped())
            return;
        // A 180 × 60 logo drawn in memory and saved as PNG bytes into the firm record.
        QImage logo(180, 60, QImage::Format_RGB32);
        logo.fill(Qt::white);
        QPainter painter(&logo);
        painter.setBrush(QColor(0, 90, 160));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(4, 4, 52, 52));
        painter.setPen(QColor(0, 90, 160));
        painter.setFont(QFont(u"Sans"_s, 20, QFont::Bold));
        painter.drawText(QRect(62, 0, 118, 60), Qt::AlignVCenter, u"VVZ"_s);
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        TFirma firma;
        firma.FIRMA_NAZOV = u"Vovezaduva, s.r.o."_s;
        firma.FIRMA_ADRESA = u"Hlavná 12, 010 01 Žilina"_s;
        firma.FIRMA_ICO = u"36123456"_s;
        firma.FIRMA_DIC = u"2020123456"_s;
        firma.FIRMA_IC_DPH = u"SK2020123456"_s;
        firma.FIRMA_TELEFON = u"041 555 12 34"_s;
        firma.FIRMA_EMAIL = u"servis@vovezaduva.sk"_s;
        firma.FIRMA_WEB = u"www.vovezaduva.sk"_s;
        firma.FIRMA_LOGO = png;
        fb::Transaction t(db.db());
        t.start();
        fb::Query q(db.db(), t);
        // Writes the firm in a transaction committed right after.
        ZapisFirmu(q, firma, TFirma());
        t.commit();
    }

    // The first page of what the print window would preview, as a picture.
    void expectPage(const QString& name)
    {
        expect<TfrmTlac>([this, name](TfrmTlac& tlac) {
            tlac.LoadReport();
            QString error;
            const auto prepared = tlac.frReport1.prepare(&error);
            ASSERT_TRUE(prepared) << error.toStdString();
            EXPECT_TRUE(report::pageImage(*prepared, 0, 90).save(QDir(folder).filePath(name)));
            tlac.accept();
        });
    }
};

TEST_F(FirmScreenshots, FirmTabComplaintSheetCashBookAndDiscardRecords)
{
    {
        TfrmNNastavenia form(db.db());
        activate(&form);
        form.pc1->setCurrentWidget(form.tsFirma);
        save(form, u"settings_firm.png"_s);
        form.done(mrCancel);
    }
    {
        auto list = openList<TfrmEReklamacie>();
        list->gr1->setFocus();
        expectPage(u"complaint_sheet.png"_s);
        // The handler is registered before this key press on the grid.
        QTest::keyClick(list->gr1, Qt::Key_T);
    }
    {
        auto list = openList<TfrmEDennik>();
        const QDate last = scalar(u"select max(datum) from dennik"_s).toDate();
        // From the first of the month with the last journal date up to that date.
        list->eDBDatum->setDate(QDate(last.year(), last.month(), 1));
        list->eDBDatum2->setDate(last);
        list->gr1->setFocus();
        expectPage(u"cash_book.png"_s);
        QTest::keyClick(list->gr1, Qt::Key_T);
    }
    {
        // Two discards of the demo book: what was due a year ago, then what is due today.
        for (const QDate day : {QDate::currentDate().addYears(-1), QDate::currentDate()}) {
            TfrmEPostaVyradenie proposal(db.db());
            activate(&proposal);
            proposal.eKuDnu->setDate(day);
            proposal.Refresh();
            fb::Transaction t(db.db());
            t.start();
            fb::Query q(db.db(), t);
            q.sql << u"update posta set skartovany=1 where jedin=:JEDIN"_s;
            for (const qint64 key : proposal.Entries()) {
                q.setParam(u"JEDIN"_s, key);
                q.execute();
            }
            // The query is closed before the discard is recorded in the same transaction.
            q.close();
            ZapisVyradenie(db.db(), t, day, proposal.Entries());
            t.commit();
            proposal.done(mrCancel);
        }
        // The records list opens after both discards are committed.
        auto records = openList<TfrmEPostaVyradenia>();
        records->resize(620, 300);
        save(*records, u"discard_records.png"_s);
        records->gr1->setFocus();
        expectPage(u"discard_protocol.png"_s);
        QTest::keyClick(records->gr1, Qt::Key_T);
    }
}

} // namespace
