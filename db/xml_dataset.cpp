/*
 * Reads a data-set packet into a MemoryTable in a single pass. loadFromStream reads the whole
 * device and hands the bytes to loadFromBytes, which decodes them as Windows-1250 and walks the
 * XML elements. The datapacket element gives the version and creation time, each fielddef appends
 * a column, recorddata gives the expected row count, and each row collects field values by column
 * name, converted by that column's datatype. MemoryTable then finds columns by case-insensitive
 * name. Malformed input raises DatasetError, and the table keeps whatever was read before the
 * error.
 */
#include "xml_dataset.h"

#include "platform/fb/text_codec.h"

#include <QIODevice>
#include <QXmlStreamReader>

namespace db {

// Column names match without regard to case; if two columns share a name, the first one wins.
int MemoryTable::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Returns -1 both for an unknown column and for no matching row. Cells are compared as QVariants,
// so an int 5 cell matches an int 5 argument.
int MemoryTable::locate(const QString& fieldName, const QVariant& value) const
{
    const int column = fieldIndex(fieldName);
    if (column < 0)
        return -1;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].value(column) == value)
            return r;
    }
    return -1;
}

QVariant MemoryTable::value(int row, const QString& fieldName) const
{
    const int column = fieldIndex(fieldName);
    // An out-of-range row or an unknown column gives an invalid QVariant, the same value a null
    // cell gives.
    if (row < 0 || row >= rows.size() || column < 0)
        return {};
    return rows[row].value(column);
}

namespace {

[[noreturn]] void raise(const char* text)
{
    throw DatasetError(text);
}

int intAttribute(const QXmlStreamAttributes& a, const char* name)
{
    return a.value(QLatin1String(name)).toInt();
}

bool isIntegerType(const QString& type)
{
    // Type names match without regard to case; a type found in none of these lists is treated as
    // text by fromText and as raw bytes by fromBytes.
    static const QStringList types{QStringLiteral("integer"), QStringLiteral("shortint"), QStringLiteral("byte"),
                                   QStringLiteral("word"),    QStringLiteral("longword"), QStringLiteral("largeint"),
                                   QStringLiteral("autoinc")};
    return types.contains(type, Qt::CaseInsensitive);
}

bool isFloatType(const QString& type)
{
    static const QStringList types{QStringLiteral("float"), QStringLiteral("currency"), QStringLiteral("bcd"),
                                   QStringLiteral("fmtbcd")};
    return types.contains(type, Qt::CaseInsensitive);
}

bool isTextType(const QString& type)
{
    static const QStringList types{QStringLiteral("string"), QStringLiteral("memo"), QStringLiteral("widestring"),
                                   QStringLiteral("widememo"), QStringLiteral("fixedchar")};
    return types.contains(type, Qt::CaseInsensitive);
}

// A field's value given as text in the "value" attribute, in the column's type.
QVariant fromText(const FieldDef& def, const QString& text)
{
    // Values that fit in 32 bits become int, others qlonglong: "42" gives int 42, "3000000000"
    // gives qlonglong. Non-numeric text converts to 0.
    if (isIntegerType(def.datatype))
        return text.toLongLong() <= INT_MAX && text.toLongLong() >= INT_MIN ? QVariant(text.toInt())
                                                                            : QVariant(text.toLongLong());
    if (isFloatType(def.datatype))
        return text.toDouble();
    // Only "true", in any case, is true; any other text, even "1", is false.
    if (def.datatype.compare(QLatin1String("boolean"), Qt::CaseInsensitive) == 0)
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // Other types, dates included, stay as the text they were given.
    return text;
}

// A field's value carried as Base64 bytes: text columns hold Windows-1250.
QVariant fromBytes(const FieldDef& def, const QByteArray& bytes)
{
    if (isTextType(def.datatype))
        return fb::fromWin1250(bytes);
    return bytes;
}

} // namespace

