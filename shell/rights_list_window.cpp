/*
 * Lists the pristupy rows by computer name and opens TfrmNPristupyPridaj to add or correct one. It
 * hands the form the same ThisComputer, so a test's name drives both windows. Deleting and closing
 * add checks around the base list window's behaviour.
 */
#include "shell/rights_list_window.h"

#include "core/messages.h"
#include "framework/grid/db_grid_kvo.h"
#include "platform/computer_name.h"
#include "shell/rights_entry_form.h"

using namespace Qt::StringLiterals;

TfrmNPristupy::TfrmNPristupy(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
    , ThisComputer(&platform::computerName)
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
    auto form = std::make_unique<TfrmNPristupyPridaj>(database(), this);
    form->ThisComputer = ThisComputer;
    return form;
}

void TfrmNPristupy::btnVymazClick()
{
    // Without the delete right no rows are read, and the base method runs as it is.
    if (granted(Rights.del)) {
        // The rows the delete takes: the marked ones, else the current one.
        QList<qint64> keys;
        for (int i = 0; i < gr1->GetCheckedCount(); ++i)
            keys << gr1->GetCheckedItem(i);
        if (keys.isEmpty() && !CurrentKey().isNull())
            keys << CurrentKey().toLongLong();
        std::vector<shell::RightsRow> rows;
        if (!keys.isEmpty()) {
            // A failed read, or a No to the question, cancels the delete before the base method
            // runs.
            if (!shell::ReadRightsRows(database(), rows))
                return;
            if (shell::DeleteLocksOut(rows, keys, ThisComputer()) && !shell::ConfirmLockOut())
                return;
        }
    }
    ListWindow::btnVymazClick();
}

void TfrmNPristupy::done(int result)
{
    // The rights of the running program stay as they were read at its start.
    if (Changed && isVisible()) {
        // Cleared first, so a second call to done does not repeat the notice.
        Changed = false;
        PlainMessage(u"Zmeny nastavenia prístupových práv sa prejavia pri opätovnom spustení programu."_s,
                     mtInformation);
    }
    ListWindow::done(result);
}
