// Writes the picture of a record grid used in the documentation when
// VOVEZADUVA_GRID_SCREENSHOT names the file, e.g.
//   VOVEZADUVA_GRID_SCREENSHOT=$PWD/docs/screenshots/grid.png QT_QPA_PLATFORM=xcb
//   xvfb-run -a build/bin/grid_screenshots
// Without it nothing is written.
#include "framework/grid/db_grid_kvo.h"
#include "tests/framework/grid/grid_fixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using gridtest::DbFixture;

namespace {
// An empty subclass of DbFixture, so the test gets its own name. db and ds come from the fixture.
class GridScreenshot : public DbFixture {};
} // namespace

TEST_F(GridScreenshot, MarkedRowsActiveTitleAndALockedColumn)
{
    const QString target = qEnvironmentVariable("VOVEZADUVA_GRID_SCREENSHOT");
    // Without the variable, the test is skipped, so ordinary test runs write nothing.
    if (target.isEmpty())
        GTEST_SKIP() << "set VOVEZADUVA_GRID_SCREENSHOT to write the picture";

    db.exec(QStringLiteral("create table vc (jedin integer not null primary key, datum date, typ varchar(75), "
                           "cislo varchar(75), dodavatel varchar(75), doklad varchar(25))"));
    const char* types[] = {"Vŕtačka príklepová", "Uhlová brúska 125", "Aku skrutkovač", "Kotúčová píla",
                           "Priamočiara píla", "Fréza horná"};
    const char* suppliers[] = {"Železiarstvo Kováč, s.r.o.", "Náradie Šťastný", "Ďurica & syn", "TOP Nástroje a.s."};
    // Forty rows built from i. For i = 7: the date is -7/3 = -2 days from the base, which is
    // integer division. The type is types[1], the serial part is 880000 + 259 = 880259, the
    // supplier is suppliers[3], and the document number part is 100 + 2 = 102.
    for (int i = 1; i <= 40; ++i)
        db.exec(QStringLiteral("insert into vc values (%1, dateadd(%2 day to date '2024-03-01'), '%3', 'SN-%4', '%5', "
                               "'DL-2024/%6')")
                    .arg(i)
                    .arg(-i / 3)
                    .arg(QString::fromUtf8(types[i % 6]))
                    .arg(880000 + i * 37)
                    .arg(QString::fromUtf8(suppliers[i % 4]))
                    .arg(100 + i / 3));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Evidencia výrobných čísiel"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* grid = new TDbGridKvo;
    grid->setObjectName(QStringLiteral("gr1"));
    layout->addWidget(grid);
    grid->setDataSet(&ds);
    grid->AddColumn(QStringLiteral("DATUM"), QStringLiteral("Dátum"), 112, QStringLiteral("a.datum"));
    grid->AddColumn(QStringLiteral("TYP"), QStringLiteral("Typ výrobku"), 170, QStringLiteral("a.typ"));
    grid->AddColumn(QStringLiteral("CISLO"), QStringLiteral("Výrobné číslo"), 120, QStringLiteral("a.cislo"));
    grid->AddColumn(QStringLiteral("ADRESAR"), QStringLiteral("Dodávateľ"), 200, QStringLiteral("a.dodavatel"));
    grid->AddColumn(QStringLiteral("DOKLAD"), QStringLiteral("Doklad číslo"), 110, QStringLiteral("a.doklad"));
    QFont locked = grid->font();
    locked.setBold(true);
    grid->setLockedFont(locked);
    // One locked column: the date column, which stays in place when the rest scrolls.
    grid->setLockedCols(1);
    grid->SetActiveTitleIndex(3);
    // Rebuilds the query with an order by taken from the grid's columns, then opens ds. It
    // captures ds by reference, so it must not run after the test body ends.
    grid->OnDisplayGrid = [&](TDbGridKvo* g) {
        ds.sql() = QStringList{QStringLiteral("select a.jedin, a.datum, a.typ, a.cislo, a.dodavatel as adresar, "
                                              "a.doklad from vc a"),
                               QStringLiteral("order by"), g->GetOrderStringFromColumnsWithoutDirection(QString())};
        ds.open();
    };
    window.resize(640, 330);
    window.show();
    window.activateWindow();
    // The window must be exposed before the grid is filled and the picture is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid->DisplayGrid();
    // Each row is marked by moving the data set there and checking the current row.
    for (int row : {1, 2, 5, 9}) {
        ds.moveTo(row);
        grid->CheckRow();
    }
    // The current row is set apart from the marked ones, so both looks appear in the picture.
    ds.moveTo(3);
    grid->setFocus();
    // The user widened the supplier column: the rest scrolls, the date stays.
    grid->Column(3)->Width = 260;
    // The new width takes effect once the columns are told they changed. The two processEvents
    // calls let the layout settle before and after the 70-pixel scroll.
    grid->ColumnsChanged();
    QApplication::processEvents();
    grid->horizontalScrollBar()->setValue(70);
    QApplication::processEvents();

    ASSERT_TRUE(window.grab().save(target)) << target.toStdString();
}
