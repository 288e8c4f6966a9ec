/*
 * A panel with a bevel and a drag strip along the edge opposite the side it is aligned to.
 * Dragging the strip changes the panel's height or width while the aligned outer edge stays put.
 * updateMargins keeps child widgets out of the bevel and strip. A drag runs from press to moves to
 * release through m_dragging, m_pressPos and m_startSize. OnStartResize, OnPanelResize and
 * OnEndResize are called along the way.
 */
#include "controls/resizable_panel.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

TZvetsovaciPanel::TZvetsovaciPanel(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    updateMargins();
}

void TZvetsovaciPanel::setAlign(TAlign align)
{
    m_align = align;
    updateMargins();
}

void TZvetsovaciPanel::setDragStripWidth(int width)
{
    m_stripWidth = qMax(0, width);
    updateMargins();
}

void TZvetsovaciPanel::setDragStripColor(const QColor& color)
{
    m_stripColor = color;
    update();
}

void TZvetsovaciPanel::setBevelWidth(int width)
{
    m_bevelWidth = qMax(0, width);
    updateMargins();
}

void TZvetsovaciPanel::updateMargins()
{
    // Children live in the client area less the bevel and the strip.
    int l = m_bevelWidth, t = m_bevelWidth, r = m_bevelWidth, b = m_bevelWidth;
    // The strip sits on the inner edge: a bottom-aligned panel has it at the top, a left-aligned
    // one at the right. alNone has no strip margin.
    switch (m_align) {
    case alBottom: t += m_stripWidth; break;
    case alTop: b += m_stripWidth; break;
    case alRight: l += m_stripWidth; break;
    case alLeft: r += m_stripWidth; break;
    case alNone: break;
    }
    setContentsMargins(l, t, r, b);
    update();
}

QRect TZvetsovaciPanel::dragStripRect() const
{
    if (m_stripWidth <= 0)
        return {};
    // For example, with alBottom, bevel 2, strip 5 and width 200, the strip is QRect(2,2,196,5).
    const QRect inner = rect().adjusted(m_bevelWidth, m_bevelWidth, -m_bevelWidth, -m_bevelWidth);
    switch (m_align) {
    case alBottom: return QRect(inner.left(), inner.top(), inner.width(), m_stripWidth);
    case alTop: return QRect(inner.left(), inner.bottom() - m_stripWidth + 1, inner.width(), m_stripWidth);
    case alRight: return QRect(inner.left(), inner.top(), m_stripWidth, inner.height());
    case alLeft: return QRect(inner.right() - m_stripWidth + 1, inner.top(), m_stripWidth, inner.height());
    case alNone: break;
    }
    return {};
}

void TZvetsovaciPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_bevelWidth > 0)
        qDrawShadePanel(&p, rect(), palette(), true, m_bevelWidth);
    const QRect strip = dragStripRect();
    if (!strip.isEmpty())
        p.fillRect(strip, m_stripColor);
}

void TZvetsovaciPanel::mousePressEvent(QMouseEvent* event)
{
    // A drag starts only with the left button on the strip while ResizeEnabled is set. The global
    // press position is kept, so the panel moving under the cursor does not disturb the delta.
    if (ResizeEnabled && event->button() == Qt::LeftButton && dragStripRect().contains(event->position().toPoint())) {
        m_dragging = true;
        m_pressPos = event->globalPosition().toPoint();
        m_startSize = currentSize();
        if (OnStartResize)
            OnStartResize(this);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool TZvetsovaciPanel::acceptable(int newSize) const
{
    // The size must exceed both bevels plus the strip; bevel 2 and strip 5 need at least 10.
    // Bottom and right panels must keep their inner edge at 1 or more inside the parent. Top and
    // left panels must fit within the parent.
    if (newSize <= 2 * m_bevelWidth + m_stripWidth)
        return false;
    const QWidget* parent = parentWidget();
    if (!parent)
        return true;
    const QRect g = geometry();
    switch (m_align) {
    case alBottom: return g.bottom() + 1 - newSize >= 1;
    case alRight: return g.right() + 1 - newSize >= 1;
    case alTop: return g.top() + newSize <= parent->height();
    case alLeft: return g.left() + newSize <= parent->width();
    case alNone: break;
    }
    return false;
}

void TZvetsovaciPanel::applySize(int newSize)
{
    QWidget* parent = parentWidget();
    // In a layout, the fixed size and a layout activation do the placing. Otherwise setGeometry
    // moves the inner edge and keeps the outer one.
    const bool inLayout = parent && parent->layout() && parent->layout()->indexOf(this) >= 0;
    const QRect g = geometry();
    if (vertical())
        setFixedHeight(newSize);
    else
        setFixedWidth(newSize);
    if (inLayout) {
        parent->layout()->activate();
    } else {
        // The outer edge stays where it is.
        switch (m_align) {
        case alBottom: setGeometry(g.left(), g.bottom() + 1 - newSize, g.width(), newSize); break;
        case alRight: setGeometry(g.right() + 1 - newSize, g.top(), newSize, g.height()); break;
        case alTop: setGeometry(g.left(), g.top(), g.width(), newSize); break;
        case alLeft: setGeometry(g.left(), g.top(), newSize, g.height()); break;
        case alNone: break;
        }
    }
    update();
}

void TZvetsovaciPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        if (ResizeEnabled && dragStripRect().contains(event->position().toPoint()))
            setCursor(vertical() ? Qt::SplitVCursor : Qt::SplitHCursor);
        else
            unsetCursor();
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - m_pressPos;
    int newSize = m_startSize;
    switch (m_align) {
    // The new size is the start size plus the drag toward the inside. For example, for alBottom,
    // dragging up 30 pixels gives delta.y -30, so 200 becomes 230.
    case alBottom: newSize = m_startSize - delta.y(); break;
    case alTop: newSize = m_startSize + delta.y(); break;
    case alRight: newSize = m_startSize - delta.x(); break;
    case alLeft: newSize = m_startSize + delta.x(); break;
    case alNone: return;
    }
    // An unchanged or unacceptable size is skipped. OnPanelResize is called before the size is
    // applied.
    if (newSize == currentSize() || !acceptable(newSize))
        return;
    if (OnPanelResize)
        OnPanelResize(this, newSize);
    applySize(newSize);
    event->accept();
}

void TZvetsovaciPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        if (OnEndResize)
            OnEndResize(this);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TZvetsovaciPanel::leaveEvent(QEvent* event)
{
    // The split cursor is kept while dragging, even if the mouse leaves the panel.
    if (!m_dragging)
        unsetCursor();
    QWidget::leaveEvent(event);
}
