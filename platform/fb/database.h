#pragma once

#include <QString>
#include <QStringList>

#include <ibase.h>

namespace fb {

// One attachment to a database. A path without host opens the file in the
// embedded engine; "host:/path" or "host/port:/path" goes to a server.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The login parameter list, e.g. "USER_NAME=SYSDBA", "PASSWORD=…", "lc_ctype=WIN1250".
    QStringList params;
    QString databaseName;

    void open();
    void close();
    bool isConnected() const { return m_handle != 0; }
    // Changes with every open: transactions and statements of an earlier
    // attachment (one lost and opened again) are known by it and dropped.
    quint64 generation() const { return m_generation; }

    // User attachments to this database, counted in the monitoring tables so the
    // number is right in every server mode.
    int attachmentCount();
    // The attached users as the server lists them (isc_info_user_names).
    QStringList userNames();
    // The file name and host name as the server reports them (isc_info_db_id).
    QString serverFileName();
    QString serverHostName();

    isc_db_handle* handle() { return &m_handle; }

    // Creates an empty dialect 3 database whose default character set is WIN1250.
    static void createDatabase(const QString& path, const QString& user, const QString& password);

private:
    QStringList dbIdParts();

    isc_db_handle m_handle = 0;
    quint64 m_generation = 0;
};

} // namespace fb
