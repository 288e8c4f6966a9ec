/*
 * Draws the print and preview icons as 32-pixel pixmaps with QPainter. The printer, preview and
 * edit icons share a folded paper sheet. The navigation arrows are one left-pointing shape,
 * mirrored for the right ones. printIcon asks an installed provider first and draws its own icon
 * only when there is no provider or the provider gives a null icon.
 */
#include "framework/report/print_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace report {

namespace {

constexpr int kSize = 32;

QPixmap canvas()
{
    QPixmap p(kSize, kSize);
    p.fill(Qt::transparent);
    return p;
}

// A sheet of paper with a folded corner.
void paper(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    // The fold is 30 percent of the sheet width. The ruled lines start below it, every 3.5 px, and
    // stop 2 px short of the bottom.
    const qreal fold = r.width() * 0.3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(QColor(150, 170, 200), 1.5));
    for (qreal y = r.top() + fold + 3; y < r.bottom() - 2; y += 3.5)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

QPixmap drawPrinter()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The body, drawn from y 12.5, covers the lower part of the sheet (2 to 16), so only the
    // sheet's top shows above the printer.
    paper(p, QRectF(8, 2, 16, 14));
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(170, 170, 170));
    p.drawRoundedRect(QRectF(2.5, 12.5, 27, 12), 2, 2);
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(6.5, 20.5, 19, 4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 22.5, 15, 7));
    p.setBrush(QColor(60, 200, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(24, 15, 3, 3));
    return pm;
}

QPixmap drawPreview()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paper(p, QRectF(3, 2, 19, 25));
    p.setPen(QPen(QColor(50, 50, 50), 3));
    p.drawLine(QPointF(22, 22), QPointF(29, 29));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(200, 230, 255, 200));
    p.drawEllipse(QRectF(12, 12, 12, 12));
    return pm;
}

QPixmap drawEdit()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paper(p, QRectF(3, 2, 19, 25));
    // The pencil is drawn around the origin, then moved to (20, 18) and turned 45 degrees over the
    // sheet.
    p.translate(20, 18);
    p.rotate(45);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(240, 190, 40));
    p.drawRect(QRectF(-3, -13, 6, 18));
    p.setBrush(QColor(230, 120, 120));
    p.drawRect(QRectF(-3, -16, 6, 3));
    QPainterPath tip;
    tip.moveTo(-3, 5);
    tip.lineTo(3, 5);
    tip.lineTo(0, 11);
    tip.closeSubpath();
    p.setBrush(QColor(240, 220, 180));
    p.drawPath(tip);
    return pm;
}

QPixmap drawSave()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 110), 1.2));
    p.setBrush(QColor(70, 110, 190));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4.5, 14, 9));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(8, 18, 16, 10));
    return pm;
}

QPixmap drawArrow(bool left, bool bar)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 90, 150));
    if (!left) {
        // Mirroring maps x to 32 - x, so the arrow tip at 9 lands at 23 and the bar from 5 to 8
        // lands from 24 to 27.
        p.translate(kSize, 0);
        p.scale(-1, 1);
    }
    QPainterPath path;
    path.moveTo(9, 16);
    path.lineTo(21, 6);
    path.lineTo(21, 26);
    path.closeSubpath();
    p.drawPath(path);
    // The bar beside the tip turns previous and next into first and last.
    if (bar)
        p.drawRect(QRectF(5, 6, 3, 20));
    return pm;
}

std::function<QIcon(int)>& provider()
{
    static std::function<QIcon(int)> p;
    return p;
}

} // namespace

void setPrintIconProvider(std::function<QIcon(int number)> p)
{
    provider() = std::move(p);
}

QIcon printIcon(int number)
{
    // A provider's null icon counts as none, so a provider can cover only some numbers.
    if (provider()) {
        const QIcon icon = provider()(number);
        if (!icon.isNull())
            return icon;
    }
    // Only 1, 3 and 11 have drawn fallbacks; other numbers give a null icon.
    switch (number) {
    case 1: return QIcon(drawEdit());
    case 3: return QIcon(drawPrinter());
    case 11: return QIcon(drawPreview());
    default: return {};
    }
}

QIcon previewIcon(PreviewIcon icon)
{
    // Preview icons are always drawn; the provider is not asked.
    switch (icon) {
    case PreviewIcon::Save: return QIcon(drawSave());
    case PreviewIcon::First: return QIcon(drawArrow(true, true));
    case PreviewIcon::Previous: return QIcon(drawArrow(true, false));
    case PreviewIcon::Next: return QIcon(drawArrow(false, false));
    case PreviewIcon::Last: return QIcon(drawArrow(false, true));
    }
    return {};
}

} // namespace report
