#pragma once

// Pages ready to show, print or save, whoever made them: the report engine, or
// a paginated QTextDocument (TextDocumentPages). The preview window and the
// printing and export helpers work on this interface only.
//
// Units: a page is painted in 1/96 inch with (0,0) at the paper's top-left
// corner; the caller scales the painter to its device.

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <memory>

class QImage;
class QPainter;
class QPaintDevice;
class QPrinter;
class QTextDocument;

namespace report {

inline constexpr double kUnitsPerInch = 96.0;

enum class ExportFormat { Pdf, Html, Xlsx, Text, Csv };

// File-dialog filter and extension of a format ("PDF (*.pdf)", "pdf").
QString exportFilter(ExportFormat format);
QString exportSuffix(ExportFormat format);

class PageSource {
public:
    virtual ~PageSource() = default;

    virtual int pageCount() const = 0;
    // Size and orientation (every page the same); margins are the source's business.
    virtual QPageLayout pageLayout() const = 0;
    virtual void paintPage(int index, QPainter& painter) const = 0;
    virtual QString title() const { return {}; }

    // What the source can be saved as; PDF always.
    virtual QList<ExportFormat> exportFormats() const { return {ExportFormat::Pdf}; }
    // Writes the file; false with the reason in error.
    virtual bool exportTo(ExportFormat format, const QString& path, QString* error) const;

    // The paper size in page units.
    QSizeF pageSizeUnits() const;
};

// Paints pages [from, to] (0-based, inclusive) to a printer that is already
// set up; the printer's own margins are ignored (full page). False when the
// printer could not start.
bool printPages(const PageSource& source, QPrinter& printer, int from = 0, int to = -1);
// Every page into a PDF file.
bool writePdf(const PageSource& source, const QString& path, QString* error = nullptr);
// One page as an image at the given dots per inch (previews, tests).
QImage pageImage(const PageSource& source, int index, double dpi);

// A QTextDocument cut into pages of a page layout (its margins kept free); for
// prints that need no template. Saves as PDF, HTML and text.
class TextDocumentPages : public PageSource {
public:
    // Takes the document over; it is laid out for the page layout's paint rect.
    TextDocumentPages(std::unique_ptr<QTextDocument> document, const QPageLayout& layout, const QString& title = {});
    ~TextDocumentPages() override;

    int pageCount() const override;
    QPageLayout pageLayout() const override { return m_layout; }
    void paintPage(int index, QPainter& painter) const override;
    QString title() const override { return m_title; }
    QList<ExportFormat> exportFormats() const override;
    bool exportTo(ExportFormat format, const QString& path, QString* error) const override;

    QTextDocument& document() { return *m_document; }

private:
    std::unique_ptr<QTextDocument> m_document;
    QPageLayout m_layout;
    QString m_title;
};

// A paint device of exactly 96 dots per inch: every report is laid out on it,
// so the pages look the same on the screen, on paper and in a PDF.
QPaintDevice* layoutDevice();

} // namespace report
