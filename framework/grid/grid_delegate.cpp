/*
 * Paints and edits the cells of a TDbGridOrvil, asking the grid for each cell's style, column
 * settings, options and data set. paint fills the background, draws the display text clipped to
 * the cell, and adds grid lines according to the grid's options. The editor is a frameless line
 * edit; setModelData converts its text by field type with the user's locale before writing to the
 * model. The delegate filters its own editors' key presses: in float fields it turns "," or "."
 * into the locale's decimal point, and it makes Enter commit and pass on to the grid.
 */
#include "framework/grid/grid_delegate.h"

#include "framework/grid/db_grid_orvil.h"
#include "framework/grid/data_set.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
namespace framework {

GridDelegate::GridDelegate(TDbGridOrvil* grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

// A column's own alignment wins. Otherwise numeric and float fields are right-aligned and all
// others left-aligned. The text sits 2 pixels in from the left and 3 from the right. Lines are
// drawn only on the cell's right and bottom edges.
void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TCellStyle style;
    m_grid->GetCellStyle(index.row(), index.column(), style);
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, style.background);

    Qt::Alignment align = Qt::AlignLeft;
    const TColumn* column = m_grid->Column(index.column());
    const int field = m_grid->ColumnField(index.column());
    if (column && column->Alignment)
        align = *column->Alignment;
    else if (field >= 0 && m_grid->dataSet()
             && (m_grid->dataSet()->isNumericField(field) || m_grid->dataSet()->isFloatField(field)))
        align = Qt::AlignRight;
    painter->setFont(style.font);
    painter->setPen(style.text);
    const QRect textRect = r.adjusted(2, 0, -3, 0);
    painter->setClipRect(r);
    painter->drawText(textRect, int(align | Qt::AlignVCenter) | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());

    const TDBGridOptions options = m_grid->options();
    painter->setPen(m_grid->lineColor());
    if (options & dgColLines)
        painter->drawLine(r.topRight(), r.bottomRight());
    if (options & dgRowLines)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->installEventFilter(const_cast<GridDelegate*>(this));
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

// Empty or blank text writes an invalid QVariant. Numbers use the default QLocale, and dates and
// timestamps use its short format. A failed parse gives 0 for numbers and an invalid date or time.
// Other types store the text untrimmed.
void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    DataSet* ds = m_grid->dataSet();
    const int field = m_grid->ColumnField(index.column());
    if (!line || !ds || field < 0)
        return;
    const QString text = line->text().trimmed();
    const QLocale locale;
    QVariant value;
    if (!text.isEmpty()) {
        switch (ds->fieldType(field)) {
        case fb::FieldType::SmallInt:
        case fb::FieldType::Integer:
        case fb::FieldType::BigInt:
        case fb::FieldType::Float:
        case fb::FieldType::Double:
            // Float and Double share the integer labels here; isFloatField chooses between a
            // double and a 64-bit integer.
            value = ds->isFloatField(field) ? QVariant(locale.toDouble(text)) : QVariant(locale.toLongLong(text));
            break;
        case fb::FieldType::Date: value = locale.toDate(text, QLocale::ShortFormat); break;
        case fb::FieldType::Timestamp: value = locale.toDateTime(text, QLocale::ShortFormat); break;
        default: value = line->text(); break;
        }
    }
    model->setData(index, value, Qt::EditRole);
}

// Both handled keys return true, so the editor never receives them.
bool GridDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if ((text == QLatin1String(",") || text == QLatin1String(".")) && m_grid->floatFieldSelected()) {
            editor->insert(QLocale().decimalPoint());
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && m_grid->enterIsTab()) {
            // Enter leaves the editor and then goes on as the grid's own Enter (a Tab).
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            QPointer<TDbGridOrvil> grid = m_grid;
            // The Return is sent on a later pass of the event loop, after the editor has closed.
            // The QPointer check turns it into a no-op if the grid has gone.
            QTimer::singleShot(0, grid, [grid] {
                if (!grid)
                    return;
                QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(grid, &again);
            });
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace framework
