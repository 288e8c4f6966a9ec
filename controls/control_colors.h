#pragma once

// The look of the data-entry controls: the state colours, the font, and the
// red flash around a failed check.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPointer>

class QWidget;

namespace controls {

inline const QColor kRequiredColor{255, 255, 0};
inline const QColor kFocusColor{0, 255, 255};
inline const QColor kFocusRequiredColor{0, 217, 255};
inline const QColor kErrorColor{255, 0, 0};
inline const QColor kErrorTextColor{255, 255, 255};
inline const QColor kMoneyColor{99, 255, 47};

// The system's window colour (an edit's background) and button-face colour.
QColor windowColor();
QColor buttonFaceColor();

// Background of a control that does not have the focus.
QColor restingColor(bool required, bool readOnly);
// Background of a focused control.
QColor focusColor(bool required);

// "Courier", 10 points, fixed pitch.
QFont dataEntryFont();

// The background of the widget's editing area (QPalette::Base unless told).
QColor backgroundOf(const QWidget* widget, QPalette::ColorRole role = QPalette::Base);
void setBackground(QWidget* widget, const QColor& color, QPalette::ColorRole role = QPalette::Base);

// Red background and white text while a failed check shows its message;
// both are put back when it ends.
class ErrorFlash {
public:
    explicit ErrorFlash(QWidget* widget);
    ~ErrorFlash();
    ErrorFlash(const ErrorFlash&) = delete;
    ErrorFlash& operator=(const ErrorFlash&) = delete;

private:
    QPointer<QWidget> m_widget;
    QPalette m_saved;
    bool m_hadPalette;
};

} // namespace controls
