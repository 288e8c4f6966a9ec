#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <memory>
#include <vector>

#include <ibase.h>

namespace fb {

class Database;
class Transaction;
class Query;

enum class FieldType { SmallInt, Integer, BigInt, Float, Double, Date, Time, Timestamp, Char, VarChar, TextBlob, Blob, Boolean, Other };

// A column of the current row of a query. Valid while the query stays prepared.
class Field {
public:
    Field(Query& query, int index)
        : m_query(&query)
        , m_index(index)
    {
    }

    QString name() const;          // alias as the statement names it
    QString originalName() const;  // column name in its table
    QString relationName() const;  // table name
    FieldType type() const;
    int scale() const;             // digits after the point of a NUMERIC column (0 otherwise)
    int size() const;              // declared length in characters of a text column

    bool isNull() const;
    int asInt() const;
    qint64 asInt64() const;
    double asDouble() const;
    bool asBool() const { return asInt64() != 0; }
    QString asString() const;
    QByteArray asBytes() const;  // raw bytes of a text or blob column
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    // Null as an invalid QVariant; NUMERIC with a scale as double; text blobs as QString.
    QVariant asVariant() const;

private:
    const XSQLVAR& var() const;

    Query* m_query;
    int m_index;
};

// An SQL statement on a transaction. The text is kept as lines; parameters are
// named (":NAME") unless paramCheck is off (procedure bodies keep their ":NAME").
// After execute() a select stands on its first row (eof() when there is none).
class Query {
public:
    Query(Database& database, Transaction& transaction);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    QStringList sql;
    bool paramCheck = true;

    // Sets a named parameter; an invalid QVariant is NULL. Values stay set across executions.
    // Executing with a parameter of the statement that was never set throws UnboundParameter.
    void setParam(const QString& name, const QVariant& value);
    QStringList paramNames();

    void prepare();
    void execute();
    bool eof() const { return m_eof; }
    void next();
    void close();
    bool isOpen() const { return m_open; }

    int fieldCount() const;
    int fieldIndex(const QString& name) const;  // -1 when there is no such column
    Field field(int index);
    Field field(const QString& name);

    // Rows inserted, updated or deleted by the last execution.
    qint64 rowsAffected();
    bool isSelect() const;
    // The engine's plan of the prepared statement ("PLAN SORT (...)"), for
    // checking which indexes a query uses.
    QString plan();

    Database& database() { return m_database; }
    Transaction& transaction() { return m_transaction; }

private:
    friend class Field;
    struct Sqlda;
    void freeStatement();
    void bindParams();
    void fetch();
    QByteArray readBlob(const ISC_QUAD& id);

    Database& m_database;
    Transaction& m_transaction;
    isc_stmt_handle m_stmt = 0;
    QString m_preparedText;
    quint64 m_generation = 0;  // of the attachment the statement was allocated on
    QStringList m_positionNames;
    int m_statementType = 0;
    std::unique_ptr<Sqlda> m_in;
    std::unique_ptr<Sqlda> m_out;
    QHash<QString, QVariant> m_values;
    bool m_open = false;
    bool m_eof = true;
    bool m_hasRow = false;
};

} // namespace fb
