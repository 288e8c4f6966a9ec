/*
 * Builds the HTML template for a quick table print and prepares it through the report engine.
 * columnsOf picks the columns: the given ones, or every field with numbers right-aligned.
 * naturalWidths sizes the columns from their captions and the texts of the first rows. Those
 * widths decide the orientation and also become the head cells' percent widths. The template
 * carries the orientation and margins as meta tags, an optional title page header, a page footer
 * with the page count and one MASTER row of field tags; prepareQuickTable compiles it into a
 * Report whose master is the data.
 */
#include "framework/report/report_quick.h"

#include <QGuiApplication>
#include <QPalette>

namespace report {

namespace {

constexpr double kCharWidth = 6.0;   // an average character of the quick prints' font, in page units
constexpr double kCellExtra = 6.0;   // padding and rule of a cell
// Only the first 500 rows are measured, so sizing a long data set costs no more than sizing 500
// rows.
constexpr int kSampleRows = 500;

// Without given columns, each field becomes a column headed by its own name with width 0, so it is
// always measured; the five numeric field types are right-aligned.
QList<QuickColumn> columnsOf(const QuickTable& table, const ReportData& data)
{
    if (!table.columns.isEmpty())
        return table.columns;
    QList<QuickColumn> all;
    for (const FieldInfo& f : data.fields()) {
        const bool number = f.type == fb::FieldType::SmallInt || f.type == fb::FieldType::Integer
                         || f.type == fb::FieldType::BigInt || f.type == fb::FieldType::Float
                         || f.type == fb::FieldType::Double;
        all.append({f.name, f.name, 0, number ? Qt::AlignRight : Qt::AlignLeft});
    }
    return all;
}

// Widths in page units: the given ones, or what the texts of the first rows need.
QList<double> naturalWidths(const QList<QuickColumn>& columns, const ReportData& data, bool* given)
{
    // Given widths are used only when there is at least one column and every width is positive; a
    // single 0 makes every column measured.
    bool all = !columns.isEmpty();
    for (const QuickColumn& c : columns)
        all = all && c.width > 0;
    if (given)
        *given = all;
    QList<double> widths;
    for (const QuickColumn& c : columns) {
        if (all) {
            widths.append(c.width);
            continue;
        }
        // Example: a 5-character caption and a longest sampled text of 10 characters give 10 × 6 +
        // 6 = 66 units. A text counts as at most 60 characters, and a field the data set lacks
        // keeps its caption width.
        int chars = int(c.caption.size());
        const int f = data.fieldIndex(c.field);
        for (int r = 0; f >= 0 && r < data.rowCount() && r < kSampleRows; ++r)
            chars = qMax(chars, qMin(60, int(data.displayText(r, f).size())));
        widths.append(chars * kCharWidth + kCellExtra);
    }
    return widths;
}

QString alignName(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

QString escaped(const QString& s)
{
    return s.toHtmlEscaped();
}

} // namespace

QPageLayout::Orientation quickTableOrientation(const QuickTable& table, const ReportData& data)
{
    // An explicit landscape, or a table that may not turn, is returned unchanged; only portrait
    // can become landscape.
    if (!table.turnWhenTooWide || table.orientation == QPageLayout::Landscape)
        return table.orientation;
    bool given = false;
    const QList<double> widths = naturalWidths(columnsOf(table, data), data, &given);
    double total = 0;
    for (double w : widths)
        total += w;
    // Screen pixels and page units are both 1/96 inch.
    const QPageLayout portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 10, 10, 16),
                               QPageLayout::Millimeter);
    // The room is the paint width of A4 portrait with the template's own margins (210 − 20 − 10 =
    // 180 mm), in page units; given widths are compared with it as they stand.
    const double room = portrait.paintRect(QPageLayout::Inch).width() * kUnitsPerInch;
    return total > room ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QString quickTableTemplate(const QuickTable& table, const ReportData& data)
{
    const QList<QuickColumn> columns = columnsOf(table, data);
    const QList<double> widths = naturalWidths(columns, data, nullptr);
    double total = 0;
    for (double w : widths)
        total += w;
    // The system's grey text colour, as the grid's quick prints have always used it.
    const QString greyText = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text).name();

    QString head, row;
    for (int i = 0; i < columns.size(); ++i) {
        // Widths become shares of the table's width: 66 and 134 units give 33.0 % and 67.0 %. A
        // zero total shares the width equally.
        const double percent = total > 0 ? 100.0 * widths[i] / total : 100.0 / columns.size();
        head += QStringLiteral("<th width=\"%1%\" align=\"%2\">%3</th>")
                    .arg(QString::number(percent, 'f', 1), alignName(columns[i].alignment), escaped(columns[i].caption));
        // Field names go into the tags unescaped because the template compiler parses each tag as
        // an expression; only captions are HTML-escaped.
        row += QStringLiteral("<td align=\"%1\">{{%2}}</td>").arg(alignName(columns[i].alignment), columns[i].field);
    }
    // The margins meta below lists top, right, bottom and left. The template reader turns it into
    // left 20, top 10, right 10 and bottom 16 mm, which are the margins quickTableOrientation
    // measures with.
    const bool landscape = quickTableOrientation(table, data) == QPageLayout::Landscape;
    QString t = QStringLiteral(
                    "<html><head>\n"
                    "<meta name=\"orientation\" content=\"%1\">\n"
                    "<meta name=\"margins\" content=\"10 10 16 20\">\n"
                    "<style>\n"
                    "body { font-family: sans-serif; font-size: 8pt; }\n"
                    "td.title { background-color: %2; color: #ffffff; font-weight: bold; font-size: 11pt; }\n"
                    "th { background-color: %2; color: #ffffff; font-weight: bold; }\n"
                    ".pata { font-size: 7pt; }\n"
                    "</style></head><body>\n")
                    .arg(landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"), greyText);
    // A blank title adds no page header band, so each page starts with the table.
    if (!table.title.trimmed().isEmpty())
        t += QStringLiteral("{{#PAGEHEADER}}<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
                            "<tr><td class=\"title\">{{TITLE}}</td></tr></table><p style=\"font-size: 4pt\">&nbsp;</p>"
                            "{{/PAGEHEADER}}\n");
    t += QStringLiteral("{{#PAGEFOOTER}}<p class=\"pata\" align=\"right\">{{DATE}}&nbsp;&nbsp;&nbsp;Strana {{PAGE}} z {{PAGES}}</p>"
                        "{{/PAGEFOOTER}}\n");
    // The head row stands before MASTER and the data row inside it, within one open table, so the
    // compiler can lay the table out as head rows and band rows.
    t += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<thead><tr>%1</tr></thead>\n"
                        "{{#MASTER}}<tr>%2</tr>\n{{/MASTER}}\n</table>\n</body></html>\n")
             .arg(head, row);
    return t;
}

std::shared_ptr<PreparedReport> prepareQuickTable(const QuickTable& table, std::shared_ptr<const ReportData> data,
                                                  QString* error)
{
    // The template is built before the data is moved into the report, because it reads fields and
    // sample rows through *data.
    Report r;
    r.title = table.title;
    r.templateText = quickTableTemplate(table, *data);
    r.setMaster(std::move(data));
    return r.prepare(error);
}

} // namespace report
