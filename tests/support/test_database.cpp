/*
 * Provides database fixtures for tests. The base database is built once per run, and each
 * TestDatabase copies it, or the upgraded template, into a temporary folder of its own and
 * attaches to the copy. exec and scalar run single statements in their own committed transactions
 * on that attachment, and attachAgain opens further attachments to the same file. OtherWorkstation
 * keeps a transaction open until letGo or commitHeld. dumpTables turns user tables into sorted
 * text for comparison.
 */
#include "tests/support/test_database.h"

#include "db/base_schema.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <stdexcept>

namespace testsupport {
namespace {

// The base database of this test run, built on first use.
QString templateDatabase()
{
    // The folder and path are function statics, so the base database is created on the first call
    // and each later call returns the same file.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("base.fdb"));
        db::createBaseDatabase(p, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
        return p;
    }();
    return path;
}

} // namespace

// The supported-version template, built from the base one by the upgrade run
// (tests/support/upgraded_template.cpp).
QString upgradedTemplateDatabase(const std::function<QString()>& baseTemplate);

// All reads share one transaction, over user tables only: system tables and views are excluded.
QStringList dumpTables(fb::Database& db)
{
    fb::Transaction tr(db);
    tr.start();
    QStringList tables;
    {
        fb::Query q(db, tr);
        q.sql << QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
                                "order by rdb$relation_name");
        q.execute();
        for (; !q.eof(); q.next())
            tables << q.field(0).asString();
    }
    QStringList dump;
    for (const QString& table : tables) {
        fb::Query q(db, tr);
        q.sql << QStringLiteral("select * from \"%1\"").arg(table);
        q.execute();
        QStringList rows;
        for (; !q.eof(); q.next()) {
            QStringList values;
            for (int i = 0; i < q.fieldCount(); ++i)
                values << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            rows << values.join(QLatin1Char('|'));
        }
        // Sorting the rows makes the dump independent of storage order. Each table contributes a
        // header line with its row count, followed by its rows.
        rows.sort();
        dump << QStringLiteral("%1: %2 rows").arg(table).arg(rows.size()) << rows;
    }
    tr.commit();
    return dump;
}

QStringList loginParams()
{
    return {QStringLiteral("USER_NAME=%1").arg(QLatin1String(kUser)),
            QStringLiteral("PASSWORD=%1").arg(QLatin1String(kPassword)), QStringLiteral("lc_ctype=WIN1250")};
}

TestDatabase::TestDatabase(Level level)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.filePath(QStringLiteral("test.fdb"));
    // The supported-level template is built from the base one, so its builder gets
    // templateDatabase as its source.
    const QString source =
        level == Level::Base ? templateDatabase() : upgradedTemplateDatabase(templateDatabase);
    if (!QFile::copy(source, m_path))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    // m_db is the fixture's own attachment, used by exec and scalar. Further attachAgain calls act
    // as other users.
    m_db = attachAgain();
}

TestDatabase::~TestDatabase()
{
    // The destructor body runs before any member is destroyed, so the attachment is closed while
    // the copied file still exists.
    m_db.reset();
}

std::unique_ptr<fb::Database> TestDatabase::attachAgain() const
{
    auto db = std::make_unique<fb::Database>();
    db->databaseName = m_path;
    db->params = loginParams();
    db->open();
    return db;
}

void TestDatabase::exec(const QString& sql)
{
    execCommitted(*m_db, sql);
}

void execCommitted(fb::Database& attachment, const QString& sql)
{
    fb::Transaction tr(attachment);
    tr.start();
    fb::Query q(attachment, tr);
    q.paramCheck = false;
    q.sql << sql;
    q.execute();
    q.close();
    tr.commit();
}

void OtherWorkstation::hold(const QString& sql)
{
    // Each hold starts a new transaction. It stays open after the query closes, keeping the
    // statement's locks until letGo rolls it back or commitHeld commits it.
    m_held = std::make_unique<fb::Transaction>(*m_db);
    m_held->start();
    fb::Query q(*m_db, *m_held);
    q.paramCheck = false;
    q.sql << sql;
    q.execute();
    q.close();
}

void OtherWorkstation::letGo()
{
    m_held->rollback();
}

void OtherWorkstation::commitHeld()
{
    m_held->commit();
}

QVariant TestDatabase::scalar(const QString& sql)
{
    fb::Transaction tr(*m_db);
    tr.start();
    fb::Query q(*m_db, tr);
    q.paramCheck = false;
    q.sql << sql;
    q.execute();
    // Only the first column of the first row is read. An empty result gives a null QVariant.
    const QVariant v = q.eof() ? QVariant() : q.field(0).asVariant();
    q.close();
    tr.commit();
    return v;
}

} // namespace testsupport
