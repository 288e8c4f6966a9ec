// The designer and the preview: what they offer and what they write.

#include "tests/framework/report/report_fixture.h"

#include "framework/report/report_designer.h"
#include "framework/report/report_preview.h"
#include "framework/report/report_quick.h"
#include "framework/report/report_ui_hooks.h"
#include "tests/support/recording_presenter.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using namespace reporttest;

// Tests the report designer window and the preview window, using a recording presenter and UI
// hooks in place of real message boxes and dialogs. The Designer fixture builds a Report with a
// two-field master set, a variable list that starts with a heading entry, and a starter template.
// Each Designer test opens a DesignerWindow over that report and checks the offered lists, the
// live preview and saving. The Preview fixture installs hooks whose print callback counts its
// calls and prints to a PDF in the test folder, and whose save callback returns a path only while
// savedAs is set. find returns the first exact, recursive match in a tree, or null when there is
// none.
QTreeWidgetItem* find(QTreeWidget* tree, const QString& name)
{
    const auto items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

class Designer : public ReportFixture {
protected:
    // Stands in for message boxes: answer() sets the reply given to what the code shows next, and
    // count() and last() report what was shown.
    testsupport::RecordingPresenter presenter;
    report::Report report;

    void SetUp() override
    {
        report.title = QStringLiteral("Skúška");
        // The save test expects this file to be absent after a cancelled close and written after a
        // confirmed one.
        report.fileName = dir.filePath(QStringLiteral("Reports/Skuska.frf"));
        report.setMaster(dataSet({integer("JEDIN"), money("CENA")}, {{1, 10.0}, {2, 20.0}}));
        // The entry with a leading space and no value is expected to appear in the variable list
        // as a heading without the space; the second one is an ordinary boolean variable.
        report.variables = {{QStringLiteral(" Nastavenia"), QVariant()}, {QStringLiteral("TlacitDruhuStranu"), false}};
        // A template built from the master's own fields gives the designer a valid preview of one
        // page before anything is edited.
        report.templateText = report::starterTemplate(*report.masterData());
    }
};

TEST_F(Designer, OffersFieldsVariablesAndFunctionsWithDescriptions)
{
    report::DesignerWindow d(report);
    ASSERT_TRUE(find(d.fieldList(), QStringLiteral("CENA")));
    ASSERT_TRUE(find(d.variableList(), QStringLiteral("TlacitDruhuStranu")));
    EXPECT_TRUE(find(d.variableList(), QStringLiteral("Nastavenia"))) << "a heading of the variables";
    // PAGES is not among the report's variables, so the list is expected to offer built-in names
    // as well.
    EXPECT_TRUE(find(d.variableList(), QStringLiteral("PAGES")));
    QTreeWidgetItem* money = find(d.functionList(), QStringLiteral("MONEYTOSTR"));
    ASSERT_TRUE(money);
    // Functions are grouped under a parent category item, and column 1 of an entry holds its
    // description.
    EXPECT_EQ(money->parent()->text(0), QStringLiteral("Brisolt"));
    EXPECT_EQ(money->text(1), QStringLiteral("Vráti číslo ako text suma slovom."));
    EXPECT_TRUE(find(d.functionList(), QStringLiteral("ASCURRENCYSTR")));
    EXPECT_TRUE(find(d.functionList(), QStringLiteral("SUM")));

    // Activating an entry writes its tag at the cursor; a function's cursor lands inside the brackets.
    d.editor()->setPlainText(QStringLiteral("<p></p>"));
    // Offset 3 lies between "<p>" and "</p>", so the inserted tag must land inside the paragraph.
    QTextCursor c = d.editor()->textCursor();
    c.setPosition(3);
    d.editor()->setTextCursor(c);
    emit d.functionList()->itemActivated(money, 0);
    // The function's activation left the cursor between its brackets, so this text becomes its
    // argument and the paragraph reads {{MONEYTOSTR(CENA)}}.
    d.insertAtCursor(QStringLiteral("CENA"));
    EXPECT_EQ(d.editor()->toPlainText(), QStringLiteral("<p>{{MONEYTOSTR(CENA)}}</p>"));
    // A field entry inserts {{NAME}} at the cursor; moving the cursor to the end makes it follow
    // the closing tag.
    d.editor()->moveCursor(QTextCursor::End);
    emit d.fieldList()->itemActivated(find(d.fieldList(), QStringLiteral("JEDIN")), 0);
    EXPECT_EQ(d.editor()->toPlainText(), QStringLiteral("<p>{{MONEYTOSTR(CENA)}}</p>{{JEDIN}}"));
}

TEST_F(Designer, ThePreviewFollowsTheTextAndNamesMistakes)
{
    report::DesignerWindow d(report);
    // The preview is built when the window opens, so the starter template must already render
    // cleanly.
    EXPECT_TRUE(d.previewError().isEmpty()) << d.previewError().toStdString();
    EXPECT_EQ(d.previewPageCount(), 1);
    EXPECT_FALSE(d.previewImage().isNull());

    // CENNA is not a field of the master. The preview is only rebuilt on refreshPreview(), and the
    // error it then gives must name the unknown field.
    d.editor()->setPlainText(QStringLiteral("<html><body>{{#MASTER}}{{CENNA}}{{/MASTER}}</body></html>"));
    d.refreshPreview();
    EXPECT_TRUE(d.previewError().contains(QStringLiteral("CENNA"))) << d.previewError().toStdString();

    // With a page break after each master row, the two rows are expected to give exactly two
    // pages.
    d.editor()->setPlainText(QStringLiteral("<html><body>{{#MASTER}}<div style=\"page-break-after: always\">{{CENA}}</div>"
                                            "{{/MASTER}}</body></html>"));
    d.refreshPreview();
    EXPECT_TRUE(d.previewError().isEmpty());
    EXPECT_EQ(d.previewPageCount(), 2);
}

TEST_F(Designer, SavesIntoTheReportsFolderAndAsksBeforeLosingChanges)
{
    report::DesignerWindow d(report);
    // A template that is not yet in a file counts as modified even before any edit.
    EXPECT_TRUE(d.isModified()) << "a template not yet in a file";
    d.editor()->setPlainText(QStringLiteral("<html><body>Nová šablóna {{TITLE}}</body></html>"));

    // A cancelled confirmation leaves the window open and writes nothing.
    presenter.answer(mrCancel);
    d.reject();
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().type, mtConfirmation);
    EXPECT_FALSE(QFile::exists(report.fileName));

    // On yes, the window saves the editor text to the report's file before it closes.
    presenter.answer(mrYes);
    d.reject();
    QFile f(report.fileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("<html><body>Nová šablóna {{TITLE}}</body></html>"));
    // The text is also expected in the caller's report object, so the designer writes back into
    // the report it was given.
    EXPECT_EQ(report.templateText, QStringLiteral("<html><body>Nová šablóna {{TITLE}}</body></html>"));
}

