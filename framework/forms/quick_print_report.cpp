#include "framework/forms/quick_print_report.h"

#include "framework/grid/print_preview.h"
#include "framework/grid/quick_print.h"
#include "framework/report/report_preview.h"
#include "framework/report/report_quick.h"

namespace framework {

// The grid hands over texts as shown; the report prints them as they are.
std::shared_ptr<report::PreparedReport> prepareQuickPrintReport(const QuickPrintTable& table,
                                                                QPageLayout::Orientation wanted)
{
    QList<report::FieldInfo> fields;
    report::QuickTable quick;
    quick.title = table.title;
    quick.orientation = wanted;
    quick.turnWhenTooWide = true;
    for (qsizetype i = 0; i < table.headers.size(); ++i) {
        const QString name = QStringLiteral("C%1").arg(i);
        fields << report::FieldInfo{name, fb::FieldType::VarChar, 0};
        quick.columns << report::QuickColumn{name, table.headers[i], double(table.widths.value(i, 0)),
                                             table.alignments.value(i, Qt::AlignLeft)};
    }
    auto data = std::make_shared<report::ReportData>(fields);
    for (const QStringList& row : table.rows) {
        QVariantList values;
        for (const QString& text : row)
            values << text;
        data->appendRow(values);
    }
    return report::prepareQuickTable(quick, std::move(data));
}

void UseReportPreviewForQuickPrints()
{
    setQuickPrintPresenter([](const QuickPrintTable& table, QPageLayout::Orientation wanted, QWidget* parent) {
        if (auto prepared = prepareQuickPrintReport(table, wanted))
            report::showPreview(prepared, parent);
        else
            showPrintPreview(quickPrintRequest(table, wanted), parent);
    });
}

} // namespace framework
