/*
 * Runs the engine's services manager for backup, restore and validation of a database file. Each
 * public function attaches a Service to the local or remote manager and builds a request buffer:
 * one action byte, then tagged items, with strings given a two-byte little-endian length by
 * appendSpb2 and numbers written as four bytes by appendInt. It starts the request, then pulls the
 * output line by line into the callback until the manager has no more to send. The Service
 * detaches when the function returns, including when an error is thrown. A restore on the embedded
 * engine also points standard input at /dev/null while it runs.
 */
#include "services.h"

#include "error.h"
#include "text_codec.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <ibase.h>

namespace fb {
namespace {

// Writes the item byte, then the value's length as two bytes with the low byte first, then the
// value; a 300-byte path gets the length bytes 0x2C, 0x01.
void appendSpb2(QByteArray& spb, char item, const QByteArray& value)
{
    spb.append(item);
    const auto len = static_cast<unsigned short>(value.size());
    spb.append(static_cast<char>(len & 0xFF));
    spb.append(static_cast<char>(len >> 8));
    spb.append(value);
}

// Writes the item byte, then the value as four bytes with the low byte first; 8192 is written as
// 00 20 00 00.
void appendInt(QByteArray& spb, char item, quint32 value)
{
    spb.append(item);
    for (int i = 0; i < 4; ++i)
        spb.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The embedded engine's restore asks on the console for the next volume of a
// file cut short and waits for Enter; with no console to read it ends with its error.
class NoConsoleInput {
public:
    explicit NoConsoleInput(bool active)
    {
        if (!active)
            return;
        // The old stdin is kept in m_saved so the destructor can put it back; if dup fails,
        // m_saved is -1 and the destructor does nothing.
        m_saved = ::dup(STDIN_FILENO);
        const int null = ::open("/dev/null", O_RDONLY);
        // If /dev/null cannot be opened, stdin is left as it was.
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::close(null);
        }
    }
    ~NoConsoleInput()
    {
        if (m_saved < 0)
            return;
        ::dup2(m_saved, STDIN_FILENO);
        ::close(m_saved);
    }
    NoConsoleInput(const NoConsoleInput&) = delete;
    NoConsoleInput& operator=(const NoConsoleInput&) = delete;

private:
    int m_saved = -1;
};

class Service {
public:
    explicit Service(const ServiceLogin& login)
    {
        // An empty host attaches to the local manager by its bare name; otherwise the name is
        // "host:service_mgr".
        const QByteArray name = login.host.isEmpty() ? QByteArray("service_mgr")
                                                     : login.host.toLocal8Bit() + ":service_mgr";
        QByteArray spb;
        spb.append(static_cast<char>(isc_spb_version));
        spb.append(static_cast<char>(isc_spb_current_version));
        // Login items take a single length byte, unlike the request items built with appendSpb2.
        auto add = [&spb](char item, const QByteArray& value) {
            spb.append(item);
            spb.append(static_cast<char>(value.size()));
            spb.append(value);
        };
        // An empty user or password is left out of the buffer; toWin1250 throws UnencodableText
        // for a character without a byte, before any attach is tried.
        if (!login.user.isEmpty())
            add(isc_spb_user_name, toWin1250(login.user));
        if (!login.password.isEmpty())
            add(isc_spb_password, toWin1250(login.password));
        ISC_STATUS_ARRAY status;
        isc_service_attach(status, static_cast<unsigned short>(name.size()), name.constData(), &m_handle,
                           static_cast<unsigned short>(spb.size()), spb.constData());
        // A status vector whose first word is 1 and whose second is nonzero holds an error, which
        // is thrown as an Error built from that vector.
        if (status[0] == 1 && status[1]) {
            m_handle = 0;
            throw Error::fromStatus(status);
        }
    }
    ~Service()
    {
        ISC_STATUS_ARRAY status;
        // Detaches only when an attach succeeded; a failed detach is not reported.
        if (m_handle)
            isc_service_detach(status, &m_handle);
    }

