/*
 * Runs the shared print preview. A handler installed through setPrintPreviewHandler takes each
 * request instead of the dialog. Otherwise a modal preview renders the request's pages and adds a
 * PDF button that writes through savePdf, using the page layout currently set in the dialog.
 */
#include "framework/grid/print_preview.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace framework {
namespace {

PrintPreviewHandler& installedHandler()
{
    static PrintPreviewHandler handler;
    return handler;
}

} // namespace

QPageLayout quickPrintPageLayout(QPageLayout::Orientation orientation)
{
    // QMarginsF takes left, top, right, bottom, so this is left 20, top 10, right 10, bottom 16
    // mm.
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(20, 10, 10, 16), QPageLayout::Millimeter);
}

PrintPreviewHandler setPrintPreviewHandler(PrintPreviewHandler handler)
{
    PrintPreviewHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

bool savePdf(const PrintPreviewRequest& request, const QString& fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setDocName(request.title);
    printer.setPageLayout(request.layout);
    request.render(&printer);
    // The renderer reports no failure, so success is judged by a non-empty file at the path.
    return QFile::exists(fileName) && QFile(fileName).size() > 0;
}

void showPrintPreview(const PrintPreviewRequest& request, QWidget* parent)
{
    if (installedHandler()) {
        installedHandler()(request);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request.title);
    printer.setPageLayout(request.layout);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(request.title.isEmpty() ? QStringLiteral("Náhľad tlače") : request.title);
    // The dialog asks for pages again on each refresh, so the renderer can run many times.
    // Capturing by reference holds because exec() below returns before this function does.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&request](QPrinter* p) { request.render(p); });
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* pdf = bar->addAction(QStringLiteral("PDF"));
        pdf->setToolTip(QStringLiteral("Uložiť do PDF"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [&dialog, &request, &printer] {
            QString file = QFileDialog::getSaveFileName(&dialog, QStringLiteral("Uložiť do PDF"), QString(),
                                                        QStringLiteral("PDF (*.pdf)"));
            if (file.isEmpty())
                return;
            if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                file += QStringLiteral(".pdf");
            PrintPreviewRequest shown = request;
            // The printer's layout carries any orientation or page change made in the preview into
            // the PDF.
            shown.layout = printer.pageLayout();
            savePdf(shown, file);
        });
    }
    dialog.resize(900, 700);
    dialog.exec();
}

} // namespace framework
