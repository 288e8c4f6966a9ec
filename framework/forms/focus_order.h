#pragma once

// Moving the focus through a window in its tab order.

#include <QList>

class QWidget;

namespace framework {

// Gives the focus to the next control after from in the window's tab order
// (skipping from's own parts); true when one took it.
bool FocusNextControl(QWidget* from);
// The first control of the window in tab order that can take the focus,
// passing over the skipped ones unless nothing else can.
QWidget* FirstControl(QWidget* window, const QList<QWidget*>& skipped = {});

} // namespace framework
