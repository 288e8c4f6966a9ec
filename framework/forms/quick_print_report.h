#pragma once

// The grids' quick prints shown in the report preview, the same window the
// reports use, with all its export formats.

#include <QPageLayout>

#include <memory>

namespace report {
class PreparedReport;
}

namespace framework {

struct QuickPrintTable;

// The quick print as a prepared report; null when it cannot be laid out.
std::shared_ptr<report::PreparedReport> prepareQuickPrintReport(const QuickPrintTable& table,
                                                                QPageLayout::Orientation wanted);

// Installs the report preview as the quick-print presenter of the program.
void UseReportPreviewForQuickPrints();

} // namespace framework
