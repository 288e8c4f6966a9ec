/*
 * Sends a PageSource to printers, PDF files and images by scaling a QPainter from 96-per-inch page
 * units to each device's resolution and having the source paint one page at a time. printPages and
 * writePdf use the same loop: save, scale, paint, restore, with newPage between pages.
 * TextDocumentPages lays a QTextDocument out on the fixed 96 dpi layoutDevice and shows it as
 * page-sized windows onto one tall layout.
 */
#include "framework/report/report_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

#include <cmath>

namespace report {

QString exportFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("Dokument PDF (*.pdf)");
    case ExportFormat::Html: return QStringLiteral("Stránka HTML (*.html *.htm)");
    case ExportFormat::Xlsx: return QStringLiteral("Zošit Excel (*.xlsx)");
    case ExportFormat::Text: return QStringLiteral("Text (*.txt)");
    case ExportFormat::Csv: return QStringLiteral("Hodnoty oddelené bodkočiarkou (*.csv)");
    }
    return {};
}

QString exportSuffix(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("pdf");
    case ExportFormat::Html: return QStringLiteral("html");
    case ExportFormat::Xlsx: return QStringLiteral("xlsx");
    case ExportFormat::Text: return QStringLiteral("txt");
    case ExportFormat::Csv: return QStringLiteral("csv");
    }
    return {};
}

QPaintDevice* layoutDevice()
{
    // Built once, on the first call. 96 / 0.0254 is about 3779.5 dots per metre, stored as 3780,
    // which Qt reports back as 96 logical dpi.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dpm = int(std::lround(kUnitsPerInch / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return &device;
}

QSizeF PageSource::pageSizeUnits() const
{
    // fullRect ignores margins. Example: A4 portrait is about 8.27 × 11.69 inches, which is about
    // 794 × 1123 units.
    const QSizeF inches = pageLayout().fullRect(QPageLayout::Inch).size();
    return inches * kUnitsPerInch;
}

bool PageSource::exportTo(ExportFormat format, const QString& path, QString* error) const
{
    if (format == ExportFormat::Pdf)
        return writePdf(*this, path, error);
    if (error)
        *error = QStringLiteral("Tento formát nie je pre túto tlač k dispozícii.");
    return false;
}

namespace {

QPageLayout fullPage(const QPageLayout& layout)
{
    // With zero margins the device origin is the paper corner, as the page coordinates expect;
    // sources draw their own margins.
    return QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0));
}

} // namespace

bool printPages(const PageSource& source, QPrinter& printer, int from, int to)
{
    const int count = source.pageCount();
    // A negative or too-large to means the last page; with no pages, to becomes -1 and nothing is
    // painted.
    if (to < 0 || to >= count)
        to = count - 1;
    from = qMax(0, from);
    printer.setFullPage(true);
    printer.setPageLayout(fullPage(source.pageLayout()));
    if (printer.docName().isEmpty())
        printer.setDocName(source.title());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Example: a 1200 dpi printer gives 12.5 device dots per unit.
    const double scale = printer.resolution() / kUnitsPerInch;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        // save and restore stop the scale from compounding from page to page and undo any state
        // paintPage leaves behind.
        painter.save();
        painter.scale(scale, scale);
        source.paintPage(i, painter);
        painter.restore();
    }
    painter.end();
    return true;
}

bool writePdf(const PageSource& source, const QString& path, QString* error)
{
    QPdfWriter writer(path);
    // At 600 dpi the scale is 6.25 dots per unit.
    writer.setResolution(600);
    writer.setTitle(source.title());
    writer.setCreator(QStringLiteral("Vovezaduva"));
    writer.setPageLayout(fullPage(source.pageLayout()));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Súbor %1 nie je možné zapísať.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const double scale = writer.resolution() / kUnitsPerInch;
    for (int i = 0; i < source.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        source.paintPage(i, painter);
        painter.restore();
    }
    // The result of end() tells whether the file was finished.
    return painter.end();
}

QImage pageImage(const PageSource& source, int index, double dpi)
{
    // Example: at 150 dpi an A4 page of about 794 × 1123 units becomes about 1241 × 1755 pixels
    // after ceil; each side is at least 1.
    const QSizeF size = source.pageSizeUnits() * (dpi / kUnitsPerInch);
    QImage image(qMax(1, int(std::ceil(size.width()))), qMax(1, int(std::ceil(size.height()))), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled white before painting.
    image.fill(Qt::white);
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dpi / kUnitsPerInch, dpi / kUnitsPerInch);
    source.paintPage(index, painter);
    return image;
}

TextDocumentPages::TextDocumentPages(std::unique_ptr<QTextDocument> document, const QPageLayout& layout,
                                     const QString& title)
    : m_document(std::move(document))
    , m_layout(layout)
    , m_title(title)
{
    // On the 96 dpi device the document's units are page units, so its page size is the paint rect
    // in inches times 96, and the margins stay outside the text.
    m_document->documentLayout()->setPaintDevice(layoutDevice());
    const QSizeF paint = layout.paintRect(QPageLayout::Inch).size() * kUnitsPerInch;
    m_document->setPageSize(paint);
}

TextDocumentPages::~TextDocumentPages() = default;

int TextDocumentPages::pageCount() const
{
    return m_document->pageCount();
}

void TextDocumentPages::paintPage(int index, QPainter& painter) const
{
    const QRectF paint(m_layout.paintRect(QPageLayout::Inch).topLeft() * kUnitsPerInch,
                       m_document->pageSize());
    painter.save();
    painter.translate(paint.topLeft());
    // The document is one tall strip of pages, so shifting up by index page heights and clipping
    // to that slice shows only the page at index. Example: with pages 1000 units high, page 2
    // shows document y 2000 to 3000 at the paint rect's corner.
    painter.translate(0, -index * paint.height());
    const QRectF clip(0, index * paint.height(), paint.width(), paint.height());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    // Text is forced to black whatever the application's palette is.
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

QList<ExportFormat> TextDocumentPages::exportFormats() const
{
    return {ExportFormat::Pdf, ExportFormat::Html, ExportFormat::Text};
}

bool TextDocumentPages::exportTo(ExportFormat format, const QString& path, QString* error) const
{
    if (format == ExportFormat::Pdf)
        return writePdf(*this, path, error);
    QFile file(path);
    // Xlsx and Csv take the same branch as a file that cannot be opened and return false with the
    // same message.
    if ((format != ExportFormat::Html && format != ExportFormat::Text) || !file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Súbor %1 nie je možné zapísať.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const QString text = format == ExportFormat::Html ? m_document->toHtml() : m_document->toPlainText();
    file.write(text.toUtf8());
    // The text is written as UTF-8 for both formats; only a device error counts as failure.
    return file.error() == QFile::NoError;
}

} // namespace report
