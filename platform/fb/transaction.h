#pragma once

#include <QStringList>

#include <ibase.h>

namespace fb {

class Database;

// A transaction on one attachment; several may be active on it at once.
// The parameters are the program's own text list: read_committed, rec_version,
// no_rec_version, nowait, wait, read, write, concurrency, consistency, and
// lock_timeout=N (seconds a waiting transaction waits for a lock).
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
    // Active on the database's present attachment. One started on an
    // attachment since lost and opened again counts as ended.
    bool isActive() const;

    Database& database() { return m_database; }
    isc_tr_handle* handle() { return &m_handle; }

private:
    Database& m_database;
    bool dropIfStale();

    isc_tr_handle m_handle = 0;
    quint64 m_generation = 0;
};

} // namespace fb
