#pragma once

// The result set behind a grid: a query whose rows are buffered as they are
// fetched, with a current record that moves both ways, bookmarks, locate, and
// display updates that can be suspended while a loop walks the rows.
//
// Rows are fetched lazily, a chunk at a time, as the view scrolls; operations
// that walk the whole result (mark all, row count, copying, printing) fetch the
// rest on their way. A row is kept as one compact record (nulls, 8-byte slots,
// the Windows-1250 bytes of its texts), so a hundred thousand rows cost a few
// megabytes; texts become QString only when shown. Blob columns are never read
// while fetching: they show "(BLOB)" and blobText() reads one on demand.

#include "platform/fb/query.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace framework {

enum class DataSetState { Inactive, Browse, Edit, Insert };

class DataSet;

// A column of the current record of a data set (like a query's field, but read
// from the buffer). A default-constructed one stands for "no such field".
class DataField {
public:
    DataField() = default;
    DataField(const DataSet* dataSet, int index)
        : m_dataSet(dataSet)
        , m_index(index)
    {
    }

    bool isValid() const { return m_dataSet != nullptr && m_index >= 0; }
    explicit operator bool() const { return isValid(); }
    int index() const { return m_index; }

    QString name() const;
    fb::FieldType dataType() const;
    bool isBlob() const;
    bool isFloat() const;  // floating point, or a decimal with digits after the point

    bool isNull() const;
    qint64 asInteger() const;
    double asFloat() const;
    QString asString() const;  // the text the grid shows
    QDate asDate() const;
    QDateTime asDateTime() const;
    QVariant value() const;

private:
    const DataSet* m_dataSet = nullptr;
    int m_index = -1;
};

class DataSet : public QObject {
    Q_OBJECT

public:
    // How a column is kept in a buffered row.
    enum class Kind { Int, Scaled, Float, Date, Time, Stamp, Text, Blob, Bool };

    // A position in the buffer; stays valid until the data set is reopened.
    struct Bookmark {
        quint64 generation = 0;
        int row = -1;
        int before = 0;  // rows put in front when it was taken
    };

    DataSet(fb::Database& database, fb::Transaction& transaction, QObject* parent = nullptr);
    ~DataSet() override;

    // The SQL lines and parameters live on the query.
    fb::Query& query() { return *m_query; }
    QStringList& sql() { return m_query->sql; }
    void setParam(const QString& name, const QVariant& value) { m_query->setParam(name, value); }
    fb::Database& database() { return m_database; }
    fb::Transaction& transaction() { return m_transaction; }

    // Runs the query, buffers its first chunk and stands on the first row.
    void open();
    // One statement of a result read in pieces: the SQL lines and parameters.
    struct Segment {
        QStringList sql;
        QList<QPair<QString, QVariant>> params;
    };
    // A result read from a row onwards both ways, so a row far from either
    // end is shown without reading up to it: forward gives that row and the
    // rows after it in order, backward the rows before it nearest first; each
    // is a chain of statements whose results follow one another (same select
    // list). Buffers a chunk each way and stands on the first forward row.
    void openAround(std::vector<Segment> forward, std::vector<Segment> backward);
    // Rows before the first buffered one are still to be read (openAround).
    bool hasRowsBefore() const { return m_active && !m_backDone; }
    // Reads up to rows further rows before the first buffered one and puts
    // them in front; the current record stays on its row. Returns how many came.
    int fetchBefore(int rows);
    void close();
    bool isActive() const { return m_active; }
    bool isEmpty() const { return m_rows.empty(); }

    // Rows fetched per chunk while the view scrolls.
    int chunkSize() const { return m_chunkSize; }
    void setChunkSize(int rows) { m_chunkSize = qMax(1, rows); }
    int fetchedCount() const { return int(m_rows.size()); }
    bool allFetched() const { return !m_active || m_queryDone; }
    // Fetches up to rows further rows; returns how many came.
    int fetchMore(int rows);
    void fetchAll();

    // --- current record ---
    int recNo() const { return m_current; }  // 0-based, -1 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    // Makes row current, fetching up to it; false when the result has no such row.
    bool moveTo(int row);

    Bookmark getBookmark() const { return {m_generation, m_current, m_before}; }
    bool bookmarkValid(const Bookmark& bookmark) const;
    void gotoBookmark(const Bookmark& bookmark);

    // The first row, from row `from` on, for which match() holds; fetches further
    // chunks as needed. -1 when there is none. Does not move the current record.
    int findRow(int from, const std::function<bool(int row)>& match);
    // Moves to the first row whose field equals value exactly; false when none.
    bool locate(const QString& fieldName, const QVariant& value);

