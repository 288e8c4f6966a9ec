#pragma once

// What the data-entry controls share: the state colours, the font, the red
// flash around a failed check, the cancel-button exception and the focus
// bookkeeping that tells a real entry or exit from a visit of a message box.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QFocusEvent;
class QKeyEvent;
class QObject;
class QWidget;

// The events of the controls, in the shapes the forms know them. A key
// handler may set the key to 0 (or the character to a null one) to swallow it.
using TNotifyEvent = std::function<void(QObject* sender)>;
using TKeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
using TKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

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

// Visible and enabled, the window included: a control a check may send the focus to.
bool canTakeFocus(const QWidget* widget);

// While a focus change is under way the application's focus widget is the
// one receiving the focus: true when that is a TKvoBtn whose Cancel is set.
bool focusGoesToCancelButton();

// Enter or Return, from either keyboard part.
bool isEnterKey(const QKeyEvent* event);
// The modifiers of a key event, the keypad flag left out.
Qt::KeyboardModifiers plainModifiers(const QKeyEvent* event);

// The regional decimal separator.
QChar decimalSeparator();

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

// The busy cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    void release();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_active = true;
};

// Tells a control's real entries and exits from the focus that only visits a
// message box, a popup or another window and comes back; and, while the
// checks of an exit run, brings the focus back to the control before any
// message is shown, so the box returns the focus to the control it is about.
class FocusTracker {
public:
    explicit FocusTracker(QWidget* owner)
        : m_owner(owner)
    {
    }

    // True when this focus-in is an entry to process.
    bool entering(const QFocusEvent* event);
    // True when this focus-out is an exit to process.
    bool leaving(const QFocusEvent* event);
    bool entered() const { return m_entered; }
    // Forgets the entry (the control was hidden while it had the focus).
    void reset();

    // The checks of an exit run between these two; the focus is already on
    // its way to the control being entered, which is remembered.
    void beginExitCheck();
    // After a passed check the focus goes on to where it was going, if a
    // message had brought it back meanwhile.
    void endExitCheck(bool passed);
    bool inExitCheck() const { return m_inExitCheck; }
    // The two above around one run of the checks; true when they failed.
    bool exitCheckFails(const std::function<bool()>& isError);

    // Called before a check shows anything or takes the focus.
    void beforeMessage();
    // Gives the owner the focus when it lacks it: during an exit check
    // quietly (no entry processing), otherwise as a normal entry.
    void takeFocus();

private:
    void takeBackQuietly();

    QWidget* m_owner;
    QPointer<QWidget> m_target;
    bool m_entered = false;
    bool m_quiet = false;
    bool m_inExitCheck = false;
    bool m_tookBack = false;
};

// After an exit: when the focus has left the window altogether the control
// takes it back, or says it cannot.
void keepFocusInWindow(QWidget* control);

} // namespace controls
