/*
 * Draws the main window's button icons in code rather than loading images. Each glyph function
 * paints white strokes and shapes on a 32-unit grid. render scales that grid to the requested
 * pixel size, paints the coloured tile on a transparent pixmap, then calls the glyph through the
 * ButtonIcon's function pointer. moduleIcon gathers normal and greyed renders at two sizes into
 * one QIcon, and applicationIcon renders the orders glyph at five sizes. The tile leaves its
 * outline pen and gradient brush on the painter, so every glyph sets its own pen and brush before
 * it draws.
 */
#include "shell/button_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace shell {
namespace {

// Drawn on a 32-unit grid so each size comes out alike.
const QColor kGlyph(255, 255, 255);

// The width is in grid units, so after render's scale a width of 2.0 becomes 4 pixels at size 64
// and 1 pixel at size 16.
QPen glyphPen(double width = 2.0)
{
    return QPen(kGlyph, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void tile(QPainter& p, const QColor& colour)
{
    // A vertical gradient from a lighter shade at the top to a darker one at the bottom, outlined
    // in a still darker shade. The square starts at 0.5 with size 31, so the 1-unit pen's stroke
    // stays inside the grid: 0.5 − 0.5 reaches 0 and 31.5 + 0.5 reaches 32.
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, colour.lighter(125));
    g.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
}

// Draws count horizontal lines, each step lower than the last; orders passes y 12.5, count 4 and
// step 3.5, which gives lines at 12.5, 16, 19.5 and 23.
void lines(QPainter& p, double x1, double x2, double y, int count, double step)
{
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x1, y + i * step), QPointF(x2, y + i * step));
}

} // namespace

namespace glyphs {

void orders(QPainter& p)  // a clipboard with a list
{
    p.setPen(glyphPen(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 6, 16, 21), 2, 2);
    p.setBrush(kGlyph);
    p.drawRect(QRectF(12, 4.5, 8, 3.5));
    p.setPen(glyphPen(1.4));
    lines(p, 11, 21, 12.5, 4, 3.5);
}

void serialNumbers(QPainter& p)  // a bar code
{
    // Ten bar widths with a 0.9 gap after each bar. Starting at x 7, the last bar ends at 7 + 13.8
    // (the sum of the widths) + 8.1 (nine gaps) = 28.9. The loop bound must stay equal to the
    // array's length.
    const double widths[] = {1.5, 0.8, 2.2, 0.8, 1.2, 2.0, 0.8, 1.5, 0.8, 2.2};
    double x = 7;
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    for (int i = 0; i < 10; ++i) {
        p.drawRect(QRectF(x, 8, widths[i], 13));
        x += widths[i] + 0.9;
    }
    p.setPen(glyphPen(1.2));
    // A count of 1 with a step of 0 draws a single underline beneath the bars.
    lines(p, 7, 25, 24.5, 1, 0);
}

void complaints(QPainter& p)  // a parcel with a warning mark
{
    p.setPen(glyphPen(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6, 11, 14, 14));
    p.drawLine(QPointF(6, 15), QPointF(20, 15));
    QPainterPath triangle;
    triangle.moveTo(23, 5);
    triangle.lineTo(29, 16);
    triangle.lineTo(17, 16);
    triangle.closeSubpath();
    p.setBrush(kGlyph);
    p.drawPath(triangle);
    // The triangle is filled white, so the mark needs a colour of its own to show.
    p.setPen(QPen(QColor(200, 60, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23, 8.8), QPointF(23, 12));
    p.drawPoint(QPointF(23, 14.2));
}

void service(QPainter& p)  // a wrench
{
    // save and restore keep the translation and the 45° rotation from reaching anything drawn
    // later with this painter.
    p.save();
    p.translate(16, 16);
    p.rotate(45);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawRoundedRect(QRectF(-2, -4, 4, 16), 1.5, 1.5);
    QPainterPath head;
    head.addEllipse(QPointF(0, -7), 5.5, 5.5);
    QPainterPath jaw;
    jaw.addRect(QRectF(-2, -13, 4, 6.5));
    // Removing the narrow rectangle from the top of the circle cuts the jaw opening; in the
    // rotated frame the handle hangs below the head, whose centre is at y −7.
    p.drawPath(head.subtracted(jaw));
    p.restore();
}

void work(QPainter& p)  // a stopwatch
{
    p.setPen(glyphPen(1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 18), 9, 9);
    p.drawLine(QPointF(16, 18), QPointF(16, 12));
    p.drawLine(QPointF(16, 18), QPointF(20, 20));
    p.setBrush(kGlyph);
    p.drawRect(QRectF(14, 5, 4, 2.5));
    p.drawLine(QPointF(24, 9), QPointF(26, 7));
}

void finance(QPainter& p)  // coins with a euro sign
{
    p.setPen(glyphPen(1.4));
    p.setBrush(Qt::NoBrush);
    // The ellipse tops are at 20, 16 and 12 and each is 5 high, so the three overlap into a stack.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(5, 20 - i * 4, 12, 5));
    p.drawEllipse(QPointF(21, 13), 7.5, 7.5);
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    // The 15-unit square runs from 13.5 to 28.5 and from 5.5 to 20.5, so its centre is exactly the
    // coin's centre at (21, 13).
    p.drawText(QRectF(13.5, 5.5, 15, 15), Qt::AlignCenter, QStringLiteral("€"));
}

void mail(QPainter& p)  // an envelope
{
    p.setPen(glyphPen(1.7));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 9, 22, 15), 1.5, 1.5);
    QPainterPath flap;
    flap.moveTo(5.5, 10);
    flap.lineTo(16, 18);
    flap.lineTo(26.5, 10);
    p.drawPath(flap);
}

