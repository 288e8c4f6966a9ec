#pragma once

#include <QIcon>
#include <QString>

namespace shell {

// The 32×32 image of a main-window button (by the button's object name),
// drawn by the program itself; a greyed copy serves the disabled state.
QIcon moduleIcon(const QString& button);

// The window icon of the program.
QIcon applicationIcon();

} // namespace shell
