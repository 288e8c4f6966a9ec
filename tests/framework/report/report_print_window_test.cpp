// The print window TfrmTlac: finding the template, its three buttons, the
// designer in place of a missing template, and a real print query.

#include "tests/framework/report/report_fixture.h"

#include "framework/report/print_window.h"
#include "framework/report/report_designer.h"
#include "framework/report/report_preview.h"
#include "framework/report/report_ui_hooks.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace reporttest;

// Creates the parent folder first, so a template can be placed in Reports or ReportsLoad before
// either exists. A failed open ends only this helper, with a fatal failure recorded.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Lines between {{#MASTER}} and {{/MASTER}} repeat once per row of the data set that the print
// window aliases as MASTER.
const QByteArray kTemplate = "<html><body><h1>{{TITLE}}</h1>{{#MASTER}}<p>riadok {{MENO}}</p>{{/MASTER}}</body></html>";

// A print window over rows of the scratch table, with hooks that record what
// would have been shown instead of showing it.
class PrintWindow : public ReportFixture {
protected:
    testsupport::TestDatabase db;
    testsupport::RecordingPresenter presenter;
    // Filled by the modal hook in the order the windows were run, so tests can check which dialogs
    // opened and in what sequence.
    QStringList shown;          // class names of the modal windows run
    QString designerText;       // what the designer held when it opened
    std::function<void(report::DesignerWindow&)> onDesigner;
    std::function<void(report::PreviewWindow&)> onPreview;
    int printDialogs = 0;
    QString printerFile;
    // The first hook stands in for running any modal dialog. It records the class name, and for a
    // designer it copies the editor text and runs onDesigner before rejecting it. It then runs
    // onPreview for a preview. Every dialog reports Accepted to its caller. The second hook stands
    // in for the print dialog: it counts the call, sends output to printerFile as PDF, and answers
    // as if the user confirmed.
    report::ScopedUiHooks hooks{report::UiHooks{
        [this](QDialog& d) {
            shown << QString::fromLatin1(d.metaObject()->className());
            if (auto* designer = qobject_cast<report::DesignerWindow*>(&d)) {
                designerText = designer->editor()->toPlainText();
                if (onDesigner)
                    onDesigner(*designer);
                designer->reject();
            }
            if (auto* preview = qobject_cast<report::PreviewWindow*>(&d); preview && onPreview)
                onPreview(*preview);
            // The caller sees Accepted even for the designer, although the designer itself was
            // rejected above.
            return int(QDialog::Accepted);
        },
        [this](QPrinter& printer, int, QWidget*) {
            ++printDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printerFile);
            return true;
        },
        nullptr}};

    // printerFile must be set before any print, because the print-dialog hook reads it at call
    // time.
    void SetUp() override
    {
        printerFile = dir.filePath(QStringLiteral("printer.pdf"));
        // A scratch table with two rows. Beta's price 1234.99 lets the printed MONEYTOSTR words be
        // checked.
        db.exec(QStringLiteral("create table t (jedin integer not null primary key, meno varchar(40), cena numeric(15,2))"));
        db.exec(QStringLiteral("insert into t values (1, 'Alfa', 10.5)"));
        db.exec(QStringLiteral("insert into t values (2, 'Beta', 1234.99)"));
    }

    // Both folders live in the temporary directory. LoadReport looks in ReportsLoad before
    // Reports, as ATemplateInReportsLoadWins shows.
    QString reports() const { return dir.filePath(QStringLiteral("Reports")); }
    QString reportsLoad() const { return dir.filePath(QStringLiteral("ReportsLoad")); }

    // A window as a list window prepares it.
    std::unique_ptr<TfrmTlac> window(const QString& file = QStringLiteral("Servis.frf"), const QString& where = QString())
    {
        auto w = std::make_unique<TfrmTlac>(db.db());
        w->frReport1.title = QStringLiteral("Tlač skúšky");
        w->frReport1.fileName = QDir(reports()).filePath(file);
        w->ReportsLoad = reportsLoad();
        // The optional where clause sits between the select and the order by; with no condition an
        // empty line takes its place.
        w->ib1.sql << QStringLiteral("select jedin, meno, cena from t") << (where.isEmpty() ? QString() : where)
                   << QStringLiteral("order by jedin");
        // The query must be open before IsEmpty, LoadReport or any button is used.
        w->OpenQueries();
        return w;
    }
};