    void start(const QByteArray& request)
    {
        ISC_STATUS_ARRAY status;
        isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(request.size()), request.constData());
        check(status);
    }

    // Reads verbose lines until the service has nothing more to say.
    void readLines(const LineCallback& onLine)
    {
        // Each query asks for one line of output; the reply holds the item tag, a two-byte
        // little-endian length, then the text at offset 3.
        const char items[] = {isc_info_svc_line};
        char buffer[4096];
        for (;;) {
            ISC_STATUS_ARRAY status;
            isc_service_query(status, &m_handle, nullptr, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
            check(status);
            // A reply without the line tag ends the loop, and so does a zero length below: the
            // manager has nothing more to send.
            if (buffer[0] != isc_info_svc_line)
                break;
            const int len = isc_vax_integer(buffer + 1, 2);
            if (len == 0)
                break;
            // A null callback still drains the output, so the loop runs until the service is done.
            if (onLine)
                onLine(QString::fromUtf8(buffer + 3, len));
        }
    }

private:
    isc_svc_handle m_handle = 0;
};

} // namespace

void backupDatabase(const ServiceLogin& login, const QString& databaseFile, const QString& backupFile,
                    const LineCallback& onLine)
{
    Service service(login);
    QByteArray request;
    // The order is attach, then the action byte and its items, then start, then readLines, which
    // returns once the backup sends no more lines.
    request.append(static_cast<char>(isc_action_svc_backup));
    appendSpb2(request, isc_spb_dbname, QFile::encodeName(databaseFile));
    appendSpb2(request, isc_spb_bkp_file, QFile::encodeName(backupFile));
    // Not "ignore checksums": Firebird 3 keeps no page checksums, and the
    // option attaches in the damaged-database mode, which a Super server (the
    // default, and the embedded engine here) refuses while anyone else is attached.
    appendInt(request, isc_spb_options, isc_spb_bkp_ignore_limbo);
    // The verbose flag makes the manager send the progress lines that readLines passes on.
    request.append(static_cast<char>(isc_spb_verbose));
    service.start(request);
    service.readLines(onLine);
}

void restoreDatabase(const ServiceLogin& login, const QString& backupFile, const QString& databaseFile, bool replace,
                     const LineCallback& onLine)
{
    Service service(login);
    QByteArray request;
    request.append(static_cast<char>(isc_action_svc_restore));
    appendSpb2(request, isc_spb_bkp_file, QFile::encodeName(backupFile));
    appendSpb2(request, isc_spb_dbname, QFile::encodeName(databaseFile));
    // replace picks the replace option, otherwise the create option.
    appendInt(request, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    appendInt(request, isc_spb_res_page_size, 8192);
    request.append(static_cast<char>(isc_spb_verbose));
    // Only for the embedded engine (empty host). It is built before start and destroyed when the
    // function returns, after readLines, so stdin points at /dev/null for the whole restore and is
    // put back afterwards.
    NoConsoleInput noInput(login.host.isEmpty());
    service.start(request);
    service.readLines(onLine);
}

void validateDatabase(const ServiceLogin& login, const QString& databaseFile, const LineCallback& onLine)
{
    Service service(login);
    QByteArray request;
    // No verbose flag is sent here; any lines the validation reports are still read and passed on.
    request.append(static_cast<char>(isc_action_svc_validate));
    appendSpb2(request, isc_spb_dbname, QFile::encodeName(databaseFile));
    service.start(request);
    service.readLines(onLine);
}

void splitDatabasePath(const QString& path, QString& host, QString& file)
{
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    // colon is -1 when there is none, 0 for a leading colon, or 1 for a drive letter, so
    // "C:/db.fdb" stays a plain file with an empty host.
    if (colon <= 1) {
        host.clear();
        file = path;
        return;
    }
    // "srv:/data/x.fdb" gives host "srv" and file "/data/x.fdb"; only the first colon splits, so
    // any later colons stay in the file.
    host = path.left(colon);
    file = path.mid(colon + 1);
}

} // namespace fb
