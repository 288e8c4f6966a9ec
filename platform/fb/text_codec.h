#pragma once

#include <QByteArray>
#include <QString>

namespace fb {

// The database speaks Windows-1250 (lc_ctype=WIN1250); the program speaks QString.
// A character without a Windows-1250 byte becomes '?'.
QByteArray toWin1250(const QString& text);
QString fromWin1250(const QByteArray& bytes);

} // namespace fb