TEST_F(PrintWindow, HasItsCaptionButtonsAndIcons)
{
    auto w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tlač..."));
    EXPECT_EQ(w->btnTlac->text(), QStringLiteral("Tlač na tlačiareň"));
    EXPECT_EQ(w->btnNahlad->text(), QStringLiteral("Náhľad pred tlačou"));
    EXPECT_EQ(w->btnEdit->text(), QStringLiteral("Editovanie zostavy"));
    for (QPushButton* b : {w->btnTlac, w->btnNahlad, w->btnEdit})
        EXPECT_FALSE(b->icon().isNull());
    // The print transaction's parameters are expected to be concurrency and nowait.
    EXPECT_EQ(w->IBT.params, QStringList({QStringLiteral("concurrency"), QStringLiteral("nowait")}));
    // The query ib1 appears in templates as MASTER, which is why kTemplate iterates {{#MASTER}}.
    EXPECT_EQ(w->frReport1.aliasOf(QStringLiteral("ib1")), QStringLiteral("MASTER"));
}

TEST_F(PrintWindow, EscapeWithoutModifierClosesWithCancel)
{
    auto w = window();
    w->show();
    // Escape with Shift held is ignored; only a plain Escape closes the window.
    QTest::keyClick(w.get(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

TEST_F(PrintWindow, AnEmptyPrintSaysSoAndShowsNothing)
{
    // No row has jedin above 100, so the print query returns nothing.
    auto w = window(QStringLiteral("Servis.frf"), QStringLiteral("where jedin > 100"));
    EXPECT_TRUE(w->IsEmpty());
    // An empty query gives one message through the presenter and Rejected, and no modal window
    // runs.
    EXPECT_EQ(w->ShowModalIfData(), int(QDialog::Rejected));
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Nie sú údaje pre tlač."));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(PrintWindow, ATemplateInReportsLoadWins)
{
    // Servis.frf exists in both folders and Posta.frf only in Reports. The first must resolve to
    // ReportsLoad, and the second falls back to Reports.
    write(QDir(reports()).filePath(QStringLiteral("Servis.frf")), kTemplate);
    write(QDir(reportsLoad()).filePath(QStringLiteral("Servis.frf")), kTemplate);
    write(QDir(reports()).filePath(QStringLiteral("Posta.frf")), kTemplate);
    auto servis = window(QStringLiteral("Servis.frf"));
    servis->LoadReport();
    EXPECT_EQ(servis->frReport1.fileName, QDir(reportsLoad()).filePath(QStringLiteral("Servis.frf")));
    auto posta = window(QStringLiteral("Posta.frf"));
    posta->LoadReport();
    EXPECT_EQ(posta->frReport1.fileName, QDir(reports()).filePath(QStringLiteral("Posta.frf")));
    EXPECT_TRUE(posta->ReportLoaded);
}

TEST_F(PrintWindow, AMissingReportsFolderIsCreatedWithTheDefaults)
{
    // Reports does not exist yet. LoadReport is expected to create it with the default templates,
    // among them Vovezaduva.frf, and to load Posta's default text.
    auto w = window(QStringLiteral("Posta.frf"));
    w->LoadReport();
    EXPECT_TRUE(QFile::exists(QDir(reports()).filePath(QStringLiteral("Vovezaduva.frf"))));
    EXPECT_TRUE(w->frReport1.templateText.contains(QStringLiteral("Tlač knihy pošty")));
}

TEST_F(PrintWindow, EnterPressesTheFocusedButton)
{
    // The folder exists but holds no Chyba.frf, so the window has no template to print.
    QDir().mkpath(reports());
    auto w = window(QStringLiteral("Chyba.frf"));
    w->show();
    QApplication::setActiveWindow(w.get());
    // Key events reach the focused button only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->btnEdit->setFocus();
    QTest::keyClick(w->btnEdit, Qt::Key_Return);
    EXPECT_EQ(shown, QStringList{QStringLiteral("report::DesignerWindow")});
}

TEST_F(PrintWindow, WithoutATemplatePrintOpensTheDesignerAndPrintsNothing)
{
    QDir().mkpath(reports());
    auto w = window(QStringLiteral("Chyba.frf"));
    w->show();
    // Without a template, printing opens the designer in its place, and the print dialog is never
    // reached.
    QTest::mouseClick(w->btnTlac, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("report::DesignerWindow")});
    EXPECT_EQ(printDialogs, 0);
    EXPECT_TRUE(w->isVisible()) << "the window stays for printing after the template is made";
    // The starter template lists every field of the print query.
    for (const char* f : {"{{JEDIN}}", "{{MENO}}", "{{CENA}}"})
        EXPECT_TRUE(designerText.contains(QString::fromUtf8(f))) << f;
}

TEST_F(PrintWindow, AFileInAnotherFormatIsReportedAndTheDesignerOpens)
{
    // Eight bytes that are not a text template; the warning must name the file and say it is
    // binary.
    write(QDir(reports()).filePath(QStringLiteral("Servis.frf")), QByteArray("FRF\x02\x00\x00\x01\x02", 8));
    auto w = window();
    // Answers are queued in order. The first confirms the warning, and the second declines saving
    // the designer's starter template.
    presenter.answer(mrOk);
    presenter.answer(mrNo);  // the designer's question whether to save the starter
    // Process reports failure because the preview never runs.
    EXPECT_FALSE(w->Process(TfrmTlac::Action::Preview));
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.requests[0].type, mtWarning);
    EXPECT_TRUE(presenter.requests[0].text.contains(QStringLiteral("Servis.frf")));
    EXPECT_TRUE(presenter.requests[0].text.contains(QStringLiteral("binárny")));
    EXPECT_EQ(shown, QStringList{QStringLiteral("report::DesignerWindow")});
    EXPECT_TRUE(designerText.contains(QStringLiteral("{{MENO}}")));
}

TEST_F(PrintWindow, EditingThenPreviewUsesTheTemplateAsEditedWithoutReadingTheFileAgain)
{
    const QString file = QDir(reports()).filePath(QStringLiteral("Servis.frf"));
    write(file, kTemplate);
    auto w = window();
    w->show();
    // The designer's text is changed in memory only, so the file on disk keeps the old wording.
    onDesigner = [](report::DesignerWindow& d) {
        d.editor()->setPlainText(QString::fromUtf8(kTemplate).replace(QStringLiteral("riadok"), QStringLiteral("upravený")));
    };
    presenter.answer(mrNo);  // not saved
    QTest::mouseClick(w->btnEdit, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible()) << "editing keeps the print window open";
    // The file is rewritten after editing. If the preview read the file again, it would show "zo
    // súboru" instead of the edited "upravený".
    write(file, QByteArray(kTemplate).replace("riadok", "zo súboru"));

    QString previewed;
    // Captures the pages the preview holds as pdftotext text, while the hook still has the window.
    onPreview = [&](report::PreviewWindow& p) { previewed = pdfPages(p.pages()).join(u'\n'); };
    QTest::mouseClick(w->btnNahlad, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList({QStringLiteral("report::DesignerWindow"), QStringLiteral("report::PreviewWindow")}));
    EXPECT_TRUE(previewed.contains(QStringLiteral("upravený Alfa"))) << previewed.toStdString();
    EXPECT_FALSE(previewed.contains(QStringLiteral("zo súboru")));
    // Unlike editing, a finished preview closes the print window with Accepted.
    EXPECT_FALSE(w->isVisible()) << "the preview closes the window with OK";
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(PrintWindow, PrintGoesThroughThePrintDialog)
{
    // MONEYTOSTR is found through the fixture's functions member, which keeps the library
    // registered for the test.
    write(QDir(reports()).filePath(QStringLiteral("Servis.frf")),
          "<html><body>{{#MASTER}}<p>{{MENO}}: {{MONEYTOSTR(CENA)}}</p>{{/MASTER}}</body></html>");
    auto w = window();
    w->show();
    QTest::mouseClick(w->btnTlac, Qt::LeftButton);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_FALSE(w->isVisible());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {printerFile, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // 10.5 is cut to 10 ("desať") and 1234.99 to 1234, so only the whole part reaches the printed
    // words.
    EXPECT_TRUE(text.contains(QStringLiteral("Alfa: desať"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Beta: jedentisícdvestotridsaťštyri"))) << text.toStdString();
}

TEST(PrintWindowOrders, PrintsTheOrdersPrintQueryThroughTheDefaultTemplate)
{
    // The orders list's own print query over the scratch list of this connection.
    testsupport::TestDatabase db(testsupport::TestDatabase::Level::Supported);
    // The '<' and '&' in the stored texts must come out in the PDF as typed.
    db.exec(QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (1, 'Kováč', 'Kováč <a syn>')"));
    db.exec(QStringLiteral("insert into objednavky (jedin, adresar, stav, typ, popis, computer_name) "
                           "values (10, 1, 0, 'Objednávka', 'Toner & papier', 'PC1')"));
    db.exec(QStringLiteral("insert into objednavky (jedin, adresar, stav, typ, popis, computer_name) "
                           "values (11, 1, 1, 'Poznámka', 'Zavolať', 'PC2')"));
    QTemporaryDir dir;
    TfrmTlac w(db.db());
    // The rows are written in a transaction of their own and committed before the print
    // transaction starts, so the print query can see them.
    fb::Transaction tr(db.db());
    tr.start();
    {
        fb::Query q(db.db(), tr);
        // Rows are tagged with the current connection and the zaradenie text, and the print query
        // selects exactly these, on the same connection.
        q.sql << QStringLiteral("insert into temp_spracuj (jedin,cislo,zaradenie,connection_id)")
              << QStringLiteral("values (gen_id(temp_spracuj_id,1),:CISLO,'8CD1466E-0DB0-4F7D',current_connection)");
        // Inserted as 11 then 10, so the printed order can only come from the query's order by
        // a.jedin.
        for (int id : {11, 10}) {
            q.setParam(QStringLiteral("CISLO"), id);
            q.execute();
        }
    }
    tr.commit();
    w.IBT.start();
    w.frReport1.title = QStringLiteral("Tlač objednávok");
    w.frReport1.fileName = QDir(dir.filePath(QStringLiteral("Reports"))).filePath(QStringLiteral("Vovezaduva.frf"));
    w.ib1.sql << QStringLiteral("select a.jedin,a.datum,a.typ,b.nazov_uplny as adresar,")
              << QStringLiteral("c.text as stav,a.stav as stav_hodnota,a.popis,a.computer_name")
              << QStringLiteral("from temp_spracuj x") << QStringLiteral("left join objednavky a on a.jedin=x.cislo")
              << QStringLiteral("left join adresar b on b.jedin=a.adresar")
              << QStringLiteral("left join ponuky c on c.cislo=a.stav and c.zaradenie='stav'")
              << QStringLiteral("where x.connection_id=current_connection and x.zaradenie='8CD1466E-0DB0-4F7D'")
              << QStringLiteral("order by a.jedin,a.datum");
    w.OpenQueries();
    ASSERT_FALSE(w.IsEmpty());
    w.LoadReport();
    // Prepared directly rather than through a button, with the default template LoadReport finds
    // in the temporary Reports folder.
    const auto prepared = w.frReport1.prepare();
    ASSERT_TRUE(prepared);
    const QString pdf = dir.filePath(QStringLiteral("o.pdf"));
    ASSERT_TRUE(report::writePdf(*prepared, pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* s : {"Tlač objednávok", "Kováč <a syn>", "Toner & papier", "nevybavená (0)", "priebežná (1)", "PC1",
                          "Strana 1 z 1", "Počet záznamov: 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Order 10 (Toner) must print before order 11 (Zavolať), whatever the order the rows were
    // inserted in.
    EXPECT_LT(text.indexOf(QStringLiteral("Toner")), text.indexOf(QStringLiteral("Zavolať"))) << "in order of the key";
}

} // namespace
