#pragma once

// Reading the keys the controls are given.

#include <QChar>
#include <Qt>

class QKeyEvent;

namespace controls {

// Enter or Return, from either keyboard part.
bool isEnterKey(const QKeyEvent* event);
// The modifiers of a key event, the keypad flag left out.
Qt::KeyboardModifiers plainModifiers(const QKeyEvent* event);

// The regional decimal separator.
QChar decimalSeparator();

} // namespace controls
