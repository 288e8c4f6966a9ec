/*
 * Prepares, binds, executes and fetches one DSQL statement; Field reads a column of the current
 * row. The sql lines are joined, toPositional maps each :name to a marker position, and prepare
 * builds the statement and the output and input descriptors, keeping them while the text and the
 * database generation stay the same. execute checks that every named parameter has a value, copies
 * m_values into the input buffers, and runs the statement; a select opens a cursor and fetches its
 * first row, and next fetches the rest. A Field holds only the query and a column index, and every
 * value reader goes through the query's current row. Text passes through WIN1250 in both
 * directions.
 */
#include "query.h"

#include "database.h"
#include "error.h"
#include "sql_params.h"
#include "text_codec.h"
#include "transaction.h"

#include <cmath>
#include <cstring>

namespace fb {
namespace {

// A segment length is an unsigned short, so each piece of 32 KiB fits in it.
constexpr int kBlobChunk = 32 * 1024;

// Turns a text column's byte length into characters; ids other than the two listed count as
// single-byte.
int bytesPerChar(int charsetId)
{
    switch (charsetId) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    default: return 1;
    }
}

// 10^n by repeated multiplication; n of 0 or below gives 1.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// A scaled integer as exact decimal text ("-12.50" for -1250 with scale -2).
QString scaledToString(qint64 value, int scale)
{
    // A non-negative scale multiplies, e.g. 12 with scale 2 gives "1200".
    if (scale >= 0)
        return QString::number(value * pow10(scale));
    const qint64 p = pow10(-scale);
    const bool negative = value < 0;
    // Unsigned negation, so even the most negative qint64 has a magnitude.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    // The fraction is padded to -scale digits: -1205 with scale -2 gives 1205 % 100 = 5, padded to
    // "05", and 1205 / 100 = 12, so "-12.05".
    QString frac = QString::number(magnitude % static_cast<quint64>(p)).rightJustified(-scale, QLatin1Char('0'));
    return QStringLiteral("%1%2.%3").arg(negative ? QStringLiteral("-") : QString()).arg(magnitude / p).arg(frac);
}

// Parses "12,5", "12.5", "-3" into a scaled integer, halves away from zero.
bool parseScaled(QString text, int scale, qint64& out)
{
    // A comma is taken as the decimal separator.
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok)
        return false;
    // "12,5" at scale -2 gives 12.5 * 100 = 1250; llround rounds halves away from zero, so "0,125"
    // gives 12.5, which becomes 13.
    out = std::llround(d * static_cast<double>(pow10(-scale)));
    return true;
}

