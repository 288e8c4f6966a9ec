#pragma once

// The one table through which the main window knows its modules: a row gives
// a button's name, caption (its letter is the key), icon, the rights it tests
// and how its window is made. Adding a module is one row in module_windows.cpp;
// a button whose row has no window stays disabled.

#include "core/access_rights.h"
#include "shell/button_icons.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace shell {

// Creates the module's window (not yet shown); the main window shows it
// modally and destroys it when it closes.
using ModuleWindowFactory = std::function<QWidget*()>;

struct MainButton {
    const char* name;            // object name, e.g. "btnAdresar"
    const char* caption;         // "&A. Adresár": the letter after & opens it
    std::vector<TPravo> rights;  // opens when any of them is allowed; none: always
    ButtonIcon icon;
    ModuleWindowFactory create;
    // The list as the overdue line opens it: only the overdue cases shown.
    ModuleWindowFactory overdue = {};
};

// The buttons in tab order. Numbered buttons fill the left column, lettered
// ones the right, each from the top down in this order.
const std::vector<MainButton>& mainButtons();

// A window the main window can open, by its button's object name.
struct ModuleWindow {
    QString button;
    ModuleWindowFactory create;
};

// The table's windows, and the case lists of the overdue line.
std::vector<ModuleWindow> moduleWindows();
std::vector<ModuleWindow> overdueWindows();

} // namespace shell
