#pragma once

// What the customer-case lists (service, complaints) share: the customer
// struck through once the product went back to them, the state cell on the
// colour of its state, and the filter on that return.

#include "framework/forms/list_query.h"

#include <QColor>
#include <QMap>
#include <QString>

class TDbGridKvo;
class TIBComboBox;
struct TCellStyle;

namespace framework {
class DataSet;
}

namespace modules {

struct CaseCellRule {
    QString customerColumn = QStringLiteral("ADRESAR");
    QString returnedField = QStringLiteral("VRATENE_ZAKAZNIKOVI");
    QString stateColumn = QStringLiteral("STAV");
    QString stateValueField = QStringLiteral("STAV_HODNOTA");
    // Background by state code; a state not named keeps the grid's colours.
    QMap<int, QColor> stateColours;
    // The expected date: bold red when overdue, orange near the legal limit
    // (case_deadlines.h gives the state field).
    QString deadlineColumn = QStringLiteral("DATUM_PREDPOKLADANY");
    QString deadlineStateField = QStringLiteral("TERMIN_STAV");
};

// After the grid's own rules: one cell of row (a row of data) in the grid's column.
void PaintCaseCell(const TDbGridKvo& grid, const framework::DataSet& data, int row, int column, TCellStyle& style,
                   const CaseCellRule& rule);

// The line of the "Stav vrátenia:" filter (a combo over stav_vratenia):
// vratene_zakaznikovi equal to its key; none while it is empty.
std::optional<framework::FilterLine> ReturnedFilterLine(const TIBComboBox& combo);

} // namespace modules
