/*
 * Defines the main window's button table: each row's object name, caption with its '&' letter,
 * required rights, icon tile, window factory and, for case lists, an overdue-only factory. The
 * module and overdue lists handed to the main window's environment are derived from this table.
 * Every factory builds its window on frmMain's connection, so frmMain must exist when one runs.
 * The caller owns each new window.
 */
#include "shell/module_windows.h"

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
namespace {

// A list window on the main window's connection.
template <class List>
QWidget* listOf()
{
    return new List(frmMain->IBD);
}

// A case list showing only its overdue cases.
template <class List>
QWidget* overdueOf()
{
    // The overdue filter is ticked and the list refreshed, so it opens already showing only
    // overdue cases.
    auto* w = new List(frmMain->IBD);
    w->eLenPoTermine->setChecked(true);
    w->Refresh();
    return w;
}

QWidget* overview()
{
    // The case charts need both the complaints and the service select rights; the journal chart
    // needs DENNIK_SELECT alone.
    const bool cases = PristupovePrava[size_t(REKLAMACIE_SELECT)] && PristupovePrava[size_t(SERVIS_SELECT)];
    return new TfrmPrehlad(frmMain->IBD, cases, PristupovePrava[size_t(DENNIK_SELECT)]);
}

QWidget* backup()
{
    // The backup window gets the connection plus callbacks that close and reopen it through the
    // main window.
    return new TfrmZalohovanie(
        MainConnection{&frmMain->IBD, [] { frmMain->CloseConnection(); }, [] { frmMain->OpenConnection(); }});
}

} // namespace

const std::vector<MainButton>& mainButtons()
{
    using namespace tiles;
    // Built once on first use; its order sets the grid rows, the tab order and which row a pressed
    // letter finds first. A row with no rights, such as btnZalohovanie, is open to everyone.
    static const std::vector<MainButton> rows = {
        {"btnObjednavky", "&1. Objednávky", {OBJEDNAVKY_SELECT}, {kCases, glyphs::orders}, listOf<TfrmEObjednavky>},
        {"btnVyrobneCisla", "&2. Výrobné čísla", {VYROBNE_CISLA_SELECT}, {kCases, glyphs::serialNumbers},
         listOf<TfrmEVyrobneCisla>},
        {"btnReklamacie", "&3. Reklamácie", {REKLAMACIE_SELECT}, {kCases, glyphs::complaints},
         listOf<TfrmEReklamacie>, overdueOf<TfrmEReklamacie>},
        {"btnServis", "&4. Servis", {SERVIS_SELECT}, {kCases, glyphs::service}, listOf<TfrmEServis>,
         overdueOf<TfrmEServis>},
        {"btnVykony", "&5. Výkony", {VYKONY_SELECT}, {kOffice, glyphs::work}, listOf<TfrmEVykony>},
        {"btnFinancie", "&6. Financie", {DENNIK_SELECT}, {kOffice, glyphs::finance}, listOf<TfrmEDennik>},
        {"btnPosta", "&7. Pošta", {POSTA_SELECT}, {kOffice, glyphs::mail}, listOf<TfrmEPosta>},
        {"btnAdresar", "&A. Adresár", {ADRESAR_SELECT}, {kOffice, glyphs::addresses}, listOf<TfrmCAdresar>},
        {"btnDruhyDokladov", "&D. Druhy dokladov", {DRUHY_DOKLADOV_SELECT}, {kCodeLists, glyphs::documentTypes},
         listOf<TfrmCDruhyDokladov>},
        {"btnDennikClenenie", "&C. Členenie financií", {DENNIK_CLENENIE_SELECT}, {kCodeLists, glyphs::breakdown},
         listOf<TfrmCDennikClenenie>},
        {"btnPostaZnacky", "&U. Ukladacie značky", {POSTA_ZNACKY_SELECT}, {kCodeLists, glyphs::filingMarks},
         listOf<TfrmCPostaZnacky>},
        {"btnPristupovePrava", "&P. Prístupové práva", {PRISTUPY_SELECT}, {kAdministration, glyphs::rights},
         listOf<TfrmNPristupy>},
        {"btnNastavenia", "&N. Nastavenia", {NASTAVENIA_SELECT}, {kAdministration, glyphs::settings},
         listOf<TfrmNNastavenia>},
        {"btnZalohovanie", "&Z. Zálohovanie", {}, {kAdministration, glyphs::backup}, backup},
        // Charts of what this workstation may list: the cases, the journal, or both.
        {"btnPrehlad", "&8. Prehľad", {REKLAMACIE_SELECT, SERVIS_SELECT, DENNIK_SELECT}, {kOffice, glyphs::overview},
         overview},
    };
    return rows;
}

std::vector<ModuleWindow> moduleWindows()
{
    std::vector<ModuleWindow> windows;
    // Every row is included under its button name.
    for (const MainButton& b : mainButtons())
        windows.push_back({QString::fromLatin1(b.name), b.create});
    return windows;
}

std::vector<ModuleWindow> overdueWindows()
{
    std::vector<ModuleWindow> windows;
    for (const MainButton& b : mainButtons()) {
        // Only rows with an overdue factory qualify: btnReklamacie and btnServis.
        if (b.overdue)
            windows.push_back({QString::fromLatin1(b.name), b.overdue});
    }
    return windows;
}

} // namespace shell