QDate dateFromIsc(ISC_DATE d)
{
    tm t{};
    isc_decode_sql_date(&d, &t);
    // tm counts years from 1900 and months from 0.
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

QTime timeFromIsc(ISC_TIME v)
{
    // ISC_TIME counts tenths of a millisecond since midnight; the sub-millisecond part is dropped.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(v / 10));
}

ISC_DATE dateToIsc(const QDate& date)
{
    tm t{};
    t.tm_year = date.year() - 1900;
    t.tm_mon = date.month() - 1;
    t.tm_mday = date.day();
    ISC_DATE d;
    isc_encode_sql_date(&t, &d);
    return d;
}

ISC_TIME timeToIsc(const QTime& time)
{
    return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * 10;
}

QDate parseDate(const QString& text)
{
    // ISO first, then the day.month.year forms; the first valid parse wins, and an invalid QDate
    // comes back when none fits.
    for (const char* format : {"yyyy-MM-dd", "d.M.yyyy", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

// An XSQLDA with buffers of its own.
struct Query::Sqlda {
    // Room for at least one variable, so the structure always has a slot to describe.
    explicit Sqlda(int count)
        : raw(static_cast<XSQLDA*>(::operator new(XSQLDA_LENGTH(qMax(count, 1)))))
    {
        // Zeroed so that unused pointers start null.
        std::memset(raw, 0, XSQLDA_LENGTH(qMax(count, 1)));
        raw->version = SQLDA_VERSION1;
        // sqln is the capacity; the server writes the real count into sqld.
        raw->sqln = static_cast<ISC_SHORT>(qMax(count, 1));
    }
    ~Sqlda() { ::operator delete(raw); }

    // Gives every variable a data buffer and a null indicator.
    void allocate()
    {
        // Called after a describe: one buffer and one null indicator per described column.
        buffers.assign(raw->sqld, QByteArray());
        indicators.assign(raw->sqld, 0);
        for (int i = 0; i < raw->sqld; ++i) {
            XSQLVAR& v = raw->sqlvar[i];
            int len = v.sqllen;
            // VARYING data starts with a 2-byte length before the text.
            if ((v.sqltype & ~1) == SQL_VARYING)
                len += 2;
            // At least 8 bytes so that any numeric value fits.
            buffers[i] = QByteArray(qMax(len, 8), '\0');
            // sqldata points into the QByteArray, so the buffers must not be reassigned while the
            // statement uses them.
            v.sqldata = buffers[i].data();
            v.sqlind = &indicators[i];
        }
    }

    XSQLDA* raw;
    std::vector<QByteArray> buffers;
    std::vector<ISC_SHORT> indicators;
};

// Only references are kept: the database and transaction must outlive the query.
Query::Query(Database& database, Transaction& transaction)
    : m_database(database)
    , m_transaction(transaction)
{
}

Query::~Query()
{
    freeStatement();
}

void Query::freeStatement()
{
    // The drop status is ignored; the handle is cleared either way.
    if (m_stmt) {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &m_stmt, DSQL_drop);
        m_stmt = 0;
    }
    m_open = false;
    m_eof = true;
    m_hasRow = false;
    // Forgetting the text makes the next prepare start over.
    m_preparedText.clear();
    m_in.reset();
    m_out.reset();
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // Names are stored upper-cased and stay set across executes. With paramCheck off, paramNames
    // is empty, so every call raises.
    const QString key = name.toUpper();
    if (!paramNames().contains(key))
        raise(QStringLiteral("Parameter %1 not found").arg(name));
    m_values.insert(key, value);
}

QStringList Query::paramNames()
{
    if (!paramCheck)
        return {};
    // toPositional lists names in order of appearance; a name used twice appears twice there, so
    // duplicates are removed here.
    QStringList names = toPositional(sql.join(QLatin1Char('\n'))).names;
    names.removeDuplicates();
    return names;
}

void Query::prepare()
{
    const QString text = sql.join(QLatin1Char('\n'));
    // The prepared statement is reused only for the same text on the same attachment. A reopened
    // database has a new generation, so a handle from the lost attachment is never used.
    if (m_stmt && text == m_preparedText && m_generation == m_database.generation())
        return;
    freeStatement();

    PositionalSql positional;
    // With paramCheck off, the text goes to the server unchanged.
    if (paramCheck)
        positional = toPositional(text);
    else
        positional.text = text;

    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, m_database.handle(), &m_stmt);
    check(status);
    m_generation = m_database.generation();

    // A first guess of 20 output columns; when the server reports more, the statement is described
    // again into a descriptor of the right size.
    m_out = std::make_unique<Sqlda>(20);
    const QByteArray bytes = toWin1250(positional.text);
    isc_dsql_prepare(status, m_transaction.handle(), &m_stmt, 0, bytes.constData(), 3, m_out->raw);
    if (status[0] == 1 && status[1]) {
        // The failed statement is dropped so nothing half-prepared is left for the next prepare.
        const Error error = Error::fromStatus(status);
        freeStatement();
        throw error;
    }
    if (m_out->raw->sqld > m_out->raw->sqln) {
        m_out = std::make_unique<Sqlda>(m_out->raw->sqld);
        isc_dsql_describe(status, &m_stmt, 1, m_out->raw);
        check(status);
    }
    m_out->allocate();

    // Sized for the named parameters and enlarged when the server reports more markers, e.g. with
    // paramCheck off, where there are no names.
    m_in = std::make_unique<Sqlda>(qMax<int>(positional.names.size(), 1));
    isc_dsql_describe_bind(status, &m_stmt, 1, m_in->raw);
    check(status);
    if (m_in->raw->sqld > m_in->raw->sqln) {
        m_in = std::make_unique<Sqlda>(m_in->raw->sqld);
        isc_dsql_describe_bind(status, &m_stmt, 1, m_in->raw);
        check(status);
    }

    const char items[] = {isc_info_sql_stmt_type};
    char info[16];
    isc_dsql_sql_info(status, &m_stmt, sizeof items, items, sizeof info, info);
    check(status);
    // The reply is tag, 2-byte length, then a value of that length; 0 when the item is missing,
    // which isSelect reads as not a select.
    m_statementType = info[0] == isc_info_sql_stmt_type ? isc_vax_integer(info + 3, isc_vax_integer(info + 1, 2)) : 0;

    // Marker i is bound from the value named m_positionNames[i].
    m_positionNames = positional.names;
    m_preparedText = text;
}

bool Query::isSelect() const
{
    // Both plain selects and FOR UPDATE selects open a cursor.
    return m_statementType == isc_info_sql_stmt_select || m_statementType == isc_info_sql_stmt_select_for_upd;
}

QString Query::plan()
{
    prepare();
    const char items[] = {isc_info_sql_get_plan};
    QByteArray buffer(32000, '\0');
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, &m_stmt, sizeof items, items, static_cast<short>(buffer.size() - 1), buffer.data());
    check(status);
    if (buffer[0] != isc_info_sql_get_plan)
        return {};
    // The plan text follows the tag and its 2-byte length.
    const int length = isc_vax_integer(buffer.constData() + 1, 2);
    return fromWin1250(buffer.mid(3, length)).trimmed();
}

void Query::bindParams()
{
    // Every input buffer is rebuilt from m_values on each execute.
    XSQLDA* in = m_in->raw;
    m_in->buffers.assign(in->sqld, QByteArray());
    m_in->indicators.assign(in->sqld, 0);
    for (int i = 0; i < in->sqld; ++i) {
        XSQLVAR& v = in->sqlvar[i];
        // A position without a name gets an empty name and an invalid value, so it is bound as
        // NULL.
        const QString name = m_positionNames.value(i);
        const QVariant value = m_values.value(name);
        QByteArray& buf = m_in->buffers[i];
        ISC_SHORT& ind = m_in->indicators[i];
        v.sqlind = &ind;
        const int baseType = v.sqltype & ~1;
        // Every input is made nullable so that the indicator is honoured.
        v.sqltype = static_cast<ISC_SHORT>(baseType | 1);
        if (!value.isValid() || value.isNull()) {
            ind = -1;
            // Even a NULL gets a buffer, with room for a varying length prefix, so sqldata is
            // never null.
            buf = QByteArray(qMax<int>(v.sqllen, 8) + 2, '\0');
            v.sqldata = buf.data();
            continue;
        }
        ind = 0;
        const auto typeId = value.typeId();
        switch (baseType) {
        case SQL_SHORT:
        case SQL_LONG:
        // Integers of any scale are sent as scaled 64-bit values and the server converts them to
        // the column type: 12.34 for scale -2 gives llround(1234.0) = 1234.
        case SQL_INT64: {
            qint64 scaled = 0;
            if (typeId == QMetaType::Double || typeId == QMetaType::Float) {
                scaled = std::llround(value.toDouble() * static_cast<double>(pow10(-v.sqlscale)));
            } else if (typeId == QMetaType::QString) {
                if (!parseScaled(value.toString(), v.sqlscale, scaled))
                    raise(QStringLiteral("Parameter %1: '%2' is not a number").arg(name, value.toString()));
            } else {
                // An integral value is scaled exactly: 5 at scale -2 gives 500.
                scaled = value.toLongLong() * pow10(-v.sqlscale);
            }
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            buf = QByteArray(reinterpret_cast<const char*>(&scaled), 8);
            break;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d = value.toDouble();
            if (typeId == QMetaType::QString)
                d = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            v.sqltype = SQL_DOUBLE | 1;
            v.sqllen = 8;
            buf = QByteArray(reinterpret_cast<const char*>(&d), 8);
            break;
        }
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIMESTAMP: {
            // A QTime is sent as TIME whatever the column's type.
            if (typeId == QMetaType::QTime) {
                const ISC_TIME t = timeToIsc(value.toTime());
                v.sqltype = SQL_TYPE_TIME | 1;
                v.sqllen = sizeof t;
                buf = QByteArray(reinterpret_cast<const char*>(&t), sizeof t);
                break;
            }
            QDateTime dt;
            if (typeId == QMetaType::QDateTime)
                dt = value.toDateTime();
            else if (typeId == QMetaType::QDate)
                dt = QDateTime(value.toDate(), QTime(0, 0));
            else if (typeId == QMetaType::QString) {
                // ISO text first, then the parseDate forms at midnight.
                dt = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
                if (!dt.isValid())
                    dt = QDateTime(parseDate(value.toString()), QTime(0, 0));
            }
            if (!dt.isValid())
                raise(QStringLiteral("Parameter %1: '%2' is not a date").arg(name, value.toString()));
            // Everything else is sent as a timestamp for the server to convert.
            ISC_TIMESTAMP ts{dateToIsc(dt.date()), timeToIsc(dt.time())};
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof ts;
            buf = QByteArray(reinterpret_cast<const char*>(&ts), sizeof ts);
            break;
        }
        case SQL_BOOLEAN: {
            // One byte; sqllen stays as described.
            const char b = value.toBool() ? 1 : 0;
            buf = QByteArray(1, b);
            break;
        }
        case SQL_BLOB: {
            // A QByteArray is written raw, anything else as WIN1250 text. A new blob is created in
            // the transaction and its id becomes the parameter value.
            const QByteArray bytes = typeId == QMetaType::QByteArray ? value.toByteArray() : toWin1250(value.toString());
            ISC_QUAD id{};
            isc_blob_handle blob = 0;
            ISC_STATUS_ARRAY status;
            isc_create_blob2(status, m_database.handle(), m_transaction.handle(), &blob, &id, 0, nullptr);
            check(status);
            for (qsizetype pos = 0; pos < bytes.size(); pos += kBlobChunk) {
                const auto len = static_cast<unsigned short>(qMin<qsizetype>(kBlobChunk, bytes.size() - pos));
                isc_put_segment(status, &blob, len, bytes.constData() + pos);
                if (status[0] == 1 && status[1]) {
                    const Error error = Error::fromStatus(status);
                    ISC_STATUS_ARRAY ignored;
                    // The blob is cancelled so it is not left open; the error from the failed
                    // segment is thrown.
                    isc_cancel_blob(ignored, &blob);
                    throw error;
                }
            }
            isc_close_blob(status, &blob);
            check(status);
            buf = QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
            break;
        }
        default: {
            // Text, and anything the server can convert from text (SQL_NULL included).
            QByteArray bytes;
            if (typeId == QMetaType::QDate)
                bytes = value.toDate().toString(Qt::ISODate).toLatin1();
            else if (typeId == QMetaType::QDateTime)
                bytes = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
            else if (typeId == QMetaType::Bool)
                bytes = value.toBool() ? "1" : "0";
            else
                bytes = toWin1250(value.toString());
            // For text columns sqlsubtype carries the character set and is kept; for other types
            // it is reset to 0.
            if (baseType != SQL_TEXT && baseType != SQL_VARYING)
                v.sqlsubtype = 0;
            v.sqltype = SQL_TEXT | 1;
            // Text is capped at 32765 bytes; anything longer is cut.
            v.sqllen = static_cast<ISC_SHORT>(qMin<qsizetype>(bytes.size(), 32765));
            buf = bytes.left(v.sqllen);
            break;
        }
        }
        // An empty value still gets a one-byte buffer so sqldata points at storage; sqllen stays
        // 0.
        if (buf.isEmpty())
            buf = QByteArray(1, '\0');
        v.sqldata = buf.data();
    }
}

void Query::execute()
{
    // Any open cursor is closed first; prepare reuses the cached statement when it can.
    close();
    prepare();
    // A parameter nothing set would go out as NULL: a misspelt name must fail instead.
    for (const QString& name : m_positionNames)
        if (!m_values.contains(name))
            throw UnboundParameter(name);
    bindParams();
    ISC_STATUS_ARRAY status;
    // No input descriptor when the statement has no markers.
    XSQLDA* in = m_in->raw->sqld > 0 ? m_in->raw : nullptr;
    if (isSelect()) {
        isc_dsql_execute(status, m_transaction.handle(), &m_stmt, 3, in);
        check(status);
        m_open = true;
        m_eof = false;
        // The first row is fetched at once, so fields can be read right after execute; with no
        // rows the query is already at its end.
        fetch();
    } else if (m_out->raw->sqld > 0) {
        // EXECUTE PROCEDURE with outputs: one row, no cursor.
        isc_dsql_execute2(status, m_transaction.handle(), &m_stmt, 3, in, m_out->raw);
        check(status);
        // execute2 writes the outputs straight into the row; m_open stays false, so the first next
        // ends it.
        m_hasRow = true;
        m_eof = false;
    } else {
        isc_dsql_execute(status, m_transaction.handle(), &m_stmt, 3, in);
        check(status);
    }
}

void Query::fetch()
{
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = isc_dsql_fetch(status, &m_stmt, 3, m_out->raw);
    // isc_dsql_fetch returns 100 after the last row; that is not an error, so no check follows.
    if (rc == 100) {
        m_eof = true;
        m_hasRow = false;
        return;
    }
    check(status);
    m_hasRow = true;
}

void Query::next()
{
    // next on a closed or finished query only marks it ended.
    if (!m_open || m_eof) {
        m_eof = true;
        m_hasRow = false;
        return;
    }
    fetch();
}

void Query::close()
{
    if (m_open && m_stmt) {
        ISC_STATUS_ARRAY status;
        // DSQL_close ends the cursor but keeps the statement prepared for reuse.
        isc_dsql_free_statement(status, &m_stmt, DSQL_close);
    }
    m_open = false;
    m_eof = true;
    m_hasRow = false;
}

int Query::fieldCount() const
{
    return m_out ? m_out->raw->sqld : 0;
}

int Query::fieldIndex(const QString& name) const
{
    const int n = fieldCount();
    for (int i = 0; i < n; ++i) {
        const XSQLVAR& v = m_out->raw->sqlvar[i];
        // Aliases match without case; with duplicate aliases the first wins, and -1 means no
        // match.
        if (QString::fromLatin1(v.aliasname, v.aliasname_length).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field Query::field(int index)
{
    if (index < 0 || index >= fieldCount())
        raise(QStringLiteral("Field index %1 out of range").arg(index));
    // A Field refers to the query by index and is valid only while the query lives.
    return Field(*this, index);
}

Field Query::field(const QString& name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        raise(QStringLiteral("Field %1 not found").arg(name));
    return Field(*this, index);
}

qint64 Query::rowsAffected()
{
    if (!m_stmt)
        return 0;
    const char items[] = {isc_info_sql_records};
    char buffer[64];
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, &m_stmt, sizeof items, items, sizeof buffer, buffer);
    check(status);
    // The reply is tag, length, then sub-clusters of tag, 2-byte length and value until
    // isc_info_end.
    if (buffer[0] != isc_info_sql_records)
        return 0;
    qint64 total = 0;
    const char* p = buffer + 3;
    while (*p != isc_info_end) {
        const char item = *p++;
        const int len = isc_vax_integer(p, 2);
        p += 2;
        const qint64 count = isc_vax_integer(p, static_cast<short>(len));
        p += len;
        // Insert, update and delete counts are summed; select counts are skipped.
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count || item == isc_info_req_delete_count)
            total += count;
    }
    return total;
}

QByteArray Query::readBlob(const ISC_QUAD& constId)
{
    // A copy, since the open call takes a non-const id.
    ISC_QUAD id = constId;
    isc_blob_handle blob = 0;
    ISC_STATUS_ARRAY status;
    isc_open_blob2(status, m_database.handle(), m_transaction.handle(), &blob, &id, 0, nullptr);
    check(status);
    QByteArray out;
    char buffer[kBlobChunk];
    for (;;) {
        unsigned short len = 0;
        const ISC_STATUS rc = isc_get_segment(status, &blob, &len, sizeof buffer, buffer);
        // isc_segment means the buffer held part of a longer segment; both it and 0 carry data,
        // and any other code ends the loop, normally at the blob's end.
        if (rc != 0 && rc != isc_segment)
            break;
        out.append(buffer, len);
    }
    // End-of-blob and partial-segment codes are not failures.
    const bool failed = status[1] != 0 && status[1] != isc_segstr_eof && status[1] != isc_segment;
    const Error error = failed ? Error::fromStatus(status) : Error(0, 0, QString());
    ISC_STATUS_ARRAY closeStatus;
    // The blob is closed in every case before an error is thrown.
    isc_close_blob(closeStatus, &blob);
    if (failed)
        throw error;
    return out;
}

// --- Field ---

const XSQLVAR& Field::var() const
{
    // Every value reader passes through here, so reading without a current row raises; the name
    // and type readers skip it and work once the query is prepared.
    if (!m_query->m_hasRow)
        raise(QStringLiteral("No current record"));
    return m_query->m_out->raw->sqlvar[m_index];
}

QString Field::name() const
{
    const XSQLVAR& v = m_query->m_out->raw->sqlvar[m_index];
    return QString::fromLatin1(v.aliasname, v.aliasname_length);
}

QString Field::originalName() const
{
    const XSQLVAR& v = m_query->m_out->raw->sqlvar[m_index];
    return QString::fromLatin1(v.sqlname, v.sqlname_length);
}

QString Field::relationName() const
{
    const XSQLVAR& v = m_query->m_out->raw->sqlvar[m_index];
    return QString::fromLatin1(v.relname, v.relname_length);
}

FieldType Field::type() const
{
    const XSQLVAR& v = m_query->m_out->raw->sqlvar[m_index];
    // The low bit of sqltype is the nullable flag.
    switch (v.sqltype & ~1) {
    case SQL_SHORT: return FieldType::SmallInt;
    case SQL_LONG: return FieldType::Integer;
    case SQL_INT64: return FieldType::BigInt;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_TEXT: return FieldType::Char;
    case SQL_VARYING: return FieldType::VarChar;
    // Subtype 1 is a text blob.
    case SQL_BLOB: return v.sqlsubtype == 1 ? FieldType::TextBlob : FieldType::Blob;
    case SQL_BOOLEAN: return FieldType::Boolean;
    default: return FieldType::Other;
    }
}

int Field::scale() const
{
    const XSQLVAR& v = m_query->m_out->raw->sqlvar[m_index];
    const int t = v.sqltype & ~1;
    // Digits after the point as a positive number: NUMERIC(9,2) has sqlscale -2 and gives 2.
    return (t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64) ? -v.sqlscale : 0;
}

int Field::size() const
{
    const XSQLVAR& v = m_query->m_out->raw->sqlvar[m_index];
    const int t = v.sqltype & ~1;
    if (t == SQL_TEXT || t == SQL_VARYING)
        return v.sqllen / bytesPerChar(v.sqlsubtype & 0xFF);
    return v.sqllen;
}

bool Field::isNull() const
{
    const XSQLVAR& v = var();
    // Null only when the nullable flag is set and the indicator is negative.
    return (v.sqltype & 1) && *v.sqlind < 0;
}

qint64 Field::asInt64() const
{
    if (isNull())
        return 0;
    const XSQLVAR& v = var();
    switch (v.sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (v.sqlscale == 0) {
            if ((v.sqltype & ~1) == SQL_SHORT)
                return *reinterpret_cast<const ISC_SHORT*>(v.sqldata);
            if ((v.sqltype & ~1) == SQL_LONG)
                return *reinterpret_cast<const ISC_LONG*>(v.sqldata);
            return *reinterpret_cast<const ISC_INT64*>(v.sqldata);
        }
        // Scaled values round through asDouble: 12.50 gives llround(12.5) = 13.
        return std::llround(asDouble());
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return std::llround(asDouble());
    case SQL_BOOLEAN: return *v.sqldata ? 1 : 0;
    default: {
        bool ok = false;
        const qint64 n = asString().trimmed().toLongLong(&ok);
        if (!ok)
            raise(QStringLiteral("'%1' is not an integer").arg(asString()));
        return n;
    }
    }
}

int Field::asInt() const
{
    // Cast, so a value past int's range is truncated.
    return static_cast<int>(asInt64());
}

double Field::asDouble() const
{
    if (isNull())
        return 0;
    const XSQLVAR& v = var();
    qint64 raw = 0;
    switch (v.sqltype & ~1) {
    case SQL_SHORT: raw = *reinterpret_cast<const ISC_SHORT*>(v.sqldata); break;
    case SQL_LONG: raw = *reinterpret_cast<const ISC_LONG*>(v.sqldata); break;
    case SQL_INT64: raw = *reinterpret_cast<const ISC_INT64*>(v.sqldata); break;
    case SQL_FLOAT: return *reinterpret_cast<const float*>(v.sqldata);
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return *reinterpret_cast<const double*>(v.sqldata);
    case SQL_BOOLEAN: return *v.sqldata ? 1 : 0;
    default: return asString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    // 1250 with scale -2 gives 1250 / 100 = 12.5.
    return static_cast<double>(raw) / static_cast<double>(pow10(-v.sqlscale));
}

QByteArray Field::asBytes() const
{
    if (isNull())
        return {};
    const XSQLVAR& v = var();
    switch (v.sqltype & ~1) {
    // CHAR data is returned at full length, trailing pad included.
    case SQL_TEXT: return QByteArray(v.sqldata, v.sqllen);
    case SQL_VARYING: {
        // The first 2 bytes hold the actual length.
        const auto len = *reinterpret_cast<const unsigned short*>(v.sqldata);
        return QByteArray(v.sqldata + 2, len);
    }
    case SQL_BLOB: return m_query->readBlob(*reinterpret_cast<const ISC_QUAD*>(v.sqldata));
    // Other types go through their text form as UTF-8.
    default: return asString().toUtf8();
    }
}

QString Field::asString() const
{
    if (isNull())
        return {};
    const XSQLVAR& v = var();
    switch (v.sqltype & ~1) {
    case SQL_TEXT:
    // Text bytes are decoded from WIN1250.
    case SQL_VARYING: return fromWin1250(asBytes());
    case SQL_BLOB: return fromWin1250(asBytes());
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        qint64 raw = 0;
        if ((v.sqltype & ~1) == SQL_SHORT)
            raw = *reinterpret_cast<const ISC_SHORT*>(v.sqldata);
        else if ((v.sqltype & ~1) == SQL_LONG)
            raw = *reinterpret_cast<const ISC_LONG*>(v.sqldata);
        else
            raw = *reinterpret_cast<const ISC_INT64*>(v.sqldata);
        return scaledToString(raw, v.sqlscale);
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    // 15 significant digits.
    case SQL_D_FLOAT: return QString::number(asDouble(), 'g', 15);
    case SQL_TYPE_DATE: return asDate().toString(Qt::ISODate);
    case SQL_TYPE_TIME: return asTime().toString(QStringLiteral("HH:mm:ss"));
    case SQL_TIMESTAMP: return asDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case SQL_BOOLEAN: return *v.sqldata ? QStringLiteral("1") : QStringLiteral("0");
    default: return {};
    }
}

QDate Field::asDate() const
{
    if (isNull())
        return {};
    const XSQLVAR& v = var();
    switch (v.sqltype & ~1) {
    case SQL_TYPE_DATE: return dateFromIsc(*reinterpret_cast<const ISC_DATE*>(v.sqldata));
    case SQL_TIMESTAMP: return asDateTime().date();
    default: return parseDate(asString());
    }
}

QTime Field::asTime() const
{
    if (isNull())
        return {};
    const XSQLVAR& v = var();
    switch (v.sqltype & ~1) {
    case SQL_TYPE_TIME: return timeFromIsc(*reinterpret_cast<const ISC_TIME*>(v.sqldata));
    case SQL_TIMESTAMP: return asDateTime().time();
    default: return QTime::fromString(asString().trimmed());
    }
}

QDateTime Field::asDateTime() const
{
    if (isNull())
        return {};
    const XSQLVAR& v = var();
    switch (v.sqltype & ~1) {
    case SQL_TIMESTAMP: {
        const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(v.sqldata);
        return QDateTime(dateFromIsc(ts->timestamp_date), timeFromIsc(ts->timestamp_time));
    }
    case SQL_TYPE_DATE: return QDateTime(asDate(), QTime(0, 0));
    default: return QDateTime::fromString(asString().trimmed(), Qt::ISODate);
    }
}

QVariant Field::asVariant() const
{
    if (isNull())
        return {};
    switch (type()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
        // Scaled integers come back as double, unscaled ones as int or qint64.
        return scale() ? QVariant(asDouble()) : QVariant(asInt());
    case FieldType::BigInt:
        return scale() ? QVariant(asDouble()) : QVariant(asInt64());
    case FieldType::Float:
    case FieldType::Double: return asDouble();
    case FieldType::Date: return asDate();
    case FieldType::Time: return asTime();
    case FieldType::Timestamp: return asDateTime();
    case FieldType::Boolean: return asBool();
    // Binary blobs come back as bytes; text blobs fall through to a string.
    case FieldType::Blob: return asBytes();
    default: return asString();
    }
}

} // namespace fb
