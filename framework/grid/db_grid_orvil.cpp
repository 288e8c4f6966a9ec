/*
 * A QTableView over a DataSet, reached through a DataSetModel. It keeps its own list of TColumn
 * objects, and applyColumnLayout pushes their order, widths and visibility to the title header. A
 * LockedView overlay shares the model, the selection model and the delegate, and shows the first
 * locked columns while the rest scroll under it. The grid's current cell and the data set's
 * current record follow each other through followDataSet and currentChanged, and m_syncing stops
 * each from echoing the other. Marks are kept per key value, as integers or strings by the key
 * field type, and keys pressed are turned into owner events or extra row fetches.
 */
#include "framework/grid/db_grid_orvil.h"

#include "framework/grid/grid_delegate.h"
#include "framework/grid/grid_headers.h"
#include "framework/grid/locked_view.h"
#include "core/messages.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <qdrawutil.h>

using framework::DataField;
using framework::DataSet;
using framework::DataSetState;

// Copies the field name, captions, alignments, width, visibility, the optional fonts and colours
// and the display format from source.
void TColumn::Assign(const TColumn& source)
{
    FieldName = source.FieldName;
    TitleCaption = source.TitleCaption;
    TitleAlignment = source.TitleAlignment;
    Alignment = source.Alignment;
    Width = source.Width;
    Visible = source.Visible;
    Font = source.Font;
    Color = source.Color;
    TitleFont = source.TitleFont;
    TitleColor = source.TitleColor;
    DisplayFormat = source.DisplayFormat;
}

namespace {

// Rows a screen of the view holds.
int visibleRows(const QTableView& view)
{
    // The viewport height is divided by the row height, each held at least 1, so an unsized view
    // still counts one row and a zero section size never divides. Example: a 300 px viewport with
    // 21 px rows gives 14.
    return qMax(1, view.viewport()->height() / qMax(1, view.verticalHeader()->defaultSectionSize()));
}

} // namespace

TDbGridOrvil::TDbGridOrvil(QWidget* parent)
    : QTableView(parent)
{
    // The model is parented to the grid and shared with the locked view below, so both show the
    // same rows and columns.
    m_model = new framework::DataSetModel(this);
    setModel(m_model);
    m_titleHeader = new framework::TitleHeader(this, this);
    setHorizontalHeader(m_titleHeader);
    m_indicator = new framework::IndicatorHeader(this);
    setVerticalHeader(m_indicator);
    m_delegate = new framework::GridDelegate(this);
    setItemDelegate(m_delegate);

    // The overlay gets the same model, selection model and delegate, so a current cell or
    // selection in one view is the same in the other.
    m_lockedView = new framework::LockedView(this);
    m_lockedView->setModel(m_model);
    m_lockedView->setSelectionModel(selectionModel());
    m_lockedView->setItemDelegate(m_delegate);
    // The two vertical bars follow each other. QScrollBar::setValue with the value it already has
    // emits nothing, so the pair settles without looping.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_lockedView->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_lockedView->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // Scrolled to the top of a result read around a kept row: the rows before
    // come in above and the view stays on the rows it shows, so scrolling on
    // up reads further. Queued: a reset also moves the bar to its top.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Acts only at the very top of the bar, and only when the data set reports rows before its
        // first fetched one.
        if (value != verticalScrollBar()->minimum() || !m_dataSet || !m_dataSet->hasRowsBefore())
            return;
        // Reads at least a screenful, or the chunk size if that is larger. The result is how many
        // rows came in above.
        const int added = m_dataSet->fetchBefore(qMax(m_dataSet->chunkSize(), visibleRows(*this)));
        // Moving the bar down by the rows added keeps the same rows on screen: at 0 with 50 rows
        // added, the bar goes to 50.
        verticalScrollBar()->setValue(value + added);
    }, Qt::QueuedConnection);

    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Whole rows, as a data grid scrolls; the locked view must scroll the same way.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_lockedView->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);

    // The title and indicator colour, the active title colour and the cell background start from
    // the palette; the setters below replace them.
    m_fixedColor = palette().color(QPalette::Button);
    m_activeTitleColor = m_fixedColor;
    m_gridColor = palette().color(QPalette::Base);
    m_titleFont = font();
    m_lockedFont = font();

    // A row is the font height plus 5 px, and titles are 2 px taller. Both views get the same
    // sizes so the locked rows line up with the main ones.
    const int rowHeight = fontMetrics().height() + 5;
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    m_lockedView->verticalHeader()->setMinimumSectionSize(8);
    m_lockedView->verticalHeader()->setDefaultSectionSize(rowHeight);
    // A minimum of 0 lets a column be dragged down to nothing.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setFixedHeight(rowHeight + 2);
    m_lockedView->horizontalHeader()->setMinimumSectionSize(0);
    m_lockedView->horizontalHeader()->setFixedHeight(rowHeight + 2);

    // Keeps the column object's Width in step with the user's drag, skipped while
    // applyColumnLayout is itself resizing. A locked column's new width is copied to the overlay's
    // header, and the overlay is laid out again.
    connect(m_titleHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_applyingLayout || logical < 0 || logical >= ColumnCount())
            return;
        m_columns[std::size_t(logical)]->Width = size;
        if (logical < m_appliedLocked)
            m_lockedView->horizontalHeader()->resizeSection(logical, size);
        updateLockedGeometry();
    });
    // A drag of a title reaches the grid here.
    connect(m_titleHeader, &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        if (m_applyingLayout)
            return;
        // The model's column order is the grid's: undo the header's own move
        // and move the column itself.
        m_applyingLayout = true;
        // m_applyingLayout is set, so the header's moveSection re-enters this slot and returns at
        // once.
        m_titleHeader->moveSection(newVisual, oldVisual);
        m_applyingLayout = false;
        if (oldVisual == newVisual)
            return;
        // MoveColumn reorders the column objects and the model, then reapplies the layout, so the
        // header's visual order again equals its logical order.
        MoveColumn(oldVisual, newVisual);
        // Subclass hook, called after the move is done.
        ColumnMoved(oldVisual, newVisual);
    });

    // The starting options. setOptions derives header visibility, resize mode, selection behaviour
    // and edit triggers from them.
    setOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgConfirmDelete
               | dgCancelOnExit);
}

