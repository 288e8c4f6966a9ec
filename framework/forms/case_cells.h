#pragma once

// The cell colours of the customer-case lists (service, complaints): the
// customer struck through once the product went back to them, and the state
// cell on the colour of its state.

#include <QColor>
#include <QMap>
#include <QString>

class TDbGridKvo;
struct TCellStyle;

namespace framework {

class DataSet;

struct CaseCellRule {
    QString customerColumn = QStringLiteral("ADRESAR");
    QString returnedField = QStringLiteral("VRATENE_ZAKAZNIKOVI");
    QString stateColumn = QStringLiteral("STAV");
    QString stateValueField = QStringLiteral("STAV_HODNOTA");
    // Background by state code; a state not named keeps the grid's colours.
    QMap<int, QColor> stateColours;
};

// After the grid's own rules: one cell of row (a row of data) in the grid's column.
void PaintCaseCell(const TDbGridKvo& grid, const DataSet& data, int row, int column, TCellStyle& style,
                   const CaseCellRule& rule);

} // namespace framework
