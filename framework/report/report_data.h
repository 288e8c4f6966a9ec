#pragma once

// The rows a report walks: named fields, read once from a query run to the end
// (or filled by hand for the grid's quick prints). Kept column by column, typed,
// so a hundred thousand rows stay small and quick to read back.

#include "platform/fb/query.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace report {

struct FieldInfo {
    QString name;
    fb::FieldType type = fb::FieldType::VarChar;
    // Digits after the point of a NUMERIC column; -1 for a float of free precision.
    int scale = 0;
};

class ReportData {
public:
    ReportData() = default;
    explicit ReportData(const QList<FieldInfo>& fields);

    // Reads the query from its current row to the end (after execute() it stands
    // on the first row).
    static ReportData fromQuery(fb::Query& query);

    const QList<FieldInfo>& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int rowCount() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }
    // Ignoring case; -1 when there is no such field.
    int fieldIndex(const QString& name) const;

    // Appends one row; values are converted to the field's type, missing ones are null.
    void appendRow(const QVariantList& values);

    bool isNull(int row, int field) const;
    QVariant value(int row, int field) const;
    // The value as a report prints it (see report::displayText).
    QString displayText(int row, int field) const;

private:
    enum class Kind { Int, Float, Date, Time, Stamp, Bool, Text };
    struct Column {
        Kind kind = Kind::Text;
        int scale = 0;
        std::vector<bool> nulls;
        std::vector<qint64> ints;  // Int, Bool, Date (julian day), Time (ms), Stamp (day × ms a day + ms)
        std::vector<double> floats;
        std::vector<QString> texts;
    };
    static Kind kindOf(const FieldInfo& field);
    void appendValue(Column& column, const QVariant& value);
    void appendFromField(Column& column, const fb::Field& field);

    QList<FieldInfo> m_fields;
    QHash<QString, int> m_index;
    std::vector<Column> m_columns;
    int m_rows = 0;
};

// A value as reports print it: numbers by the user's locale (a NUMERIC with its
// scale, an integer without grouping), dates "dd.MM.yyyy", timestamps
// "dd.MM.yyyy hh:mm:ss", null as nothing. scale -1 picks the digits itself.
QString displayText(const QVariant& value, int scale = -1);

// A report's view of one numeric value: null and unparsable text count as 0.
double toNumber(const QVariant& value, bool* ok = nullptr);

} // namespace report
