#pragma once

// MyUnits: the shared procedures of the list windows and entry forms. The
// database error report and the access-refused message come with them.

#include "core/database_error_report.h"

#include <QList>
#include <QString>

class QAction;
class QWidget;
class TDbGridKvo;
class TKvoToolBar;

namespace fb {
class Database;
}

// True when a data-entry control of the form that can take the focus reports
// an invalid value; the walk follows the form's creation order and stops at
// the first control that fails (it has shown its message and taken the focus).
// Asked: the data controls whose kind takes part in the form's check (date
// edits, lookup combo boxes, currency edits, validated edits).
bool HasError(QWidget* form);
// The same walk over the given controls, in the given order.
bool HasError(const QList<QWidget*>& controls);

// Asks, then deletes the current row, or all marked rows in one statement,
// from table; the rows about to go are painted red meanwhile. Re-runs the
// grid's query in every case. True when the delete ran without error. A
// question of the module's own (what the rows still carry) replaces the
// standard one, with No the default.
bool DeleteRows(TDbGridKvo* grid, const QString& tableName, const QString& question = {});

// Runs one statement in a transaction of its own on database; false when it
// failed with an error VypisChybu reported. Unreported errors are rethrown.
bool ExecSQL(fb::Database& database, const QString& text);

// The marked-only toggle: pressed with nothing marked it says so and goes up
// again; its icon shows its state (8 down, 7 up). Does not re-run the query.
void OznaceneClick(TDbGridKvo* grid, QAction* button);

// Makes an entry form read-only: each data control as its kind is viewed
// (read-only, a check box disabled, a time field left alone), plain memos
// disabled, the "..." buttons hidden, every TKvoBtn disabled but the three
// closing buttons, and "&Nezapíš" hidden.
void CompSetReadOnly(QWidget* form);

// Copies the keys to print into temp_spracuj under listName for this
// connection: the marked keys in marking order; else every row of the result
// when whole, else the current row. False when it failed with a reported error
// (nothing of this run is left to print then).
bool GridSpracuj(TDbGridKvo* grid, const QString& listName, bool whole);

// Gives every button of the toolbar without a tooltip the standard tooltip of
// its icon number.
void NastavHinty(TKvoToolBar* toolbar);

// The standard tooltip of an icon number of the large or the small set; empty
// when the number has none.
QString StandardHint(bool smallSet, int imageIndex);

// The marked keys of the grid as "<keyField> in (...)", built from the integer
// keys only; long lists are split into several "in" lists joined by "or", so
// a delete of any number of marks stays one statement.
QString MarkedKeysCondition(const TDbGridKvo* grid);
