/*
 * Shared procedures of the list windows and entry forms, working on TDbGridKvo grids, a form's
 * widget tree and fb database objects. Grid procedures take integer keys from the grid through
 * currentKey or GetCheckedItem. DeleteRows builds its statement from MarkedKeysCondition and runs
 * it through ExecSQL; ExecSQL and GridSpracuj each run in a write transaction of their own under
 * RunUnitOfWork. HasError and CompSetReadOnly walk a form's children in creation order.
 * NastavHinty fills missing toolbar tooltips from StandardHint.
 */
#include "framework/forms/my_units.h"

#include "controls/control_state.h"
#include "controls/data_control.h"
#include "controls/embedded_button.h"
#include "controls/kvo_button.h"
#include "framework/grid/db_grid_kvo.h"
#include "framework/forms/toolbar_icons.h"
#include "platform/fb/database.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/messages.h"
#include "core/unit_of_work.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

#include <optional>

using framework::DataSet;

namespace {

// Firebird takes at most 1500 values in one "in" list.
constexpr int kKeysPerInList = 1000;

// Empty for a missing, inactive or empty data set, so no key is read from an empty result.
std::optional<qint64> currentKey(TDbGridKvo* grid)
{
    DataSet* ds = grid->dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return std::nullopt;
    return grid->GetKeyDataInteger();
}

} // namespace

// --- HasError ---

bool HasError(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls) {
        controls::DataControl* c = controls::dataControl(w);
        // IsError is asked last, so it is called only on a focusable control that takes part in
        // the check; the first true ends the walk.
        if (c && c->InFormCheck() && controls::canTakeFocus(w) && c->IsError())
            return true;
    }
    return false;
}

bool HasError(QWidget* form)
{
    // findChildren lists nested descendants too, in creation order.
    return HasError(form->findChildren<QWidget*>());
}

// --- ExecSQL ---

bool ExecSQL(fb::Database& database, const QString& text)
{
    // A new write transaction for each call, so the statement commits or rolls back on its own.
    fb::Transaction transaction(database);
    transaction.params = core::WriteTransaction();
    fb::Query query(database, transaction);
    // RunUnitOfWork's result is returned as it stands.
    return core::RunUnitOfWork(transaction, [&] {
        query.sql = QStringList{text};
        query.execute();
    });
}

// --- DeleteRows ---

QString MarkedKeysCondition(const TDbGridKvo* grid)
{
    const int count = grid->GetCheckedCount();
    if (count == 0)
        return {};
    QStringList lists;
    // Groups of kKeysPerInList: 2500 marks give lists of 1000, 1000 and 500 keys, joined by "or".
    for (int first = 0; first < count; first += kKeysPerInList) {
        QStringList keys;
        for (int i = first; i < qMin(count, first + kKeysPerInList); ++i)
            keys << QString::number(grid->GetCheckedItem(i));
        lists << grid->keyField() + QStringLiteral(" in (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // The leading space lets DeleteRows append the condition straight after "where"; several lists
    // are wrapped in parentheses.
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
        // If moveTo cannot reach the old number, for example after rows at the end were deleted,
        // the cursor goes to the last row.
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
                // Marks are cleared only after a successful delete, so a failed one keeps them.
                if (result)
                    grid->UnCheckAll();
            }
        }
    } catch (...) {
        restore();
        // The exception reaches the caller only after the grid is restored.
        throw;
    }
    restore();
    return result;
}

// --- OznaceneClick ---

void OznaceneClick(TDbGridKvo* grid, QAction* button)
{
    // With no marks the press is undone after the message; the icon is chosen afterwards, so it
    // then shows 7.
    if (button->isChecked() && grid->GetCheckedCount() == 0) {
        GrayMessagedlg(QStringLiteral("Nie je označený žiadny záznam!"), mtInformation, mbOK, 0, mrOk);
        button->setChecked(false);
    }
    TKvoToolBar::SetImageIndex(button, button->isChecked() ? 8 : 7);
}

// --- CompSetReadOnly ---

void CompSetReadOnly(QWidget* form)
{
    // These three stay enabled; of them only btnNezapis is hidden.
    static const QStringList closing{QStringLiteral("btnDalsi"), QStringLiteral("btnZapis"),
                                     QStringLiteral("btnNezapis")};
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // The branches are tried in order, so a data control always goes to setViewOnly, whatever
        // other kind it also is.
        if (controls::DataControl* c = controls::dataControl(w)) {
            c->setViewOnly();
        } else if (auto* b = qobject_cast<TKvoBtn*>(w)) {
            if (!closing.contains(b->objectName()))
                b->setEnabled(false);
            else if (b->objectName() == QLatin1String("btnNezapis"))
                b->hide();
        } else if (qobject_cast<QToolButton*>(w) && !qobject_cast<controls::EmbeddedButton*>(w)
                   && !qobject_cast<QLineEdit*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget())) {
            // The "..." buttons beside the fields; the controls' own buttons follow their read-only state.
            w->hide();
        } else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            // A plain memo has no read-only look of its own.
            w->setEnabled(false);
        }
    }
}

