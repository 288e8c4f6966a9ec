// The grids' quick prints reach the report preview, with its exports.
#include "framework/grid/print_preview.h"
#include "framework/grid/quick_print.h"
#include "framework/forms/quick_print_report.h"
#include "framework/report/report_engine.h"
#include "framework/report/report_ui_hooks.h"
#include "framework/grid/db_grid_kvo.h"
#include "tests/framework/grid/grid_fixture.h"
#include "tests/support/zip_entry.h"

#include <QDialog>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Three columns, each with a width and an alignment. The second row carries markup in its name to
// show that cell texts are not read as rich text.
framework::QuickPrintTable sampleTable()
{
    framework::QuickPrintTable t;
    t.title = QStringLiteral("Adresár");
    t.headers = {QStringLiteral("Priezvisko a meno"), QStringLiteral("Mesto"), QStringLiteral("Číslo")};
    t.widths = {200, 120, 60};
    t.alignments = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
    t.rows = {{QStringLiteral("Nový Peter"), QStringLiteral("Žilina"), QStringLiteral("1")},
              {QStringLiteral("<b>Kováč</b>"), QStringLiteral("Košice"), QStringLiteral("12")}};
    return t;
}

} // namespace

// The table has to give at least one page. Its CSV export holds each row as the cells given,
// joined by semicolons.
TEST(QuickPrintReport, TheTableExportsItsRowsAsShown)
{
    const auto prepared = framework::prepareQuickPrintReport(sampleTable(), QPageLayout::Portrait);
    ASSERT_TRUE(prepared);
    EXPECT_GE(prepared->pageCount(), 1);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    QString error;
    // On failure, exportTo fills error, and the message is printed with the assertion.
    ASSERT_TRUE(prepared->exportTo(report::ExportFormat::Csv, csv, &error)) << qPrintable(error);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Nový Peter;Žilina;1"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Kováč</b>"))) << "texts print literally";
}

// A quick print goes to the plain preview until UseReportPreviewForQuickPrints is called, and to
// the report preview after that.
TEST(QuickPrintReport, TheProgramShowsQuickPrintsInTheReportPreview)
{
    int plainPreviews = 0;
    // Returns the handler that was installed before. It is put back at the end of the test.
    const auto previousPlain =
        framework::setPrintPreviewHandler([&](const framework::PrintPreviewRequest&) { ++plainPreviews; });
    int reportPreviews = 0;
    report::UiHooks hooks;
    // Stands in for the dialog's exec, so the preview is counted instead of shown modally.
    hooks.exec = [&](QDialog&) {
        ++reportPreviews;
        return 0;
    };
    // Installs the hooks for the rest of this test's scope.
    report::ScopedUiHooks scoped(hooks);

    // No quick-print presenter is installed yet, so the plain preview handler is called.
    framework::showQuickPrint(sampleTable(), QPageLayout::Portrait, nullptr);
    EXPECT_EQ(plainPreviews, 1) << "without a presenter the plain preview shows it";

    // Installs the report preview as the presenter. The next print reaches hooks.exec, and the
    // plain count stays at 1.
    framework::UseReportPreviewForQuickPrints();
    framework::showQuickPrint(sampleTable(), QPageLayout::Portrait, nullptr);
    EXPECT_EQ(reportPreviews, 1);
    EXPECT_EQ(plainPreviews, 1);

    // Removes the presenter and restores the plain handler, so later tests start without them.
    framework::setQuickPrintPresenter({});
    framework::setPrintPreviewHandler(previousPlain);
}

namespace {

// A grid's quick print as the program shows it, read back from its exports.
class QuickPrintExport : public gridtest::DbFixture {
protected:
    // The presenter only captures the table a print produces, and the exports are built from that
    // table. The columns are added in an order other than the select's, so they are matched by
    // field name.
    void SetUp() override
    {
        gridtest::DbFixture::SetUp();
        framework::setQuickPrintPresenter([this](const framework::QuickPrintTable& t, QPageLayout::Orientation, QWidget*) {
            table = t;
        });
        grid.setDataSet(&ds);
        grid.setTitle(QStringLiteral("Výkony"));
        // Dates are shown as dd.MM.yyyy. For example, 2025-12-15 shows as 15.12.2025.
        grid.AddColumn(QStringLiteral("DATUM"), QStringLiteral("Dátum"), 80)->DisplayFormat = QStringLiteral("dd.MM.yyyy");
        grid.AddColumn(QStringLiteral("NAZOV"), QStringLiteral("Názov"), 200);
        // The expected texts show the format's result: 650 becomes 650,00, and 1234.5 becomes 1
        // 234,50 with a non-breaking space.
        grid.AddColumn(QStringLiteral("SUMA"), QStringLiteral("Suma"), 90)->DisplayFormat = QStringLiteral(",0.00");
        grid.AddColumn(QStringLiteral("JEDIN"), QStringLiteral("Číslo"), 60);
        grid.Loaded();
        // Each row gives its id, name, date, amount and a null. Row 2's name starts with "=", and
        // row 3 has a null date.
        insert({{1, "Servis tlačiarne", "2025-12-15", "650", nullptr}, {2, "=Zľava", "2025-12-16", "-35", nullptr},
                {3, "Bez dátumu", nullptr, "1234.5", nullptr}});
        open(QStringLiteral("select jedin, nazov, datum, suma from t order by jedin"));
    }
    void TearDown() override
    {
        // Removes the capturing presenter before the base fixture closes the data.
        framework::setQuickPrintPresenter({});
        gridtest::DbFixture::TearDown();
    }

