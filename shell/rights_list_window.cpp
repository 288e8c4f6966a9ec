#include "shell/rights_list_window.h"

#include "core/kvo_unit.h"
#include "shell/rights_entry_form.h"

using namespace Qt::StringLiterals;

TfrmNPristupy::TfrmNPristupy(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmNPristupy"_s);
    setWindowTitle(u"Nastavenie prístupových práv"_s);
    Rights = {PRISTUPY_SELECT, PRISTUPY_INSERT, PRISTUPY_UPDATE, PRISTUPY_DELETE};
    Table = u"pristupy"_s;
    Select = {u"select a.jedin,a.computer_name from pristupy a"_s};
    AddColumn(u"COMPUTER_NAME"_s, u"Názov počítača"_s, u"a.computer_name"_s, 300);
    MarkedOnlyNeedsGridFocus = false;
    DesignedSize = QSize(420, 360);
    FormCreate();
}

std::unique_ptr<framework::EntryForm> TfrmNPristupy::CreateEntryForm()
{
    return std::make_unique<TfrmNPristupyPridaj>(database(), this);
}

void TfrmNPristupy::done(int result)
{
    // The rights of the running program stay as they were read at its start.
    if (Changed && isVisible()) {
        Changed = false;
        PlainMessage(u"Zmeny nastavenia prístupových práv sa prejavia pri opätovnom spustení programu."_s,
                     mtInformation);
    }
    ListWindow::done(result);
}
