/*
 * Attaches to and detaches from a database through the client library and answers questions about
 * the open attachment. open turns the params lines into a parameter block with buildDpb. It counts
 * itself in the attaching counter while the blocking attach runs, and gives each successful attach
 * a fresh generation number. close and the destructor detach the handle. The info calls parse the
 * server's tagged reply buffers, and createDatabase runs CREATE DATABASE without an earlier
 * attachment, then detaches the handle that statement yields.
 */
#include "database.h"

#include "engine.h"
#include "error.h"
#include "query.h"
#include "text_codec.h"
#include "transaction.h"

#include <QFile>

#include <atomic>

namespace fb {
namespace {

// Writes one string cluster: the tag byte, a one-byte length, then the bytes. A value longer than
// 255 bytes is cut to 255 so its length still fits the byte, e.g. a 300-byte password goes out as
// its first 255 bytes.
void appendDpbString(QByteArray& dpb, char item, const QByteArray& value)
{
    dpb.append(item);
    dpb.append(static_cast<char>(qMin<qsizetype>(value.size(), 255)));
    dpb.append(value.left(255));
}

QByteArray buildDpb(const QStringList& params)
{
    QByteArray dpb;
    // The version byte must come before every cluster.
    dpb.append(static_cast<char>(isc_dpb_version1));
    for (const QString& line : params) {
        // Each line is "name=value"; a line without '=' is a name with an empty value, and a blank
        // line gives an empty name, which is skipped below.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Names match without case and surrounding spaces, so " USER_NAME =SYSDBA" is a user name;
        // the value keeps its spaces.
        const QString name = (eq < 0 ? line : line.left(eq)).trimmed().toLower();
        const QByteArray value = toWin1250(eq < 0 ? QString() : line.mid(eq + 1));
        if (name == QLatin1String("user_name") || name == QLatin1String("user"))
            appendDpbString(dpb, isc_dpb_user_name, value);
        else if (name == QLatin1String("password"))
            appendDpbString(dpb, isc_dpb_password, value);
        else if (name == QLatin1String("lc_ctype"))
            appendDpbString(dpb, isc_dpb_lc_ctype, value);
        else if (name == QLatin1String("sql_role_name"))
            appendDpbString(dpb, isc_dpb_sql_role_name, value);
        else if (name == QLatin1String("num_buffers")) {
            // Pages of cache for this attachment: a long load keeps its index
            // pages in memory instead of writing them out page by page.
            const quint32 pages = value.toUInt();
            // A numeric cluster: tag, length 4, then the value least significant byte first, e.g.
            // 2048 pages go out as 00 08 00 00. A value that is not a number reads as 0.
            dpb.append(static_cast<char>(isc_dpb_num_buffers)).append(char(4));
            for (int i = 0; i < 4; ++i)
                dpb.append(static_cast<char>((pages >> (8 * i)) & 0xFF));
        }
        else if (!name.isEmpty())
            raise(QStringLiteral("Unknown database parameter: %1").arg(name));
    }
    // Dialect 3 is always added after the user's lines, as a one-byte string cluster.
    appendDpbString(dpb, isc_dpb_sql_dialect, QByteArray(1, 3));
    // The client's default waits three minutes for a server that never answers.
    dpb.append(static_cast<char>(isc_dpb_connect_timeout)).append(char(4));
    // Same little-endian layout as num_buffers: 15 seconds goes out as 0F 00 00 00.
    for (int i = 0; i < 4; ++i)
        dpb.append(static_cast<char>((kConnectTimeoutSeconds >> (8 * i)) & 0xFF));
    return dpb;
}

// Threads inside isc_attach_database right now; atomic because attachInProgress reads it from
// other threads.
std::atomic<int> attaching{0};

// Doubles each single quote and wraps the bytes in quotes, e.g. O'Neil becomes 'O''Neil'.
QByteArray quoted(QByteArray bytes)
{
    bytes.replace('\'', "''");
    return '\'' + bytes + '\'';
}

} // namespace

bool attachInProgress()
{
    return attaching.load() > 0;
}

Database::~Database()
{
    // The detach status is dropped here: a destructor must not throw.
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &m_handle);
    }
}

