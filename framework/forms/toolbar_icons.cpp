/*
 * Draws the toolbar icons with QPainter at run time and provides the toolbar that attaches them to
 * its buttons. Each glyph is a function that paints on a 24-unit grid. render scales it to 16 or
 * 24 pixels at device ratios 1 and 2, and toolbarIcon caches each resulting QIcon by set and
 * number. TKvoToolBar keeps a button's icon number and set as dynamic properties on the QAction,
 * so the static SetImageIndex can redraw a button from the action alone.
 */
#include "framework/forms/toolbar_icons.h"

#include <QAction>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace framework {
namespace {

// Every glyph is drawn on a 24-unit grid in a few colours with a dark outline,
// so both sets look alike; the small set scales the same drawings to 16.
using Glyph = std::function<void(QPainter&)>;

const QColor kInk(40, 50, 70);
const QColor kPaper(255, 255, 255);
const QColor kGreen(40, 160, 60);
const QColor kRed(210, 40, 40);
const QColor kBlue(40, 100, 200);
const QColor kYellow(250, 205, 40);
const QColor kGrey(150, 155, 165);
const QColor kBrown(170, 120, 60);

// Round caps and joins keep the ends of thin strokes even when the grid is scaled down to 16
// pixels.
QPen ink(double width = 1.4, const QColor& colour = kInk)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The top-right corner is cut by 4 units as a folded edge. Grey text lines start at y+6 and repeat
// every 3 units while above y+h-2. The default page (y 3, h 16) gets lines at 9, 12 and 15, with
// the limit at 17.
void page(QPainter& p, double x = 5, double y = 3, double w = 12, double h = 16)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 4, y);
    path.lineTo(x + w, y + 4);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(ink(1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.setPen(ink(1.0, kGrey));
    for (double ly = y + 6; ly < y + h - 2; ly += 3)
        p.drawLine(QPointF(x + 2.5, ly), QPointF(x + w - 2.5, ly));
}

// The defaults put the disc in the lower-right corner, so it overlaps a default page.
void badge(QPainter& p, const QColor& colour, double cx = 17, double cy = 17, double r = 6)
{
    p.setPen(ink(1.0, colour.darker(150)));
    p.setBrush(colour);
    p.drawEllipse(QPointF(cx, cy), r, r);
}

// A white stroke, so the sign shows on a coloured badge.
void plus(QPainter& p, double cx, double cy, double r)
{
    p.setPen(ink(2.0, kPaper));
    p.drawLine(QPointF(cx - r, cy), QPointF(cx + r, cy));
    p.drawLine(QPointF(cx, cy - r), QPointF(cx, cy + r));
}

void cross(QPainter& p, double cx, double cy, double r, const QColor& colour, double width = 2.0)
{
    p.setPen(ink(width, colour));
    p.drawLine(QPointF(cx - r, cy - r), QPointF(cx + r, cy + r));
    p.drawLine(QPointF(cx - r, cy + r), QPointF(cx + r, cy - r));
}

// A check mark scaled by s. x 12, y 11, s 10 gives the points (12,16), (15.5,19.5) and (22,11).
void tick(QPainter& p, double x, double y, double s, const QColor& colour, double width = 2.2)
{
    p.setPen(ink(width, colour));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(x, y + s * 0.5);
    path.lineTo(x + s * 0.35, y + s * 0.85);
    path.lineTo(x + s, y);
    p.drawPath(path);
}

// The pencil is drawn around the origin, then moved and turned 45°. save and restore keep that
// transform from reaching the parts drawn after it. The other helpers set their own pen and brush
// instead.
void pencil(QPainter& p, double x, double y)
{
    p.save();
    p.translate(x, y);
    p.rotate(45);
    p.setPen(ink(1.0));
    p.setBrush(kYellow);
    p.drawRect(QRectF(-2, -9, 4, 12));
    p.setBrush(kBrown.lighter(150));
    QPainterPath tip;
    tip.moveTo(-2, 3);
    tip.lineTo(2, 3);
    tip.lineTo(0, 7);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(kRed);
    p.drawRect(QRectF(-2, -11, 4, 2));
    p.restore();
}

// The down arrow mirrors the up arrow about y 12: every y becomes 24-y, so the head sits at 21
// instead of 3.
void arrow(QPainter& p, bool up, const QColor& colour)
{
    p.setPen(ink(1.0, colour.darker(150)));
    p.setBrush(colour);
    QPainterPath path;
    if (up) {
        path.moveTo(7, 3);
        path.lineTo(12, 9);
        path.lineTo(9, 9);
        path.lineTo(9, 21);
        path.lineTo(5, 21);
        path.lineTo(5, 9);
        path.lineTo(2, 9);
    } else {
        path.moveTo(7, 21);
        path.lineTo(12, 15);
        path.lineTo(9, 15);
        path.lineTo(9, 3);
        path.lineTo(5, 3);
        path.lineTo(5, 15);
        path.lineTo(2, 15);
    }
    path.closeSubpath();
    p.drawPath(path);
}

// Bars growing or shrinking beside the arrow: the sort order.
void bars(QPainter& p, bool growing)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int i = 0; i < 4; ++i) {
        // Growing bars have widths 3, 5, 7 and 9; shrinking bars have 9, 7, 5 and 3. All sit at x
        // 13, with tops at y 4, 9, 14 and 19.
        const double w = growing ? 3 + 2 * i : 9 - 2 * i;
        p.drawRect(QRectF(13, 4 + i * 5, w, 2.6));
    }
}