class Preview : public ReportFixture {
protected:
    testsupport::RecordingPresenter presenter;
    QString savedAs;
    int printDialogs = 0;
    // The hooks take the place of the real dialogs: no first callback, then the print dialog, then
    // the save-file dialog. Returning true from the print callback acts as an accepted dialog, and
    // an empty path from the save callback acts as a cancel.
    report::ScopedUiHooks hooks{report::UiHooks{
        nullptr,
        [this](QPrinter& printer, int, QWidget*) {
            ++printDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
            return true;
        },
        [this](QWidget*, const QString&, const QString&, const QString&) {
            return savedAs.isEmpty() ? QString() : dir.filePath(savedAs);
        }}};
};

TEST_F(Preview, PrintsAndSavesInEveryFormatTheReportOffers)
{
    QList<QVariantList> rows;
    // 200 rows are enough to need more than two pages, so showing page 2 is meaningful.
    for (int i = 0; i < 200; ++i)
        rows.append({i, 1.5});
    // The template comes from an empty data set with the same fields; only the rows differ.
    report::PreviewWindow w(prepare(report::starterTemplate(*dataSet({integer("JEDIN"), money("CENA")}, {})),
                                    dataSet({integer("JEDIN"), money("CENA")}, rows)));
    ASSERT_GT(w.pages().pageCount(), 2);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.showPage(2);
    EXPECT_EQ(w.currentPage(), 2);

    // print() goes through the hook, which prints to a PDF. A size above 1000 bytes is taken as
    // proof that real pages were drawn.
    EXPECT_TRUE(w.print());
    EXPECT_EQ(printDialogs, 1);
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("printed.pdf"))).size(), 1000);

    int formats = 0;
    // Export actions are counted by their object-name prefix; a prepared report is expected to
    // offer five of them.
    for (QAction* a : w.findChildren<QAction*>())
        formats += a->objectName().startsWith(QStringLiteral("actionExport_"));
    EXPECT_EQ(formats, 5);
    for (const report::ExportFormat f : w.pages().exportFormats()) {
        // savedAs has no suffix, so the check below expects the exporter to add the format's own
        // suffix.
        savedAs = QStringLiteral("zostava_%1").arg(report::exportSuffix(f));
        EXPECT_TRUE(w.exportAs(f));
        // Without a suffix the format's own is added.
        EXPECT_GT(QFileInfo(dir.filePath(savedAs + u'.' + report::exportSuffix(f))).size(), 100);
    }
    // No export or print is expected to show any message.
    EXPECT_TRUE(presenter.empty());
    // With savedAs empty, the save hook returns an empty path, and exportAs must report the cancel
    // as false.
    savedAs.clear();
    EXPECT_FALSE(w.exportAs(report::ExportFormat::Pdf)) << "cancelled";
}

