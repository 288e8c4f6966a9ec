#include "shell/module_windows.h"

namespace shell {

const std::vector<ModuleWindow>& moduleWindows()
{
    // One row per module window, e.g.
    //   {QStringLiteral("btnAdresar"), [] { return new TfrmCAdresar(frmMain->IBD); }},
    // The right each button tests belongs to the main window's button table.
    static const std::vector<ModuleWindow> rows = {
    };
    return rows;
}

} // namespace shell