    // Builds the report from the captured table and writes it under dir. It checks with EXPECT,
    // because ASSERT cannot be used in a function that returns a value.
    QString exported(report::ExportFormat format, const QString& name)
    {
        const auto prepared = framework::prepareQuickPrintReport(table, QPageLayout::Portrait);
        EXPECT_TRUE(prepared);
        const QString path = dir.filePath(name);
        QString error;
        EXPECT_TRUE(prepared && prepared->exportTo(format, path, &error)) << error.toStdString();
        return path;
    }

    TDbGridKvo grid;
    framework::QuickPrintTable table;
    QTemporaryDir dir;
};

} // namespace

// The grid's quick print shows the grid's formats, and its exports keep the
// amounts and dates typed: a negative amount is no text a spreadsheet would
// take for a formula, a date no text at all.
TEST_F(QuickPrintExport, NumbersAndDatesStayTypedInTheGridsFormats)
{
    grid.PrintGrid();
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows[0], (QStringList{QStringLiteral("15.12.2025"), QStringLiteral("Servis tlačiarne"),
                                          QStringLiteral("650,00"), QStringLiteral("1")}));
    // The thousands are grouped with U+00A0, and the decimal separator is a comma.
    EXPECT_EQ(table.rows[2][2], QStringLiteral("1\u00a0234,50"));

    // An xlsx file is a zip archive. The first sheet's XML is read out of it.
    const QString sheet = QString::fromUtf8(
        testsupport::zipEntry(exported(report::ExportFormat::Xlsx, QStringLiteral("q.xlsx")),
                              QStringLiteral("xl/worksheets/sheet1.xml")));
    ASSERT_FALSE(sheet.isEmpty());
    // Numbers and dates are <v> values of cells without t="s" (a shared string).
    for (const QString& v : {QStringLiteral("650"), QStringLiteral("-35"), QStringLiteral("1234.5"),
                             QString::number(QDate(1899, 12, 30).daysTo(QDate(2025, 12, 15)))}) {
        // Matches a cell with only an optional style, so it has no t="s". Escaping keeps the "-"
        // and "." of the values literal.
        const QRegularExpression typed(QStringLiteral("<c r=\"[A-Z]+\\d+\"( s=\"\\d+\")?><v>%1</v>").arg(QRegularExpression::escape(v)));
        EXPECT_TRUE(typed.match(sheet).hasMatch()) << v.toStdString() << "\n" << sheet.toStdString();
    }

    QFile csv(exported(report::ExportFormat::Csv, QStringLiteral("q.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Drops the three bytes ahead of the header, the UTF-8 byte order mark. Rows end in CRLF.
    const QStringList lines = QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Dátum;Názov;Suma;Číslo"));
    EXPECT_EQ(lines[1], QStringLiteral("15.12.2025;Servis tlačiarne;650,00;1"));
    // The text starting with "=" gets a leading apostrophe, while -35,00 stays a plain number.
    EXPECT_EQ(lines[2], QStringLiteral("16.12.2025;'=Zľava;-35,00;2"));
    // The null date gives an empty first field.
    EXPECT_EQ(lines[3], QStringLiteral(";Bez dátumu;1234,50;3"));
}

// A column shown in a format the report would not print alike goes out as the
// texts the grid shows, never as other texts.
TEST_F(QuickPrintExport, AColumnInAnotherFormatKeepsTheGridsText)
{
    // A weekday is added to the date format.
    grid.Column(0)->DisplayFormat = QStringLiteral("dd.MM.yyyy - ddd");
    grid.PrintGrid();
    const auto prepared = framework::prepareQuickPrintReport(table, QPageLayout::Portrait);
    ASSERT_TRUE(prepared);
    QFile csv(exported(report::ExportFormat::Csv, QStringLiteral("r.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    // The first CSV field equals the text the grid produced for the first row.
    EXPECT_TRUE(text.contains(table.rows[0][0] + QStringLiteral(";Servis"))) << text.toStdString();
}