void Database::open()
{
    // Opening a connected database does nothing and keeps its generation.
    if (m_handle)
        return;
    const QByteArray dpb = buildDpb(params);
    const QByteArray path = QFile::encodeName(databaseName);
    ISC_STATUS_ARRAY status;
    // The counter is raised only for the span of the blocking attach call.
    ++attaching;
    isc_attach_database(status, 0, path.constData(), &m_handle, static_cast<short>(dpb.size()), dpb.constData());
    --attaching;
    // Handle reset to 0 on failure so isConnected stays false and the destructor does not detach.
    if (status[0] == 1 && status[1]) {
        m_handle = 0;
        throw Error::fromStatus(status);
    }
    // One counter for all Database objects in the process, so every successful open gets a
    // distinct generation starting at 1, and the initial 0 never matches an opened attachment.
    static std::atomic<quint64> opened{0};
    m_generation = ++opened;
}

void Database::close()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &m_handle);
    // Cleared before check, so a failed detach still leaves the object disconnected and the
    // destructor does not try again.
    m_handle = 0;
    check(status);
}

int Database::attachmentCount()
{
    Transaction tr(*this);
    // A read-only, read-committed, nowait transaction, so the count never waits on locks.
    tr.params = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                            QStringLiteral("nowait"), QStringLiteral("read")};
    tr.start();
    Query q(*this, tr);
    q.sql << QStringLiteral("select count(*) from mon$attachments where mon$system_flag = 0");
    q.execute();
    const int count = q.field(0).asInt();
    // The cursor is closed before the transaction commits.
    q.close();
    tr.commit();
    return count;
}

QStringList Database::userNames()
{
    const char items[] = {isc_info_user_names, isc_info_end};
    char buffer[8192];
    ISC_STATUS_ARRAY status;
    isc_database_info(status, &m_handle, sizeof items, items, sizeof buffer, buffer);
    check(status);
    QStringList names;
    // The reply is a run of clusters: tag, 2-byte length, then a one-byte name length and the
    // name. The loop ends at the first byte that is not the user-names tag, such as isc_info_end.
    for (const char* p = buffer; *p == isc_info_user_names;) {
        const int len = isc_vax_integer(p + 1, 2);
        const int nameLen = static_cast<unsigned char>(p[3]);
        names << fromWin1250(QByteArray(p + 4, nameLen));
        // Steps past the tag, the 2-byte length and the cluster body.
        p += 3 + len;
    }
    return names;
}

QStringList Database::dbIdParts()
{
    const char items[] = {isc_info_db_id, isc_info_end};
    char buffer[1024];
    ISC_STATUS_ARRAY status;
    isc_database_info(status, &m_handle, sizeof items, items, sizeof buffer, buffer);
    check(status);
    QStringList parts;
    // An empty list when the reply does not start with the requested item.
    if (buffer[0] != isc_info_db_id)
        return parts;
    // Skips the tag and its 2-byte length; then come a count byte and that many length-prefixed
    // strings.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer) + 3;
    const int count = *p++;
    for (int i = 0; i < count; ++i) {
        const int len = *p++;
        parts << QFile::decodeName(QByteArray(reinterpret_cast<const char*>(p), len));
        p += len;
    }
    return parts;
}

QString Database::serverFileName()
{
    // value gives an empty QString when the part is missing.
    return dbIdParts().value(0);
}

QString Database::serverHostName()
{
    return dbIdParts().value(1);
}

void Database::createDatabase(const QString& path, const QString& user, const QString& password)
{
    QByteArray sql = "CREATE DATABASE " + quoted(QFile::encodeName(path));
    if (!user.isEmpty())
        sql += " USER " + quoted(toWin1250(user));
    if (!password.isEmpty())
        sql += " PASSWORD " + quoted(toWin1250(password));
    sql += " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1250";
    ISC_STATUS_ARRAY status;
    // Both handles start at 0; executing CREATE DATABASE fills db with an attachment to the new
    // file, which is detached right after.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr);
    check(status);
    isc_detach_database(status, &db);
    check(status);
}

} // namespace fb
