#pragma once

// Small helpers for the report tests: data sets written as tables of values,
// preparing a template, and reading a PDF back as text with pdftotext.

#include "framework/report/report_engine.h"
#include "framework/report/report_functions.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace reporttest {

inline report::FieldInfo text(const char* name) { return {QString::fromUtf8(name), fb::FieldType::VarChar, 0}; }
inline report::FieldInfo integer(const char* name) { return {QString::fromUtf8(name), fb::FieldType::Integer, 0}; }
inline report::FieldInfo money(const char* name) { return {QString::fromUtf8(name), fb::FieldType::BigInt, 2}; }
inline report::FieldInfo date(const char* name) { return {QString::fromUtf8(name), fb::FieldType::Date, 0}; }

inline std::shared_ptr<const report::ReportData> dataSet(const QList<report::FieldInfo>& fields,
                                                      const QList<QVariantList>& rows)
{
    auto d = std::make_shared<report::ReportData>(fields);
    for (const QVariantList& r : rows)
        d->appendRow(r);
    return d;
}

// A report over one data set; the functions of the program are registered
// while the fixture lives.
class ReportFixture : public ::testing::Test {
protected:
    report::KvoFunctionsRegistration functions;
    QTemporaryDir dir;

    std::shared_ptr<report::PreparedReport> prepare(const QString& templateText,
                                                    std::shared_ptr<const report::ReportData> data,
                                                    QString* error = nullptr, const QString& title = QStringLiteral("Skúška"))
    {
        report::Report r;
        r.title = title;
        r.templateText = templateText;
        r.setMaster(std::move(data));
        QString why;
        auto p = r.prepare(&why);
        if (error)
            *error = why;
        else
            EXPECT_TRUE(p) << why.toStdString();
        return p;
    }

    // The text of every page, as pdftotext reads the PDF the report writes.
    QStringList pdfPages(const report::PageSource& pages)
    {
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QString error;
        EXPECT_TRUE(report::writePdf(pages, pdf, &error)) << error.toStdString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        QStringList texts = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
        if (!texts.isEmpty() && texts.last().trimmed().isEmpty())
            texts.removeLast();
        return texts;
    }
};

} // namespace reporttest