TDbGridOrvil::~TDbGridOrvil() = default;

// --- data ---

void TDbGridOrvil::setDataSet(DataSet* dataSet)
{
    // Drops every connection from the old data set to this grid, so its signals stop reaching the
    // slots connected below.
    if (m_dataSet)
        m_dataSet->disconnect(this);
    m_dataSet = dataSet;
    // -2 means the key column has not been looked up yet; cachedKeyField fills it in on first use.
    m_keyCol = -2;
    m_model->setDataSet(dataSet);
    if (dataSet) {
        // The key field name is handed on only if one was set before the data set.
        if (!m_keyField.isEmpty())
            dataSet->setKeyFieldName(m_keyField);
        connect(dataSet, &DataSet::currentChanged, this, &TDbGridOrvil::followDataSet);
        connect(dataSet, &DataSet::reset, this, &TDbGridOrvil::onDataSetReset);
        connect(dataSet, &DataSet::stateChanged, this, [this] { repaintGrid(); });
        connect(dataSet, &DataSet::controlsEnabled, this, [this] { repaintGrid(); });
        // When the data set object is destroyed, the model lets go of it.
        connect(dataSet, &QObject::destroyed, this, [this] { m_model->setDataSet(nullptr); });
    }
    // Runs the reset at once, so the columns, the layout and the current row match the new data
    // set, or no data set.
    onDataSetReset();
}

// Runs on the data set's reset signal and at the end of setDataSet.
void TDbGridOrvil::onDataSetReset()
{
    m_keyCol = -2;
    // Columns are built from the fields only when none exist or the present ones were built the
    // same way; columns given through AddColumn stay.
    if ((m_columns.empty() || m_defaultColumns) && m_dataSet && m_dataSet->isActive())
        createDefaultColumns();
    applyColumnLayout();
    // Puts the current cell on the data set's current record.
    if (m_dataSet)
        followDataSet(m_dataSet->recNo());
    repaintGrid();
}

// Fills the cache on the first call after a -2 reset. The result is -1 without an active data set
// or a key field name; otherwise it is whatever fieldIndex returns.
int TDbGridOrvil::cachedKeyField() const
{
    if (m_keyCol == -2)
        m_keyCol = (m_dataSet && m_dataSet->isActive() && !m_keyField.isEmpty()) ? m_dataSet->fieldIndex(m_keyField) : -1;
    return m_keyCol;
}

// --- columns ---

TColumn* TDbGridOrvil::CreateColumn()
{
    return new TColumn;
}

TColumn* TDbGridOrvil::AddColumn(const QString& fieldName, const QString& caption, int width)
{
    // The first explicit column replaces any columns built from the fields.
    if (m_defaultColumns) {
        m_columns.clear();
        m_defaultColumns = false;
    }
    TColumn* column = CreateColumn();
    column->FieldName = fieldName;
    // With an empty caption, the field name is used as the title.
    column->TitleCaption = caption.isEmpty() ? fieldName : caption;
    column->Width = width;
    m_columns.emplace_back(column);
    // Pushes the new list to the model and the header and restores the current record.
    ColumnsChanged();
    return column;
}

TColumn* TDbGridOrvil::Column(int index) const
{
    // An index out of range gives nullptr, which the callers below test before use.
    return index >= 0 && index < ColumnCount() ? m_columns[std::size_t(index)].get() : nullptr;
}

void TDbGridOrvil::ClearColumns()
{
    // Also drops the applied locked count, since no columns remain to carry the locked styling.
    m_columns.clear();
    m_defaultColumns = false;
    m_appliedLocked = 0;
    ColumnsChanged();
}

QList<framework::DataSetModel::ColumnBinding> TDbGridOrvil::bindings() const
{
    QList<framework::DataSetModel::ColumnBinding> list;
    for (const auto& c : m_columns)
        list.append({c->FieldName, c->TitleCaption, c->DisplayFormat});
    return list;
}

