// Saving a prepared report from the preview: HTML, XLSX, text and CSV.

#include "tests/framework/report/report_fixture.h"

#include "framework/report/report_defaults.h"
#include "tests/support/zip_entry.h"

#include <QFile>

namespace {

using namespace reporttest;
using testsupport::zipEntry;

// Tests exporting a prepared report to CSV, XLSX, text and HTML files in the fixture's folder,
// then reads each file back. work() prepares kWork, a table with a page header and a total row,
// over three rows chosen to need quoting, escaping and an empty amount. The tests check each
// format's layout, that page bands are left out, and that the spreadsheet formats keep numbers and
// dates typed. fileBytes returns an empty array when the file cannot be opened, so a missing file
// shows up as a failed content check.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fileText(const QString& path)
{
    return QString::fromUtf8(fileBytes(path));
}

// A CSV file starts with the UTF-8 mark, so that spreadsheets read it right.
QString csvText(const QString& path)
{
    const QByteArray bytes = fileBytes(path);
    // This is an EXPECT, not an ASSERT, so the rest is still checked; mid(3) drops the mark before
    // decoding.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    return QString::fromUtf8(bytes.mid(3));
}

// The PAGEHEADER band is expected to be absent from the text and HTML exports.
const QString kWork = QStringLiteral(R"(<html><body>
{{#PAGEHEADER}}<p>HLAVIČKA STRANY</p>{{/PAGEHEADER}}
<h1>{{TITLE}}</h1>
<table border="1">
  <tr><th>Dátum</th><th>Zákazník</th><th>Cena</th></tr>
  {{#MASTER}}<tr><td>{{DATUM}}</td><td>{{ADRESAR}}</td><td>{{CENA}}</td></tr>{{/MASTER}}
  <tr><td></td><td>Spolu</td><td>{{SUM(CENA)}}</td></tr>
</table>
</body></html>)");

class ReportExport : public ReportFixture {
protected:
    std::shared_ptr<report::PreparedReport> work()
    {
        // The rows test a semicolon, double quotes, angle brackets and a null amount. The last
        // argument is the title, which the XLSX test expects to find in the workbook.
        return prepare(kWork,
                       dataSet({date("DATUM"), text("ADRESAR"), money("CENA")},
                               {{QDate(2024, 1, 31), QStringLiteral("Novák; syn"), 1234.5},
                                {QDate(2024, 2, 1), QStringLiteral("Malý \"Ján\""), 10.0},
                                {QDate(2024, 2, 2), QStringLiteral("<Veľký>"), QVariant()}}),
                       nullptr, QStringLiteral("Tlač výkonov"));
    }
    QString file(const char* name) { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(ReportExport, CsvUsesSemicolonsQuotesAndPlainNumbers)
{
    const auto r = work();
    ASSERT_TRUE(r);
    QString error;
    ASSERT_TRUE(r->exportTo(report::ExportFormat::Csv, file("a.csv"), &error)) << error.toStdString();
    const QString csv = csvText(file("a.csv"));
    const QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Five lines are expected: the head, three rows and the total, with no title line.
    ASSERT_EQ(lines.size(), 5) << csv.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Dátum;Zákazník;Cena"));
    // A field holding the separator is quoted. Numbers use a decimal comma and no thousands
    // separator.
    EXPECT_EQ(lines[1], QStringLiteral("31.01.2024;\"Novák; syn\";1234,50"));
    EXPECT_EQ(lines[2], QStringLiteral("01.02.2024;\"Malý \"\"Ján\"\"\";10,00"));
    EXPECT_EQ(lines[3], QStringLiteral("02.02.2024;<Veľký>;"));
    // The total is 1234.50 + 10.00 + an empty amount = 1244.50.
    EXPECT_EQ(lines[4], QStringLiteral(";Spolu;1244,50"));
}

TEST_F(ReportExport, CsvWritesTextThatLooksLikeAFormulaAsText)
{
    struct Case {
        QString name;
        QString written;
    } cases[] = {
        {QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"), QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"")},
        {QStringLiteral("+421 905"), QStringLiteral("'+421 905")},
        {QStringLiteral("-zľava"), QStringLiteral("'-zľava")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("Novák = syn"), QStringLiteral("Novák = syn")},
    };
    QList<QVariantList> rows;
    for (const Case& c : cases)
        rows << QVariantList{QDate(2024, 1, 31), c.name, -40.5};
    const auto r = prepare(kWork, dataSet({date("DATUM"), text("ADRESAR"), money("CENA")}, rows), nullptr,
                           QStringLiteral("Tlač výkonov"));
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->exportTo(report::ExportFormat::Csv, file("f.csv"), nullptr));
    const QStringList lines = csvText(file("f.csv")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One line per case, plus the head and the total.
    ASSERT_EQ(lines.size(), int(std::size(cases)) + 2);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // A negative amount stays a number.
        EXPECT_EQ(lines[i + 1], QStringLiteral("31.01.2024;") + cases[i].written + QStringLiteral(";-40,50"))
            << cases[i].name.toStdString();
    }
}

TEST_F(ReportExport, XlsxKeepsNumbersAndDatesTyped)
{
    const auto r = work();
    ASSERT_TRUE(r);
    QString error;
    ASSERT_TRUE(r->exportTo(report::ExportFormat::Xlsx, file("a.xlsx"), &error)) << error.toStdString();
    const QString sheet = QString::fromUtf8(zipEntry(file("a.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString strings = QString::fromUtf8(zipEntry(file("a.xlsx"), QStringLiteral("xl/sharedStrings.xml")));
    ASSERT_FALSE(sheet.isEmpty());
    // Numbers are written with a decimal point as typed values, not as text.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1234.5</v>"))) << sheet.toStdString();
    // 31 January 2024 as a spreadsheet date serial.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>45322</v>"))) << sheet.toStdString();
    EXPECT_TRUE(strings.contains(QStringLiteral("Novák; syn")));
    // Text goes to the shared strings and is XML-escaped there.
    EXPECT_TRUE(strings.contains(QStringLiteral("&lt;Veľký&gt;")));
    EXPECT_TRUE(QString::fromUtf8(zipEntry(file("a.xlsx"), QStringLiteral("xl/workbook.xml"))).contains(QStringLiteral("Tlač výkonov")));
}

TEST_F(ReportExport, TextLinesUpTheColumns)
{
    const auto r = work();
    ASSERT_TRUE(r);
    QString error;
    ASSERT_TRUE(r->exportTo(report::ExportFormat::Text, file("a.txt"), &error)) << error.toStdString();
    const QStringList lines = fileText(file("a.txt")).split(u'\n');
    const auto at = [&](const QString& s) {
        for (const QString& l : lines)
            if (l.contains(s))
                return l;
        return QString();
    };
    EXPECT_FALSE(at(QStringLiteral("Tlač výkonov")).isEmpty());
    // The title is exported but the page header band is not.
    EXPECT_TRUE(at(QStringLiteral("HLAVIČKA")).isEmpty()) << "page bands are not part of the text";
    const QString head = at(QStringLiteral("Zákazník"));
    const QString first = at(QStringLiteral("Novák"));
    EXPECT_EQ(head.indexOf(QStringLiteral("Zákazník")), first.indexOf(QStringLiteral("Novák")));
    // Amounts are right-aligned in their column.
    EXPECT_EQ(first.indexOf(QStringLiteral("1 234,50")) + 8, at(QStringLiteral("Malý")).indexOf(QStringLiteral("10,00")) + 5);
}

TEST_F(ReportExport, HtmlHasEveryRowOnOnePage)
{
    // 500 rows span more than five pages, but the HTML export must hold them all in one document.
    const auto r = prepare(kWork, dataSet({date("DATUM"), text("ADRESAR"), money("CENA")},
                                          QList<QVariantList>(500, {QDate(2024, 1, 1), QStringLiteral("Rad"), 1.0})));
    ASSERT_TRUE(r);
    ASSERT_GT(r->pageCount(), 5);
    QString error;
    ASSERT_TRUE(r->exportTo(report::ExportFormat::Html, file("a.html"), &error)) << error.toStdString();
    const QString html = fileText(file("a.html"));
    EXPECT_EQ(html.count(QStringLiteral("<td>Rad</td>")), 500);
    // The total is 500 × 1.00, shown with a decimal comma.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>500,00</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("HLAVIČKA")));
}

TEST_F(ReportExport, SheetsExportTheirFields)
{
    // Not a table: the spreadsheet formats take the fields of MASTER as columns.
    const auto r = prepare(QStringLiteral("<html><body>{{#MASTER}}<h1>{{KOD}}</h1>{{/MASTER}}</body></html>"),
                           dataSet({text("KOD"), money("CENA")}, {{QStringLiteral("X1"), 2.5}}));
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->exportTo(report::ExportFormat::Csv, file("b.csv"), nullptr));
    // Without a table, the columns are MASTER's field names in data order, and each line ends with
    // CRLF.
    EXPECT_EQ(csvText(file("b.csv")), QStringLiteral("KOD;CENA\r\nX1;2,50\r\n"));
}

TEST_F(ReportExport, AnUnwritableFileIsAnError)
{
    const auto r = work();
    ASSERT_TRUE(r);
    // The subfolder is never created, so every format must fail and say why.
    const QString path = dir.filePath(QStringLiteral("chýba/a.csv"));
    for (const auto f : r->exportFormats()) {
        QString error;
        EXPECT_FALSE(r->exportTo(f, path, &error)) << report::exportSuffix(f).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// The work print keeps a subtotal row under a condition, so its rows are laid
// out as HTML; its exports still have the printed columns under their titles,
// in the printed order, with the subtotals, and no field of the raw data.
TEST_F(ReportExport, TheWorkPrintExportsItsPrintedColumns)
{
    // The fields include a text blob and helper fields for the subtotals, which must not appear in
    // the exports.
    const QList<report::FieldInfo> fields = {integer("JEDIN"), date("DATUM"), text("ADRESAR"), money("ROZSAH"),
                                             money("CENA_MJ"), money("CENA"), text("POPIS"),
                                             {QStringLiteral("POZNAMKA"), fb::FieldType::TextBlob, 0},
                                             money("CENA_ZAKAZNIK"), integer("POCET_ZAKAZNIK"), integer("OD_KONCA")};
    const auto data = dataSet(fields, {{5, QDate(2024, 5, 6), QStringLiteral("Alfa"), 2.5, 12.0, 30.0, QStringLiteral("I"),
                                        QStringLiteral("Inštalácia siete"), 30.0, 1, 1},
                                       {6, QDate(2024, 5, 7), QStringLiteral("Beta"), 1.0, 20.0, 20.0, QStringLiteral("O"),
                                        QStringLiteral("Oprava"), 15.0, 2, 0},
                                       {7, QDate(2024, 5, 8), QStringLiteral("Beta"), 1.0, -5.0, -5.0, QStringLiteral("Z"),
                                        QStringLiteral("Zľava"), 15.0, 2, 1}});
    const auto r = prepare(report::defaultReportText(QStringLiteral("Vykony.frf")), data, nullptr,
                           QStringLiteral("Tlač výkonov"));
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->exportTo(report::ExportFormat::Csv, file("w.csv"), nullptr));
    // The column titled Popis carries the POZNAMKA text. Subtotal rows follow the rows whose
    // OD_KONCA is 1, and the grand total is 30 + 20 − 5 = 45.
    EXPECT_EQ(csvText(file("w.csv")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("Dátum;Zákazník;Popis;Rozsah;Cena MJ;Cena spolu"),
                           QStringLiteral("06.05.2024;Alfa;Inštalácia siete;2,50;12,00;30,00"),
                           QStringLiteral("Spolu za zákazníka Alfa (1);;;;;30,00"),
                           QStringLiteral("07.05.2024;Beta;Oprava;1,00;20,00;20,00"),
                           QStringLiteral("08.05.2024;Beta;Zľava;1,00;-5,00;-5,00"),
                           QStringLiteral("Spolu za zákazníka Beta (2);;;;;15,00"),
                           QStringLiteral("Spolu (3 výkonov);;;;;45,00")}));

    QString error;
    ASSERT_TRUE(r->exportTo(report::ExportFormat::Xlsx, file("w.xlsx"), &error)) << error.toStdString();
    const QString sheet = QString::fromUtf8(zipEntry(file("w.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString strings = QString::fromUtf8(zipEntry(file("w.xlsx"), QStringLiteral("xl/sharedStrings.xml")));
    // A negative amount stays a typed number in the sheet.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>-5</v>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>45418</v>"))) << "6 May 2024 as a date serial";
    EXPECT_TRUE(strings.contains(QStringLiteral("Cena MJ")));
    // Neither the blob field nor the helper fields may reach the spreadsheet.
    EXPECT_FALSE(strings.contains(QStringLiteral("POZNAMKA")));
    EXPECT_FALSE(strings.contains(QStringLiteral("CENA_ZAKAZNIK")));
}

} // namespace
