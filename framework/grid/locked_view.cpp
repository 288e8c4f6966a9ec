/*
 * Overlays the grid with a second table view for its locked columns: it uses the grid's title
 * header type, takes no focus or edits, has no scroll bars or grid lines of its own, starts
 * hidden, and hands wheel scrolling on to the grid.
 */
#include "framework/grid/locked_view.h"

#include "framework/grid/db_grid_orvil.h"
#include "framework/grid/data_set.h"
#include "framework/grid/grid_headers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
namespace framework {

LockedView::LockedView(TDbGridOrvil* grid)
    : QTableView(grid)
    , m_grid(grid)
{
    setFocusPolicy(Qt::NoFocus);
    setHorizontalHeader(new TitleHeader(grid, this));
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    hide();
}

// The event goes to the grid's viewport rather than this view, whose scroll bars are off, so a
// wheel turned over the locked columns scrolls the grid itself.
void LockedView::wheelEvent(QWheelEvent* event)
{
    QApplication::sendEvent(m_grid->viewport(), event);
}

} // namespace framework