void rows(QPainter& p, bool marked, bool markedOnly)
{
    p.setPen(ink(1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 3.5, 19, 17));
    for (int i = 0; i < 4; ++i) {
        const QRectF row(4, 5 + i * 4, 16, 3);
        // Without marked only rows 1 and 2 are lit. markedOnly changes only row 0, and only when
        // marked is set. Glyphs 7 and 8 therefore draw the same rows and differ only by the funnel
        // of 8.
        const bool on = marked ? true : (i == 1 || i == 2);
        p.setPen(Qt::NoPen);
        p.setBrush(on && (markedOnly || i != 0) ? kYellow : kGrey.lighter(130));
        p.drawRect(row);
    }
}

void funnel(QPainter& p)
{
    QPainterPath path;
    path.moveTo(3, 4);
    path.lineTo(19, 4);
    path.lineTo(13, 12);
    path.lineTo(13, 19);
    path.lineTo(9, 21);
    path.lineTo(9, 12);
    path.closeSubpath();
    p.setPen(ink(1.2));
    p.setBrush(kBlue.lighter(140));
    p.drawPath(path);
}

// The handle runs along the diagonal from 0.75r to 1.9r. The defaults give (14.5,14.5) to
// (21.4,21.4).
void magnifier(QPainter& p, double cx = 10, double cy = 10, double r = 6)
{
    p.setPen(ink(1.4));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.setPen(ink(3.2, kBrown));
    p.drawLine(QPointF(cx + r * 0.75, cy + r * 0.75), QPointF(cx + r * 1.9, cy + r * 1.9));
}

void refresh(QPainter& p, const QColor& colour)
{
    p.setPen(ink(2.4, colour));
    p.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree. Two 150° arcs, from 30° and from 210°, leave two
    // 30° gaps where the arrowheads sit.
    p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
    p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
    p.setPen(ink(1.0, colour.darker(140)));
    p.setBrush(colour);
    QPainterPath head1;
    head1.moveTo(16.5, 2.5);
    head1.lineTo(21.5, 8.5);
    head1.lineTo(14.5, 9.0);
    head1.closeSubpath();
    QPainterPath head2;
    head2.moveTo(7.5, 21.5);
    head2.lineTo(2.5, 15.5);
    head2.lineTo(9.5, 15.0);
    head2.closeSubpath();
    p.drawPath(head1);
    p.drawPath(head2);
}

void printer(QPainter& p)
{
    p.setPen(ink(1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 3, 10, 7));
    p.setBrush(kGrey.lighter(120));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 14, 10, 7));
    p.setPen(ink(1.0, kGrey));
    p.drawLine(QPointF(9, 17), QPointF(15, 17));
    p.drawLine(QPointF(9, 19), QPointF(14, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(18.5, 12), 1.1, 1.1);
}

