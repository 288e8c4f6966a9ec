// Templates laid out into pages: what the pages say, read back from the PDF.

#include "tests/framework/report/report_fixture.h"


#include <QRegularExpression>

namespace {

using namespace reporttest;

// Checks the template engine end to end. Each test prepares a template against a data set from the
// fixture's dataSet helper, then reads the laid-out pages back as text with pdfPages or inspects
// the generated HTML. In the templates, sections such as MASTER loop over rows, PAGEHEADER and
// PAGEFOOTER bands repeat on each page, and PAGE and PAGES give the page number and the page
// count. kList is the shared list template: a table whose head row is expected to repeat, a total
// row, and the page count inside the body. customers() feeds it rows with codes R001 upward,
// optionally with names long enough to wrap.
const QString kList = QStringLiteral(R"(<html><head><style>
  th { background-color: #dddddd; }
</style></head><body>
{{#PAGEHEADER}}<p>{{TITLE}}</p>{{/PAGEHEADER}}
{{#PAGEFOOTER}}<p>Strana {{PAGE}} z {{PAGES}}</p>{{/PAGEFOOTER}}
<h1>Zoznam</h1>
<table width="100%" border="1" cellspacing="0" cellpadding="2">
  <thead><tr><th>Kód</th><th>Zákazník</th><th>Suma</th><th>Slovom</th></tr></thead>
  {{#MASTER}}
  <tr><td>{{KOD}}</td><td>{{MENO}}</td><td align="right">{{CENA}}</td><td>{{MONEYTOSTR(CENA)}}</td></tr>
  {{/MASTER}}
  <tr><td colspan="2">Spolu</td><td>{{SUM(CENA)}}</td><td>{{MONEYTOSTR(SUM(CENA))}}</td></tr>
</table>
<p>Strán spolu: {{PAGES}}</p>
</body></html>)");

// Every third row gets a long suffix when longNames is set, so some rows wrap over several lines.
// The price is always 10.5.
std::shared_ptr<const report::ReportData> customers(int count, bool longNames = false)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i) {
        QString name = QStringLiteral("Zákazník %1").arg(i);
        if (longNames && i % 3 == 0)
            name += QStringLiteral(" s veľmi dlhým názvom, ktorý sa do stĺpca nezmestí a musí sa zalomiť na ďalší riadok");
        // The code is zero-padded to three digits, so row 7 gives "R007". The tests rely on the
        // pattern R plus three digits to find the rows.
        rows.append({QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), name, 10.5});
    }
    return dataSet({text("KOD"), text("MENO"), money("CENA")}, rows);
}

class ReportEngine : public ReportFixture {};

TEST_F(ReportEngine, PdfTextCarriesAmountsInWords)
{
    // One positive and one negative amount check that the amount in words works for both signs.
    auto data = dataSet({text("KOD"), text("MENO"), money("CENA")},
                        {{QStringLiteral("A"), QStringLiteral("Prvý"), 1234.99}, {QStringLiteral("B"), QStringLiteral("Druhý"), -15.0}});
    const auto report = prepare(kList, data);
    ASSERT_TRUE(report);
    const QString all = pdfPages(*report).join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("jedentisícdvestotridsaťštyri"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("pätnásť"))) << all.toStdString();
    // 1234.99 - 15 = 1219.99: the total keeps the field's two decimals.
    EXPECT_TRUE(all.contains(QStringLiteral("1 219,99"))) << all.toStdString();
    // The total 1219.99 must also be written out in words.
    EXPECT_TRUE(all.contains(QStringLiteral("jedentisícdvestodeväťnásť"))) << all.toStdString();
}

TEST_F(ReportEngine, EveryPageKnowsThePageCountAndRepeatsTheHeadRow)
{
    // 150 rows, with a third of them wrapped, are expected to fill at least three pages.
    const auto report = prepare(kList, customers(150, true));
    ASSERT_TRUE(report);
    const int n = report->pageCount();
    ASSERT_GE(n, 3);
    const QStringList pages = pdfPages(*report);
    ASSERT_EQ(pages.size(), n);
    // seen collects the codes across all pages, so a row repeated at a page break is caught.
    QSet<QString> seen;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Strana %1 z %2").arg(i + 1).arg(n))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Zákazník"))) << "head row on page " << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Skúška"))) << "page header on page " << i;
        // Customer names contain no "R" followed by three digits, so only codes match.
        static const QRegularExpression code(QStringLiteral("R\\d{3}"));
        for (auto it = code.globalMatch(pages[i]); it.hasNext();) {
            const QString c = it.next().captured(0);
            EXPECT_FALSE(seen.contains(c)) << c.toStdString() << " printed twice";
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 150) << "every row printed once";
    // PAGES used in the body, not only in a band, must also give the final count.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Strán spolu: %1").arg(n))) << "the body reads PAGES too";
}

TEST_F(ReportEngine, RowsAreNeverCutAcrossPages)
{
    // The wrapped names take several lines; each row must stay whole on one page.
    const auto report = prepare(kList, customers(150, true));
    ASSERT_TRUE(report);
    for (const QString& page : pdfPages(*report)) {
        // The first "Zákazník" on a page is the head cell, and 8 is its length, so between holds
        // only the text from the end of the head to the first row code.
        const qsizetype head = page.indexOf(QStringLiteral("Zákazník"));
        const qsizetype firstRow = page.indexOf(QRegularExpression(QStringLiteral("R\\d{3}")));
        ASSERT_GE(firstRow, 0);
        const QString between = page.mid(head + 8, firstRow - head - 8);
        // Only the wrapped suffix contains this word, so finding it here means the tail of a row
        // cut off from the previous page.
        EXPECT_FALSE(between.contains(QStringLiteral("zalomiť"))) << "the rest of a row above the first one";
    }
}

// A row or a band taller than a page goes on over the next pages, cut between its
// lines: every word of it printed once and in order, the rows after it too.
TEST_F(ReportEngine, ABandTallerThanAPageGoesOnOverTheNextPages)
{
    QString memo;
    // 4000 words padded to four digits, w0001 to w4000, make one cell far taller than a page and
    // let each word be matched exactly once.
    for (int i = 1; i <= 4000; ++i)
        memo += QStringLiteral("w%1 ").arg(i, 4, 10, QLatin1Char('0'));
    const QString table = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
                                         "<thead><tr><th>Kód</th><th>Popis</th></tr></thead>{{#MASTER}}"
                                         "<tr><td>{{KOD}}</td>%1</tr>{{/MASTER}}</table>");
    // The same rows are laid out three ways: as a plain cell, as a cell with inline HTML, and as a
    // sheet without a table.
    const struct {
        const char* name;
        QString body;
    } cases[] = {{"plain_cell", table.arg(QStringLiteral("<td>{{POPIS}}</td>"))},
                 {"html_cell", table.arg(QStringLiteral("<td><i>{{POPIS}}</i></td>"))},
                 {"sheet", QStringLiteral("{{#MASTER}}<h2>{{KOD}}</h2><p>{{POPIS}}</p>{{/MASTER}}")}};
    for (const auto& c : cases) {
        const QString tmpl = QStringLiteral("<html><body>{{#PAGEFOOTER}}<p>Strana {{PAGE}} z {{PAGES}}</p>{{/PAGEFOOTER}}"
                                            "%1<p>Koniec zostavy</p></body></html>")
                                 .arg(c.body);
        const auto report = prepare(tmpl, dataSet({text("KOD"), text("POPIS")},
                                                  {{QStringLiteral("PRVY"), QStringLiteral("krátky")},
                                                   {QStringLiteral("DLHY"), memo},
                                                   {QStringLiteral("POSLEDNY"), QStringLiteral("tiež krátky")}}));
        ASSERT_TRUE(report) << c.name;
        const QStringList pages = pdfPages(*report);
        ASSERT_GE(pages.size(), 3) << c.name;
        const QString all = pages.join(u'\n');
        static const QRegularExpression word(QStringLiteral("w(\\d{4})"));
        // A sheet's page may still carry the text of the line above it,
        // clipped away (the text engine draws it): nothing lost is the rule there.
        const bool table = c.body.startsWith(QStringLiteral("<table"));
        // expected walks 1 to 4000 in order; any missing, repeated or swapped word fails the
        // assertion.
        int expected = 1;
        for (auto it = word.globalMatch(all); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            // On a sheet, a word number below expected is a clipped repeat from the previous page
            // and is skipped.
            if (!table && n < expected)
                continue;
            ASSERT_EQ(n, expected) << c.name << ": a word lost, doubled or out of order";
            ++expected;
        }
        // 4001 means all 4000 words were seen in order.
        EXPECT_EQ(expected, 4001) << c.name;
        // The long row must end before the row after it starts.
        EXPECT_LT(all.indexOf(QStringLiteral("w4000")), all.indexOf(QStringLiteral("POSLEDNY"))) << c.name;
        EXPECT_TRUE(pages.last().contains(QStringLiteral("Koniec zostavy"))) << c.name;
        for (int i = 0; i < pages.size(); ++i) {
            EXPECT_TRUE(pages[i].contains(QStringLiteral("Strana %1 z %2").arg(i + 1).arg(pages.size()))) << c.name;
            // Only tables have a head row to repeat.
            if (table) {
                EXPECT_TRUE(pages[i].contains(QStringLiteral("Kód"))) << c.name << ": head row on page " << i;
            }
        }
    }
}

