// The grids' quick prints reach the report preview, with its exports.
#include "framework/grid/print_preview.h"
#include "framework/grid/quick_print.h"
#include "framework/forms/quick_print_report.h"
#include "framework/report/report_engine.h"
#include "framework/report/report_ui_hooks.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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

TEST(QuickPrintReport, TheTableExportsItsRowsAsShown)
{
    const auto prepared = framework::prepareQuickPrintReport(sampleTable(), QPageLayout::Portrait);
    ASSERT_TRUE(prepared);
    EXPECT_GE(prepared->pageCount(), 1);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    QString error;
    ASSERT_TRUE(prepared->exportTo(report::ExportFormat::Csv, csv, &error)) << qPrintable(error);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Nový Peter;Žilina;1"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Kováč</b>"))) << "texts print literally";
}

TEST(QuickPrintReport, TheProgramShowsQuickPrintsInTheReportPreview)
{
    int plainPreviews = 0;
    const auto previousPlain =
        framework::setPrintPreviewHandler([&](const framework::PrintPreviewRequest&) { ++plainPreviews; });
    int reportPreviews = 0;
    report::UiHooks hooks;
    hooks.exec = [&](QDialog&) {
        ++reportPreviews;
        return 0;
    };
    report::ScopedUiHooks scoped(hooks);

    framework::showQuickPrint(sampleTable(), QPageLayout::Portrait, nullptr);
    EXPECT_EQ(plainPreviews, 1) << "without a presenter the plain preview shows it";

    framework::UseReportPreviewForQuickPrints();
    framework::showQuickPrint(sampleTable(), QPageLayout::Portrait, nullptr);
    EXPECT_EQ(reportPreviews, 1);
    EXPECT_EQ(plainPreviews, 1);

    framework::setQuickPrintPresenter({});
    framework::setPrintPreviewHandler(previousPlain);
}