void TXMLDataset::loadFromBytes(const QByteArray& bytes)
{
    // This check runs before clear(), so a missing dataset leaves any earlier table untouched.
    if (!dataset)
        raise("Dataset not assigned");
    QXmlStreamReader xml(fb::fromWin1250(bytes));
    MemoryTable& table = *dataset;
    // The table is emptied first, so each load replaces the previous contents rather than adding
    // to them.
    table.clear();

    int expectedRows = 0;
    bool inRow = false;
    QList<QVariant> row;

    while (!xml.atEnd()) {
        xml.readNext();
        // A row is stored only when its closing tag is reached; a row cut off before that is never
        // added.
        if (xml.isEndElement() && xml.name() == QLatin1String("row") && inRow) {
            table.rows << row;
            inRow = false;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == QLatin1String("datapacket")) {
            // The version is compared as a number against kFileVersion (2): "2.0" passes and "2.5"
            // raises. A missing attribute reads as 0 and passes.
            m_packetVersion = a.value(QLatin1String("version")).toDouble();
            if (m_packetVersion > kFileVersion)
                raise("Incompatible file verion");
            // A missing date part reads as 0, so m_created becomes invalid rather than raising.
            const QDate date(intAttribute(a, "year"), intAttribute(a, "month"), intAttribute(a, "day"));
            const QTime time(intAttribute(a, "hour"), intAttribute(a, "min"), intAttribute(a, "sec"),
                             intAttribute(a, "msec"));
            m_created = QDateTime(date, time);
        } else if (name == QLatin1String("fielddef")) {
            FieldDef def;
            def.name = a.value(QLatin1String("name")).toString();
            def.datatype = a.value(QLatin1String("datatype")).toString();
            def.fieldSize = intAttribute(a, "fieldsize");
            // Flags here must be exactly lower-case "true", unlike boolean cell values, which
            // ignore case.
            def.required = a.value(QLatin1String("required")) == QLatin1String("true");
            def.fieldKind = a.value(QLatin1String("fieldkind")).toString();
            def.displayLabel = a.value(QLatin1String("displaylabel")).toString();
            def.editMask = a.value(QLatin1String("editmask")).toString();
            def.displayWidth = intAttribute(a, "displaywidth");
            def.readOnly = a.value(QLatin1String("readonly")) == QLatin1String("true");
            table.fields << def;
        } else if (name == QLatin1String("recorddata")) {
            expectedRows = intAttribute(a, "count");
        } else if (name == QLatin1String("row")) {
            inRow = true;
            // A new row has one null cell per column defined so far; columns the row never names
            // stay null.
            row = QList<QVariant>(table.fields.size());
        } else if (name == QLatin1String("field") && inRow) {
            // A field carries exactly two attributes: its name plus either value or size. For
            // example, name, value and size together count three and raise.
            if (a.size() != 2)
                raise("Insufficient number of parameters");
            const bool hasValue = a.hasAttribute(QLatin1String("value"));
            const bool hasSize = a.hasAttribute(QLatin1String("size"));
            // hasValue == hasSize rejects both the case where both attributes are present and the
            // case where neither is.
            if (!a.hasAttribute(QLatin1String("name")) || hasValue == hasSize)
                raise("Unexpected parameter(s)");
            const int column = table.fieldIndex(a.value(QLatin1String("name")).toString());
            if (column < 0)
                raise("Unexpected parameter(s)");
            const FieldDef& def = table.fields[column];
            if (hasValue) {
                row[column] = fromText(def, a.value(QLatin1String("value")).toString());
            } else {
                const int size = intAttribute(a, "size");
                // The element text is read for every size, so the reader always moves past the
                // field's closing tag.
                const QString content = xml.readElementText(QXmlStreamReader::SkipChildElements);
                // A negative size stores null. Size 0 stores an empty string in text columns and
                // an empty byte array otherwise. A positive size decodes the Base64 body.
                if (size < 0) {
                    row[column] = QVariant();
                } else if (size == 0) {
                    row[column] = isTextType(def.datatype) ? QVariant(QString(QLatin1String(""))) : QVariant(QByteArray(""));
                } else {
                    // simplified() collapses line breaks and indentation into single spaces, and
                    // removing those leaves plain Base64.
                    const QByteArray decoded =
                        QByteArray::fromBase64(content.simplified().remove(QLatin1Char(' ')).toLatin1());
                    // The decoded length must equal size: size 3 with "YWJj" passes, size 4 with
                    // the same text raises.
                    if (decoded.size() != size)
                        raise("Unexpected CDATA Size");
                    row[column] = fromBytes(def, decoded);
                }
            }
        }
    }
    // Parse errors are checked after the loop, because atEnd() also becomes true when the reader
    // stops on an error.
    if (xml.hasError())
        throw DatasetError(xml.errorString().toStdString());
    // A count of 0 or a missing count skips this check. Count 5 with 4 rows raises, but the 4 rows
    // stay in the table.
    if (expectedRows > 0 && table.rowCount() != expectedRows)
        raise("Insufficient Record Count Received");
}

void TXMLDataset::loadFromStream(QIODevice* stream)
{
    // A null stream raises with the same text as a missing dataset.
    if (!dataset || !stream)
        raise("Dataset not assigned");
    loadFromBytes(stream->readAll());
}

} // namespace db