void TDbGridOrvil::ColumnsChanged()
{
    // The data set's record is read before the model is reset, so the current cell can be put back
    // on it afterwards.
    const int row = m_dataSet ? m_dataSet->recNo() : -1;
    m_model->setColumns(bindings());
    applyColumnLayout();
    // Reapplies the locked fonts and colours to the new column list.
    LockedChanged();
    if (row >= 0)
        followDataSet(row);
}

void TDbGridOrvil::createDefaultColumns()
{
    m_columns.clear();
    const QFontMetrics fm(font());
    for (int i = 0; i < m_dataSet->fieldCount(); ++i) {
        TColumn* column = CreateColumn();
        column->FieldName = m_dataSet->fieldName(i);
        column->TitleCaption = column->FieldName;
        // Width is counted in average characters: 8 for blobs, otherwise the field size held
        // between 4 and 40. The title's own width wins if it is wider. Example: a 10-character
        // field with 7 px characters gives 7 × 10 + 8 = 78.
        const int chars = m_dataSet->isBlobField(i) ? 8 : qBound(4, m_dataSet->fieldSize(i), 40);
        column->Width = qMax(fm.horizontalAdvance(column->TitleCaption) + 8, fm.averageCharWidth() * chars + 8);
        m_columns.emplace_back(column);
    }
    // Marked as built from the fields, so the next reset or AddColumn replaces them.
    m_defaultColumns = true;
    m_model->setColumns(bindings());
}

int TDbGridOrvil::ColumnField(int column) const
{
    // Maps a model column to the data set's field index, as the model reports it.
    return m_model->fieldOf(column);
}

void TDbGridOrvil::applyColumnLayout()
{
    // While m_applyingLayout is set, the sectionResized and sectionMoved slots ignore the header
    // changes made here.
    m_applyingLayout = true;
    QHeaderView* lockedHeader = m_lockedView->horizontalHeader();
    for (int i = 0; i < ColumnCount(); ++i) {
        // Keep the header's visual order the model's order.
        if (m_titleHeader->logicalIndex(i) != i)
            m_titleHeader->moveSection(m_titleHeader->visualIndex(i), i);
        const TColumn* c = m_columns[std::size_t(i)].get();
        // Negative widths are drawn as 0.
        m_titleHeader->resizeSection(i, qMax(0, c->Width));
        setColumnHidden(i, !c->Visible);
        lockedHeader->resizeSection(i, qMax(0, c->Width));
        // The overlay shows only the visible columns among the first m_appliedLocked; the main
        // view still has them, under the overlay.
        m_lockedView->setColumnHidden(i, !c->Visible || i >= m_appliedLocked);
    }
    m_applyingLayout = false;
    updateLockedGeometry();
    repaintGrid();
}

void TDbGridOrvil::MoveColumn(int from, int to)
{
    // Equal or out-of-range positions do nothing.
    if (from == to || from < 0 || to < 0 || from >= ColumnCount() || to >= ColumnCount())
        return;
    // The active column is held by its object, so the active title index can follow it to its new
    // position.
    const TColumn* active = Column(GetActiveFieldIndex());
    // Locked styling belongs to positions, not to columns.
    const int locked = m_appliedLocked;
    // The first locked positions lose their locked colour and font before the move. The active
    // column keeps bold when that option is on.
    if (locked > 0) {
        m_appliedLocked = 0;
        for (int i = 0; i < locked && i < ColumnCount(); ++i) {
            TColumn* c = m_columns[std::size_t(i)].get();
            c->Color.reset();
            c->Font.reset();
            if (m_activeColumnBold && c == active) {
                QFont f = font();
                f.setBold(true);
                c->Font = f;
            }
        }
    }
    // Erase, then insert at to. Example: moving from 1 to 3 in A B C D E gives A C D B E.
    auto moving = std::move(m_columns[std::size_t(from)]);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, std::move(moving));
    m_model->moveColumn(from, to);
    // The stored active title index includes the indicator offset.
    if (active) {
        for (int i = 0; i < ColumnCount(); ++i)
            if (m_columns[std::size_t(i)].get() == active)
                m_activeTitleIndex = i + GetIndicatorOffset();
    }
    // Reapplies locked styling to whatever columns now stand first, by running LockedChanged with
    // the old count and then restoring m_lockedCols. With m_appliedLocked at 0, its unlocking loop
    // clears nothing.
    if (locked > 0) {
        m_appliedLocked = 0;
        const int keep = m_lockedCols;
        m_lockedCols = locked;
        LockedChanged();
        m_lockedCols = keep;
    }
    applyColumnLayout();
    repaintTitles();
}

// Empty by default; the title header's move calls it after MoveColumn.
void TDbGridOrvil::ColumnMoved(int, int)
{
}

// --- properties ---

void TDbGridOrvil::setKeyField(const QString& name)
{
    // A new key name drops the cached key column.
    m_keyField = name;
    m_keyCol = -2;
    if (m_dataSet && !name.isEmpty())
        m_dataSet->setKeyFieldName(name);
    repaintGrid();
}

void TDbGridOrvil::setKeyFieldType(TKeyFieldType type)
{
    // Changing the key type drops the marks of both kinds.
    if (type == m_keyFieldType)
        return;
    m_checkedList.Clear();
    m_checkedStringList.Clear();
    m_keyFieldType = type;
    repaintGrid();
}

