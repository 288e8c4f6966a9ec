#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <stdexcept>

class QIODevice;

namespace db {

// A failure of the catalogue reader; what() is the reader's own text.
class DatasetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A column of the in-memory table as the packet describes it.
struct FieldDef {
    QString name;
    QString datatype;  // "integer", "memo", "string", ...
    int fieldSize = 0;
    bool required = false;
    QString fieldKind;
    QString displayLabel;
    QString editMask;
    int displayWidth = 0;
    bool readOnly = false;
};

// The in-memory table the reader fills: column definitions and rows of values
// (an invalid QVariant is null).
class MemoryTable {
public:
    QList<FieldDef> fields;
    QList<QList<QVariant>> rows;

    void clear()
    {
        fields.clear();
        rows.clear();
    }
    int rowCount() const { return static_cast<int>(rows.size()); }
    int fieldIndex(const QString& name) const;
    // The first row whose column equals value, or -1.
    int locate(const QString& fieldName, const QVariant& value) const;
    QVariant value(int row, const QString& fieldName) const;
};

// Reads a data-set packet (XML, Windows-1250) into a MemoryTable.
class TXMLDataset {
public:
    // The newest packet version this reader understands.
    static constexpr double kFileVersion = 2;

    MemoryTable* dataset = nullptr;

    // Fills the dataset from the stream. Throws DatasetError.
    void loadFromStream(QIODevice* stream);
    void loadFromBytes(const QByteArray& bytes);

    // What the packet said of itself.
    double packetVersion() const { return m_packetVersion; }
    QDateTime created() const { return m_created; }

private:
    double m_packetVersion = 0;
    QDateTime m_created;
};

} // namespace db
