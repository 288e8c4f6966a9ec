#pragma once

// A scratch table on a fresh embedded database, a read-only list transaction,
// a data set over it, and a temporary per-user store.

#include "framework/grid/data_set.h"
#include "platform/user_store.h"
#include "tests/support/test_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace gridtest {

// Rows of the scratch table: (jedin, nazov, datum, suma, cena, pozn).
struct Row {
    int jedin;
    const char* nazov;
    const char* datum;  // yyyy-mm-dd or nullptr
    const char* suma;   // numeric(15,2) or nullptr
    const char* pozn;   // text blob or nullptr
};

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::UserStore::setFileName(m_storeDir.filePath(QStringLiteral("user.ini")));
        db.exec(QStringLiteral("create table t (jedin integer not null primary key, nazov varchar(40), datum date, "
                               "suma numeric(15,2), cena double precision, pozn blob sub_type text)"));
        tr.params = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                QStringLiteral("nowait"), QStringLiteral("read")};
        tr.start();
    }

    void TearDown() override { platform::UserStore::setFileName(QString()); }

    static QString literal(const char* text) { return text ? QStringLiteral("'%1'").arg(QString::fromUtf8(text)) : QStringLiteral("null"); }

    void insert(const std::vector<Row>& rows)
    {
        for (const Row& r : rows)
            db.exec(QStringLiteral("insert into t (jedin, nazov, datum, suma, pozn) values (%1, %2, %3, %4, %5)")
                        .arg(r.jedin)
                        .arg(literal(r.nazov), literal(r.datum), r.suma ? QString::fromLatin1(r.suma) : QStringLiteral("null"),
                             literal(r.pozn)));
        // The list transaction reads committed rows, as a list window does.
    }

    // count rows with jedin 1..count and nazov "r<jedin>", in one statement.
    void insertMany(int count)
    {
        db.exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                               "insert into t (jedin, nazov, datum) values (:i, 'r' || :i, dateadd(:i day to date '2020-01-01')); "
                               "i = i + 1; end end")
                    .arg(count));
    }

    void open(const QString& sql)
    {
        ds.sql() = QStringList{sql};
        ds.open();
    }

    testsupport::TestDatabase db;
    fb::Transaction tr{db.db()};
    framework::DataSet ds{db.db(), tr};

private:
    QTemporaryDir m_storeDir;
};

} // namespace gridtest