TEST_F(ReportEngine, ValuesArePrintedLiterallyNotAsHtml)
{
    auto data = dataSet({text("KOD"), text("MENO"), money("CENA")},
                        {{QStringLiteral("<b>"), QStringLiteral("Tom & Jerry <i>s.r.o.</i>"), 1.0}});
    const auto report = prepare(kList, data);
    ASSERT_TRUE(report);
    const QString pdf = pdfPages(*report).join(u'\n');
    EXPECT_TRUE(pdf.contains(QStringLiteral("<b>"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Tom & Jerry <i>s.r.o.</i>"))) << pdf.toStdString();
    const QString html = report->html();
    // In the HTML the value is escaped, so it cannot open a bold tag.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<td><b></td>")));

    // Three braces put a value in as HTML, on purpose.
    const auto raw = prepare(QStringLiteral("<html><body>{{#MASTER}}<p>{{{MENO}}}</p>{{/MASTER}}</body></html>"), data);
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->html().contains(QStringLiteral("<i>s.r.o.</i>")));
}

TEST_F(ReportEngine, SectionsOverFieldsAreConditions)
{
    // A section over a field is true for non-blank text and for a non-zero number. It can also
    // hold a comparison such as CENA > 100.
    const QString t = QStringLiteral("<html><body>{{#MASTER}}<p>[{{KOD}}:{{#MENO}}meno{{/MENO}}{{^MENO}}bez{{/MENO}}"
                                     "{{#CENA}} suma{{/CENA}}{{#CENA > 100}} veľa{{/CENA > 100}}]</p>{{/MASTER}}</body></html>");
    auto data = dataSet({text("KOD"), text("MENO"), money("CENA")},
                        {{QStringLiteral("a"), QStringLiteral("Jano"), 150.0},
                         {QStringLiteral("b"), QString(), 0.0},
                         {QStringLiteral("c"), QStringLiteral("  "), QVariant()}});
    const auto report = prepare(t, data);
    ASSERT_TRUE(report);
    const QString html = report->html();
    EXPECT_TRUE(html.contains(QStringLiteral("[a:meno suma veľa]"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("[b:bez]"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("[c:bez]"))) << html.toStdString();
}

TEST_F(ReportEngine, SheetsBreakPagesAndPageBandsShowTheRowOnThePage)
{
    // The footer reads KOD, so it must show the row printed on its own page. LINE and COUNT give
    // the row's number and the number of rows.
    const QString t = QStringLiteral(
        "<html><body>{{#PAGEFOOTER}}<p>List {{KOD}}, strana {{PAGE}}/{{PAGES}}</p>{{/PAGEFOOTER}}"
        "{{#MASTER}}<div style=\"page-break-after: always\"><h1>Reklamácia {{KOD}}</h1><p>{{MENO}} č. {{LINE}} z {{COUNT}}</p></div>"
        "{{/MASTER}}</body></html>");
    const auto report = prepare(t, customers(3));
    ASSERT_TRUE(report);
    const QStringList pages = pdfPages(*report);
    ASSERT_EQ(pages.size(), 3) << pages.join(QStringLiteral("\n=====\n")).toStdString();
    for (int i = 0; i < 3; ++i) {
        const QString code = QStringLiteral("R%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Reklamácia ") + code)) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("č. %1 z 3").arg(i + 1))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("List %1, strana %2/3").arg(code).arg(i + 1))) << pages[i].toStdString();
    }

    // A break inside one piece of HTML, and none after its end.
    const auto two = prepare(QStringLiteral("<html><body><div style=\"page-break-after: always\"><h1>A</h1><p>a</p></div>"
                                            "<div style=\"page-break-after: always\"><p>B</p></div></body></html>"),
                             customers(0));
    ASSERT_TRUE(two);
    const QStringList texts = pdfPages(*two);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].simplified(), QStringLiteral("A a"));
    EXPECT_EQ(texts[1].simplified(), QStringLiteral("B"));
}

