#pragma once

#include <QStringList>

#include <ibase.h>

namespace fb {

class Database;

// A transaction on one attachment; several may be active on it at once.
// The parameters are the program's own text list: read_committed, rec_version,
// no_rec_version, nowait, wait, read, write, concurrency, consistency.
// An empty list is the server's default: a snapshot that writes and waits.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    QStringList params;

    void start();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    bool isActive() const { return m_handle != 0; }

    Database& database() { return m_database; }
    isc_tr_handle* handle() { return &m_handle; }

private:
    Database& m_database;
    isc_tr_handle m_handle = 0;
};

} // namespace fb