void TDbGridOrvil::setCheckEnabled(bool enabled)
{
    // Marks need a key field. Turning them on without one only shows a warning and leaves the
    // setting as it was.
    if (enabled && m_keyField.isEmpty()) {
        PlainMessage(QStringLiteral("Položka \"KeyField\" musí být definována"), mtWarning);
        return;
    }
    m_checkEnabled = enabled;
    // The indicator images are held only while marks are on.
    if (enabled)
        loadIndicatorImages();
    else
        m_images.clear();
    repaintGrid();
}

void TDbGridOrvil::loadIndicatorImages()
{
    if (m_images.empty())
        m_images = framework::createIndicatorImages();
}

void TDbGridOrvil::setCheckedColor(const QColor& color)
{
    m_checkedColor = color;
    repaintGrid();
}

void TDbGridOrvil::setCheckedSignum(bool on)
{
    m_checkedSignum = on;
    repaintGrid();
}

void TDbGridOrvil::setActiveTitleBevel(TActiveTitleBevel bevel)
{
    m_activeTitleBevel = bevel;
    repaintTitles();
}

void TDbGridOrvil::setActiveTitleColor(const QColor& color)
{
    m_activeTitleColor = color;
    // The active column's title takes the new colour at once.
    if (TColumn* c = Column(GetActiveFieldIndex()))
        c->TitleColor = color;
    repaintTitles();
}

void TDbGridOrvil::setActiveColumnBold(bool bold)
{
    m_activeColumnBold = bold;
    // Only the active column's font changes; the option also governs the later moves and lockings.
    if (TColumn* c = Column(GetActiveFieldIndex())) {
        QFont f = c->Font.value_or(font());
        f.setBold(bold);
        c->Font = f;
    }
    repaintGrid();
}

void TDbGridOrvil::setLockedCols(int count)
{
    // Negative counts are held at 0.
    m_lockedCols = qMax(0, count);
    LockedChanged();
}

void TDbGridOrvil::setLockedFont(const QFont& font)
{
    m_lockedFont = font;
    LockedChanged();
}

void TDbGridOrvil::setLockedColor(const QColor& color)
{
    m_lockedColor = color;
    LockedChanged();
}

void TDbGridOrvil::setOptions(TDBGridOptions options)
{
    m_options = options;
    // dgTitles shows both title headers, dgIndicator the row indicator, and dgColumnResize allows
    // both resizing and moving of columns.
    horizontalHeader()->setVisible(options & dgTitles);
    m_lockedView->horizontalHeader()->setVisible(options & dgTitles);
    verticalHeader()->setVisible(options & dgIndicator);
    const bool resize = options & dgColumnResize;
    m_titleHeader->setSectionResizeMode(resize ? QHeaderView::Interactive : QHeaderView::Fixed);
    m_titleHeader->setSectionsMovable(resize);
    setSelectionBehavior((options & dgRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setTabKeyNavigation(options & dgTabs);
    // Derives the edit triggers again, since dgEditing may have changed.
    setReadOnly(m_readOnly);
    updateLockedGeometry();
    repaintGrid();
}

void TDbGridOrvil::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Editing needs both that the grid is not read-only and that dgEditing is set.
    const bool editing = !readOnly && (m_options & dgEditing);
    m_model->setReadOnly(!editing);
    setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed
                            : QAbstractItemView::NoEditTriggers);
}

void TDbGridOrvil::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    repaintTitles();
}

void TDbGridOrvil::setFixedColor(const QColor& color)
{
    m_fixedColor = color;
    repaintGrid();
    repaintTitles();
}

void TDbGridOrvil::setGridColor(const QColor& color)
{
    m_gridColor = color;
    repaintGrid();
}

// --- marks ---

DataField TDbGridOrvil::GetKeyDataField() const
{
    // Returns an empty field without a data set or a key field name.
    if (!m_dataSet || m_keyField.isEmpty())
        return {};
    return m_dataSet->field(cachedKeyField());
}

qint64 TDbGridOrvil::GetKeyDataInteger() const
{
    const int col = cachedKeyField();
    // Returns 0 when there is no key column or no current record.
    if (col < 0 || !m_dataSet || m_dataSet->recNo() < 0)
        return 0;
    return m_dataSet->intValue(m_dataSet->recNo(), col);
}

QString TDbGridOrvil::GetKeyDataString() const
{
    const int col = cachedKeyField();
    if (col < 0 || !m_dataSet || m_dataSet->recNo() < 0)
        return {};
    return m_dataSet->displayText(m_dataSet->recNo(), col);
}

bool TDbGridOrvil::IsRowChecked(int row) const
{
    const int col = cachedKeyField();
    // Rows outside the fetched range, or a grid without a key column, look up 0 or an empty
    // QString.
    const bool hasKey = col >= 0 && m_dataSet && row >= 0 && row < m_dataSet->fetchedCount();
    if (m_keyFieldType == kftInteger)
        return m_checkedList.GetChecked(hasKey ? m_dataSet->intValue(row, col) : 0);
    return m_checkedStringList.GetChecked(hasKey ? m_dataSet->displayText(row, col) : QString());
}