TEST_F(ReportEngine, OtherDataSetsLoopByTheirAlias)
{
    report::Report r;
    r.templateText = QStringLiteral("<html><body>{{#MASTER}}<p>{{KOD}}</p>{{/MASTER}}"
                                    "<ul>{{#POLOZKY}}<li>{{NAZOV}} ({{KOD}})</li>{{/POLOZKY}}</ul></body></html>");
    r.setMaster(customers(1));
    // The data source is registered under the name "ib2" and looped under its alias POLOZKY.
    r.dataSources.append({QStringLiteral("ib2"), dataSet({text("NAZOV")}, {{QStringLiteral("kábel")}, {QStringLiteral("zdroj")}})});
    r.aliases.append({QStringLiteral("ib2"), QStringLiteral("POLOZKY")});
    QString error;
    const auto p = r.prepare(&error);
    ASSERT_TRUE(p) << error.toStdString();
    // A name the list lacks comes from MASTER's row.
    EXPECT_TRUE(p->html().contains(QStringLiteral("<li>kábel (R001)</li><li>zdroj (R001)</li>"))) << p->html().toStdString();
}

TEST_F(ReportEngine, VariablesAndTheTemplatePageSetup)
{
    report::Report r;
    r.title = QStringLiteral("Titulok");
    r.variables = {{QStringLiteral(" Nastavenia"), QVariant()}, {QStringLiteral("TlacitDruhuStranu"), true}};
    // The template's head sets the page setup through meta tags.
    r.templateText = QStringLiteral("<html><head><meta name=\"orientation\" content=\"landscape\">"
                                    "<meta name=\"margins\" content=\"5 6 7 8\"></head><body>"
                                    "<p>{{TITLE}}{{#TlacitDruhuStranu}} obojstranne{{/TlacitDruhuStranu}}</p></body></html>");
    QString error;
    const auto p = r.prepare(&error);
    ASSERT_TRUE(p) << error.toStdString();
    EXPECT_EQ(p->pageLayout().orientation(), QPageLayout::Landscape);
    // The margins "5 6 7 8" are read as top, right, bottom, left, which gives QMarginsF(left 8,
    // top 5, right 6, bottom 7).
    EXPECT_EQ(p->pageLayout().margins(QPageLayout::Millimeter), QMarginsF(8, 5, 6, 7));
    EXPECT_TRUE(p->html().contains(QStringLiteral("Titulok obojstranne")));
}

