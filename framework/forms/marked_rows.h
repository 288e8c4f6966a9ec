#pragma once

// The marked rows of a list: deleted, shown alone, copied for printing.

#include <QString>

class QAction;
class TDbGridKvo;

// Asks, then deletes the current row, or all marked rows in one statement,
// from table; the rows about to go are painted red meanwhile. Re-runs the
// grid's query in every case. True when the delete ran without error. A
// question of the module's own (what the rows still carry) replaces the
// standard one, with No the default.
bool DeleteRows(TDbGridKvo* grid, const QString& tableName, const QString& question = {});

// The marked-only toggle: pressed with nothing marked it says so and goes up
// again; its icon shows its state (8 down, 7 up). Does not re-run the query.
void OznaceneClick(TDbGridKvo* grid, QAction* button);

// Copies the keys to print into temp_spracuj under listName for this
// connection: the marked keys in marking order; else every row of the result
// when whole, else the current row. False when it failed with a reported error
// (nothing of this run is left to print then).
bool GridSpracuj(TDbGridKvo* grid, const QString& listName, bool whole);

// The marked keys of the grid as "<keyField> in (...)", built from the integer
// keys only; long lists are split into several "in" lists joined by "or", so
// a delete of any number of marks stays one statement.
QString MarkedKeysCondition(const TDbGridKvo* grid);