bool TDbGridOrvil::IsCheckedRow() const
{
    if (m_keyFieldType == kftInteger)
        return m_checkedList.GetChecked(GetKeyDataInteger());
    return m_checkedStringList.GetChecked(GetKeyDataString());
}

int TDbGridOrvil::GetCheckedCount() const
{
    return m_keyFieldType == kftInteger ? m_checkedList.Count() : m_checkedStringList.Count();
}

qint64 TDbGridOrvil::GetCheckedItem(int i) const
{
    // Only integer keys can be listed this way; string keys give -1.
    if (m_keyFieldType != kftInteger)
        return -1;
    return m_checkedList.Item(i);
}

void TDbGridOrvil::CheckRow()
{
    // Marks by the current record's key, in the list matching the key type, then tells OnCheckRow.
    // Nothing happens while marks are off.
    if (!m_checkEnabled)
        return;
    if (m_keyFieldType == kftInteger)
        m_checkedList.Check(GetKeyDataInteger());
    else
        m_checkedStringList.Check(GetKeyDataString());
    if (OnCheckRow)
        OnCheckRow(this);
    // During a walk the grid repaints once when the display resumes.
    if (!m_dataSet || !m_dataSet->controlsDisabled())
        repaintGrid();
}

void TDbGridOrvil::UnCheckAll()
{
    if (!m_checkEnabled)
        return;
    m_checkedList.Clear();
    m_checkedStringList.Clear();
    repaintGrid();
}

void TDbGridOrvil::UnCheckVisible()
{
    // Walks every record of the data set and unmarks its key; marked keys outside the data set
    // stay marked.
    if (!m_checkEnabled || !m_dataSet)
        return;
    WalkDataSet([this] {
        if (m_keyFieldType == kftInteger)
            m_checkedList.SetChecked(GetKeyDataInteger(), false);
        else
            m_checkedStringList.SetChecked(GetKeyDataString(), false);
    });
    repaintGrid();
}

// Visits each record from first to eof with the controls disabled, then returns to the bookmark
// and enables the controls again. The same restore runs if visit throws, before the exception goes
// on.
void TDbGridOrvil::WalkDataSet(const std::function<void()>& visit)
{
    if (!m_dataSet || !m_dataSet->isActive())
        return;
    DataSet& ds = *m_dataSet;
    const DataSet::Bookmark bookmark = ds.getBookmark();
    ds.disableControls();
    try {
        ds.first();
        while (!ds.eof()) {
            visit();
            ds.next();
        }
    } catch (...) {
        ds.gotoBookmark(bookmark);
        ds.enableControls();
        throw;
    }
    ds.gotoBookmark(bookmark);
    ds.enableControls();
}

// --- titles ---

QString TDbGridOrvil::GetActiveFieldName() const
{
    // Empty without an active data set, or while the active title is the indicator, whose index
    // lies below the offset.
    if (!m_dataSet || !m_dataSet->isActive() || m_activeTitleIndex < GetIndicatorOffset())
        return {};
    const TColumn* c = Column(GetActiveFieldIndex());
    return c ? c->FieldName : QString();
}

void TDbGridOrvil::SetActiveTitleIndex(int index)
{
    // The old active column loses its title colour and font and its bold. The new one gets the
    // active title colour, and bold when that option is on.
    if (TColumn* old = Column(GetActiveFieldIndex())) {
        old->TitleColor.reset();
        old->TitleFont.reset();
        if (m_activeColumnBold && old->Font) {
            QFont f = *old->Font;
            f.setBold(false);
            old->Font = f;
        }
    }
    m_activeTitleIndex = index;
    if (TColumn* now = Column(GetActiveFieldIndex())) {
        now->TitleFont.reset();
        now->TitleColor = m_activeTitleColor;
        if (m_activeColumnBold) {
            QFont f = now->Font.value_or(font());
            f.setBold(true);
            now->Font = f;
        }
    }
    repaintTitles();
    repaintGrid();
}

bool TDbGridOrvil::ClickTitle(int column)
{
    if (!m_clickTitleEnabled)
        return false;
    // OnChangeTitle may replace the index. A click on the title that is already active fires no
    // OnClickTitle and returns false, but still repaints.
    int index = column;
    if (OnChangeTitle)
        OnChangeTitle(this, index);
    bool changed = false;
    if (index != m_activeTitleIndex) {
        SetActiveTitleIndex(index);
        changed = true;
        if (OnClickTitle)
            OnClickTitle(this, GetActiveFieldName(), GetActiveFieldIndex());
    }
    repaintTitles();
    return changed;
}

bool TDbGridOrvil::InTitleResizeBand(int x) const
{
    return m_titleHeader->inResizeBand(x);
}

void TDbGridOrvil::TitleMousePressed(int column)
{
    ClickTitle(column);
}

void TDbGridOrvil::TitleMouseReleased()
{
    // Locked styling is applied again once a title drag or click ends.
    LockedChanged();
}

