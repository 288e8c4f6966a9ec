/*
 * Moves the keyboard focus along Qt's focus chain inside one top-level window. One shared test
 * decides whether a widget can take Tab focus: it accepts Tab focus, is visible within its window,
 * is enabled and has no focus proxy.
 */
#include "framework/forms/focus_order.h"

#include <QWidget>

namespace framework {
namespace {

bool takesTabFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(w->window()) && w->isEnabled()
        && !w->focusProxy();
}

} // namespace

bool FocusNextControl(QWidget* from)
{
    QWidget* window = from->window();
    // The walk ends when the chain comes back round to the start or runs out, so a circular chain
    // can't loop forever.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // Skips the window itself, from's own child widgets and widgets of other windows met on
        // the chain.
        if (w == window || from->isAncestorOf(w) || w->window() != window)
            continue;
        if (takesTabFocus(w)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

QWidget* FirstControl(QWidget* window, const QList<QWidget*>& skipped)
{
    QWidget* fallback = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() != window || !takesTabFocus(w))
            continue;
        if (!skipped.contains(w))
            return w;
        // Only the first skipped control is kept; it is returned when no unskipped control can
        // take the focus.
        if (!fallback)
            fallback = w;
    }
    return fallback;
}

} // namespace framework