void addresses(QPainter& p)  // a card with a person
{
    p.setPen(glyphPen(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 7, 24, 18), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawEllipse(QPointF(11.5, 13.5), 3, 3);
    QPainterPath body;
    body.moveTo(6.5, 22);
    body.cubicTo(6.5, 16, 16.5, 16, 16.5, 22);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(glyphPen(1.4));
    lines(p, 19, 25, 12.5, 3, 3.5);
}

void documentTypes(QPainter& p)  // a sheet with a folded corner and a tag
{
    QPainterPath sheet;
    sheet.moveTo(8, 4);
    sheet.lineTo(19, 4);
    sheet.lineTo(24, 9);
    sheet.lineTo(24, 28);
    sheet.lineTo(8, 28);
    sheet.closeSubpath();
    p.setPen(glyphPen(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sheet);
    p.drawPolyline(QPolygonF{QPointF(19, 4), QPointF(19, 9), QPointF(24, 9)});
    p.setPen(glyphPen(1.3));
    lines(p, 11, 21, 13, 2, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawRoundedRect(QRectF(11, 20.5, 10, 4.5), 1, 1);
}

void breakdown(QPainter& p)  // a pie chart
{
    p.setPen(glyphPen(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(15, 17), 10, 10);
    p.drawLine(QPointF(15, 17), QPointF(15, 7));
    p.drawLine(QPointF(15, 17), QPointF(23.7, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    // Angles are in sixteenths of a degree: the slice starts at 12 o'clock and spans 120°
    // clockwise. Its square is centred at (18, 13), up and right of the circle's centre (15, 17),
    // so the slice stands out of the chart.
    p.drawPie(QRectF(8, 3, 20, 20), 90 * 16, -120 * 16);
}

void filingMarks(QPainter& p)  // a folder with a label
{
    QPainterPath folder;
    folder.moveTo(4, 9);
    folder.lineTo(12, 9);
    folder.lineTo(14, 11.5);
    folder.lineTo(28, 11.5);
    folder.lineTo(28, 26);
    folder.lineTo(4, 26);
    folder.closeSubpath();
    p.setPen(glyphPen(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(folder);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawRoundedRect(QRectF(10, 16, 12, 5.5), 1, 1);
}

void rights(QPainter& p)  // a key
{
    p.setPen(glyphPen(2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10.5, 16), 5, 5);
    p.drawLine(QPointF(15.5, 16), QPointF(27, 16));
    p.drawLine(QPointF(23, 16), QPointF(23, 20.5));
    p.drawLine(QPointF(27, 16), QPointF(27, 21));
}

void settings(QPainter& p)  // a cog wheel
{
    QPainterPath cog;
    const int teeth = 8;
    // Sixteen flat segments, each π/8 (22.5°) apart. Even steps sit at radius 11.5 (tooth tips)
    // and odd steps at 8.5 (roots), and each segment spans ±π/20 (±9°) around its angle. The
    // lineTo calls between segments form the flanks, which makes eight teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i * M_PI) / teeth - M_PI / (teeth * 2.5);
        const double a1 = (i * M_PI) / teeth + M_PI / (teeth * 2.5);
        const double r = (i % 2 == 0) ? 11.5 : 8.5;
        const QPointF p0(16 + r * std::cos(a0), 16 + r * std::sin(a0));
        const QPointF p1(16 + r * std::cos(a1), 16 + r * std::sin(a1));
        if (i == 0)
            cog.moveTo(p0);
        else
            cog.lineTo(p0);
        cog.lineTo(p1);
    }
    cog.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 3.5, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    // Subtracting the hole leaves the centre unpainted, so the tile shows through it.
    p.drawPath(cog.subtracted(hole));
}

void backup(QPainter& p)  // a database drum with an arrow
{
    p.setPen(glyphPen(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 5, 15, 5));
    p.drawLine(QPointF(5, 7.5), QPointF(5, 22));
    // The right wall stops at y 14, and the bottom arc spans only from 9 o'clock to 6 o'clock,
    // which leaves the lower right open for the arrow.
    p.drawLine(QPointF(20, 7.5), QPointF(20, 14));
    p.drawArc(QRectF(5, 11, 15, 5), 180 * 16, 180 * 16);
    p.drawArc(QRectF(5, 19.5, 15, 5), 180 * 16, 90 * 16);
    p.setPen(glyphPen(2.0));
    p.drawLine(QPointF(23.5, 15), QPointF(23.5, 27));
    p.drawPolyline(QPolygonF{QPointF(19.5, 23), QPointF(23.5, 27), QPointF(27.5, 23)});
}

void overview(QPainter& p)  // bars rising over a base line
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    const double heights[] = {8, 13, 10, 17};
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(7.5 + i * 4.5, 24 - heights[i], 3, heights[i]));
    p.setPen(glyphPen(1.6));
    p.drawLine(QPointF(6, 25.5), QPointF(26, 25.5));
}

} // namespace glyphs

namespace {

QPixmap render(const ButtonIcon& icon, int size, bool disabled)
{
    QPixmap pm(size, size);
    // The transparent fill keeps the corners outside the rounded tile see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Floating division: size 64 gives a scale of 2.0, and size 16 gives 0.5.
    p.scale(size / 32.0, size / 32.0);
    QColor colour = QColor::fromRgb(icon.colour);
    // The disabled tile becomes the grey of the colour's luminance, lightened by 40%; the glyph
    // stays white.
    if (disabled) {
        const int grey = qGray(colour.rgb());
        colour = QColor(grey, grey, grey).lighter(140);
    }
    tile(p, colour);
    icon.glyph(p);
    return pm;
}

} // namespace

QIcon moduleIcon(const ButtonIcon& image)
{
    QIcon icon;
    // Normal and disabled pixmaps at 32 and 64 pixels, from which QIcon chooses by requested size
    // and mode.
    for (int size : {32, 64}) {
        icon.addPixmap(render(image, size, false), QIcon::Normal);
        icon.addPixmap(render(image, size, true), QIcon::Disabled);
    }
    return icon;
}

QIcon applicationIcon()
{
    // The orders tile stands for the whole program.
    QIcon icon;
    // No mode is given, so each of these pixmaps is added for QIcon::Normal.
    for (int size : {16, 32, 48, 64, 128})
        icon.addPixmap(render({tiles::kCases, glyphs::orders}, size, false));
    return icon;
}

} // namespace shell
