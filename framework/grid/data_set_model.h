#pragma once

// Shows a DataSet to Qt's views: one model row per buffered row, one model
// column per grid column (bound to a field by name). More rows are fetched
// through canFetchMore/fetchMore as the view scrolls. While the data set's
// display updates are suspended the model keeps its row count, and catches up
// in one step when they resume, so a walk over a million rows costs the view
// nothing.

#include "framework/grid/data_set.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace framework {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct ColumnBinding {
        QString fieldName;
        QString caption;
        QString displayFormat;  // dates and times, or a number format (number_format.h); empty: the data set's text
    };

    explicit DataSetModel(QObject* parent = nullptr);

    // A field's text in a row as a grid column with that format shows it.
    static QString formattedText(const DataSet& dataSet, int row, int field, const QString& displayFormat);

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }

    void setColumns(const QList<ColumnBinding>& columns);
    void moveColumn(int from, int to);
    void setCaption(int column, const QString& caption);
    // The data-set field shown in a model column; -1 when unbound or closed.
    int fieldOf(int column) const;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void rebind();
    void catchUp();

    QPointer<DataSet> m_dataSet;
    QList<ColumnBinding> m_columns;
    QList<int> m_fields;
    int m_rows = 0;
    bool m_readOnly = false;
};

} // namespace framework
