#include "framework/forms/quick_print_report.h"

#include "framework/grid/print_preview.h"
#include "framework/grid/quick_print.h"
#include "framework/report/report_preview.h"
#include "framework/report/report_quick.h"

#include <QLocale>

namespace framework {

namespace {

// The digits after the decimal separator of a number as shown.
int decimalsShown(const QString& text)
{
    const qsizetype at = text.lastIndexOf(QLocale().decimalPoint());
    return at < 0 ? 0 : int(text.size() - at - 1);
}

// A column goes to the report typed (so the exports write numbers and dates)
// when the report prints every value of it exactly as the grid shows it;
// otherwise as the texts shown.
report::FieldInfo columnField(const QuickPrintTable& table, int column, const QString& name)
{
    report::FieldInfo text{name, fb::FieldType::VarChar, 0};
    if (table.values.size() != table.rows.size())
        return text;
    report::FieldInfo typed = text;
    bool found = false;
    for (qsizetype r = 0; r < table.rows.size() && !found; ++r) {
        const QVariant v = table.values[r].value(column);
        if (v.isNull() || !v.isValid())
            continue;
        found = true;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong: typed.type = fb::FieldType::BigInt; break;
        case QMetaType::Double:
            typed.type = fb::FieldType::BigInt;
            typed.scale = qMax(1, decimalsShown(table.rows[r].value(column)));
            break;
        case QMetaType::QDate: typed.type = fb::FieldType::Date; break;
        case QMetaType::QDateTime: typed.type = fb::FieldType::Timestamp; break;
        default: return text;
        }
    }
    if (!found)
        return text;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        QVariant v = table.values[r].value(column);
        if (typed.type == fb::FieldType::BigInt && typed.scale > 0 && !v.isNull())
            v = v.toDouble();
        if (report::displayText(v, typed.scale) != table.rows[r].value(column))
            return text;
    }
    return typed;
}

} // namespace

// The grid hands over texts as shown; the report prints them as they are,
// from the values where it would print them alike.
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
        fields << columnField(table, int(i), name);
        quick.columns << report::QuickColumn{name, table.headers[i], double(table.widths.value(i, 0)),
                                             table.alignments.value(i, Qt::AlignLeft)};
    }
    auto data = std::make_shared<report::ReportData>(fields);
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        QVariantList values;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const bool typed = fields[i].type != fb::FieldType::VarChar;
            values << (typed ? table.values[r].value(i) : QVariant(table.rows[r].value(i)));
        }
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
