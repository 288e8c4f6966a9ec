// The read-only database user of the administrators' guide: the server, not
// the program, refuses its writes.
#include "db/sql_script.h"
#include "platform/fb/error.h"
#include "tests/support/test_database.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A statement run as user in a transaction of its own; the server's error code, 0 when it went through.
long runAs(const testsupport::TestDatabase& t, const QString& user, const QString& sql)
{
    fb::Database db;
    db.databaseName = t.path();
    db.params = {u"USER_NAME="_s + user, u"PASSWORD=x"_s, u"lc_ctype=WIN1250"_s};
    db.open();
    fb::Transaction tr(db);
    tr.start();
    fb::Query q(db, tr);
    q.paramCheck = false;
    q.sql << sql;
    try {
        q.execute();
        q.close();
        tr.commit();
    } catch (const fb::Error& e) {
        tr.rollback();
        return e.errorCode();
    }
    return 0;
}

TEST(ReadOnlyUser, ReadsEverythingAndPrintsButTheServerRefusesItsWrites)
{
    testsupport::TestDatabase t(testsupport::TestDatabase::Level::Supported);
    t.exec(u"insert into adresar (jedin, meno) values (1, 'Adam')"_s);
    QFile script(QStringLiteral(READ_ONLY_SQL));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    db::runScript(t.db(), QString::fromUtf8(script.readAll()));

    constexpr long kNoPermission = 335544352;
    struct Case {
        QString sql;
        long error;
    } cases[] = {
        {u"select count(*) from adresar"_s, 0},
        {u"select count(*) from pristupy"_s, 0},
        {u"insert into temp_spracuj (jedin,cislo,zaradenie,connection_id) "
         "values (gen_id(temp_spracuj_id,1),1,'x',current_connection)"_s, 0},
        {u"delete from temp_spracuj where connection_id=current_connection"_s, 0},
        {u"insert into adresar (jedin, meno) values (2, 'Eva')"_s, kNoPermission},
        {u"update adresar set meno='Iný' where jedin=1"_s, kNoPermission},
        {u"delete from adresar"_s, kNoPermission},
        {u"update pristupy set pristupy_update=1"_s, kNoPermission},
        {u"execute procedure nastavenia_zapis('OBJEDNAVKY_DESC','',1)"_s, kNoPermission},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runAs(t, u"PREDAJNA"_s, c.sql), c.error) << c.sql.toStdString();
    // A user nobody granted anything may not even read.
    EXPECT_EQ(runAs(t, u"INY"_s, u"select count(*) from adresar"_s), kNoPermission);
    EXPECT_EQ(t.scalar(u"select meno from adresar where jedin=1"_s).toString(), u"Adam"_s);
}

} // namespace
