#pragma once

// The print preview shared by the quick prints and the reports: the user looks
// at the pages, prints them, or saves them as PDF.

#include <QPageLayout>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace framework {

// Paints all pages onto a printer laid out with the request's page layout.
using PageRenderer = std::function<void(QPrinter* printer)>;

struct PrintPreviewRequest {
    QString title;
    QPageLayout layout;
    PageRenderer render;
};

// A4 with the quick prints' margins: left 20, right 10, top 10, bottom 16 mm.
QPageLayout quickPrintPageLayout(QPageLayout::Orientation orientation);

void showPrintPreview(const PrintPreviewRequest& request, QWidget* parent);
// Writes the pages to a PDF file; false when it cannot be written.
bool savePdf(const PrintPreviewRequest& request, const QString& fileName);

// Tests take the request instead of a modal preview; returns the previous handler.
using PrintPreviewHandler = std::function<void(const PrintPreviewRequest&)>;
PrintPreviewHandler setPrintPreviewHandler(PrintPreviewHandler handler);

} // namespace framework
