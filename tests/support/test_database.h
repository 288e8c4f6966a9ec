#pragma once

#include "platform/fb/database.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace testsupport {

// The embedded login every test uses.
inline constexpr const char* kUser = "SYSDBA";
inline constexpr const char* kPassword = "masterkey";

QStringList loginParams();

// Every user table of the database with its rows, each row as text, the rows
// sorted: two databases with the same data give the same dump.
QStringList dumpTables(fb::Database& db);

// A fresh embedded database holding the base schema, in a temporary folder of
// its own, attached as db(). The schema is built once per test run and the file
// copied for each TestDatabase, so a test may write freely.
class TestDatabase {
public:
    // Base: the base schema only. Supported: brought to the version the program
    // supports by the program's own upgrade run (built once per test run too).
    enum class Level { Base, Supported };

    explicit TestDatabase(Level level = Level::Base);
    ~TestDatabase();

    fb::Database& db() { return *m_db; }
    const QString& path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // A second, independent attachment to the same file.
    std::unique_ptr<fb::Database> attachAgain() const;

    // Runs one statement in a transaction of its own and commits.
    void exec(const QString& sql);
    // The first column of the first row of a select, read in a transaction of its own.
    QVariant scalar(const QString& sql);

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<fb::Database> m_db;
};

// Runs one statement on attachment in a transaction of its own and commits.
void execCommitted(fb::Database& attachment, const QString& sql);

// Another workstation: a second attachment to the test's database.
class OtherWorkstation {
public:
    explicit OtherWorkstation(const TestDatabase& database) : m_db(database.attachAgain()) {}

    fb::Database& db() { return *m_db; }
    // One statement, committed at once.
    void exec(const QString& sql) { execCommitted(*m_db, sql); }
    // One statement in a transaction left open: the rows it wrote stay held
    // until letGo() rolls it back or commitHeld() commits it (going away
    // rolls it back too).
    void hold(const QString& sql);
    void letGo();
    void commitHeld();

private:
    std::unique_ptr<fb::Database> m_db;
    std::unique_ptr<fb::Transaction> m_held;
};

} // namespace testsupport
