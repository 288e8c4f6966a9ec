#pragma once

#include <QColor>
#include <QIcon>

class QPainter;

namespace shell {

// The 32×32 image of a main-window button, drawn by the program itself: a
// rounded tile in its group's colour with a white glyph.
struct ButtonIcon {
    QRgb colour;
    void (*glyph)(QPainter&);
};

// Customer cases blue, office records teal, code lists amber, administration slate.
namespace tiles {
constexpr QRgb kCases = qRgb(38, 110, 190);
constexpr QRgb kOffice = qRgb(20, 140, 130);
constexpr QRgb kCodeLists = qRgb(210, 140, 30);
constexpr QRgb kAdministration = qRgb(90, 100, 120);
} // namespace tiles

// The glyphs, drawn on a 32-unit grid.
namespace glyphs {
void orders(QPainter& p);
void serialNumbers(QPainter& p);
void complaints(QPainter& p);
void service(QPainter& p);
void work(QPainter& p);
void finance(QPainter& p);
void mail(QPainter& p);
void addresses(QPainter& p);
void documentTypes(QPainter& p);
void breakdown(QPainter& p);
void filingMarks(QPainter& p);
void rights(QPainter& p);
void settings(QPainter& p);
void backup(QPainter& p);
void overview(QPainter& p);
} // namespace glyphs

// The button's icon at 32 and 64 pixels; a greyed copy serves the disabled state.
QIcon moduleIcon(const ButtonIcon& image);

// The window icon of the program.
QIcon applicationIcon();

} // namespace shell
