#pragma once

// The focus bookkeeping of the data-entry controls: which control may take
// the focus, the cancel-button exception, and a real entry or exit told from
// a visit of a message box.

#include <QPointer>

#include <functional>

class QFocusEvent;
class QWidget;

namespace controls {

// Visible and enabled, the window included: a control a check may send the focus to.
bool canTakeFocus(const QWidget* widget);

// While a focus change is under way the application's focus widget is the
// one receiving the focus: true when that is a TKvoBtn whose Cancel is set.
bool focusGoesToCancelButton();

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
