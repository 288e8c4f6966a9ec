#pragma once

// The one table through which the main window knows the module windows: the
// button that opens a window and how to make it. A module adds its row in
// module_windows.cpp; a button without a row stays disabled.

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace shell {

// Creates the module's window (not yet shown); the main window shows it
// modally and destroys it when it closes.
using ModuleWindowFactory = std::function<QWidget*()>;

struct ModuleWindow {
    QString button;  // object name of the main-window button, e.g. "btnAdresar"
    ModuleWindowFactory create;
};

// The rows the program carries.
const std::vector<ModuleWindow>& moduleWindows();
// The case lists as the main window's overdue line opens them: only the
// overdue cases shown.
const std::vector<ModuleWindow>& overdueWindows();

} // namespace shell
