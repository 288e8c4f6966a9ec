/*
 * Holds the parts TDbGridOrvil is built from: indicator images, a title header and an indicator
 * header, the cell delegate, and LockedView. Both headers hand painting and clicks back to the
 * grid, and the delegate asks the grid for cell styles before painting. The delegate converts
 * edited text by field type and locale before writing it to the model. LockedView is a hidden
 * table view that takes no focus and no edits, has a TitleHeader and no scroll bars, and sends its
 * wheel events to the grid's viewport.
 */
#include "framework/grid/grid_parts.h"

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
namespace {

constexpr int kImageWidth = 12;
constexpr int kImageHeight = 11;

// The glyph helpers draw in black within rows 1 to 9 of a 12 by 11 pixmap; x is the glyph's left
// column.
void drawArrow(QPainter& p, int x)
{
    const QPoint points[] = {{x, 2}, {x, 8}, {x + 3, 5}};
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(points, 3);
}

void drawEdit(QPainter& p, int x)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(x + 1, 1, x + 1, 9);
    p.drawLine(x, 1, x + 2, 1);
    p.drawLine(x, 9, x + 2, 9);
}

void drawInsert(QPainter& p, int x)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(x + 2, 2, x + 2, 8);
    p.drawLine(x, 3, x + 4, 7);
    p.drawLine(x, 7, x + 4, 3);
}

void drawCheck(QPainter& p, int x)
{
    p.setPen(QPen(QColor(0, 0, 0), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const QPoint points[] = {{x + 1, 5}, {x + 3, 8}, {x + 7, 2}};
    p.drawPolyline(points, 3);
}

} // namespace

// The seven pixmaps start transparent. Index 3 is a check alone at x 3. Indexes 4 to 6 draw the
// check at x 0, and the arrow and edit marks shift right, to 8 and 9, to clear it.
std::vector<QPixmap> createIndicatorImages()
{
    std::vector<QPixmap> images;
    for (int i = 0; i < 7; ++i) {
        QPixmap pm(kImageWidth, kImageHeight);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        const bool check = i >= 3;
        // The state mark sits at the right, the check sign left of it.
        if (check)
            drawCheck(p, i == 3 ? 3 : 0);
        switch (i) {
        case 0: drawArrow(p, 7); break;
        case 1: drawEdit(p, 8); break;
        case 2: drawInsert(p, 7); break;
        case 4: drawArrow(p, 8); break;
        case 5: drawEdit(p, 9); break;
        case 6: drawInsert(p, 7); break;
        default: break;
        }
        images.push_back(pm);
    }
    return images;
}

// --- TitleHeader ---

TitleHeader::TitleHeader(TDbGridOrvil* grid, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_grid(grid)
{
    setHighlightSections(false);
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    m_grid->paintTitle(painter, rect, logicalIndex);
}

// half is qMax(7, 1) / 2 = 3. x counts as resizing within 3 pixels of any visible section's right
// edge or of the viewport's width. For example, with a border at 60, x 57 to 63 is in the band.
// Hidden sections are skipped.
bool TitleHeader::inResizeBand(int x) const
{
    // 7 pixels, or the grid line if wider, centred on the border.
    const int half = qMax(7, 1) / 2;
    if (qAbs(x - viewport()->width()) <= half)
        return true;
    for (int i = 0; i < count(); ++i) {
        if (isSectionHidden(i))
            continue;
        const int border = sectionViewportPosition(i) + sectionSize(i);
        if (qAbs(x - border) <= half)
            return true;
    }
    return false;
}

QSize TitleHeader::sectionSizeFromContents(int logicalIndex) const
{
    return QHeaderView::sectionSizeFromContents(logicalIndex);
}

void TitleHeader::mousePressEvent(QMouseEvent* event)
{
    // Only left presses on a section and outside the resize band reach the grid. Every press still
    // goes on to QHeaderView afterwards.
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        const int logical = logicalIndexAt(pos);
        if (logical >= 0 && !inResizeBand(pos.x()))
            m_grid->TitleMousePressed(logical + m_grid->GetIndicatorOffset());
    }
    QHeaderView::mousePressEvent(event);
}

void TitleHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // QHeaderView finishes first, and the grid is then told of the release whatever the press did.
    QHeaderView::mouseReleaseEvent(event);
    m_grid->TitleMouseReleased();
}

// --- IndicatorHeader ---

IndicatorHeader::IndicatorHeader(TDbGridOrvil* grid)
    : QHeaderView(Qt::Vertical, grid)
    , m_grid(grid)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

QSize IndicatorHeader::sizeHint() const
{
    return {kWidth, QHeaderView::sizeHint().height()};
}

void IndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    m_grid->paintIndicator(painter, rect, logicalIndex);
}

void IndicatorHeader::mousePressEvent(QMouseEvent* event)
{
    // logicalIndexAt returns -1 below the last row, so those presses reach nobody. The event is
    // always accepted without calling QHeaderView.
    const int row = logicalIndexAt(event->position().toPoint());
    if (row >= 0 && event->button() == Qt::LeftButton)
        m_grid->IndicatorPressed(row);
    event->accept();
}

// --- GridDelegate ---

GridDelegate::GridDelegate(TDbGridOrvil* grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

// Alignment comes from the column first, else right for numeric and float fields, else left. The
// text is inset 2 pixels left and 3 right and clipped to the cell. Column and row lines are drawn
// in the grid's line colour on the right and bottom edges.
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

// Trimmed empty text writes an invalid QVariant. Number fields become a double or a 64-bit integer
// according to isFloatField. Date and timestamp fields parse in the locale's short format, and
// failures give 0 or invalid values. All other types keep the untrimmed text.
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
            value = ds->isFloatField(field) ? QVariant(locale.toDouble(text)) : QVariant(locale.toLongLong(text));
            break;
        case fb::FieldType::Date: value = locale.toDate(text, QLocale::ShortFormat); break;
        case fb::FieldType::Timestamp: value = locale.toDateTime(text, QLocale::ShortFormat); break;
        default: value = line->text(); break;
        }
    }
    model->setData(index, value, Qt::EditRole);
}

// In a float field, either separator key types the locale's decimal point instead. When the grid
// treats Enter as Tab, Enter commits, closes the editor, and is re-sent to the grid later.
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
            // The single shot runs after the editor has closed. The QPointer check skips the send
            // if the grid no longer exists.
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

// --- LockedView ---

LockedView::LockedView(TDbGridOrvil* grid)
    : QTableView(grid)
    , m_grid(grid)
{
    // The view takes no focus and no edits, has no scroll bars, grid or corner button, and its
    // title sections can be neither moved nor resized. It starts hidden.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalHeader(new TitleHeader(grid, this));
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    hide();
}

void LockedView::wheelEvent(QWheelEvent* event)
{
    // Wheel turns go to the grid's viewport instead of this view, so scrolling over it moves the
    // grid.
    QApplication::sendEvent(m_grid->viewport(), event);
}

} // namespace framework
