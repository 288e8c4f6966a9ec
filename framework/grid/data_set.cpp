/*
 * Buffers the rows of a query chain in memory and serves them through typed accessors, fetching
 * more rows forward or, for openAround, backward on demand. Each row is one arena block: a null
 * bitmap, then an 8-byte slot per column, then text bytes whose offset and length are packed into
 * the text column's slot. Navigation moves m_current, emitting currentChanged unless controls are
 * disabled, and fetches rows as the walk reaches the end of what is loaded. While in Edit or
 * Insert the current row's values come from m_editValues, and post encodes them into a new arena
 * row. Prepending rows shifts every stored row index and m_before, which lets bookmarks taken
 * earlier still find their row.
 */
#include "framework/grid/data_set.h"

#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/text_codec.h"
#include "platform/fb/transaction.h"

#include <QLocale>

#include <cmath>
#include <cstring>

namespace framework {
namespace {

using Kind = DataSet::Kind;

// A Stamp slot is julian day times this plus milliseconds since midnight.
constexpr qint64 kMsecsPerDay = 86400000;

// Computes powers of ten by repeated multiplication; n of zero or less gives 1. Example: pow10(2)
// is 100.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Integer types with a positive scale become Scaled, kept as an integer count of units of
// 10^-scale; any type not listed is buffered as text.
Kind kindOf(fb::FieldType type, int scale)
{
    switch (type) {
    case fb::FieldType::SmallInt:
    case fb::FieldType::Integer:
    case fb::FieldType::BigInt: return scale > 0 ? Kind::Scaled : Kind::Int;
    case fb::FieldType::Float:
    case fb::FieldType::Double: return Kind::Float;
    case fb::FieldType::Date: return Kind::Date;
    case fb::FieldType::Time: return Kind::Time;
    case fb::FieldType::Timestamp: return Kind::Stamp;
    case fb::FieldType::TextBlob:
    case fb::FieldType::Blob: return Kind::Blob;
    case fb::FieldType::Boolean: return Kind::Bool;
    default: return Kind::Text;
    }
}

// Without group separators, so 1234.5 shows without a thousands mark, and floatValue can parse
// back what displayText writes.
QLocale displayLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

// Rows live in large blocks that never move, so a row is one pointer.
struct DataSet::Arena {
    // Block size of 256 KiB.
    static constexpr qsizetype kBlock = 256 * 1024;

    char* allocate(qsizetype size)
    {
        // A row over a quarter block gets its own exact-size block; current and left are
        // untouched, so small rows keep filling the shared block.
        if (size > kBlock / 4) {
            blocks.emplace_back(new char[std::size_t(size)]);
            total += size;
            return blocks.back().get();
        }
        // A row that does not fit starts a new block and abandons the old block's tail; the first
        // call always lands here since left starts at 0.
        if (size > left) {
            blocks.emplace_back(new char[kBlock]);
            total += kBlock;
            current = blocks.back().get();
            left = kBlock;
        }
        // Bump allocation with no alignment; the shown readers copy slots out with memcpy.
        char* p = current;
        current += size;
        left -= size;
        return p;
    }

