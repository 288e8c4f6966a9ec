/*
 * Turns a QuickPrintTable into a paginated text-document table and sends it to a preview. The
 * orientation comes from the table's natural width measured against portrait A4. The renderer
 * rebuilds the document for each printer it is given. A presenter set through
 * setQuickPrintPresenter takes the table in place of the plain preview.
 */
#include "framework/grid/quick_print.h"

#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace framework {
namespace {

// The classic grey-text colour of the system palette.
const QColor kGrayText(128, 128, 128);

QFont printFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.5);
    return font;
}

// Natural width of the table in millimetres: what its widest texts need.
double naturalWidthMm(const QuickPrintTable& table)
{
    // Pixels count at 96 per inch: 700 px of column widths come to about 185 mm, more than the 180
    // mm a portrait A4 page leaves between its 20 and 10 mm margins.
    constexpr double mmPerPixel = 25.4 / 96.0;
    if (!table.widths.isEmpty()) {
        double px = 0;
        for (int w : table.widths)
            px += w;
        return px * mmPerPixel;
    }
    const QFontMetricsF fm(printFont());
    double total = 0;
    for (int c = 0; c < table.headers.size(); ++c) {
        double widest = fm.horizontalAdvance(table.headers[c]);
        // Only the first 500 rows are measured, and each column gets 8 px of room beyond its
        // widest text.
        int sampled = 0;
        for (const QStringList& row : table.rows) {
            if (++sampled > 500)
                break;
            widest = qMax(widest, fm.horizontalAdvance(row.value(c)));
        }
        total += widest + 8;
    }
    return total * mmPerPixel;
}

} // namespace

std::unique_ptr<QTextDocument> buildQuickPrintDocument(const QuickPrintTable& table)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(printFont());
    doc->setDocumentMargin(0);
    // At least one column, so a table without headers still yields a valid text table.
    const int columns = qMax(1, int(table.headers.size()));
    const bool hasTitle = !table.title.trimmed().isEmpty();
    const int headerRows = hasTitle ? 2 : 1;

    QTextTableFormat format;
    format.setBorder(0.5);
    format.setBorderBrush(QBrush(kGrayText));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    // Header rows repeat at the top of each printed page, and the title row counts as one when
    // there is a title.
    format.setHeaderRowCount(headerRows);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    if (!table.widths.isEmpty()) {
        double sum = 0;
        // Widths below 1 count as 1, which keeps the sum positive and gives no column a zero or
        // negative share; widths 100 and 300 give 25 and 75 percent.
        for (int w : table.widths)
            sum += qMax(1, w);
        QList<QTextLength> constraints;
        for (int w : table.widths)
            constraints.append(QTextLength(QTextLength::PercentageLength, 100.0 * qMax(1, w) / sum));
        format.setColumnWidthConstraints(constraints);
    }

    QTextCursor cursor(doc.get());
    QTextTable* t = cursor.insertTable(headerRows + int(table.rows.size()), columns, format);

    QTextCharFormat white;
    white.setForeground(Qt::white);
    white.setFontWeight(QFont::Bold);
    if (hasTitle) {
        t->mergeCells(0, 0, 1, columns);
        QTextTableCell cell = t->cellAt(0, 0);
        QTextTableCellFormat cf;
        cf.setBackground(kGrayText);
        cf.setPadding(4);
        cf.setBorder(1.5);
        cf.setBorderBrush(QBrush(Qt::black));
        cell.setFormat(cf);
        QTextCursor c = cell.firstCursorPosition();
        QTextCharFormat big = white;
        big.setFontPointSize(11);
        c.insertText(table.title, big);
    }
    for (int col = 0; col < columns; ++col) {
        QTextTableCell cell = t->cellAt(headerRows - 1, col);
        QTextTableCellFormat cf;
        cf.setBackground(kGrayText);
        cell.setFormat(cf);
        // The header row is the last header row; value() gives an empty cell when there are fewer
        // headers than columns.
        cell.firstCursorPosition().insertText(table.headers.value(col), white);
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const QStringList& row = table.rows[r];
        for (int col = 0; col < columns; ++col) {
            QTextCursor c = t->cellAt(headerRows + r, col).firstCursorPosition();
            const Qt::Alignment align = table.alignments.value(col, Qt::AlignLeft);
            // Only the right-alignment bit is applied. Any other alignment, or a column with none
            // listed, prints left-aligned.
            if (align & Qt::AlignRight) {
                QTextBlockFormat bf = c.blockFormat();
                bf.setAlignment(Qt::AlignRight);
                c.setBlockFormat(bf);
            }
            c.insertText(row.value(col));
        }
    }
    return doc;
}

QPageLayout::Orientation quickPrintOrientation(const QuickPrintTable& table, QPageLayout::Orientation wanted)
{
    if (wanted == QPageLayout::Landscape)
        return wanted;
    const QPageLayout portrait = quickPrintPageLayout(QPageLayout::Portrait);
    // A wanted landscape is always kept; portrait turns landscape only when the natural width
    // exceeds the portrait paint width.
    return naturalWidthMm(table) > portrait.paintRect(QPageLayout::Millimeter).width() ? QPageLayout::Landscape
                                                                                         : QPageLayout::Portrait;
}

PrintPreviewRequest quickPrintRequest(const QuickPrintTable& table, QPageLayout::Orientation wanted)
{
    PrintPreviewRequest request;
    request.title = table.title;
    request.layout = quickPrintPageLayout(quickPrintOrientation(table, wanted));
    // The renderer holds a shared copy that outlives the caller's table, and all copies of the
    // request share it.
    auto shared = std::make_shared<QuickPrintTable>(table);
    request.render = [shared](QPrinter* printer) {
        // Each call builds a fresh document laid out against the printer, so text is measured at
        // the printer's resolution and paginated to its page rect.
        std::unique_ptr<QTextDocument> doc = buildQuickPrintDocument(*shared);
        doc->documentLayout()->setPaintDevice(printer);
        doc->setPageSize(printer->pageRect(QPrinter::DevicePixel).size());
        doc->print(printer);
    };
    return request;
}

namespace {

QuickPrintPresenter& quickPrintPresenter()
{
    static QuickPrintPresenter presenter;
    return presenter;
}

} // namespace

QuickPrintPresenter setQuickPrintPresenter(QuickPrintPresenter presenter)
{
    return std::exchange(quickPrintPresenter(), std::move(presenter));
}

void showQuickPrint(const QuickPrintTable& table, QPageLayout::Orientation wanted, QWidget* parent)
{
    if (quickPrintPresenter())
        quickPrintPresenter()(table, wanted, parent);
    else
        showPrintPreview(quickPrintRequest(table, wanted), parent);
}

} // namespace framework