    // Display updates are suspended while the count is above zero; the views
    // catch up (new rows, current record) when it drops back to zero.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // --- fields ---
    int fieldCount() const { return int(m_columns.size()); }
    int fieldIndex(const QString& name) const;  // ignoring case; -1 when none
    QString fieldName(int col) const;
    fb::FieldType fieldType(int col) const;
    int fieldScale(int col) const;
    int fieldSize(int col) const;
    bool isBlobField(int col) const;
    bool isFloatField(int col) const;
    bool isNumericField(int col) const;  // integers and decimals (not floating point)
    DataField field(int col) const { return DataField(this, col >= 0 && col < fieldCount() ? col : -1); }
    DataField findField(const QString& name) const { return field(fieldIndex(name)); }
    // Like findField, but a missing field is an error.
    DataField fieldByName(const QString& name) const;

    // --- values of any buffered row; reading never moves the current record ---
    bool isNull(int row, int col) const;
    qint64 intValue(int row, int col) const;
    double floatValue(int row, int col) const;
    // A number in units of 10^-scale (cents with scale 2): exact for integer
    // and decimal columns, rounded for floating point; 0 when null.
    qint64 decimalValue(int row, int col, int scale) const;
    QDate dateValue(int row, int col) const;
    QDateTime dateTimeValue(int row, int col) const;
    QVariant value(int row, int col) const;
    // The text a grid cell shows ("(BLOB)" for blobs), in the user's locale.
    QString displayText(int row, int col) const;
    // A text blob of a row, read on demand through the row's key in the blob's
    // own table; empty when the query does not carry that key.
    QString blobText(int row, int col);
    // The key column through which blobText() re-reads blobs ("JEDIN").
    void setKeyFieldName(const QString& name) { m_keyFieldName = name; }

    // --- states ---
    DataSetState state() const { return m_state; }
    void edit();
    // Inserts a blank row before the current one (at the end of an empty result).
    void insert();
    // Keeps the edited or inserted values in the buffer (grids never write to the database).
    void post();
    void cancel();
    // Sets a value of the current record; starts editing when browsing.
    void setValue(int col, const QVariant& value);

    // Bytes held by the buffered rows (records, arena slack and row index).
    qint64 bufferBytes() const;
    // Bytes the buffered rows use: their records and row index entries,
    // without the unused rest of the blocks they live in.
    qint64 rowBytes() const;

signals:
    void aboutToReset();
    void reset();
    void rowsAppended(int first, int last);
    // count rows were put before the first one; every row moved down by count.
    void rowsPrepended(int count);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentChanged(int row);
    void stateChanged(framework::DataSetState state);
    void controlsEnabled();

private:
    friend class DataField;
    struct Column {
        QString name;
        QString relation;
        QString origin;
        fb::FieldType type = fb::FieldType::Other;
        Kind kind = Kind::Text;
        int scale = 0;
        int size = 0;
    };
    struct Arena;

    void describeColumns();
    void appendQueryRow();
    char* readRow(const std::vector<fb::Field>& fields);
    char* readBackRow();
    void resetState();
    void beginOpen();
    void openFailed();
    void readFirstChunk();
    bool startNextSegment(fb::Query& query, std::vector<Segment>& rest);
    char* storeRow(const char* data, qsizetype size);
    const char* rowData(int row) const { return m_rows[std::size_t(row)]; }
    QByteArray textBytes(int row, int col) const;
    QByteArray encodeRow(const std::vector<QVariant>& values) const;
    std::vector<QVariant> rowValues(int row) const;
    void setCurrent(int row);
    void releaseRows();

    fb::Database& m_database;
    fb::Transaction& m_transaction;
    std::unique_ptr<fb::Query> m_query;
    std::unique_ptr<fb::Query> m_backQuery;  // the rows before, nearest first
    std::vector<Segment> m_forwardRest;      // statements still to run after m_query
    std::vector<Segment> m_backRest;
    std::vector<fb::Field> m_backFields;
    bool m_backDone = true;
    int m_before = 0;  // rows put in front so far; bookmarks count from the first row read
    std::vector<Column> m_columns;
    std::vector<fb::Field> m_queryFields;
    std::vector<char*> m_rows;
    std::unique_ptr<Arena> m_arena;
    QByteArray m_scratch;
    int m_nullBytes = 0;
    int m_headerBytes = 0;

    bool m_active = false;
    bool m_queryDone = true;
    int m_chunkSize = 100;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    quint64 m_generation = 0;
    int m_disabled = 0;
    int m_currentBeforeDisable = -1;

    DataSetState m_state = DataSetState::Inactive;
    std::vector<QVariant> m_editValues;  // edited record while in edit or insert state
    int m_insertedRow = -1;
    int m_currentBeforeInsert = -1;

    QString m_keyFieldName = QStringLiteral("JEDIN");
    QHash<quint64, QString> m_blobCache;
};

} // namespace framework

Q_DECLARE_METATYPE(framework::DataSetState)
