/*
 * Works on the marked rows of a TDbGridKvo grid. It builds the key condition of the marks, deletes
 * the current or marked rows after a question, handles the marked-only toggle, and copies keys
 * into temp_spracuj for printing. Keys come from the grid as integers, through currentKey or
 * GetCheckedItem. DeleteRows builds its statement from MarkedKeysCondition and runs it through
 * ExecSQL.
 */
#include "framework/forms/marked_rows.h"

#include "framework/grid/db_grid_kvo.h"
#include "framework/forms/single_statement.h"
#include "framework/forms/toolbar_icons.h"
#include "platform/fb/database.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/messages.h"
#include "core/unit_of_work.h"

#include <QAction>
#include <QCoreApplication>

#include <optional>

using framework::DataSet;

namespace {

// Firebird takes at most 1500 values in one "in" list.
constexpr int kKeysPerInList = 1000;

// Empty when the grid has no data set, an inactive one or no rows, so callers never read a key
// from an empty result.
std::optional<qint64> currentKey(TDbGridKvo* grid)
{
    DataSet* ds = grid->dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return std::nullopt;
    return grid->GetKeyDataInteger();
}

} // namespace

QString MarkedKeysCondition(const TDbGridKvo* grid)
{
    const int count = grid->GetCheckedCount();
    if (count == 0)
        return {};
    QStringList lists;
    // Splits the marks into groups of kKeysPerInList: 2500 marks give three lists of 1000, 1000
    // and 500 keys.
    for (int first = 0; first < count; first += kKeysPerInList) {
        QStringList keys;
        for (int i = first; i < qMin(count, first + kKeysPerInList); ++i)
            keys << QString::number(grid->GetCheckedItem(i));
        lists << grid->keyField() + QStringLiteral(" in (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // The leading space lets DeleteRows append the condition straight after "where"; several lists
    // are wrapped in parentheses so the "or" stays grouped.
    if (lists.size() == 1)
        return QLatin1Char(' ') + lists.first();
    return QStringLiteral(" (") + lists.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

bool DeleteRows(TDbGridKvo* grid, const QString& tableName, const QString& question)
{
    // The standard question defaults to Yes, a module's own question to No.
    const auto confirmed = [&question](const QString& standard) {
        return question.isEmpty() ? RedMessagedlg(standard, mtConfirmation, mbYes | mbNo, 0, mrYes) == mrYes
                                  : RedMessagedlg(question, mtConfirmation, mbYes | mbNo, 0, mrNo) == mrYes;
    };
    DataSet* ds = grid->dataSet();
    fb::Database& database = ds->database();
    // The re-query makes a new result: the place is kept as a row number.
    const int bookmark = ds->recNo();
    grid->SetOznacNaCerveno(true);
    bool result = false;
    // Runs on both the normal and the exception path: it unpaints the rows, redisplays the grid
    // and returns to the saved row number.
    auto restore = [&] {
        grid->SetOznacNaCerveno(false);
        grid->DisplayGrid();
        // When moveTo cannot reach the old number, for example because rows at the end were
        // deleted, the cursor goes to the last row.
        if (ds->isActive() && !ds->isEmpty() && bookmark >= 0 && !ds->moveTo(bookmark))
            ds->last();
    };
    try {
        // An inactive or empty result asks nothing and leaves result false.
        if (ds->isActive() && !ds->isEmpty()) {
            if (grid->GetCheckedCount() == 0) {
                if (confirmed(QStringLiteral("Naozaj vymazať označený záznam?"))) {
                    // Keys are integers from the grid: nothing typed enters the statement.
                    const QString text = QStringLiteral("delete from ") + tableName + QStringLiteral(" where ")
                        + grid->keyField() + QLatin1Char('=') + QString::number(*currentKey(grid)) + QLatin1Char(' ');
                    result = ExecSQL(database, text);
                }
            } else if (confirmed(QStringLiteral("Naozaj vymazať všetky označené záznamy?"))) {
                const QString text = QStringLiteral("delete from ") + tableName + QStringLiteral(" where")
                    + MarkedKeysCondition(grid) + QLatin1Char(' ');
                result = ExecSQL(database, text);
                // Marks are cleared only after a successful delete; a failed one keeps them for
                // another try.
                if (result)
                    grid->UnCheckAll();
            }
        }
    } catch (...) {
        restore();
        // The exception goes on to the caller only after the grid is restored.
        throw;
    }
    restore();
    return result;
}

void OznaceneClick(TDbGridKvo* grid, QAction* button)
{
    // Pressed with no marks, it shows a message and releases the button; the icon is chosen
    // afterwards, so it then shows 7.
    if (button->isChecked() && grid->GetCheckedCount() == 0) {
        GrayMessagedlg(QStringLiteral("Nie je označený žiadny záznam!"), mtInformation, mbOK, 0, mrOk);
        button->setChecked(false);
    }
    TKvoToolBar::SetImageIndex(button, button->isChecked() ? 8 : 7);
}

bool GridSpracuj(TDbGridKvo* grid, const QString& listName, bool whole)
{
    DataSet* ds = grid->dataSet();
    fb::Database& database = ds->database();
    // Every statement of the copy runs in this one write transaction under RunUnitOfWork, whose
    // result is returned.
    fb::Transaction transaction(database);
    transaction.params = core::WriteTransaction();
    fb::Query query(database, transaction);
    return core::RunUnitOfWork(transaction, [&] {
        // This list's old rows for this connection go first; commitRetaining keeps the transaction
        // open for the inserts.
        query.sql = QStringList{QStringLiteral("delete from temp_spracuj where connection_id=current_connection"),
                                QStringLiteral("and zaradenie=:ZARADENIE")};
        query.setParam(QStringLiteral("ZARADENIE"), listName);
        query.execute();
        transaction.commitRetaining();

        query.sql = QStringList{QStringLiteral("insert into temp_spracuj (jedin,cislo,zaradenie,connection_id)"),
                                QStringLiteral("values (gen_id(temp_spracuj_id,1),:CISLO,:ZARADENIE,current_connection)")};
        query.setParam(QStringLiteral("ZARADENIE"), listName);
        // Prepared once with ZARADENIE already set; only CISLO changes per row.
        query.prepare();
        const QString cislo = QStringLiteral("CISLO");
        int counter = 0;
        auto insert = [&](qint64 key) {
            query.setParam(cislo, key);
            query.execute();
            // Because counter is tested before it grows, commits come after the 1st, 501st, 1001st
            // insert and so on.
            if (counter % 500 == 0) {
                transaction.commitRetaining();
                // Keeps the wait window alive; the user's input waits until the copy is done.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            ++counter;
        };

        // Marks win over whole; GetCheckedCount is read anew on every pass.
        if (grid->GetCheckedCount() > 0) {
            for (int i = 0; i < grid->GetCheckedCount(); ++i)
                insert(grid->GetCheckedItem(i));
        } else if (whole) {
            grid->WalkDataSet([&] { insert(grid->GetKeyDataInteger()); });
        } else if (const std::optional<qint64> key = currentKey(grid)) {
            insert(*key);
        }
    });
}
