/*
 * Builds the row indicator images and the two header views of TDbGridOrvil, and both views hand
 * painting back to the grid. TitleHeader passes left presses outside the resize band to the grid
 * as title clicks, shifted by the grid's indicator offset, and reports every release.
 * IndicatorHeader is a fixed-size vertical header whose left presses report their row to the grid.
 */
#include "framework/grid/grid_headers.h"

#include "framework/grid/db_grid_orvil.h"
#include "framework/grid/data_set.h"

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

namespace {

constexpr int kImageWidth = 12;
constexpr int kImageHeight = 11;

// Each glyph stays within rows 1 to 9 of the 12 by 11 image, starting at column x.
void drawArrow(QPainter& p, int x)
{
    const QPoint points[] = {{x, 2}, {x, 8}, {x + 3, 5}};
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(points, 3);
}

void drawEdit(QPainter& p, int x)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(x + 1, 1, x + 1, 9);
    p.drawLine(x, 1, x + 2, 1);
    p.drawLine(x, 9, x + 2, 9);
}

void drawInsert(QPainter& p, int x)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(x + 2, 2, x + 2, 8);
    p.drawLine(x, 3, x + 4, 7);
    p.drawLine(x, 7, x + 4, 3);
}

void drawCheck(QPainter& p, int x)
{
    p.setPen(QPen(QColor(0, 0, 0), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const QPoint points[] = {{x + 1, 5}, {x + 3, 8}, {x + 7, 2}};
    p.drawPolyline(points, 3);
}

} // namespace

// Index 3 holds only a check, drawn at x 3. Indexes 4 to 6 draw the check at x 0, and the arrow
// and edit marks shift one pixel right, to 8 and 9, beside it.
std::vector<QPixmap> createIndicatorImages()
{
    std::vector<QPixmap> images;
    for (int i = 0; i < 7; ++i) {
        QPixmap pm(kImageWidth, kImageHeight);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        const bool check = i >= 3;
        // The state mark sits at the right, the check sign left of it.
        if (check)
            drawCheck(p, i == 3 ? 3 : 0);
        switch (i) {
        case 0: drawArrow(p, 7); break;
        case 1: drawEdit(p, 8); break;
        case 2: drawInsert(p, 7); break;
        case 4: drawArrow(p, 8); break;
        case 5: drawEdit(p, 9); break;
        case 6: drawInsert(p, 7); break;
        default: break;
        }
        images.push_back(pm);
    }
    return images;
}

TitleHeader::TitleHeader(TDbGridOrvil* grid, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_grid(grid)
{
    setHighlightSections(false);
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    m_grid->paintTitle(painter, rect, logicalIndex);
}

// half is qMax(7, 1) / 2 = 3. A press counts when x is within 3 pixels of a visible section's
// right border or of the viewport's right edge: for a border at 100, that is x 97 to 103.
bool TitleHeader::inResizeBand(int x) const
{
    // 7 pixels, or the grid line if wider, centred on the border.
    const int half = qMax(7, 1) / 2;
    if (qAbs(x - viewport()->width()) <= half)
        return true;
    for (int i = 0; i < count(); ++i) {
        if (isSectionHidden(i))
            continue;
        const int border = sectionViewportPosition(i) + sectionSize(i);
        if (qAbs(x - border) <= half)
            return true;
    }
    return false;
}

QSize TitleHeader::sectionSizeFromContents(int logicalIndex) const
{
    return QHeaderView::sectionSizeFromContents(logicalIndex);
}

void TitleHeader::mousePressEvent(QMouseEvent* event)
{
    // The grid hears the press before QHeaderView starts its own click or resize handling.
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        const int logical = logicalIndexAt(pos);
        if (logical >= 0 && !inResizeBand(pos.x()))
            m_grid->TitleMousePressed(logical + m_grid->GetIndicatorOffset());
    }
    QHeaderView::mousePressEvent(event);
}

void TitleHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The grid is told of every release, including ones whose press it never heard.
    QHeaderView::mouseReleaseEvent(event);
    m_grid->TitleMouseReleased();
}

IndicatorHeader::IndicatorHeader(TDbGridOrvil* grid)
    : QHeaderView(Qt::Vertical, grid)
    , m_grid(grid)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

QSize IndicatorHeader::sizeHint() const
{
    return {kWidth, QHeaderView::sizeHint().height()};
}

void IndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    m_grid->paintIndicator(painter, rect, logicalIndex);
}

// Presses are accepted and never passed to QHeaderView, so this header does no selecting or
// resizing of its own.
void IndicatorHeader::mousePressEvent(QMouseEvent* event)
{
    const int row = logicalIndexAt(event->position().toPoint());
    if (row >= 0 && event->button() == Qt::LeftButton)
        m_grid->IndicatorPressed(row);
    event->accept();
}

} // namespace framework