    // Blocks are freed only when the whole arena is replaced, so row pointers stay valid until
    // then.
    std::vector<std::unique_ptr<char[]>> blocks;
    char* current = nullptr;
    qsizetype left = 0;
    // Bytes in all blocks, including abandoned tails.
    qsizetype total = 0;
};

// --- DataField ---

QString DataField::name() const { return isValid() ? m_dataSet->fieldName(m_index) : QString(); }
fb::FieldType DataField::dataType() const { return isValid() ? m_dataSet->fieldType(m_index) : fb::FieldType::Other; }
bool DataField::isBlob() const { return isValid() && m_dataSet->isBlobField(m_index); }
bool DataField::isFloat() const { return isValid() && m_dataSet->isFloatField(m_index); }

// Null also when the field is invalid or the set has no current row.
bool DataField::isNull() const
{
    return !isValid() || m_dataSet->recNo() < 0 || m_dataSet->isNull(m_dataSet->recNo(), m_index);
}

// A null gives 0, as asFloat gives 0.0.
qint64 DataField::asInteger() const
{
    return isNull() ? 0 : m_dataSet->intValue(m_dataSet->recNo(), m_index);
}

double DataField::asFloat() const
{
    return isNull() ? 0.0 : m_dataSet->floatValue(m_dataSet->recNo(), m_index);
}

// No null check needed: displayText already returns empty for null and "(BLOB)" for blobs.
QString DataField::asString() const
{
    if (!isValid() || m_dataSet->recNo() < 0)
        return {};
    return m_dataSet->displayText(m_dataSet->recNo(), m_index);
}

QDate DataField::asDate() const
{
    return isNull() ? QDate() : m_dataSet->dateValue(m_dataSet->recNo(), m_index);
}

QDateTime DataField::asDateTime() const
{
    return isNull() ? QDateTime() : m_dataSet->dateTimeValue(m_dataSet->recNo(), m_index);
}

QVariant DataField::value() const
{
    return isNull() ? QVariant() : m_dataSet->value(m_dataSet->recNo(), m_index);
}

// --- DataSet ---

DataSet::DataSet(fb::Database& database, fb::Transaction& transaction, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_transaction(transaction)
    , m_query(std::make_unique<fb::Query>(database, transaction))
    , m_arena(std::make_unique<Arena>())
{
    // Lets DataSetState travel through queued signal connections and QVariant.
    qRegisterMetaType<framework::DataSetState>();
}

DataSet::~DataSet() = default;

// Forgets pending segments; m_backDone true with m_before 0 means nothing lies before the first
// row.
void DataSet::resetState()
{
    m_query->close();
    if (m_backQuery)
        m_backQuery->close();
    m_forwardRest.clear();
    m_backRest.clear();
    m_backFields.clear();
    m_backDone = true;
    m_before = 0;
}

// Replacing the arena frees every row at once; any QByteArray obtained from textBytes then refers
// to freed memory.
void DataSet::releaseRows()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_arena = std::make_unique<Arena>();
    m_blobCache.clear();
    m_editValues.clear();
    m_insertedRow = -1;
}

// Every result read before is let go; no current row until rows come.
void DataSet::beginOpen()
{
    // Emitted before rows are released, so listeners can drop what they hold.
    emit aboutToReset();
    resetState();
    releaseRows();
    m_active = false;
    m_queryDone = true;
    m_current = -1;
    m_eof = m_bof = true;
    // The new generation makes every earlier bookmark invalid.
    ++m_generation;
    m_state = DataSetState::Inactive;
}

// Columns are cleared too; the state stays Inactive from beginOpen.
void DataSet::openFailed()
{
    resetState();
    m_columns.clear();
    m_queryFields.clear();
    emit reset();
    emit stateChanged(m_state);
}

void DataSet::readFirstChunk()
{
    describeColumns();
    m_active = true;
    // An empty result is marked done at once.
    m_queryDone = m_query->eof();
    m_state = DataSetState::Browse;
    // Reads at most m_chunkSize rows; the rest waits for fetchMore.
    while (!m_queryDone && int(m_rows.size()) < m_chunkSize)
        appendQueryRow();
}

void DataSet::open()
{
    beginOpen();
    try {
        // The error is rethrown after openFailed, so the caller sees it with the set closed and
        // listeners reset.
        m_query->execute();
    } catch (...) {
        openFailed();
        throw;
    }
    readFirstChunk();
    // bof is set even with rows; eof only when the result is empty.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit reset();
    emit stateChanged(m_state);
    // With controls disabled, enableControls reports the change later if the row differs.
    if (!controlsDisabled())
        emit currentChanged(m_current);
}

void DataSet::close()
{
    // Already closed: nothing to emit.
    if (!m_active && m_rows.empty())
        return;
    beginOpen();
    emit reset();
    emit stateChanged(m_state);
    if (!controlsDisabled())
        emit currentChanged(m_current);
}

// Takes segments front to back, running each with its params, and stops at the first that yields a
// row, leaving the query on it. Example: rest [A empty, B with 3 rows] runs A, then B, returns
// true with rest empty; false when none yields a row.
bool DataSet::startNextSegment(fb::Query& query, std::vector<Segment>& rest)
{
    while (!rest.empty()) {
        Segment next = std::move(rest.front());
        rest.erase(rest.begin());
        query.close();
        query.sql = next.sql;
        for (const auto& [name, value] : next.params)
            query.setParam(name, value);
        query.execute();
        if (!query.eof())
            return true;
    }
    return false;
}

void DataSet::openAround(std::vector<Segment> forward, std::vector<Segment> backward)
{
    beginOpen();
    if (!m_backQuery)
        m_backQuery = std::make_unique<fb::Query>(m_database, m_transaction);
    try {
        // The first statement describes the columns even when it has no row.
        Segment first = forward.empty() ? Segment{} : std::move(forward.front());
        if (!forward.empty())
            forward.erase(forward.begin());
        m_query->sql = first.sql;
        for (const auto& [name, value] : first.params)
            m_query->setParam(name, value);
        m_query->execute();
        m_forwardRest = std::move(forward);
        // An empty first statement hands over to the next one with rows; if none has rows,
        // readFirstChunk marks the query done.
        if (m_query->eof())
            startNextSegment(*m_query, m_forwardRest);
        m_backRest = std::move(backward);
        // The back query is left on its first row, ready for readBackRow.
        m_backDone = !startNextSegment(*m_backQuery, m_backRest);
    } catch (...) {
        openFailed();
        throw;
    }
    // Back fields are taken by position with the forward column count, so every backward statement
    // must return the same columns in the same order, since readRow interprets them with
    // m_columns.
    for (int i = 0; i < m_query->fieldCount(); ++i)
        m_backFields.push_back(m_backQuery->field(i));
    readFirstChunk();
    const bool none = m_rows.empty();
    // The rows before, without signals: the reset below shows them all.
    std::vector<char*> before;
    // Back rows come nearest first: rows 10, 9, 8 are read that way and inserted reversed, so the
    // buffer starts 8, 9, 10, then the forward rows.
    while (!m_backDone && int(before.size()) < m_chunkSize)
        before.push_back(readBackRow());
    m_rows.insert(m_rows.begin(), before.rbegin(), before.rend());
    m_before = int(before.size());
    // Current lands on the first forward row; with no forward rows on the last backward row, or -1
    // when both are empty. Example: 3 back, 5 forward gives 3; 3 back, 0 forward gives 2.
    m_current = none ? (m_rows.empty() ? -1 : int(m_rows.size()) - 1) : m_before;
    // bof holds only at the top with nothing more before.
    m_bof = m_current <= 0 && m_backDone;
    m_eof = m_rows.empty();
    emit reset();
    emit stateChanged(m_state);
    if (!controlsDisabled())
        emit currentChanged(m_current);
}

// Stores the back query's current row, then advances, moving to the next backward segment when one
// runs out.
char* DataSet::readBackRow()
{
    char* row = readRow(m_backFields);
    m_backQuery->next();
    if (m_backQuery->eof() && !startNextSegment(*m_backQuery, m_backRest))
        m_backDone = true;
    return row;
}

// Prepends up to rows rows and shifts every saved row index by the count, so current, the inserted
// row and the positions kept for cancel and enableControls still name the same rows.
int DataSet::fetchBefore(int rows)
{
    // No effect when nothing lies before or rows is zero or less.
    if (!hasRowsBefore() || rows <= 0)
        return 0;
    std::vector<char*> before;
    while (!m_backDone && int(before.size()) < rows)
        before.push_back(readBackRow());
    const int n = int(before.size());
    m_rows.insert(m_rows.begin(), before.rbegin(), before.rend());
    m_before += n;
    if (m_current >= 0)
        m_current += n;
    if (m_insertedRow >= 0)
        m_insertedRow += n;
    if (m_currentBeforeInsert >= 0)
        m_currentBeforeInsert += n;
    if (m_currentBeforeDisable >= 0)
        m_currentBeforeDisable += n;
    // rowsPrepended only when something came.
    if (n > 0)
        emit rowsPrepended(n);
    return n;
}

void DataSet::describeColumns()
{
    m_columns.clear();
    m_queryFields.clear();
    const int n = m_query->fieldCount();
    m_columns.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        fb::Field f = m_query->field(i);
        Column c;
        c.name = f.name();
        c.relation = f.relationName();
        c.origin = f.originalName();
        c.type = f.type();
        c.scale = f.scale();
        c.size = f.size();
        c.kind = kindOf(c.type, c.scale);
        m_columns.push_back(c);
        m_queryFields.push_back(f);
    }
    // One null bit per column rounded up, then an 8-byte slot each: 9 columns give 2 bytes of
    // bitmap and a 74-byte header.
    m_nullBytes = (n + 7) / 8;
    m_headerBytes = m_nullBytes + 8 * n;
}

// Copies the query's current row into the buffer and fetches the next one;
// the next statement of the chain takes over where one ends.
void DataSet::appendQueryRow()
{
    // The row is stored before next(), since the fields describe the current row.
    m_rows.push_back(readRow(m_queryFields));
    m_query->next();
    if (m_query->eof() && !startNextSegment(*m_query, m_forwardRest))
        m_queryDone = true;
}

// The current row of the query the fields belong to, stored.
char* DataSet::readRow(const std::vector<fb::Field>& fields)
{
    // Scratch is reused for every row; the zeroed header leaves null and blob slots at 0.
    m_scratch.resize(m_headerBytes);
    std::memset(m_scratch.data(), 0, std::size_t(m_headerBytes));
    const int n = int(m_columns.size());
    for (int i = 0; i < n; ++i) {
        const fb::Field& f = fields[std::size_t(i)];
        if (f.isNull()) {
            // Column i is bit i%8 of byte i/8: column 10 is byte 1, bit 2.
            m_scratch[i / 8] = char(m_scratch[i / 8] | (1 << (i % 8)));
            continue;
        }
        qint64 slot = 0;
        double d = 0;
        switch (m_columns[std::size_t(i)].kind) {
        case Kind::Int: slot = f.asInt64(); break;
        // Rounding absorbs float error: 12.34 at scale 2 may read as 1233.9999 and still stores
        // 1234.
        case Kind::Scaled: slot = std::llround(f.asDouble() * double(pow10(m_columns[std::size_t(i)].scale))); break;
        case Kind::Float:
            d = f.asDouble();
            // The double's bits go into the slot unchanged.
            std::memcpy(&slot, &d, sizeof d);
            break;
        case Kind::Date: slot = f.asDate().toJulianDay(); break;
        case Kind::Time: slot = f.asTime().msecsSinceStartOfDay(); break;
        case Kind::Stamp: {
            const QDateTime dt = f.asDateTime();
            // Example: julian day 2 and 1000 ms give 2*86400000+1000.
            slot = dt.date().toJulianDay() * kMsecsPerDay + dt.time().msecsSinceStartOfDay();
            break;
        }
        case Kind::Bool: slot = f.asBool() ? 1 : 0; break;
        case Kind::Blob: break;  // never read while fetching
        case Kind::Text: {
            const QByteArray bytes = f.asBytes();
            const quint32 offset = quint32(m_scratch.size());
            const quint32 length = quint32(bytes.size());
            m_scratch.append(bytes);
            // Text bytes follow the header; low 32 bits hold the offset from the row start, high
            // 32 the length. Example: a 74-byte header and 5 bytes give offset 74, length 5; the
            // next text starts at 79.
            slot = qint64(quint64(offset) | (quint64(length) << 32));
            break;
        }
        }
        std::memcpy(m_scratch.data() + m_nullBytes + 8 * i, &slot, 8);
    }
    // Header and texts are copied into the arena as one row.
    return storeRow(m_scratch.constData(), m_scratch.size());
}

char* DataSet::storeRow(const char* data, qsizetype size)
{
    char* p = m_arena->allocate(size);
    std::memcpy(p, data, std::size_t(size));
    return p;
}

int DataSet::fetchMore(int rows)
{
    // Nothing is fetched when inactive, done, or asked for no rows.
    if (!m_active || m_queryDone || rows <= 0)
        return 0;
    const int before = int(m_rows.size());
    while (!m_queryDone && int(m_rows.size()) - before < rows)
        appendQueryRow();
    const int after = int(m_rows.size());
    // Indexes of the first and last appended rows, both inclusive.
    if (after > before)
        emit rowsAppended(before, after - 1);
    return after - before;
}

void DataSet::fetchAll()
{
    while (!allFetched())
        fetchMore(qMax(m_chunkSize, 4096));
}

// --- current record ---

void DataSet::setCurrent(int row)
{
    // The same row changes nothing and posts nothing.
    if (row == m_current)
        return;
    // Leaving an edited row posts it, so moving keeps edits rather than dropping them.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    m_current = row;
    if (!controlsDisabled())
        emit currentChanged(m_current);
}

void DataSet::first()
{
    // Loads every row before, so row 0 is the true first row.
    while (hasRowsBefore())
        fetchBefore(qMax(m_chunkSize, 4096));
    if (!m_rows.empty())
        setCurrent(0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void DataSet::last()
{
    // Loads every remaining row before moving.
    fetchAll();
    if (!m_rows.empty())
        setCurrent(int(m_rows.size()) - 1);
    m_bof = m_rows.empty();
    m_eof = true;
}

void DataSet::next()
{
    if (m_rows.empty()) {
        m_eof = true;
        return;
    }
    // A walk fetches in larger steps than scrolling does.
    if (m_current + 1 >= int(m_rows.size()))
        fetchMore(controlsDisabled() ? qMax(m_chunkSize, 1024) : m_chunkSize);
    if (m_current + 1 < int(m_rows.size())) {
        setCurrent(m_current + 1);
        m_eof = false;
    } else {
        m_eof = true;
    }
    m_bof = false;
}

void DataSet::prior()
{
    // Prepending shifts m_current up by the rows read, so it is above 0 afterwards if any came.
    if (m_current == 0)
        fetchBefore(m_chunkSize);
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_bof = false;
    } else {
        m_bof = true;
    }
    // Moving back always clears eof.
    m_eof = false;
}

bool DataSet::moveTo(int row)
{
    if (row < 0)
        return false;
    // Fetches at least what reaches row: 100 loaded, row 500, chunk 100 fetches 401.
    while (row >= int(m_rows.size()) && !allFetched())
        fetchMore(qMax(m_chunkSize, row + 1 - int(m_rows.size())));
    if (row >= int(m_rows.size()))
        return false;
    setCurrent(row);
    m_bof = m_eof = false;
    return true;
}

bool DataSet::bookmarkValid(const Bookmark& bookmark) const
{
    // Adjusts the stored row by rows prepended since: row 5 taken with 2 before, now 10 before, is
    // row 13. A bookmark from another open is invalid.
    const int row = bookmark.row + m_before - bookmark.before;
    return bookmark.generation == m_generation && bookmark.row >= 0 && row < int(m_rows.size());
}

void DataSet::gotoBookmark(const Bookmark& bookmark)
{
    // Invalid bookmarks are ignored without error.
    if (!bookmarkValid(bookmark))
        return;
    setCurrent(bookmark.row + m_before - bookmark.before);
    m_bof = m_eof = false;
}

int DataSet::findRow(int from, const std::function<bool(int)>& match)
{
    if (!m_active)
        return -1;
    // Scans from max(0, from), fetching at least 1024 rows whenever the loaded ones run out; -1
    // when the end comes without a match.
    for (int row = qMax(0, from);; ++row) {
        if (row >= int(m_rows.size())) {
            if (allFetched())
                return -1;
            fetchMore(qMax(m_chunkSize, 1024));
            if (row >= int(m_rows.size()))
                return -1;
        }
        if (match(row))
            return row;
    }
}

bool DataSet::locate(const QString& fieldName, const QVariant& value)
{
    const int col = fieldIndex(fieldName);
    if (col < 0 || !m_active)
        return false;
    int row = -1;
    // An invalid or null value finds the first null in the column.
    if (!value.isValid() || value.isNull()) {
        row = findRow(0, [&](int r) { return isNull(r, col); });
    } else {
        switch (m_columns[std::size_t(col)].kind) {
        case Kind::Int:
        // Bool compares as 0 or 1.
        case Kind::Bool: {
            const qint64 wanted = value.toLongLong();
            row = findRow(0, [&](int r) { return !isNull(r, col) && intValue(r, col) == wanted; });
            break;
        }
        case Kind::Scaled:
        case Kind::Float: {
            const double wanted = value.toDouble();
            // Exact double equality: 12.34 in a scale-2 column matches 1234 divided by 100.
            row = findRow(0, [&](int r) { return !isNull(r, col) && floatValue(r, col) == wanted; });
            break;
        }
        case Kind::Date: {
            const QDate wanted = value.toDate();
            row = findRow(0, [&](int r) { return !isNull(r, col) && dateValue(r, col) == wanted; });
            break;
        }
        case Kind::Text: {
            // A text the code page cannot hold is in no row.
            if (!fb::firstUnencodable(value.toString()).isEmpty())
                break;
            const QByteArray wanted = fb::toWin1250(value.toString());
            // Bytes are compared exactly, so case and trailing spaces must match.
            row = findRow(0, [&](int r) { return !isNull(r, col) && textBytes(r, col) == wanted; });
            break;
        }
        default: {
            // Other kinds compare as QVariant.
            row = findRow(0, [&](int r) { return !isNull(r, col) && this->value(r, col) == value; });
            break;
        }
        }
    }
    if (row < 0)
        return false;
    // moveTo also clears bof and eof.
    return moveTo(row);
}

void DataSet::disableControls()
{
    // Calls nest; only the outermost one saves current.
    if (m_disabled++ == 0)
        m_currentBeforeDisable = m_current;
}

void DataSet::enableControls()
{
    // An enable without a matching disable is ignored.
    if (m_disabled == 0)
        return;
    if (--m_disabled > 0)
        return;
    emit controlsEnabled();
    // Reports the row only if it differs from when controls were disabled; fetchBefore shifted
    // that saved row, so prepending alone does not count as a change.
    if (m_current != m_currentBeforeDisable)
        emit currentChanged(m_current);
}

// --- fields ---

int DataSet::fieldIndex(const QString& name) const
{
    // Trimmed and case-insensitive; among duplicate names the first wins.
    const QString wanted = name.trimmed();
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// These throw from at() for a bad column index.
QString DataSet::fieldName(int col) const { return m_columns.at(std::size_t(col)).name; }
fb::FieldType DataSet::fieldType(int col) const { return m_columns.at(std::size_t(col)).type; }
int DataSet::fieldScale(int col) const { return m_columns.at(std::size_t(col)).scale; }
int DataSet::fieldSize(int col) const { return m_columns.at(std::size_t(col)).size; }
bool DataSet::isBlobField(int col) const { return m_columns.at(std::size_t(col)).kind == Kind::Blob; }

bool DataSet::isFloatField(int col) const
{
    const Kind k = m_columns.at(std::size_t(col)).kind;
    // Scaled counts as float here.
    return k == Kind::Float || k == Kind::Scaled;
}

bool DataSet::isNumericField(int col) const
{
    const Kind k = m_columns.at(std::size_t(col)).kind;
    // Float does not count as numeric here, Scaled does.
    return k == Kind::Int || k == Kind::Scaled;
}

DataField DataSet::fieldByName(const QString& name) const
{
    const int col = fieldIndex(name);
    // An unknown name is reported through fb::raise.
    if (col < 0)
        fb::raise(QStringLiteral("Field '%1' not found").arg(name));
    return DataField(this, col);
}

// --- values ---

namespace {
// Only the current row in Edit or Insert is overlaid; its stored copy still holds the values from
// before the edit.
bool editedRow(DataSetState state, int row, int current)
{
    return (state == DataSetState::Edit || state == DataSetState::Insert) && row == current;
}
} // namespace

bool DataSet::isNull(int row, int col) const
{
    if (editedRow(m_state, row, m_current))
        return m_editValues.at(std::size_t(col)).isNull();
    const char* p = rowData(row);
    // Reads the bit readRow or encodeRow set.
    return (p[col / 8] >> (col % 8)) & 1;
}

qint64 DataSet::intValue(int row, int col) const
{
    if (editedRow(m_state, row, m_current))
        return m_editValues.at(std::size_t(col)).toLongLong();
    if (isNull(row, col))
        return 0;
    qint64 slot;
    std::memcpy(&slot, rowData(row) + m_nullBytes + 8 * col, 8);
    switch (m_columns[std::size_t(col)].kind) {
    case Kind::Int:
    case Kind::Bool: return slot;
    case Kind::Scaled:
    // Rounds to nearest: 2.5 gives 3.
    case Kind::Float: return std::llround(floatValue(row, col));
    // Other kinds parse the display text.
    default: return displayText(row, col).trimmed().toLongLong();
    }
}

// Returns the value as an integer count of 10^-scale units, without going through double for Int,
// Bool and Scaled.
qint64 DataSet::decimalValue(int row, int col, int scale) const
{
    // Edited or null values go through floatValue; null gives 0.
    if (editedRow(m_state, row, m_current) || isNull(row, col))
        return std::llround(floatValue(row, col) * double(pow10(scale)));
    qint64 slot;
    std::memcpy(&slot, rowData(row) + m_nullBytes + 8 * col, 8);
    const Column& c = m_columns[std::size_t(col)];
    int from = 0;
    switch (c.kind) {
    case Kind::Int:
    case Kind::Bool: break;
    case Kind::Scaled: from = c.scale; break;
    default: return std::llround(floatValue(row, col) * double(pow10(scale)));
    }
    // Widening multiplies: Int 7 at scale 2 gives 700.
    if (scale >= from)
        return slot * pow10(scale - from);
    const qint64 d = pow10(from - scale);
    // Half away from zero, as a decimal rounds.
    return slot >= 0 ? (slot + d / 2) / d : -((-slot + d / 2) / d);
}

double DataSet::floatValue(int row, int col) const
{
    if (editedRow(m_state, row, m_current))
        return m_editValues.at(std::size_t(col)).toDouble();
    if (isNull(row, col))
        return 0;
    qint64 slot;
    std::memcpy(&slot, rowData(row) + m_nullBytes + 8 * col, 8);
    const Column& c = m_columns[std::size_t(col)];
    switch (c.kind) {
    case Kind::Int:
    case Kind::Bool: return double(slot);
    // Example: slot 1234 at scale 2 gives 12.34.
    case Kind::Scaled: return double(slot) / double(pow10(c.scale));
    case Kind::Float: {
        double d;
        std::memcpy(&d, &slot, 8);
        return d;
    }
    // Parsed with the same locale displayText uses.
    default: return displayLocale().toDouble(displayText(row, col).trimmed());
    }
}

// Points into the arena row without copying and checks neither null nor edit state; for an edited
// row it returns the stored bytes from before the edit.
QByteArray DataSet::textBytes(int row, int col) const
{
    qint64 slot;
    const char* p = rowData(row);
    std::memcpy(&slot, p + m_nullBytes + 8 * col, 8);
    const quint32 offset = quint32(quint64(slot) & 0xFFFFFFFFu);
    const quint32 length = quint32(quint64(slot) >> 32);
    return QByteArray::fromRawData(p + offset, qsizetype(length));
}

QDate DataSet::dateValue(int row, int col) const
{
    return dateTimeValue(row, col).date();
}

// A Date becomes that day at midnight.
QDateTime DataSet::dateTimeValue(int row, int col) const
{
    const QVariant v = value(row, col);
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

QVariant DataSet::value(int row, int col) const
{
    // Blobs are invalid even while edited; their content comes only through blobText.
    if (isBlobField(col))
        return {};
    if (editedRow(m_state, row, m_current))
        return m_editValues.at(std::size_t(col));
    if (isNull(row, col))
        return {};
    const Column& c = m_columns[std::size_t(col)];
    qint64 slot;
    std::memcpy(&slot, rowData(row) + m_nullBytes + 8 * col, 8);
    switch (c.kind) {
    case Kind::Int:
        // BigInt keeps 64 bits; smaller integer types come back as int.
        if (c.type == fb::FieldType::BigInt)
            return QVariant(slot);
        return QVariant(int(slot));
    case Kind::Bool: return QVariant(slot != 0);
    case Kind::Scaled:
    case Kind::Float: return floatValue(row, col);
    case Kind::Date: return QDate::fromJulianDay(slot);
    case Kind::Time: return QTime::fromMSecsSinceStartOfDay(int(slot));
    case Kind::Stamp: {
        // Floor division keeps the time non-negative: slot -1 gives day -1 and 86399999 ms;
        // 2*86400000+1000 gives day 2 and 1000 ms.
        const qint64 day = slot >= 0 ? slot / kMsecsPerDay : -((-slot + kMsecsPerDay - 1) / kMsecsPerDay);
        return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(slot - day * kMsecsPerDay)));
    }
    case Kind::Text: return fb::fromWin1250(textBytes(row, col));
    case Kind::Blob: return {};
    }
    return {};
}

QString DataSet::displayText(int row, int col) const
{
    const Column& c = m_columns.at(std::size_t(col));
    if (c.kind == Kind::Blob)
        return QStringLiteral("(BLOB)");
    if (isNull(row, col))
        return {};
    // Stored text is decoded directly; an edited row goes through value.
    if (c.kind == Kind::Text && !editedRow(m_state, row, m_current))
        return fb::fromWin1250(textBytes(row, col));
    const QVariant v = value(row, col);
    const QLocale locale = displayLocale();
    switch (c.kind) {
    case Kind::Int: return QString::number(v.toLongLong());
    // Exactly scale decimals: 12.3 at scale 2 shows 12.30 with the locale's decimal mark.
    case Kind::Scaled: return locale.toString(v.toDouble(), 'f', c.scale);
    // Up to 15 significant digits.
    case Kind::Float: return locale.toString(v.toDouble(), 'g', 15);
    case Kind::Date: return locale.toString(v.toDate(), QLocale::ShortFormat);
    case Kind::Time: return v.toTime().toString(QStringLiteral("H:mm:ss"));
    case Kind::Stamp: {
        const QDateTime dt = v.toDateTime();
        const QString date = locale.toString(dt.date(), QLocale::ShortFormat);
        // A stamp at midnight shows as a date only.
        if (dt.time() == QTime(0, 0))
            return date;
        return date + QLatin1Char(' ') + dt.time().toString(QStringLiteral("H:mm:ss"));
    }
    case Kind::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

QString DataSet::blobText(int row, int col)
{
    // Empty for a row out of range, a column that is not a blob, or a null blob.
    if (row < 0 || row >= int(m_rows.size()) || !isBlobField(col) || isNull(row, col))
        return {};
    const int key = fieldIndex(m_keyFieldName);
    const Column& blob = m_columns[std::size_t(col)];
    // Needs the m_keyFieldName column from the blob's own relation; the blob is then read by a
    // separate select on the columns' original names.
    if (key < 0 || isNull(row, key) || blob.relation.isEmpty()
        || m_columns[std::size_t(key)].relation != blob.relation)
        return {};
    const qint64 keyValue = intValue(row, key);
    // Mixes key value and column into one cache key.
    const quint64 cacheKey = (quint64(keyValue) << 8) ^ quint64(col);
    const auto cached = m_blobCache.constFind(cacheKey);
    if (cached != m_blobCache.cend())
        return cached.value();
    fb::Query q(m_database, m_transaction);
    q.sql << QStringLiteral("select %1 from %2 where %3 = :K")
                 .arg(blob.origin, blob.relation, m_columns[std::size_t(key)].origin);
    q.setParam(QStringLiteral("K"), keyValue);
    q.execute();
    const QString text = q.eof() ? QString() : q.field(0).asString();
    q.close();
    // The cache is emptied whole once it holds more than 256 entries.
    if (m_blobCache.size() > 256)
        m_blobCache.clear();
    m_blobCache.insert(cacheKey, text);
    return text;
}

// --- states ---

std::vector<QVariant> DataSet::rowValues(int row) const
{
    // A negative row gives all invalid values; a blob is held as true or null, never its content.
    std::vector<QVariant> values;
    values.reserve(m_columns.size());
    for (int col = 0; col < fieldCount(); ++col) {
        if (row < 0)
            values.emplace_back();
        else if (isBlobField(col))
            values.push_back(isNull(row, col) ? QVariant() : QVariant(true));
        else
            values.push_back(value(row, col));
    }
    return values;
}

QByteArray DataSet::encodeRow(const std::vector<QVariant>& values) const
{
    // Same layout as readRow: bitmap, slots, then texts appended after the header.
    QByteArray out(m_headerBytes, '\0');
    for (int i = 0; i < fieldCount(); ++i) {
        const QVariant& v = values[std::size_t(i)];
        const Column& c = m_columns[std::size_t(i)];
        // A blob keeps only whether it is null; its value stays in the database.
        if (!v.isValid() || v.isNull() || c.kind == Kind::Blob) {
            if (!v.isValid() || v.isNull())
                out[i / 8] = char(out[i / 8] | (1 << (i % 8)));
            continue;
        }
        qint64 slot = 0;
        switch (c.kind) {
        case Kind::Int:
        case Kind::Bool: slot = v.toLongLong(); break;
        case Kind::Scaled: slot = std::llround(v.toDouble() * double(pow10(c.scale))); break;
        case Kind::Float: {
            const double d = v.toDouble();
            std::memcpy(&slot, &d, 8);
            break;
        }
        case Kind::Date: slot = v.toDate().toJulianDay(); break;
        case Kind::Time: slot = v.toTime().msecsSinceStartOfDay(); break;
        case Kind::Stamp: {
            const QDateTime dt = v.toDateTime();
            slot = dt.date().toJulianDay() * kMsecsPerDay + dt.time().msecsSinceStartOfDay();
            break;
        }
        case Kind::Text: {
            // Uses fb::toWin1250Lossy, so text is stored even where locate would refuse it.
            const QByteArray bytes = fb::toWin1250Lossy(v.toString());
            slot = qint64(quint64(quint32(out.size())) | (quint64(bytes.size()) << 32));
            out.append(bytes);
            break;
        }
        case Kind::Blob: break;
        }
        std::memcpy(out.data() + m_nullBytes + 8 * i, &slot, 8);
    }
    return out;
}

void DataSet::edit()
{
    if (m_state != DataSetState::Browse || m_current < 0)
        return;
    // Only from Browse with a current row; the edit starts from the row's own values.
    m_editValues = rowValues(m_current);
    m_state = DataSetState::Edit;
    emit stateChanged(m_state);
}

void DataSet::insert()
{
    if (!m_active)
        return;
    // A pending edit is posted before the new row goes in.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    // The blank row goes at the current position, pushing the current row down, or at the end with
    // no current row.
    const int row = m_current < 0 ? int(m_rows.size()) : m_current;
    const std::vector<QVariant> blank(m_columns.size());
    const QByteArray bytes = encodeRow(blank);
    m_rows.insert(m_rows.begin() + row, storeRow(bytes.constData(), bytes.size()));
    // Kept so cancel can return to the row that was current.
    m_currentBeforeInsert = m_current;
    m_insertedRow = row;
    // Emitted while the row is stored all null and the state is not yet Insert.
    emit rowInserted(row);
    m_current = row;
    m_editValues = blank;
    m_state = DataSetState::Insert;
    m_bof = m_eof = false;
    emit stateChanged(m_state);
    if (!controlsDisabled())
        emit currentChanged(m_current);
}

void DataSet::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    const QByteArray bytes = encodeRow(m_editValues);
    // Only the buffered row changes: a newly encoded row replaces the pointer, and the old bytes
    // stay in the arena until rows are released.
    m_rows[std::size_t(m_current)] = storeRow(bytes.constData(), bytes.size());
    m_editValues.clear();
    m_insertedRow = -1;
    m_state = DataSetState::Browse;
    emit rowChanged(m_current);
    emit stateChanged(m_state);
}

void DataSet::cancel()
{
    if (m_state == DataSetState::Edit) {
        m_editValues.clear();
        m_state = DataSetState::Browse;
        emit rowChanged(m_current);
        emit stateChanged(m_state);
    } else if (m_state == DataSetState::Insert) {
        const int row = m_insertedRow;
        m_editValues.clear();
        m_insertedRow = -1;
        m_state = DataSetState::Browse;
        m_rows.erase(m_rows.begin() + row);
        emit rowRemoved(row);
        // The row before the insert is back at its old index after the erase; with no current row
        // it stays -1.
        int back = m_currentBeforeInsert;
        // Clamped in case the rows now end before it.
        if (back >= int(m_rows.size()))
            back = int(m_rows.size()) - 1;
        m_current = back;
        emit stateChanged(m_state);
        if (!controlsDisabled())
            emit currentChanged(m_current);
    }
}

void DataSet::setValue(int col, const QVariant& value)
{
    // Writing in Browse starts an edit implicitly; an inactive set ignores the write.
    if (m_state == DataSetState::Browse)
        edit();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    m_editValues.at(std::size_t(col)) = value;
    emit rowChanged(m_current);
}

qint64 DataSet::rowBytes() const
{
    // Counts used arena bytes, where left is only the current block's remainder, plus the row
    // pointers.
    return m_arena->total - m_arena->left + qint64(m_rows.size() * sizeof(char*));
}

qint64 DataSet::bufferBytes() const
{
    // Counts every allocated block and the pointer array's capacity.
    return m_arena->total + qint64(m_rows.capacity() * sizeof(char*));
}

} // namespace framework