TEST_F(ReportEngine, AnEmptyDataSetStillGivesAPage)
{
    // With no rows, the report still has one page, whose footer shows page 1 of 1.
    const auto report = prepare(kList, customers(0));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->pageCount(), 1);
    EXPECT_TRUE(pdfPages(*report).value(0).contains(QStringLiteral("Strana 1 z 1")));
}

TEST_F(ReportEngine, TemplateMistakesAreReportedByName)
{
    // Each body must fail to prepare with an error that contains the given text. The cases cover
    // an unknown field, an unknown function, an unclosed section, a mismatched close, MASTER
    // inside another section, MASTER used twice, {{>}} and {{=}} tags, a malformed expression and
    // an unterminated tag.
    const struct {
        const char* body;
        const char* mentions;
    } cases[] = {
        {"{{#MASTER}}{{NEZNAME}}{{/MASTER}}", "NEZNAME"},
        {"{{#MASTER}}{{FUNKCIA(KOD)}}{{/MASTER}}", "FUNKCIA"},
        {"{{#MASTER}}{{KOD}}", "MASTER"},
        {"{{#MASTER}}{{/KOD}}", "KOD"},
        {"{{#A}}{{#MASTER}}{{/MASTER}}{{/A}}", "MASTER"},
        {"{{#MASTER}}{{/MASTER}}{{#MASTER}}{{/MASTER}}", "dvakrát"},
        {"{{>hlavicka}}", "hlavicka"},
        {"{{=<% %>=}}", "oddeľovačov"},
        {"{{KOD +}}", "KOD +"},
        {"{{KOD", "neukončená"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto p = prepare(QStringLiteral("<html><body>%1</body></html>").arg(QString::fromUtf8(c.body)), customers(1), &error);
        EXPECT_FALSE(p) << c.body;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions))) << c.body << ": " << error.toStdString();
    }
}

