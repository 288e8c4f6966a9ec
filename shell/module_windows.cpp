#include "shell/module_windows.h"

#include "core/access_rights.h"

#include "modules/addresses/list_window.h"
#include "modules/complaints/list_window.h"
#include "modules/journal/breakdown.h"
#include "modules/journal/document_types.h"
#include "modules/journal/journal_list.h"
#include "modules/filing_marks/list_window.h"
#include "modules/mail/list_window.h"
#include "modules/orders/list_window.h"
#include "modules/overview/overview_window.h"
#include "modules/serials/list_window.h"
#include "modules/service/list_window.h"
#include "modules/work/list_window.h"
#include "controls/check_box.h"
#include "shell/backup_window.h"
#include "shell/main_window.h"
#include "shell/rights_list_window.h"
#include "shell/settings_window.h"

namespace shell {

const std::vector<ModuleWindow>& moduleWindows()
{
    // One row per module window; it works on the main window's connection.
    // The right each button tests belongs to the main window's button table.
    static const std::vector<ModuleWindow> rows = {
        {QStringLiteral("btnObjednavky"), [] { return new TfrmEObjednavky(frmMain->IBD); }},
        {QStringLiteral("btnVyrobneCisla"), [] { return new TfrmEVyrobneCisla(frmMain->IBD); }},
        {QStringLiteral("btnReklamacie"), [] { return new TfrmEReklamacie(frmMain->IBD); }},
        {QStringLiteral("btnAdresar"), [] { return new TfrmCAdresar(frmMain->IBD); }},
        {QStringLiteral("btnFinancie"), [] { return new TfrmEDennik(frmMain->IBD); }},
        {QStringLiteral("btnDruhyDokladov"), [] { return new TfrmCDruhyDokladov(frmMain->IBD); }},
        {QStringLiteral("btnDennikClenenie"), [] { return new TfrmCDennikClenenie(frmMain->IBD); }},
        {QStringLiteral("btnServis"), [] { return new TfrmEServis(frmMain->IBD); }},
        {QStringLiteral("btnPosta"), [] { return new TfrmEPosta(frmMain->IBD); }},
        {QStringLiteral("btnPostaZnacky"), [] { return new TfrmCPostaZnacky(frmMain->IBD); }},
        {QStringLiteral("btnPristupovePrava"), [] { return new TfrmNPristupy(frmMain->IBD); }},
        {QStringLiteral("btnNastavenia"), [] { return new TfrmNNastavenia(frmMain->IBD); }},
        {QStringLiteral("btnVykony"), [] { return new TfrmEVykony(frmMain->IBD); }},
        {QStringLiteral("btnPrehlad"),
         [] {
             const bool cases = PristupovePrava[size_t(REKLAMACIE_SELECT)] && PristupovePrava[size_t(SERVIS_SELECT)];
             return new TfrmPrehlad(frmMain->IBD, cases, PristupovePrava[size_t(DENNIK_SELECT)]);
         }},
        {QStringLiteral("btnZalohovanie"),
         [] {
             return new TfrmZalohovanie(shell::MainConnection{&frmMain->IBD, [] { frmMain->CloseConnection(); },
                                                              [] { frmMain->OpenConnection(); }});
         }},
    };
    return rows;
}

const std::vector<ModuleWindow>& overdueWindows()
{
    static const std::vector<ModuleWindow> rows = {
        {QStringLiteral("btnReklamacie"),
         [] {
             auto* w = new TfrmEReklamacie(frmMain->IBD);
             w->eLenPoTermine->setChecked(true);
             w->Refresh();
             return w;
         }},
        {QStringLiteral("btnServis"),
         [] {
             auto* w = new TfrmEServis(frmMain->IBD);
             w->eLenPoTermine->setChecked(true);
             w->Refresh();
             return w;
         }},
    };
    return rows;
}

} // namespace shell