void eye(QPainter& p)
{
    QPainterPath lid;
    lid.moveTo(2, 12);
    lid.quadTo(12, 2, 22, 12);
    lid.quadTo(12, 22, 2, 12);
    p.setPen(ink(1.3));
    p.setBrush(kPaper);
    p.drawPath(lid);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(12, 12), 4, 4);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(12, 12), 1.6, 1.6);
}

void letter(QPainter& p, const QString& text, const QColor& colour, double size, const QRectF& box)
{
    QFont f;
    f.setBold(true);
    // A pixel size, not a point size, so the letter scales with the painter like every other grid
    // unit.
    f.setPixelSize(qRound(size));
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void disk(QPainter& p)
{
    p.setPen(ink(1.2));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 3, 10, 7));
    p.setBrush(kGrey.lighter(130));
    p.drawRect(QRectF(6, 13, 12, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(13, 4.5, 2.5, 4));
}

void gear(QPainter& p, double cx, double cy, double r, const QColor& colour)
{
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // Sixteen vertices π/8 apart alternate between radius r and 0.72r, which draws eight
        // teeth. The paper-coloured disc of 0.3r then marks the hub.
        const double a = i * M_PI / teeth;
        const double rr = (i % 2) ? r * 0.72 : r;
        const QPointF pt(cx + rr * std::cos(a), cy + rr * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    p.setPen(ink(1.0));
    p.setBrush(colour);
    p.drawPath(path);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(cx, cy), r * 0.3, r * 0.3);
}

