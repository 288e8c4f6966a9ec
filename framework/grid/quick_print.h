#pragma once

// The quick prints of a record grid: a table of rows with the grid's title in a
// box above it and a grey header row, both repeated on every page.

#include "framework/grid/print_preview.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

#include <memory>

class QTextDocument;

namespace framework {

struct QuickPrintTable {
    QString title;
    QStringList headers;
    // Column widths in screen pixels; the table is fitted to the page width in
    // these proportions. Empty: each column as wide as its text needs.
    QList<int> widths;
    QList<Qt::Alignment> alignments;
    QList<QStringList> rows;
    // The values behind the texts, row by row (null for an empty cell), so
    // exports keep numbers as numbers and dates as dates. Empty: texts only.
    QList<QVariantList> values;
};

std::unique_ptr<QTextDocument> buildQuickPrintDocument(const QuickPrintTable& table);

// The asked orientation, or landscape when the table is too wide for portrait.
QPageLayout::Orientation quickPrintOrientation(const QuickPrintTable& table, QPageLayout::Orientation wanted);

// The preview request that prints the table.
PrintPreviewRequest quickPrintRequest(const QuickPrintTable& table, QPageLayout::Orientation wanted);

// Shows a quick print to the user. The program routes it to the report preview
// (with all its export formats) through the presenter; without one it goes to
// the plain print preview.
using QuickPrintPresenter =
    std::function<void(const QuickPrintTable& table, QPageLayout::Orientation wanted, QWidget* parent)>;
QuickPrintPresenter setQuickPrintPresenter(QuickPrintPresenter presenter);
void showQuickPrint(const QuickPrintTable& table, QPageLayout::Orientation wanted, QWidget* parent);

} // namespace framework
