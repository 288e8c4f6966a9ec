/*
 * Adapts a DataSet to Qt's table model. Each model row is a buffered row, and each model column is
 * a ColumnBinding that rebind() resolves to a field index by name. m_rows is the row count the
 * view has been told of and may trail the data set's fetchedCount(). catchUp() announces the gap
 * as one insert: on rowsAppended while display updates are on, otherwise on controlsEnabled.
 * Prepends, inserts, removals and changed rows are passed on one by one from the data set's
 * signals.
 */
#include "framework/grid/data_set_model.h"

#include "framework/grid/number_format.h"

#include <QLocale>

#include <optional>

namespace framework {

DataSetModel::DataSetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// Swaps the data set inside one model reset and drops every connection from the old one, so its
// signals no longer reach this model. The data set's own reset pair maps onto the model's reset;
// on reset the row count is taken again and the field indexes looked up again.
void DataSetModel::setDataSet(DataSet* dataSet)
{
    beginResetModel();
    if (m_dataSet)
        m_dataSet->disconnect(this);
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &DataSet::aboutToReset, this, [this] { beginResetModel(); });
        connect(m_dataSet, &DataSet::reset, this, [this] {
            m_rows = m_dataSet->fetchedCount();
            rebind();
            endResetModel();
        });
        // While display updates are suspended, appended rows stay unannounced; the controlsEnabled
        // connection announces them all at once.
        connect(m_dataSet, &DataSet::rowsAppended, this, [this](int, int) {
            if (!m_dataSet->controlsDisabled())
                catchUp();
        });
        connect(m_dataSet, &DataSet::controlsEnabled, this, &DataSetModel::catchUp);
        // Rows put in front push every existing row down, so they are announced as an insert at
        // 0..count-1.
        connect(m_dataSet, &DataSet::rowsPrepended, this, [this](int count) {
            beginInsertRows({}, 0, count - 1);
            m_rows += count;
            endInsertRows();
        });
        connect(m_dataSet, &DataSet::rowInserted, this, [this](int row) {
            beginInsertRows({}, row, row);
            ++m_rows;
            endInsertRows();
        });
        connect(m_dataSet, &DataSet::rowRemoved, this, [this](int row) {
            beginRemoveRows({}, row, row);
            --m_rows;
            endRemoveRows();
        });
        connect(m_dataSet, &DataSet::rowChanged, this, [this](int row) {
            // Rows the view has not been told of yet, and a model without columns (where
            // index(row, -1) is invalid), get no dataChanged.
            if (row >= 0 && row < m_rows && !m_columns.isEmpty())
                emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        });
    }
    // Rows buffered before the data set was attached are counted at once, so they show
    // immediately.
    m_rows = m_dataSet ? m_dataSet->fetchedCount() : 0;
    rebind();
    endResetModel();
}

// Announces rows fetched since the last count as one insert: with m_rows 100 and fetchedCount 350
// it inserts rows 100..349. When the count has not grown it does nothing.
void DataSetModel::catchUp()
{
    const int n = m_dataSet ? m_dataSet->fetchedCount() : 0;
    if (n > m_rows) {
        beginInsertRows({}, m_rows, n - 1);
        m_rows = n;
        endInsertRows();
    }
}

void DataSetModel::setColumns(const QList<ColumnBinding>& columns)
{
    beginResetModel();
    m_columns = columns;
    rebind();
    endResetModel();
}

void DataSetModel::moveColumn(int from, int to)
{
    // Positions that are equal or out of range are ignored. m_fields moves with m_columns so that
    // fieldOf() stays aligned. Example: moving column 1 to 3 tells Qt a destination of 4.
    if (from == to || from < 0 || to < 0 || from >= m_columns.size() || to >= m_columns.size())
        return;
    // Qt counts the destination before the move.
    beginMoveColumns({}, from, from, {}, to > from ? to + 1 : to);
    m_columns.move(from, to);
    m_fields.move(from, to);
    endMoveColumns();
}

void DataSetModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Gives -1 for every binding when there is no data set or it is closed, and for a name the data
// set lacks. data(), setData() and flags() rely on this list matching m_columns position by
// position.
void DataSetModel::rebind()
{
    m_fields.clear();
    for (const ColumnBinding& c : m_columns)
        m_fields.append(m_dataSet && m_dataSet->isActive() ? m_dataSet->fieldIndex(c.fieldName) : -1);
}

int DataSetModel::fieldOf(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields[column] : -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// A non-empty format applies only to non-null values. Date, date-time and time values use Qt's
// date patterns. Otherwise, a format NumberFormat can parse applies to integer, decimal and
// floating fields through decimalValue() at the format's decimal count; 12.5 with two decimals
// comes in as 1250. Everything else falls back to displayText().
QString DataSetModel::formattedText(const DataSet& dataSet, int row, int field, const QString& format)
{
    if (!format.isEmpty() && !dataSet.isNull(row, field)) {
        const QVariant v = dataSet.value(row, field);
        switch (v.typeId()) {
        case QMetaType::QDateTime: return v.toDateTime().toString(format);
        case QMetaType::QDate: return v.toDate().toString(format);
        case QMetaType::QTime: return v.toTime().toString(format);
        default: break;
        }
        if (std::optional<NumberFormat> number = NumberFormat::parse(format);
            number && (dataSet.isNumericField(field) || dataSet.isFloatField(field)))
            return number->text(dataSet.decimalValue(row, field, number->decimals), QLocale());
    }
    return dataSet.displayText(row, field);
}

// The display role honours the column's format, and the edit role gives the raw value. Rows past
// m_rows and unbound columns give an empty variant.
QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataSet || index.row() >= m_rows)
        return {};
    const int field = fieldOf(index.column());
    if (field < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole: return formattedText(*m_dataSet, index.row(), field, m_columns[index.column()].displayFormat);
    case Qt::EditRole: return m_dataSet->value(index.row(), field);
    default: return {};
    }
}

// Only the current record's row can be edited, and never a blob column; setValue() starts edit
// state when the data set is browsing.
bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !m_dataSet || m_readOnly)
        return false;
    const int field = fieldOf(index.column());
    if (field < 0 || m_dataSet->isBlobField(field) || index.row() != m_dataSet->recNo())
        return false;
    m_dataSet->setValue(field, value);
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].caption;
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!m_readOnly && fieldOf(index.column()) >= 0 && !m_dataSet->isBlobField(fieldOf(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

// While updates are suspended the view is never asked to fetch, so a walk over the data set is not
// interrupted by model inserts. Otherwise more is available when buffered rows are unannounced or
// the query has rows left.
bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_dataSet && !m_dataSet->controlsDisabled()
        && (m_rows < m_dataSet->fetchedCount() || !m_dataSet->allFetched());
}

// Rows already buffered are announced first. Only once the view has them all is one more chunk
// fetched, and its rowsAppended then reaches catchUp().
void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_dataSet)
        return;
    if (m_rows < m_dataSet->fetchedCount())
        catchUp();
    else
        m_dataSet->fetchMore(m_dataSet->chunkSize());
}

} // namespace framework