void TDbGridOrvil::IndicatorPressed(int row)
{
    // A click on a row's indicator makes that row current and marks it through CheckRow.
    if (row < 0 || row >= m_model->rowCount())
        return;
    setFocus(Qt::MouseFocusReason);
    // Keeps the current column, or column 0 when there is none.
    const int column = qMax(0, currentIndex().column());
    selectionModel()->setCurrentIndex(m_model->index(row, column),
                                      QItemSelectionModel::ClearAndSelect
                                          | ((m_options & dgRowSelect) ? QItemSelectionModel::Rows
                                                                       : QItemSelectionModel::NoUpdate));
    CheckRow();
}

// --- locked columns ---

void TDbGridOrvil::LockedChanged()
{
    const int count = ColumnCount();
    // Applies only while at least two columns stay unlocked: with 5 columns, up to 3 may lock, and
    // a count of 4 or more leaves things as they were.
    if (!(m_lockedCols < count - 1))
        return;
    const TColumn* active = Column(GetActiveFieldIndex());
    auto styled = [&](const QFont& base, const TColumn* c) {
        QFont f = base;
        if (m_activeColumnBold && c == active)
            f.setBold(true);
        return f;
    };
    // Columns that were locked but no longer are get the grid's font back and lose the locked
    // colour.
    for (int i = m_lockedCols; i < m_appliedLocked && i < count; ++i) {
        TColumn* c = m_columns[std::size_t(i)].get();
        c->Font = styled(font(), c);
        c->Color.reset();
    }
    // The first m_lockedCols columns get the locked font and colour; the active one keeps bold.
    for (int i = 0; i < m_lockedCols; ++i) {
        TColumn* c = m_columns[std::size_t(i)].get();
        c->Font = styled(m_lockedFont, c);
        c->Color = m_lockedColor;
    }
    // The applied count is what applyColumnLayout, scrolling and the overlay's geometry go by.
    m_appliedLocked = m_lockedCols;
    applyColumnLayout();
}

void TDbGridOrvil::updateLockedGeometry()
{
    if (!m_lockedView)
        return;
    // The overlay is hidden when nothing is locked or there are no columns.
    if (m_appliedLocked <= 0 || ColumnCount() == 0) {
        m_lockedView->hide();
        return;
    }
    int width = 0;
    // The overlay is as wide as the visible locked columns together.
    for (int i = 0; i < m_appliedLocked && i < ColumnCount(); ++i)
        if (!isColumnHidden(i))
            width += columnWidth(i);
    // It is placed right of the frame and the indicator, and is as tall as the viewport plus the
    // titles.
    const int x = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    const int headerHeight = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    m_lockedView->setGeometry(x, frameWidth(), width, viewport()->height() + headerHeight);
    // Starts at the main view's scroll position.
    m_lockedView->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_lockedView->show();
    m_lockedView->raise();
}

void TDbGridOrvil::updateGeometries()
{
    QTableView::updateGeometries();
    updateLockedGeometry();
}

void TDbGridOrvil::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Without locked columns, the base scrolling is enough.
    if (m_appliedLocked <= 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int keep = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    // A locked column is always in view, so the horizontal position from before is kept.
    if (index.column() < m_appliedLocked) {
        horizontalScrollBar()->setValue(keep);
        return;
    }
    // A cell must not hide under the locked columns.
    const int lockedWidth = m_lockedView->width();
    const QRect r = visualRect(index);
    // Example: the overlay is 120 px wide and the cell starts at 80 after the base scroll, so the
    // bar moves back 40 more and the cell starts at 120.
    if (r.left() < lockedWidth)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (lockedWidth - r.left()));
}

// --- current record ---

void TDbGridOrvil::followDataSet(int row)
{
    // Stops currentChanged from moving the data set back while the cell follows it.
    if (m_syncing)
        return;
    m_syncing = true;
    // A row outside the model leaves no current cell.
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    } else {
        // Keeps the current column if it is visible; otherwise takes the first visible unlocked
        // column, and 0 if there is none.
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        if (column < 0 || isColumnHidden(column)) {
            column = -1;
            for (int i = qMax(0, m_appliedLocked); i < ColumnCount() && column < 0; ++i)
                if (!isColumnHidden(i))
                    column = i;
            if (column < 0)
                column = 0;
        }
        const QModelIndex index = m_model->index(row, column);
        if (index.isValid()) {
            // With dgRowSelect the whole row is selected; otherwise only the current index is set.
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                         | ((m_options & dgRowSelect) ? QItemSelectionModel::Rows
                                                                                      : QItemSelectionModel::NoUpdate));
            scrollTo(index);
        }
    }
    m_syncing = false;
    repaintGrid();
}

void TDbGridOrvil::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Handles a current cell the user moved: it moves the data set, asks OnSelectCell, and handles
    // the locked edge.
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    m_syncing = true;
    if (m_dataSet && current.row() != m_dataSet->recNo())
        m_dataSet->moveTo(current.row());
    // OnSelectCell gets the column including the indicator offset. A false answer puts the current
    // cell back in the previous column, on the new row.
    if (!(m_options & dgRowSelect) && OnSelectCell && current.column() != previous.column()) {
        bool allowed = true;
        OnSelectCell(this, current.column() + GetIndicatorOffset(), current.row(), allowed);
        if (!allowed && previous.isValid())
            selectionModel()->setCurrentIndex(m_model->index(current.row(), previous.column()),
                                              QItemSelectionModel::NoUpdate);
    }
    // Entering a locked column, or the first unlocked one, scrolls back home.
    if (m_appliedLocked > 0 && current.column() <= m_appliedLocked && current.column() != previous.column()) {
        horizontalScrollBar()->setValue(0);
        // Stepping into a locked column moves the current cell on to the first unlocked one.
        if (current.column() < m_appliedLocked && m_appliedLocked < ColumnCount())
            selectionModel()->setCurrentIndex(m_model->index(current.row(), m_appliedLocked),
                                              QItemSelectionModel::NoUpdate);
    }
    m_syncing = false;
    repaintGrid();
}