TEST_F(ReportEngine, OnlyHtmlTextIsATemplate)
{
    QString why;
    // Only UTF-8 HTML text is accepted, and each refusal must give a reason in why.
    EXPECT_TRUE(report::Template::isTemplateFormat("<!DOCTYPE html><html><body></body></html>", &why));
    EXPECT_FALSE(report::Template::isTemplateFormat(QByteArray("FRF\x02\x00\x01", 6), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("binárny")));
    EXPECT_FALSE(report::Template::isTemplateFormat("<html>\xe8\xed</html>", &why));
    EXPECT_TRUE(why.contains(QStringLiteral("UTF-8")));
    EXPECT_FALSE(report::Template::isTemplateFormat("obyčajný text", &why));
    EXPECT_TRUE(why.contains(QStringLiteral("<html>")));
}

TEST_F(ReportEngine, StarterTemplateListsEveryField)
{
    // A date, a text, an integer and a money field check that the starter template covers every
    // type.
    auto data = dataSet({integer("JEDIN"), date("DATUM"), text("ADRESAR"), money("CENA")},
                        {{7, QDate(2024, 5, 6), QStringLiteral("Jano"), 12.5}});
    const auto p = prepare(report::starterTemplate(*data), data);
    ASSERT_TRUE(p);
    const QString page = pdfPages(*p).value(0);
    // Dates are expected as dd.MM.yyyy and money with a decimal comma and two decimals.
    for (const char* s : {"JEDIN", "DATUM", "ADRESAR", "CENA", "06.05.2024", "Jano", "12,50", "Strana 1 z 1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << "\n" << page.toStdString();
}

} // namespace
