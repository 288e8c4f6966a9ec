/*
 * Styles cells of a case grid according to a CaseCellRule. The customer column is struck through
 * when the returned field is 1, the state column takes its background from the rule's colour map,
 * and the deadline column is coloured by deadline state. ReturnedFilterLine turns the combo box's
 * chosen key into a vratene_zakaznikovi filter.
 */
#include "modules/cases/case_cells.h"

#include "controls/lookup_combo_box.h"
#include "framework/forms/list_query.h"
#include "framework/grid/data_set.h"
#include "framework/grid/db_grid_kvo.h"
#include "modules/cases/case_deadlines.h"

namespace modules {

void PaintCaseCell(const TDbGridKvo& grid, const framework::DataSet& data, int row, int column, TCellStyle& style,
                   const CaseCellRule& rule)
{
    const TColumn* c = grid.Column(column);
    // A missing column, an inactive data set, or a row outside the fetched rows leaves the style
    // untouched.
    if (!c || !data.isActive() || row < 0 || row >= data.fetchedCount())
        return;
    // Names are compared case-insensitively, and because of the else-if chain a column named in
    // two rule slots gets only the first treatment.
    if (c->FieldName.compare(rule.customerColumn, Qt::CaseInsensitive) == 0) {
        const int returned = data.fieldIndex(rule.returnedField);
        // A missing field (index -1), a null value, or any value other than 1 leaves the font as
        // it is.
        if (returned >= 0 && !data.isNull(row, returned) && data.intValue(row, returned) == 1)
            style.font.setStrikeOut(true);
    } else if (c->FieldName.compare(rule.stateColumn, Qt::CaseInsensitive) == 0) {
        const int state = data.fieldIndex(rule.stateValueField);
        if (state < 0 || data.isNull(row, state))
            return;
        const auto colour = rule.stateColours.constFind(int(data.intValue(row, state)));
        // A state with no entry in stateColours keeps the grid's default style.
        if (colour == rule.stateColours.constEnd())
            return;
        // The state's colour shows on the current row too, in the grid's own text colour.
        style.text = grid.palette().color(QPalette::Text);
        style.background = *colour;
    } else if (c->FieldName.compare(rule.deadlineColumn, Qt::CaseInsensitive) == 0) {
        const int state = data.fieldIndex(rule.deadlineStateField);
        if (state < 0 || data.isNull(row, state))
            return;
        // On the current row the text colour would vanish in the selection's
        // blue: the cell takes the state's colour as its background instead.
        const bool onSelection = style.background == grid.palette().color(QPalette::Active, QPalette::Highlight);
        switch (data.intValue(row, state)) {
        case dsOverdue:
            style.font.setBold(true);
            // Example: an overdue deadline on the current row becomes bold white on dark red; on
            // any other row it becomes bold red text.
            if (onSelection) {
                style.background = QColor(190, 0, 0);
                style.text = Qt::white;
            } else {
                style.text = QColor(220, 0, 0);
            }
            break;
        case dsNearLimit:
            if (onSelection) {
                style.background = QColor(255, 190, 70);
                style.text = Qt::black;
            } else {
                style.text = QColor(230, 120, 0);
            }
            break;
        default: break;
        }
    }
}

std::optional<framework::FilterLine> ReturnedFilterLine(const TIBComboBox& combo)
{
    const QVariant v = combo.GetSKeyValue();
    // When no key is chosen, no filter line is produced; otherwise the key is bound as an int to
    // VRATENE_ZAKAZNIKOVI.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return framework::FilterLine{QStringLiteral("vratene_zakaznikovi=:VRATENE_ZAKAZNIKOVI"),
                      {{QStringLiteral("VRATENE_ZAKAZNIKOVI"), v.toInt()}}};
}

} // namespace modules