// --- painting ---

bool TDbGridOrvil::IsSelectedRow(int row) const
{
    return currentIndex().isValid() && currentIndex().row() == row;
}

bool TDbGridOrvil::GridFocused() const
{
    return hasFocus();
}

void TDbGridOrvil::GetCellStyle(int row, int column, TCellStyle& style) const
{
    // Uses the column's own font and colour, else the grid's. The current cell, or the current row
    // with dgRowSelect, gets the palette highlight while focused or with dgAlwaysShowSelection.
    const TColumn* c = Column(column);
    style.font = c && c->Font ? *c->Font : font();
    style.background = c && c->Color ? *c->Color : m_gridColor;
    style.text = palette().color(QPalette::Text);
    const bool selected = IsSelectedRow(row) && ((m_options & dgRowSelect) || currentIndex().column() == column);
    if (selected && (GridFocused() || (m_options & dgAlwaysShowSelection))) {
        style.background = palette().color(QPalette::Active, QPalette::Highlight);
        style.text = palette().color(QPalette::Active, QPalette::HighlightedText);
    }
}

int TDbGridOrvil::IndicatorImageIndex(int row) const
{
    // The current record's row gets 0 when browsing, 1 in Edit and 2 in Insert; other rows get -1.
    // A marked row adds 4 when signs are on, so a marked row in Edit gives 5 and a marked row that
    // is not current gives 3.
    int index = -1;
    if (m_dataSet && row == m_dataSet->recNo()) {
        switch (m_dataSet->state()) {
        case DataSetState::Edit: index = 1; break;
        case DataSetState::Insert: index = 2; break;
        default: index = 0; break;
        }
    }
    if (m_checkEnabled && m_checkedSignum && IsRowChecked(row))
        index += 4;
    return index;
}

void TDbGridOrvil::paintIndicator(QPainter* painter, const QRect& rect, int row) const
{
    // A marked row's indicator is filled with the checked colour.
    const QColor fill = m_checkEnabled && IsRowChecked(row) ? m_checkedColor : m_fixedColor;
    painter->fillRect(rect, fill);
    painter->setPen(m_lineColor);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const int image = IndicatorImageIndex(row);
    if (image < 0)
        return;
    // Built once per process and used while the grid holds no images of its own.
    static const std::vector<QPixmap> defaults = framework::createIndicatorImages();
    const std::vector<QPixmap>& images = m_images.empty() ? defaults : m_images;
    const QPixmap& pm = images[std::size_t(image)];
    // The image sits 1 px in from the right with both kinds of lines, 2 px otherwise, and is
    // centred vertically.
    const int inset = ((m_options & dgColLines) && (m_options & dgRowLines)) ? 1 : 2;
    const int x = rect.right() + 1 - inset - pm.width();
    const int y = rect.top() + (rect.height() - pm.height()) / 2;
    painter->drawPixmap(x, y, pm);
}

void TDbGridOrvil::paintTitle(QPainter* painter, const QRect& rect, int column) const
{
    const TColumn* c = Column(column);
    if (!c)
        return;
    painter->save();
    painter->fillRect(rect, c->TitleColor.value_or(m_fixedColor));
    const QPalette pal = palette();
    // The ordinary raised title cell.
    qDrawShadePanel(painter, rect, pal, false, 1);
    painter->setFont(c->TitleFont.value_or(m_titleFont));
    painter->setPen(pal.color(QPalette::ButtonText));
    painter->setClipRect(rect);
    painter->drawText(rect.adjusted(3, 0, -3, 0), int(c->TitleAlignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                      c->TitleCaption);
    // Only the active title gets the extra bevel, or a plain frame in its colour when the bevel is
    // atbNone.
    if (column + GetIndicatorOffset() == m_activeTitleIndex) {
        const QRect r = rect.adjusted(0, 0, -1, -1);
        const QColor dark = pal.color(QPalette::Dark);
        const QColor shadow = pal.color(QPalette::Shadow);
        const QColor light = pal.color(QPalette::Light);
        switch (m_activeTitleBevel) {
        case atbLowered:
            // Dark inner edge left and top, light outer edge right and bottom.
            painter->setPen(shadow);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.topLeft(), r.bottomLeft());
            painter->setPen(dark);
            painter->drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
            painter->drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
            painter->setPen(light);
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->drawLine(r.topRight(), r.bottomRight());
            break;
        case atbRaised:
            painter->setPen(light);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.topLeft(), r.bottomLeft());
            painter->setPen(shadow);
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->drawLine(r.topRight(), r.bottomRight());
            painter->setPen(dark);
            painter->drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
            painter->drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
            break;
        case atbNone:
            painter->setPen(m_activeTitleColor);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(r);
            break;
        }
    }
    painter->restore();
}