// toolbarIcon indexes this list by position, so entry n must be icon number n of the large set.
// Its 27 entries, 0 to 26, match kLargeIconCount. The list is built once on first use.
const std::vector<Glyph>& largeGlyphs()
{
    static const std::vector<Glyph> glyphs = {
        [](QPainter& p) { page(p); badge(p, kGreen); plus(p, 17, 17, 3.5); },                      // 0 add
        [](QPainter& p) { page(p); pencil(p, 16, 14); },                                          // 1 edit
        [](QPainter& p) { page(p); cross(p, 16, 16, 4.5, kRed, 3.0); },                           // 2 delete
        [](QPainter& p) { printer(p); },                                                          // 3 print
        [](QPainter& p) { refresh(p, kGreen); },                                                  // 4 refresh
        [](QPainter& p) { arrow(p, true, kBlue); bars(p, true); },                                // 5 ascending
        [](QPainter& p) { arrow(p, false, kBlue); bars(p, false); },                              // 6 descending
        [](QPainter& p) { rows(p, false, false); },                                               // 7 marked-only off
        [](QPainter& p) { rows(p, false, true); funnel(p); },                                     // 8 marked-only on
        [](QPainter& p) { rows(p, true, true); tick(p, 12, 11, 10, kGreen); },                    // 9 mark all
        [](QPainter& p) { rows(p, false, false); cross(p, 17, 16, 3.5, kRed, 2.4); },             // 10 unmark all
        [](QPainter& p) { eye(p); },                                                              // 11 show record
        [](QPainter& p) { badge(p, kBlue, 12, 12, 9); letter(p, QStringLiteral("i"), kPaper, 14, {3, 3, 18, 18}); },  // 12 info
        [](QPainter& p) { refresh(p, kBlue); letter(p, QStringLiteral("1"), kInk, 9, {7, 7, 10, 10}); },  // 13 repeat
        [](QPainter& p) { page(p, 3, 2, 11, 14); page(p, 9, 7, 11, 14); },                        // 14 copy
        [](QPainter& p) { disk(p); },                                                             // 15 save to disk
        [](QPainter& p) { magnifier(p); },                                                        // 16 find
        [](QPainter& p) { funnel(p); },                                                           // 17 filter
        [](QPainter& p) { funnel(p); cross(p, 18, 18, 3.5, kRed, 2.4); },                         // 18 cancel filter
        [](QPainter& p) {                                                                         // 19 close
            p.setPen(ink(1.2));
            p.setBrush(kBrown);
            p.drawRect(QRectF(5, 3, 12, 18));
            p.setBrush(kYellow);
            p.drawEllipse(QPointF(14.5, 12), 1.2, 1.2);
            p.setPen(ink(2.0, kRed));
            p.drawLine(QPointF(17, 12), QPointF(22, 12));
            p.drawLine(QPointF(20, 9.5), QPointF(22, 12));
            p.drawLine(QPointF(20, 14.5), QPointF(22, 12));
        },
        [](QPainter& p) { letter(p, QStringLiteral("Σ"), kBlue, 20, {0, 0, 24, 24}); },           // 20 sum
        [](QPainter& p) {                                                                         // 21 calendar
            p.setPen(ink(1.2));
            p.setBrush(kPaper);
            p.drawRect(QRectF(3, 5, 18, 16));
            p.setBrush(kRed);
            p.drawRect(QRectF(3, 5, 18, 4));
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            // A grid of 3 by 4 squares of 2 units: columns every 4 units from x 5, rows every 3.3
            // units from y 11.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    p.drawRect(QRectF(5 + c * 4, 11 + r * 3.3, 2, 2));
        },
        [](QPainter& p) {                                                                         // 22 archive
            p.setPen(ink(1.2));
            p.setBrush(kBrown.lighter(130));
            p.drawRect(QRectF(3, 9, 18, 12));
            p.setBrush(kBrown);
            p.drawRect(QRectF(2, 4, 20, 5));
            p.setBrush(kPaper);
            p.drawRoundedRect(QRectF(9, 12, 6, 3), 1, 1);
        },
        [](QPainter& p) {                                                                         // 23 mail
            p.setPen(ink(1.2));
            p.setBrush(kPaper);
            p.drawRect(QRectF(2.5, 6, 19, 13));
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(2.5, 6), QPointF(12, 13.5));
            p.drawLine(QPointF(21.5, 6), QPointF(12, 13.5));
        },
        [](QPainter& p) {                                                                         // 24 lock
            p.setPen(ink(2.0));
            p.setBrush(Qt::NoBrush);
            // The upper half of an ellipse from 0° to 180° forms the shackle. The two short lines
            // carry it down into the body.
            p.drawArc(QRectF(7, 3, 10, 12), 0, 180 * 16);
            p.drawLine(QPointF(7, 9), QPointF(7, 11));
            p.drawLine(QPointF(17, 9), QPointF(17, 11));
            p.setPen(ink(1.2));
            p.setBrush(kYellow);
            p.drawRoundedRect(QRectF(4, 11, 16, 10), 1.5, 1.5);
        },
        [](QPainter& p) { gear(p, 12, 12, 9, kGrey); },                                           // 25 settings
        [](QPainter& p) { gear(p, 9, 9, 6.5, kGrey); gear(p, 16, 16, 6, kBlue.lighter(130)); },   // 26 services
    };
    return glyphs;
}

// Several entries copy functions out of the large list, so those icons look the same in both sets
// under different numbers. For example, small 5 is large 0. The 14 entries match kSmallIconCount.
const std::vector<Glyph>& smallGlyphs()
{
    static const std::vector<Glyph> glyphs = {
        [](QPainter& p) { tick(p, 3, 5, 18, kGreen, 3.4); },                                      // 0 OK
        [](QPainter& p) { cross(p, 12, 12, 7, kRed, 3.4); },                                      // 1 cancel
        [](QPainter& p) {                                                                         // 2 next
            p.setPen(ink(1.0, kBlue.darker(150)));
            p.setBrush(kBlue);
            QPainterPath path;
            path.moveTo(3, 9);
            path.lineTo(12, 9);
            path.lineTo(12, 3);
            path.lineTo(22, 12);
            path.lineTo(12, 21);
            path.lineTo(12, 15);
            path.lineTo(3, 15);
            path.closeSubpath();
            p.drawPath(path);
        },
        largeGlyphs()[18],  // 3 cancel filter
        largeGlyphs()[4],   // 4 refresh
        largeGlyphs()[0],   // 5 add
        largeGlyphs()[1],   // 6 edit
        largeGlyphs()[2],   // 7 delete
        [](QPainter& p) {   // 8 execute
            p.setPen(ink(1.0, kYellow.darker(160)));
            p.setBrush(kYellow);
            QPainterPath bolt;
            bolt.moveTo(14, 2);
            bolt.lineTo(5, 13);
            bolt.lineTo(11, 13);
            bolt.lineTo(9, 22);
            bolt.lineTo(19, 10);
            bolt.lineTo(13, 10);
            bolt.closeSubpath();
            p.drawPath(bolt);
        },
        largeGlyphs()[20],  // 9 sum
        largeGlyphs()[7],   // 10 marked-only off
        largeGlyphs()[8],   // 11 marked-only on
        largeGlyphs()[9],   // 12 mark all
        largeGlyphs()[10],  // 13 unmark all
    };
    return glyphs;
}

