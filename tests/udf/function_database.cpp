/*
 * Builds the databases the library tests run against and runs single statements on them.
 * declareFunctions picks one of two declaration scripts by interface and runs each statement in a
 * committed transaction of its own. FunctionDatabase creates a fresh file in its temporary folder,
 * attaches with the shared test login and declares the functions at once, so later selects can
 * call them. select turns engine errors into an Outcome, while exec lets them propagate.
 */
#include "function_database.h"

#include "tests/support/test_database.h"

#include "db/sql_script.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QFile>

#include <stdexcept>

namespace udftest {

std::ostream& operator<<(std::ostream& out, Interface i) { return out << (i == Interface::Udf ? "UDF" : "UDR"); }

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    if (o.error)
        return out << "error: " << o.error->toStdString();
    if (!o.bytes)
        return out << "NULL";
    // Long results, such as those of the big blob tests, print only their size so that a failed
    // comparison stays readable.
    if (o.bytes->size() > 200)
        return out << o.bytes->size() << " bytes";
    return out << '"' << o.bytes->toStdString() << "\" (" << o.bytes->toHex(' ').toStdString() << ')';
}

void declareFunctions(fb::Database& database, Interface i)
{
    const char* path = i == Interface::Udf ? VERMO_UDF_SQL : VERMO_UDR_SQL;
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("cannot read ") + path);
    for (const QString& statement : db::splitScript(QString::fromUtf8(f.readAll()))) {
        // The script's own COMMIT statements are skipped because every statement is already
        // committed in its own transaction.
        if (statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)
            continue;
        fb::Transaction tr(database);
        tr.start();
        fb::Query q(database, tr);
        q.paramCheck = false;
        q.sql << statement;
        q.execute();
        q.close();
        tr.commit();
    }
}

FunctionDatabase::FunctionDatabase(Interface i)
    : m_interface(i)
{
    const QString path = m_dir.filePath(QStringLiteral("functions.fdb"));
    fb::Database::createDatabase(path, QString::fromLatin1(testsupport::kUser),
                                 QString::fromLatin1(testsupport::kPassword));
    m_db.databaseName = path;
    m_db.params = testsupport::loginParams();
    m_db.open();
    declareFunctions(m_db, i);
}

Outcome FunctionDatabase::select(const QString& sql, const QVariantMap& params)
{
    fb::Transaction tr(m_db);
    tr.start();
    try {
        fb::Query q(m_db, tr);
        q.sql << sql;
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        Outcome o;
        // An empty result and a NULL first column both leave bytes empty, so the two read the same
        // as NULL.
        if (!q.eof() && !q.field(0).isNull())
            o.bytes = q.field(0).asBytes();
        q.close();
        tr.commit();
        return o;
    } catch (const fb::Error& e) {
        tr.rollback();
        return {std::nullopt, e.message()};
    }
}

void FunctionDatabase::exec(const QString& sql, const QVariantMap& params)
{
    fb::Transaction tr(m_db);
    tr.start();
    fb::Query q(m_db, tr);
    q.sql << sql;
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    q.close();
    tr.commit();
}

}  // namespace udftest