void TDbGridOrvil::repaintGrid()
{
    // Schedules a repaint of the cells, the indicator and the overlay; nothing is drawn at once.
    viewport()->update();
    verticalHeader()->viewport()->update();
    if (m_lockedView)
        m_lockedView->viewport()->update();
}

void TDbGridOrvil::repaintTitles()
{
    horizontalHeader()->viewport()->update();
    if (m_lockedView)
        m_lockedView->horizontalHeader()->viewport()->update();
}

// --- keys ---

bool TDbGridOrvil::floatFieldSelected() const
{
    // Whether the current cell's field is a float field; false for an inactive or empty data set.
    if (!m_dataSet || !m_dataSet->isActive() || m_dataSet->isEmpty())
        return false;
    const int field = ColumnField(currentIndex().column());
    return field >= 0 && m_dataSet->isFloatField(field);
}

void TDbGridOrvil::keyPressEvent(QKeyEvent* event)
{
    QKeyEvent* ev = event;
    std::unique_ptr<QKeyEvent> replaced;
    int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // With m_enterIsTab set, Enter goes on as Tab with the same modifiers, and OnClickEnter is not
    // fired.
    if (m_enterIsTab && enter) {
        replaced = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Tab, mods);
        ev = replaced.get();
        key = Qt::Key_Tab;
        enter = false;
    }
    // Space with no modifiers goes only to OnClickSpace, with the current field's name, or an
    // empty name when the column has no field. The base class never sees it.
    if (key == Qt::Key_Space && mods == Qt::NoModifier && OnClickSpace) {
        const int field = ColumnField(currentIndex().column());
        OnClickSpace(this, field >= 0 ? m_dataSet->fieldName(field) : QString());
        event->accept();
        return;
    }
    // On a float field, both ',' and '.' type the locale's decimal point.
    if ((ev->text() == QLatin1String(",") || ev->text() == QLatin1String(".")) && floatFieldSelected()) {
        replaced = std::make_unique<QKeyEvent>(QEvent::KeyPress, ev->key(), ev->modifiers(), QLocale().decimalPoint());
        ev = replaced.get();
    }

    // Ctrl+End means the last record, not the last one fetched so far.
    if (key == Qt::Key_End && (mods & Qt::ControlModifier) && m_dataSet && m_dataSet->isActive())
        m_dataSet->fetchAll();
    // A result read around a kept row: going up near its first read row
    // reads the rows before it; Ctrl+Home all of them.
    if (m_dataSet && m_dataSet->hasRowsBefore()) {
        // Ctrl+Home goes to the first record. Up or PageUp within a screenful of the top reads
        // earlier rows before the move.
        if (key == Qt::Key_Home && (mods & Qt::ControlModifier))
            m_dataSet->first();
        else if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && currentIndex().row() <= visibleRows(*this))
            m_dataSet->fetchBefore(qMax(m_dataSet->chunkSize(), visibleRows(*this)));
    }

    // The base class moves the cell or starts editing with ev, which is the replaced event if one
    // was made.
    QTableView::keyPressEvent(ev);

    // Owner events fire only with an active data set.
    if (!m_dataSet || !m_dataSet->isActive())
        return;
    if (enter) {
        if (OnClickEnter) {
            OnClickEnter(this);
            event->accept();
        }
    } else if (key == Qt::Key_Escape) {
        // OnClickEsc comes first. Without it, Escape cancels an edit or insert in progress.
        if (OnClickEsc) {
            OnClickEsc(this);
            event->accept();
        } else if (m_dataSet->state() == DataSetState::Edit || m_dataSet->state() == DataSetState::Insert) {
            m_dataSet->cancel();
            event->accept();
        }
    } else if (key == Qt::Key_Insert) {
        // Insert is always accepted: the owner handles it, or else a record is inserted if editing
        // is allowed.
        if (OnClickIns)
            OnClickIns(this);
        else if (!m_readOnly && (m_options & dgEditing))
            m_dataSet->insert();
        event->accept();
    } else if (key == Qt::Key_Delete) {
        if (OnClickDel) {
            OnClickDel(this);
            event->accept();
        }
    }
}

// Empty override, so typed letters never move the current row.
void TDbGridOrvil::keyboardSearch(const QString&)
{
    // Typed letters are the list windows' commands, not a search.
}

void TDbGridOrvil::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Gaining focus asks OnSelectCell about the current cell again; its answer is not used here.
    if (!(m_options & dgRowSelect) && OnSelectCell && currentIndex().isValid()) {
        bool allowed = true;
        OnSelectCell(this, currentIndex().column() + GetIndicatorOffset(), currentIndex().row(), allowed);
    }
    repaintGrid();
}

void TDbGridOrvil::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    repaintGrid();
}

void TDbGridOrvil::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateLockedGeometry();
}

void TDbGridOrvil::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // Locked styling and the overlay are applied again once the grid is shown with its real sizes.
    LockedChanged();
}

void TDbGridOrvil::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The indicator is painted per row, so it is repainted on each scroll.
    verticalHeader()->viewport()->update();
}