QPixmap render(const Glyph& glyph, int size, qreal ratio)
{
    // The pixmap has size*ratio device pixels, and setDevicePixelRatio lets the painter work in
    // size logical pixels. Size 16 at ratio 2 gives 32×32 pixels.
    QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined. The fill makes everything the glyph leaves unpainted
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 24-unit grid onto the icon's size: a factor of 1 for 24 and 2/3 for 16.
    p.scale(size / 24.0, size / 24.0);
    glyph(p);
    return pixmap;
}

} // namespace

QSize toolbarIconSize(TImageList set)
{
    // Any set other than Small, None included, gets 24×24.
    return set == TImageList::Small ? QSize(16, 16) : QSize(24, 24);
}

QIcon toolbarIcon(TImageList set, int index)
{
    if (set == TImageList::None)
        return {};
    const auto& glyphs = set == TImageList::Large ? largeGlyphs() : smallGlyphs();
    // Numbers outside the chosen list, -1 included, give a null icon and are not cached.
    if (index < 0 || index >= int(glyphs.size()))
        return {};
    static QHash<int, QIcon> cache;
    // Large numbers stay below 27, so offsetting the small set by 1000 keeps the two sets' keys
    // apart. The cache is never emptied.
    const int key = (set == TImageList::Large ? 0 : 1000) + index;
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    const int size = toolbarIconSize(set).width();
    QIcon icon;
    // Two resolutions let QIcon pick the sharper pixmap on high-density screens.
    icon.addPixmap(render(glyphs[std::size_t(index)], size, 1.0));
    icon.addPixmap(render(glyphs[std::size_t(index)], size, 2.0));
    cache.insert(key, icon);
    return icon;
}

} // namespace framework

namespace {
const char* const kImageIndex = "ImageIndex";
const char* const kImageSet = "ImageSet";
} // namespace

// m_images starts as Large, so a new toolbar uses 24×24 icons.
TKvoToolBar::TKvoToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(framework::toolbarIconSize(m_images));
}

// Each button's set property is rewritten before its icon is redrawn, because SetImageIndex reads
// the set from the action. The number stays, so the same number can show a different glyph in the
// other set, or none.
void TKvoToolBar::setImages(framework::TImageList images)
{
    m_images = images;
    setIconSize(framework::toolbarIconSize(images));
    for (QAction* a : actions()) {
        a->setProperty(kImageSet, int(images));
        SetImageIndex(a, ImageIndex(a));
    }
}

// The set property must be on the action before SetImageIndex runs, or the icon would come out
// null. The action is a child of the toolbar.
QAction* TKvoToolBar::AddButton(const QString& name, int imageIndex, const QString& hint, bool toggle)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setCheckable(toggle);
    action->setToolTip(hint);
    action->setProperty(kImageSet, int(m_images));
    SetImageIndex(action, imageIndex);
    addAction(action);
    return action;
}

QAction* TKvoToolBar::Button(const QString& name) const
{
    // With duplicate names, the first action in toolbar order is returned.
    for (QAction* a : actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

int TKvoToolBar::ImageIndex(const QAction* button)
{
    const QVariant v = button->property(kImageIndex);
    return v.isValid() ? v.toInt() : -1;
}

void TKvoToolBar::SetImageIndex(QAction* button, int index)
{
    button->setProperty(kImageIndex, index);
    // An action that never got a set property reads as 0, which is TImageList::None, and receives
    // a null icon.
    const auto set = static_cast<framework::TImageList>(button->property(kImageSet).toInt());
    button->setIcon(framework::toolbarIcon(set, index));
}
