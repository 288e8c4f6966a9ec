/*
 * Checks quick printing of a TDbGridKvo grid and the QTextDocument built for the table print.
 * SetUp swaps the print preview for a handler that stores each PrintPreviewRequest in requests, so
 * tests inspect page layout without a dialog. TearDown clears the handler again before the fixture
 * is destroyed, so no later print reaches a dead fixture.
 */
#include "framework/grid/db_grid_kvo.h"
#include "framework/grid/print_preview.h"
#include "framework/grid/quick_print.h"
#include "tests/framework/grid/grid_fixture.h"

#include <QFile>
#include <QMenu>
#include <QTextDocument>
#include <QTextTable>

using gridtest::DbFixture;

namespace {

class QuickPrintTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        framework::setPrintPreviewHandler([this](const framework::PrintPreviewRequest& r) { requests.push_back(r); });
        grid.setDataSet(&ds);
        grid.setTitle(QStringLiteral("Zoznam skúšok"));
        grid.AddColumn(QStringLiteral("JEDIN"), QStringLiteral("Číslo"), 60);
        grid.AddColumn(QStringLiteral("NAZOV"), QStringLiteral("Názov"), 200);
        grid.Loaded();
    }

    void TearDown() override
    {
        framework::setPrintPreviewHandler(nullptr);
        DbFixture::TearDown();
    }

    TDbGridKvo grid;
    std::vector<framework::PrintPreviewRequest> requests;
};

} // namespace

// An empty result makes neither PrintGrid nor PrintTable produce a preview request.
TEST_F(QuickPrintTest, NothingToPrintShowsNoPreview)
{
    open(QStringLiteral("select jedin, nazov from t"));
    grid.PrintGrid();
    grid.PrintTable();
    EXPECT_TRUE(requests.empty());
}

TEST_F(QuickPrintTest, OrientationMarginsAndAPrintablePdf)
{
    insertMany(120);
    open(QStringLiteral("select jedin, nazov, datum from t order by jedin"));
    ds.moveTo(4);

    grid.PrintGrid();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].layout.orientation(), QPageLayout::Portrait);
    // QMarginsF takes left, top, right, bottom, so the expected margins are 20 mm left, 10 mm top,
    // 10 mm right and 16 mm bottom.
    EXPECT_EQ(requests[0].layout.margins(QPageLayout::Millimeter), QMarginsF(20, 10, 10, 16));
    EXPECT_EQ(ds.recNo(), 4) << "printing walks the rows and comes back";

    // Too wide for a portrait page: landscape although portrait is ticked.
    grid.Column(1)->Width = 900;
    grid.PrintGrid();
    EXPECT_EQ(requests[1].layout.orientation(), QPageLayout::Landscape);

    grid.Column(1)->Width = 200;
    // Relies on the popup menu's action order. With the width back at 200, the landscape result
    // can come only from the tick.
    grid.popupMenu()->actions()[10]->trigger();  // landscape ticked
    grid.PrintTable();
    EXPECT_EQ(requests[2].layout.orientation(), QPageLayout::Landscape);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
    // Renders the first, portrait request to a real file. The header and a size over 2000 bytes
    // show pages were written.
    ASSERT_TRUE(framework::savePdf(requests[0], pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 2000);
}

TEST(QuickPrintDocument, TitleBoxAndHeaderRepeatOnEveryPage)
{
    framework::QuickPrintTable table;
    table.title = QStringLiteral("Výrobné čísla");
    table.headers = QStringList{QStringLiteral("Dátum"), QStringLiteral("Typ")};
    table.rows = {{QStringLiteral("1. 2. 2024"), QStringLiteral("Vŕtačka")}};
    const auto doc = framework::buildQuickPrintDocument(table);
    QTextCursor cursor(doc.get());
    // The table begins after the document's first block.
    cursor.movePosition(QTextCursor::NextBlock);
    QTextTable* t = cursor.currentTable();
    ASSERT_NE(t, nullptr);
    // The title row spans both columns, and it and the header row together form 2 repeating header
    // rows.
    EXPECT_EQ(t->format().headerRowCount(), 2);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(t->cellAt(0, 0).firstCursorPosition().block().text(), table.title);
    EXPECT_EQ(t->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("Typ"));
    EXPECT_EQ(t->cellAt(2, 1).firstCursorPosition().block().text(), QStringLiteral("Vŕtačka"));

    table.title = QStringLiteral("  ");
    const auto untitled = framework::buildQuickPrintDocument(table);
    QTextCursor c2(untitled.get());
    c2.movePosition(QTextCursor::NextBlock);
    ASSERT_NE(c2.currentTable(), nullptr);
    // A title of only spaces drops the title row, leaving the header as the single repeating row.
    EXPECT_EQ(c2.currentTable()->format().headerRowCount(), 1);
}