TEST_F(Preview, TheWholeToolbarFitsAWindow900Wide)
{
    QList<QVariantList> rows{{1, 1.5}};
    report::PreviewWindow w(prepare(report::starterTemplate(*dataSet({integer("JEDIN"), money("CENA")}, {})),
                                    dataSet({integer("JEDIN"), money("CENA")}, rows)));
    w.resize(900, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QToolBar* bar = w.toolBar();
    ASSERT_LE(bar->width(), 900);
    // An action that does not fit is hidden behind the extension button "»".
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            continue;
        // Each action that is not a separator must have its own visible button inside the
        // toolbar's width.
        QWidget* button = bar->widgetForAction(a);
        ASSERT_TRUE(button) << a->text().toStdString();
        EXPECT_TRUE(button->isVisible()) << a->text().toStdString();
        EXPECT_LE(button->geometry().right(), bar->width()) << a->text().toStdString();
    }
    // Qt gives the toolbar's overflow button this object name; it must be either absent or hidden,
    // meaning nothing overflowed.
    auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!extension || !extension->isVisible());
    auto* close = w.findChild<QAction*>(QStringLiteral("actionClose"));
    ASSERT_TRUE(close);
    // The "&" marks the mnemonic letter of the action's text.
    EXPECT_EQ(close->text(), QStringLiteral("&Zavrieť"));
    // The arrows keep their names as tooltips.
    bool named = false;
    for (QAction* a : bar->actions())
        named |= a->toolTip() == QStringLiteral("Predchádzajúca strana");
    EXPECT_TRUE(named);
}

TEST_F(Preview, ShowsAPaginatedDocumentToo)
{
    auto doc = std::make_unique<QTextDocument>();
    QString html;
    for (int i = 0; i < 300; ++i)
        html += QStringLiteral("<p>Riadok %1</p>").arg(i);
    doc->setHtml(html);
    // TextDocumentPages takes ownership of the moved document and pages it with an A4 portrait
    // layout. QMarginsF takes left, top, right, bottom, so the margins are 20, 10, 10, 16.
    auto pages = std::make_shared<report::TextDocumentPages>(
        std::move(doc), QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 10, 10, 16)),
        QStringLiteral("Obsah gridu"));
    report::PreviewWindow w(pages);
    EXPECT_GT(pages->pageCount(), 3);
    // One text per page is expected, with the first and last paragraphs on the first and last
    // pages.
    const QStringList texts = pdfPages(*pages);
    EXPECT_EQ(texts.size(), pages->pageCount());
    EXPECT_TRUE(texts.first().contains(QStringLiteral("Riadok 0")));
    EXPECT_TRUE(texts.last().contains(QStringLiteral("Riadok 299")));
    // A plain paginated document is expected to offer three export formats, fewer than a prepared
    // report.
    EXPECT_EQ(pages->exportFormats().size(), 3);
}

TEST_F(Preview, QuickTableTurnsToLandscapeWhenTooWideAndRepeatsTitleAndHead)
{
    QList<QVariantList> rows;
    for (int i = 0; i < 120; ++i)
        rows.append({i, QStringLiteral("Meno %1").arg(i)});
    auto data = dataSet({integer("JEDIN"), text("MENO")}, rows);
    report::QuickTable t;
    t.title = QStringLiteral("Adresár");
    // Each column gives the field, the heading, a width and an alignment.
    t.columns = {{QStringLiteral("JEDIN"), QStringLiteral("Číslo"), 80, Qt::AlignRight},
                 {QStringLiteral("MENO"), QStringLiteral("Meno"), 300, Qt::AlignLeft}};
    // Widths of 80 and 300 fit a portrait page; raising the second to 900 is expected to switch
    // the page to landscape.
    EXPECT_EQ(report::quickTableOrientation(t, *data), QPageLayout::Portrait);
    t.columns[1].width = 900;
    EXPECT_EQ(report::quickTableOrientation(t, *data), QPageLayout::Landscape);
    QString error;
    // prepareQuickTable returns null on failure and fills error, which the assertion prints.
    const auto p = report::prepareQuickTable(t, data, &error);
    ASSERT_TRUE(p) << error.toStdString();
    EXPECT_EQ(p->pageLayout().orientation(), QPageLayout::Landscape);
    const QStringList texts = pdfPages(*p);
    ASSERT_GT(texts.size(), 1);
    // Each page must repeat both the title and the column head.
    for (const QString& page : texts) {
        EXPECT_TRUE(page.contains(QStringLiteral("Adresár")));
        EXPECT_TRUE(page.contains(QStringLiteral("Číslo")));
    }
}

} // namespace
