/*
 * A test client of the embedded engine. useEngineRoot sets the environment before the first
 * attachment, and an EngineSession owns one status object and one attachment. execute and select
 * each run a statement in a transaction of their own, committing on success and rolling back
 * before rethrowing on failure, with engine errors turned into std::runtime_error carrying the
 * engine's formatted text. runScript cuts a script with splitScript and sends each statement to
 * select or execute. Cells are decoded from the output message by column type, and blobs are read
 * whole within the same transaction.
 */
#include "engine_session.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <unistd.h>

using namespace Firebird;

namespace vermotest {
namespace {

// The engine's error text as an exception.
[[noreturn]] void rethrow(const FbException& e)
{
    // The formatted status is bounded by this 1024-byte buffer.
    char text[1024];
    fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
    throw std::runtime_error(text);
}

// std::toupper gets an unsigned char, so bytes above 127 are not passed as negative values. It
// serves only to match keywords.
std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Cuts spaces, tabs, CR and LF from both ends, e.g. "  ab \n" gives "ab". A string made only of
// these gives an empty string.
std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The parameters shared by create and attach: user SYSDBA, the WIN1250 character set and dialect
// 3. The bytes are copied out before dispose, since the builder owns its buffer.
std::vector<unsigned char> loginParams(ThrowStatusWrapper* status)
{
    IXpbBuilder* dpb = fb_get_master_interface()->getUtilInterface()->getXpbBuilder(status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(status, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(status, isc_dpb_lc_ctype, "WIN1250");
    dpb->insertInt(status, isc_dpb_sql_dialect, 3);
    const unsigned char* p = dpb->getBuffer(status);
    std::vector<unsigned char> bytes(p, p + dpb->getBufferLength(status));
    dpb->dispose();
    return bytes;
}

// Reads at most 32768 bytes at a time and stops at any answer other than OK or SEGMENT. SEGMENT
// marks part of a longer segment, so a segment larger than the buffer arrives in pieces and every
// piece is appended.
std::string readBlob(ThrowStatusWrapper* status, IAttachment* attachment, ITransaction* tr, ISC_QUAD id)
{
    IBlob* blob = attachment->openBlob(status, tr, &id, 0, nullptr);
    std::string bytes;
    char buffer[32768];
    for (;;) {
        unsigned length = 0;
        const int result = blob->getSegment(status, sizeof buffer, buffer, &length);
        if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
            break;
        bytes.append(buffer, length);
    }
    blob->close(status);
    return bytes;
}

// The null indicator is a short at the column's null offset, and nonzero means NULL. The low bit
// of the type only marks a nullable column, so it is masked off before the switch.
Cell cellOf(ThrowStatusWrapper* status, IAttachment* attachment, ITransaction* tr, IMessageMetadata* meta,
            const unsigned char* row, unsigned i)
{
    if (*reinterpret_cast<const short*>(row + meta->getNullOffset(status, i)) != 0)
        return std::nullopt;
    const unsigned char* data = row + meta->getOffset(status, i);
    switch (meta->getType(status, i) & ~1u) {
    case SQL_VARYING:
        // A VARYING value is a two-byte length followed by that many bytes.
        return std::string(reinterpret_cast<const char*>(data) + 2, *reinterpret_cast<const unsigned short*>(data));
    // TEXT is fixed width, so the cell keeps all getLength bytes, including any padding.
    case SQL_TEXT: return std::string(reinterpret_cast<const char*>(data), meta->getLength(status, i));
    case SQL_SHORT: return std::to_string(*reinterpret_cast<const short*>(data));
    case SQL_LONG: return std::to_string(*reinterpret_cast<const ISC_LONG*>(data));
    case SQL_INT64: return std::to_string(*reinterpret_cast<const ISC_INT64*>(data));
    case SQL_BOOLEAN: return std::string(*data ? "true" : "false");
    // The blob is read through the cursor's own transaction, before that transaction commits.
    case SQL_BLOB: return readBlob(status, attachment, tr, *reinterpret_cast<const ISC_QUAD*>(data));
    // Any other type, floating point and dates among them, ends the select with an exception.
    default: throw std::runtime_error("a column type the test client does not read");
    }
}

}  // namespace

void useEngineRoot(const std::string& root)
{
    // Overwrite 0 keeps any FIREBIRD or FIREBIRD_LOCK already set in the environment.
    setenv("FIREBIRD", root.c_str(), 0);
    // The folder name ends in the user id, so different users on one machine get separate lock
    // folders.
    const std::string lock = (std::filesystem::temp_directory_path() / ("vovezaduva-fb-" + std::to_string(getuid())));
    std::filesystem::create_directories(lock);
    setenv("FIREBIRD_LOCK", lock.c_str(), 0);
}

// A constructor that throws runs no destructor, so the status object is disposed here before
// rethrowing.
EngineSession::EngineSession(const std::filesystem::path& file)
    : m_master(fb_get_master_interface())
    , m_status(m_master->getStatus())
{
    ThrowStatusWrapper status(m_status);
    try {
        const auto dpb = loginParams(&status);
        IProvider* provider = m_master->getDispatcher();
        m_attachment = provider->createDatabase(&status, file.c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
        provider->release();
    } catch (const FbException& e) {
        m_status->dispose();
        rethrow(e);
    }
}

// The Attached tag only selects this overload. It does the same as the creating constructor but
// attaches to an existing file.
EngineSession::EngineSession(const std::filesystem::path& file, Attached)
    : m_master(fb_get_master_interface())
    , m_status(m_master->getStatus())
{
    ThrowStatusWrapper status(m_status);
    try {
        const auto dpb = loginParams(&status);
        IProvider* provider = m_master->getDispatcher();
        m_attachment = provider->attachDatabase(&status, file.c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
        provider->release();
    } catch (const FbException& e) {
        m_status->dispose();
        rethrow(e);
    }
}

EngineSession EngineSession::attach(const std::filesystem::path& file) { return EngineSession(file, Attached{}); }

// The moved-from session loses its status and attachment, so its destructor neither detaches nor
// disposes anything.
EngineSession::EngineSession(EngineSession&& other) noexcept
    : m_master(other.m_master)
    , m_status(other.m_status)
    , m_attachment(other.m_attachment)
{
    other.m_status = nullptr;
    other.m_attachment = nullptr;
}

// CheckStatusWrapper records errors instead of throwing, so the destructor never throws. If detach
// fails, the attachment reference is released instead.
EngineSession::~EngineSession()
{
    if (m_attachment != nullptr) {
        CheckStatusWrapper status(m_status);
        m_attachment->detach(&status);
        if (status.getState() & IStatus::STATE_ERRORS)
            m_attachment->release();
    }
    if (m_status != nullptr)
        m_status->dispose();
}

void EngineSession::execute(const std::string& sql)
{
    ThrowStatusWrapper status(m_status);
    try {
        ITransaction* tr = m_attachment->startTransaction(&status, 0, nullptr);
        try {
            // Dialect 3, with no input or output message, so the statement can take no parameters.
            m_attachment->execute(&status, tr, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
        } catch (...) {
            tr->rollback(&status);
            throw;
        }
        tr->commit(&status);
    } catch (const FbException& e) {
        rethrow(e);
    }
}

// Each row is copied into cells before the next fetchNext overwrites the one message buffer.
std::vector<Row> EngineSession::select(const std::string& sql)
{
    ThrowStatusWrapper status(m_status);
    std::vector<Row> rows;
    try {
        ITransaction* tr = m_attachment->startTransaction(&status, 0, nullptr);
        IStatement* statement = nullptr;
        IResultSet* cursor = nullptr;
        IMessageMetadata* meta = nullptr;
        try {
            // PREPARE_PREFETCH_METADATA fetches the output metadata along with the prepare.
            statement = m_attachment->prepare(&status, tr, 0, sql.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
            meta = statement->getOutputMetadata(&status);
            cursor = statement->openCursor(&status, tr, nullptr, nullptr, meta, 0);
            std::vector<unsigned char> buffer(meta->getMessageLength(&status));
            const unsigned columns = meta->getCount(&status);
            while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
                Row row;
                for (unsigned i = 0; i < columns; ++i)
                    row.push_back(cellOf(&status, m_attachment, tr, meta, buffer.data(), i));
                rows.push_back(std::move(row));
            }
            cursor->close(&status);
            // A closed cursor is gone, so it is cleared here and the catch below does not release
            // it a second time.
            cursor = nullptr;
            meta->release();
            statement->free(&status);
        } catch (...) {
            if (cursor != nullptr)
                cursor->release();
            if (meta != nullptr)
                meta->release();
            if (statement != nullptr)
                statement->release();
            // On any failure the interfaces still held are released and the transaction is rolled
            // back before the error goes on.
            tr->rollback(&status);
            throw;
        }
        tr->commit(&status);
    } catch (const FbException& e) {
        rethrow(e);
    }
    return rows;
}

// Each statement runs in its own transaction. Statements whose first six letters are SELECT go
// through select, and their rows are dropped.
void EngineSession::runScript(const std::string& text)
{
    for (const std::string& statement : splitScript(text)) {
        const std::string head = upper(statement.substr(0, 6));
        // COMMIT and isql's own SET BAIL are no statements of the engine's.
        if (upper(statement) == "COMMIT" || upper(statement).rfind("SET BAIL", 0) == 0)
            continue;
        if (head == "SELECT")
            select(statement);
        else
            execute(statement);
    }
}

std::vector<std::string> splitScript(const std::string& text)
{
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::string current;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            // An unclosed comment swallows the rest of the text.
            i = end == std::string::npos ? text.size() : end + 2;
            continue;
        }
        if (text[i] == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            // An unclosed quote takes the rest of the text into the statement.
            const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
            current.append(text, i, stop - i);
            i = stop;
            continue;
        }
        if (text.compare(i, terminator.size(), terminator) == 0) {
            const std::string statement = trimmed(current);
            current.clear();
            i += terminator.size();
            // SET TERM is not returned; its trimmed argument becomes the terminator. E.g. "SET
            // TERM ^ ;" makes ^ the terminator, and a later "SET TERM ; ^" brings back the
            // semicolon.
            if (upper(statement).rfind("SET TERM", 0) == 0)
                terminator = trimmed(statement.substr(8));
            else if (!statement.empty())
                statements.push_back(statement);
            continue;
        }
        current += text[i++];
    }
    return statements;
}

}  // namespace vermotest