// --- GridSpracuj ---

bool GridSpracuj(TDbGridKvo* grid, const QString& listName, bool whole)
{
    DataSet* ds = grid->dataSet();
    fb::Database& database = ds->database();
    fb::Transaction transaction(database);
    // One write transaction under RunUnitOfWork covers the delete and every insert.
    transaction.params = core::WriteTransaction();
    fb::Query query(database, transaction);
    return core::RunUnitOfWork(transaction, [&] {
        // This list's old rows for this connection go first; commitRetaining keeps the transaction
        // open.
        query.sql = QStringList{QStringLiteral("delete from temp_spracuj where connection_id=current_connection"),
                                QStringLiteral("and zaradenie=:ZARADENIE")};
        query.setParam(QStringLiteral("ZARADENIE"), listName);
        query.execute();
        transaction.commitRetaining();

        query.sql = QStringList{QStringLiteral("insert into temp_spracuj (jedin,cislo,zaradenie,connection_id)"),
                                QStringLiteral("values (gen_id(temp_spracuj_id,1),:CISLO,:ZARADENIE,current_connection)")};
        query.setParam(QStringLiteral("ZARADENIE"), listName);
        // Prepared once with ZARADENIE set; only CISLO changes per row.
        query.prepare();
        const QString cislo = QStringLiteral("CISLO");
        int counter = 0;
        auto insert = [&](qint64 key) {
            query.setParam(cislo, key);
            query.execute();
            // Tested before counter grows, so commits come after the 1st, 501st, 1001st insert and
            // so on.
            if (counter % 500 == 0) {
                transaction.commitRetaining();
                // Keeps the wait window alive; the user's input waits until the copy is done.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            ++counter;
        };

        // Marks win over whole, and whole over the current row; GetCheckedCount is read anew on
        // every pass.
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

// --- NastavHinty ---

QString StandardHint(bool smallSet, int imageIndex)
{
    const QString add = QStringLiteral("Pridanie záznamu (P,F2)");
    const QString edit = QStringLiteral("Oprava záznamu (O,F4)");
    const QString del = QStringLiteral("Vymazanie záznamu (DELETE,F8)");
    const QString refresh = QStringLiteral("Obnovenie zobrazenia (R)");
    const QString markedOnly =
        QStringLiteral("Zobraz len označené záznamy alebo zobraz všetky záznamy (neber do úvahy označenie záznamu) (/,*)");
    const QString markAll = QStringLiteral("Označ všetky záznamy (+)");
    const QString unmarkAll = QStringLiteral("Odznač všetky záznamy (-)");
    const QString cancelFilter = QStringLiteral("Zruš nadefinovaný filter (X)");
    const QString sum = QStringLiteral("Súčet hodnôt zobrazený v spodnom riadku (S)");
    // The two sets number buttons differently: 7 is delete in the small set but the marked-only
    // toggle in the large one.
    if (smallSet) {
        switch (imageIndex) {
        case 3: return cancelFilter;
        case 4: return refresh;
        case 5: return add;
        case 6: return edit;
        case 7: return del;
        case 8: return QStringLiteral("Vykonaj");
        case 9: return sum;
        case 10:
        case 11: return markedOnly;
        case 12: return markAll;
        case 13: return unmarkAll;
        default: return {};
        }
    }
    // Numbers without a case, such as 19 or 21 to 25, give an empty hint.
    switch (imageIndex) {
    case 0: return add;
    case 1: return edit;
    case 2: return del;
    case 3: return QStringLiteral("Tlač (T)");
    case 4: return refresh;
    case 5:
    case 6: return QStringLiteral("Zmena smeru zotriedenia (A)");
    case 7:
    case 8: return markedOnly;
    case 9: return markAll;
    case 10: return unmarkAll;
    case 11: return QStringLiteral("Ukáž záznam");
    case 12: return QStringLiteral("Informácie (I)");
    case 13: return QStringLiteral("Opakuj");
    case 14: return QStringLiteral("Kópia záznamu (K,F5)");
    case 15: return QStringLiteral("Ulož na disk");
    case 16: return QStringLiteral("Hľadaj v aktuálnom stĺpci (V)");
    case 17: return QStringLiteral("Filtrovanie záznamov (F)");
    case 18: return cancelFilter;
    case 20: return sum;
    case 26: return QStringLiteral("Služby");
    default: return {};
    }
}

void NastavHinty(TKvoToolBar* toolbar)
{
    // A toolbar without images has no icon numbers to look up, so it is left unchanged.
    if (toolbar->Images() == framework::TImageList::None)
        return;
    const bool smallSet = toolbar->Images() == framework::TImageList::Small;
    toolbar->ShowHint = true;
    for (QAction* a : toolbar->actions()) {
        // A tooltip of blanks only counts as none and is replaced; separators are skipped.
        if (a->isSeparator() || !a->toolTip().trimmed().isEmpty())
            continue;
        const QString hint = StandardHint(smallSet, TKvoToolBar::ImageIndex(a));
        // An empty hint leaves the button without a tooltip.
        if (!hint.isEmpty())
            a->setToolTip(hint);
    }
}
