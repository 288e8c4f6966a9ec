#pragma once

// A table of rows printed without a template file (the grid's quick prints):
// the title in a framed box and a grey head row on every page, margins left 20,
// right 10, top 10, bottom 16 mm. It goes through the report engine, so a long
// list is as quick as a report and the preview saves it in every format.
//
//   report::QuickTable t;
//   t.title = grid->Title;
//   t.columns = {{"DATUM", "Dátum", 120, Qt::AlignLeft}, ...};
//   report::showPreview(report::prepareQuickTable(t, data), grid);

#include "framework/report/report_engine.h"

#include <QList>

namespace report {

struct QuickColumn {
    QString field;    // a field of the data set
    QString caption;  // the head row's text
    double width = 0;  // in any unit (screen pixels); 0: as wide as the texts need
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct QuickTable {
    QString title;
    QList<QuickColumn> columns;  // empty: every field of the data set
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Landscape after all when the columns do not fit across a portrait page.
    bool turnWhenTooWide = true;
};

// The template the table is printed with.
QString quickTableTemplate(const QuickTable& table, const ReportData& data);
// The orientation the table is printed in.
QPageLayout::Orientation quickTableOrientation(const QuickTable& table, const ReportData& data);
std::shared_ptr<PreparedReport> prepareQuickTable(const QuickTable& table, std::shared_ptr<const ReportData> data,
                                                  QString* error = nullptr);

} // namespace report
