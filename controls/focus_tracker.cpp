#include "controls/focus_tracker.h"

#include "controls/kvo_button.h"
#include "core/messages.h"

#include <QApplication>
#include <QFocusEvent>
#include <QList>
#include <QTimer>
#include <QWidget>

namespace controls {

bool canTakeFocus(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}

bool focusGoesToCancelButton()
{
    const auto* button = qobject_cast<const TKvoBtn*>(QApplication::focusWidget());
    return button && button->Cancel();
}

namespace {

// The controls that were entered last, one or so per window.
struct EnteredControl {
    QPointer<QWidget> owner;
    FocusTracker* tracker;
};
QList<EnteredControl>& enteredControls()
{
    static QList<EnteredControl> controls;
    return controls;
}

void noteEntered(FocusTracker* tracker, QWidget* owner)
{
    // A control whose exit was missed while a message box had the window
    // (the focus was moved meanwhile, to the control the message is about)
    // would keep its focus colour beside the one that has the focus now: it
    // is left once the focus has settled, as a focus change would have left it.
    QList<EnteredControl>& entered = enteredControls();
    entered.removeIf([](const EnteredControl& c) { return !c.owner || !c.tracker->entered(); });
    for (const EnteredControl& c : entered) {
        if (c.owner == owner || c.owner->window() != owner->window())
            continue;
        QPointer<QWidget> other = c.owner;
        QTimer::singleShot(0, other, [other] {
            for (const EnteredControl& e : enteredControls()) {
                if (e.owner != other || !e.tracker->entered() || other->hasFocus() || e.tracker->inExitCheck())
                    continue;
                QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(other, &out);
                return;
            }
        });
    }
    entered.append({owner, tracker});
}

} // namespace

bool FocusTracker::entering(const QFocusEvent*)
{
    // A focus that comes back from a message box, a popup or another window
    // finds the control still entered; so does a repeated focus-in.
    if (m_quiet || m_entered)
        return false;
    m_entered = true;
    noteEntered(this, m_owner);
    return true;
}

bool FocusTracker::leaving(const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    if (!m_entered)
        return false;
    m_entered = false;
    return true;
}

void FocusTracker::reset()
{
    m_entered = m_quiet = m_inExitCheck = m_tookBack = false;
    m_target = nullptr;
}

void FocusTracker::beginExitCheck()
{
    m_inExitCheck = true;
    m_tookBack = false;
    m_target = QApplication::focusWidget();
}

void FocusTracker::endExitCheck(bool passed)
{
    m_inExitCheck = false;
    if (!passed) {
        if (!m_owner->hasFocus() && canTakeFocus(m_owner))
            takeBackQuietly();
        return;
    }
    if (m_tookBack && m_target && m_target != m_owner && canTakeFocus(m_target)) {
        m_entered = false;
        m_target->setFocus(Qt::OtherFocusReason);
    }
    m_target = nullptr;
}

bool FocusTracker::exitCheckFails(const std::function<bool()>& isError)
{
    beginExitCheck();
    const bool failed = isError();
    endExitCheck(!failed);
    return failed;
}

void FocusTracker::beforeMessage()
{
    if (m_inExitCheck && !m_owner->hasFocus() && canTakeFocus(m_owner))
        takeBackQuietly();
}

void FocusTracker::takeFocus()
{
    if (m_owner->hasFocus() || !canTakeFocus(m_owner))
        return;
    if (m_inExitCheck)
        takeBackQuietly();
    else
        m_owner->setFocus(Qt::OtherFocusReason);
}

void FocusTracker::takeBackQuietly()
{
    m_quiet = true;
    m_owner->setFocus(Qt::OtherFocusReason);
    m_quiet = false;
    m_entered = m_owner->hasFocus();
    if (m_entered)
        noteEntered(this, m_owner);
    m_tookBack = true;
}

void keepFocusInWindow(QWidget* control)
{
    if (QApplication::focusWidget() || !control->window()->isVisible())
        return;
    if (canTakeFocus(control))
        control->setFocus(Qt::OtherFocusReason);
    else
        PlainMessage(QStringLiteral("nie je mozne nastavit fokus"), mtCustom);
}

} // namespace controls
