#pragma once

// The report engine: a report (title, template, data sets, variables) is
// prepared into pages in two passes. The first lays everything out and counts
// the pages, the second paints any page on demand knowing that count, so
// "{{PAGE}} / {{PAGES}}" is right on every page.
//
// Names a template reads, besides the fields of the current row:
//   TITLE, DATE, TIME (when the report was prepared), COUNT (rows of MASTER),
//   LINE (the row's number in MASTER), PAGE and PAGES (page header and footer),
//   and the report's variables.
// Outside the MASTER section the fields are those of the first row (before it)
// or of the last row (after it); in the page header and footer, of the first
// row on that page.

#include "framework/report/report_data.h"
#include "framework/report/report_pages.h"
#include "framework/report/report_template.h"

#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

namespace report {

class PreparedReport;

// A data set under the name a print window binds it with ("ib1").
struct DataSource {
    QString name;
    std::shared_ptr<const ReportData> data;
};

class Report {
public:
    Report();

    QString title;
    // The template file; loadTemplate() reads it, the designer writes it.
    QString fileName;

    QList<DataSource> dataSources;
    // Data source name → the name the template uses ("ib1" → "MASTER"). A
    // source without an alias goes by its own name.
    QList<QPair<QString, QString>> aliases;
    // Name → value, in the order the designer lists them. A name starting with
    // a blank is a heading in that list, not a variable.
    QList<QPair<QString, QVariant>> variables;
    // Names every report of the program knows besides its own variables (the
    // firm's header, empty until a print window reads it), listed before
    // them; a report's own variable of the same name wins.
    QList<QPair<QString, QVariant>> programVariables;

    // Paper and margins unless the template says otherwise (A4 portrait,
    // margins left 20, right 10, top 10, bottom 16 mm).
    QPageLayout pageLayout;

    // Binds data as the source "MASTER".
    void setMaster(const ReportData& data);
    void setMaster(std::shared_ptr<const ReportData> data);
    QString aliasOf(const QString& sourceName) const;
    // The source aliased MASTER, or null.
    std::shared_ptr<const ReportData> masterData() const;

    // The template text. loadTemplate() reads fileName; false with the reason
    // when the file is missing or is not in the template format.
    QString templateText;
    bool loadTemplate(QString* error = nullptr);
    bool saveTemplate(QString* error = nullptr) const;

    std::shared_ptr<const Template> compile(QString* error = nullptr) const;
    // Null with the reason in error when the template does not compile or
    // names something the report does not know. maxRows limits MASTER (the
    // designer's preview of the first rows).
    std::shared_ptr<PreparedReport> prepare(QString* error = nullptr, int maxRows = -1) const;
};

class PreparedReport : public PageSource {
public:
    ~PreparedReport() override;

    int pageCount() const override;
    QPageLayout pageLayout() const override;
    void paintPage(int index, QPainter& painter) const override;
    QString title() const override;
    QList<ExportFormat> exportFormats() const override;
    bool exportTo(ExportFormat format, const QString& path, QString* error) const override;

    // The whole report as one HTML page, every row (page header and footer left out).
    QString html() const;
    int rowCount() const;

    struct Impl;

private:
    friend class Report;
    PreparedReport();
    std::unique_ptr<Impl> d;
};

// A template that prints every field of the data set in a table, with the title,
// date and page numbers, and a comment that explains the template language.
QString starterTemplate(const ReportData& data);

} // namespace report
