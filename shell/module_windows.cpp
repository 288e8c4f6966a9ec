#include "shell/module_windows.h"

#include "modules/addresses/list_window.h"
#include "modules/orders/list_window.h"
#include "shell/backup_window.h"
#include "shell/main_window.h"

namespace shell {

const std::vector<ModuleWindow>& moduleWindows()
{
    // One row per module window; it works on the main window's connection.
    // The right each button tests belongs to the main window's button table.
    static const std::vector<ModuleWindow> rows = {
        {QStringLiteral("btnObjednavky"), [] { return new TfrmEObjednavky(frmMain->IBD); }},
        {QStringLiteral("btnAdresar"), [] { return new TfrmCAdresar(frmMain->IBD); }},
        {QStringLiteral("btnZalohovanie"),
         [] {
             return new TfrmZalohovanie(shell::MainConnection{&frmMain->IBD, [] { frmMain->CloseConnection(); },
                                                              [] { frmMain->OpenConnection(); }});
         }},
    };
    return rows;
}

} // namespace shell
