/*
 * Pushes the wait cursor on construction and pops it once, at release() or destruction, whichever
 * comes first.
 */
#include "controls/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace controls {

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    release();
}

void WaitCursor::release()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
    m_active = false;
}

} // namespace controls
