// VypisChybu: every row of its decision table, with errors raised by a real
// server wherever the embedded engine can produce them.
#include "core/database_error_report.h"

#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/messages.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/private_server.h"
#include "tests/support/test_database.h"

#include <QDir>

#include <functional>

#include <gtest/gtest.h>

using testsupport::RecordingPresenter;
using testsupport::TestDatabase;

namespace {

// Runs work and returns the database error it raised.
fb::Error raised(const std::function<void()>& work)
{
    // If work returns normally, ADD_FAILURE marks the test failed but lets it go on, so a
    // placeholder error with code 0 is returned. Any check() on it then stops at its first
    // ASSERT_EQ instead of reading a real error. Only fb::Error is caught; any other exception
    // leaves the test.
    try {
        work();
    } catch (const fb::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return fb::Error(0, 0, QString());
}

// A parent/child pair whose foreign key carries the given name.
fb::Error foreignKeyViolation(TestDatabase& tdb, const QString& constraint)
{
    // The tables are created in the given database, so each call needs a fresh TestDatabase; a
    // second call on the same one would fail at create table. Deleting the referenced parent row
    // is what raises the error, so the constraint's name ends up in the server's message.
    tdb.exec(QStringLiteral("create table t_parent (id integer not null primary key)"));
    tdb.exec(QStringLiteral("create table t_child (id integer, p integer, constraint %1 foreign key (p) "
                            "references t_parent (id))").arg(constraint));
    tdb.exec(QStringLiteral("insert into t_parent values (1)"));
    tdb.exec(QStringLiteral("insert into t_child values (1, 1)"));
    return raised([&] { tdb.exec(QStringLiteral("delete from t_parent")); });
}

// The same pair (2024, 1) is inserted twice, so the second insert breaks the named unique
// constraint. Like foreignKeyViolation it creates its own table, which is why UniqueMailNumber
// uses a second database for its second name.
fb::Error uniqueConstraintViolation(TestDatabase& tdb, const QString& constraint)
{
    tdb.exec(QStringLiteral("create table t_posta (rok integer, cislo integer, constraint %1 unique (rok, cislo))")
                 .arg(constraint));
    tdb.exec(QStringLiteral("insert into t_posta values (2024, 1)"));
    return raised([&] { tdb.exec(QStringLiteral("insert into t_posta values (2024, 1)")); });
}

// One row of the decision table. result is VypisChybu's return value and shown is the number of
// messages recorded. type, code and textStart are compared only when shown is nonzero, and
// textStart only when it is set.
struct Expected {
    int result;
    int shown;  // messages shown
    TMsgDlgType type = mtError;
    long code = 0;  // the message number shown ("Hlásenie #")
    const char* textStart = nullptr;
};

void check(const fb::Error& error, long serverCode, const Expected& expected)
{
    // The server code is asserted first, so an unexpected server error stops the test here with
    // the server's own text rather than failing later on the presenter.
    ASSERT_EQ(error.errorCode(), serverCode) << qPrintable(error.message());
    // The presenter is constructed before the call, so it records the messages VypisChybu shows;
    // for shown == 0 only the count is compared.
    RecordingPresenter rec;
    EXPECT_EQ(VypisChybu(error), expected.result);
    ASSERT_EQ(rec.count(), expected.shown);
    if (expected.shown == 0)
        return;
    EXPECT_EQ(rec.last().type, expected.type);
    EXPECT_EQ(rec.last().code, expected.code);
    if (expected.textStart) {
        EXPECT_TRUE(rec.last().text.startsWith(QString::fromUtf8(expected.textStart))) << qPrintable(rec.last().text);
    }
}

} // namespace

// Each test gets its own TestDatabase; the tests that need a second connection get it from
// attachAgain on this one.
class VypisChybu_ : public ::testing::Test {
protected:
    TestDatabase tdb;
};

TEST_F(VypisChybu_, WrongDatabasePathShowsTextAndServerWords)
{
    const fb::Error e = raised([&] {
        fb::Database db;
        // The path lies in a subfolder "missing" of the test folder, so the open has no file to
        // find.
        db.databaseName = QDir(tdb.folder()).filePath(QStringLiteral("missing/none.fdb"));
        db.params = testsupport::loginParams();
        db.open();
    });
    // In this row the return value, the shown number and the server code are all 335544344.
    check(e, 335544344, {335544344, 1, mtError, 335544344, "Hlásenie #335544344\r\n\r\nChybná cesta k databáze."});
    // A second call is recorded so the whole text can be inspected; check only looks at its start.
    RecordingPresenter rec;
    VypisChybu(e);
    EXPECT_TRUE(rec.last().text.endsWith(e.message()));
}

TEST_F(VypisChybu_, LockConflict)
{
    // A table-stability reader holds the table; a no-wait writer cannot get it.
    fb::Transaction reader(tdb.db());
    reader.params = QStringList{QStringLiteral("consistency")};
    reader.start();
    fb::Query q1(tdb.db(), reader);
    q1.sql << QStringLiteral("select count(*) from ponuky");
    q1.execute();

    // The writer gets its own attachment and transaction, so the reader's hold on ponuky applies
    // to it.
    auto other = tdb.attachAgain();
    const fb::Error e = raised([&] {
        fb::Transaction writer(*other);
        writer.params = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                    QStringLiteral("nowait")};
        writer.start();
        fb::Query q2(*other, writer);
        q2.sql << QStringLiteral("update ponuky set text = 'y'");
        q2.execute();
    });
    check(e, 335544345, {335544345, 1, mtError, 335544345, "Hlásenie #335544345\r\n\r\nNie je možné vykonať"});
    RecordingPresenter rec;
    VypisChybu(e);
    // Unlike the wrong-path row, the lock-conflict text does not carry the server's message.
    EXPECT_FALSE(rec.last().text.contains(e.message()));
    // Closing the query and rolling back releases the reader's hold before the fixture goes away.
    q1.close();
    reader.rollback();
}

// Two workstations writing one row: the server says deadlock / update conflict,
// the user reads the lock-conflict message.
TEST_F(VypisChybu_, RowConflictBetweenWorkstationsIsTheLockConflict)
{
    tdb.exec(QStringLiteral("insert into adresar (jedin, meno) values (1, 'A')"));
    const QStringList noWait{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    fb::Transaction first(tdb.db());
    first.params = noWait;
    first.start();
    fb::Query update1(tdb.db(), first);
    update1.sql << QStringLiteral("update adresar set meno = 'B' where jedin = 1");
    // first stays uncommitted after the update, so the row keeps its pending version; second,
    // started with nowait, fails at once rather than waiting.
    update1.execute();

    auto other = tdb.attachAgain();
    const fb::Error e = raised([&] {
        fb::Transaction second(*other);
        second.params = noWait;
        second.start();
        fb::Query update2(*other, second);
        update2.sql << QStringLiteral("update adresar set meno = 'C' where jedin = 1");
        update2.execute();
    });
    // The server reports 335544336 here, yet the return value and the shown number are 335544345,
    // the same as in LockConflict: VypisChybu maps this code onto the lock-conflict row.
    check(e, 335544336, {335544345, 1, mtError, 335544345, "Hlásenie #335544345\r\n\r\nNie je možné vykonať"});
    first.rollback();
}

TEST_F(VypisChybu_, DuplicateInUniqueIndexIsSilent)
{
    tdb.exec(QStringLiteral("create table t_u (a integer)"));
    tdb.exec(QStringLiteral("create unique index t_u_a on t_u (a)"));
    tdb.exec(QStringLiteral("insert into t_u values (1)"));
    const fb::Error e = raised([&] { tdb.exec(QStringLiteral("insert into t_u values (1)")); });
    // Result 0 and no message: this error is left entirely to the caller.
    check(e, 335544349, {0, 0});
}

TEST_F(VypisChybu_, ForeignKeysOfTheAddressBook)
{
    // Each named key gives its message as a warning; an unknown key is left to the caller.
    struct Case {
        const char* constraint;
        int message;
    } cases[] = {
        {"FK_OBJEDNAVKY_ADRESAR", 2002}, {"FK_OBJEDNAVKY_ARCHIV_ADRESAR", 2003}, {"FK_REKLAMACIE_ADRESAR", 2004},
        {"FK_SERVIS_ADRESAR", 2005},     {"FK_VYROBNE_CISLA_ADRESAR", 2006},     {"FK_DENNIK_DRUH_DOKLADU", 2008},
        {"FK_POSTA_POSTA_ZNACKY", 2020}, {"FK_INE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constraint);
        // A fresh database per case lets foreignKeyViolation create its tables again.
        TestDatabase own;
        // The base schema already holds the two order keys; name ours apart and
        // put the wanted name into the server's text by the constraint itself.
        const QString name = QString::fromLatin1(c.constraint);
        const bool inBase = name == QLatin1String("FK_OBJEDNAVKY_ADRESAR")
                            || name == QLatin1String("FK_OBJEDNAVKY_ARCHIV_ADRESAR");
        fb::Error e(0, 0, QString());
        if (inBase) {
            // The two names already in the base schema cannot be created a second time, so their
            // real tables are used: an address row, a row referencing it, then deleting the
            // address raises the violation.
            const QString table = name == QLatin1String("FK_OBJEDNAVKY_ADRESAR") ? QStringLiteral("objednavky")
                                                                                 : QStringLiteral("objednavky_archiv");
            // The address trigger needs the server library; this row goes in around it.
            own.exec(QStringLiteral("alter trigger ADRESAR_BIU inactive"));
            own.exec(QStringLiteral("insert into adresar (jedin, meno) values (1, 'Novák')"));
            own.exec(QStringLiteral("insert into %1 (jedin, adresar, stav) values (1, 1, 9)").arg(table));
            e = raised([&] { own.exec(QStringLiteral("delete from adresar")); });
        } else {
            e = foreignKeyViolation(own, name);
        }
        // Every case relies on the constraint name appearing in the server's text; this stops the
        // case before check if it does not.
        ASSERT_TRUE(e.message().contains(name));
        // A known name returns its message number and shows it once as a warning; FK_INE returns 0
        // and shows nothing.
        if (c.message)
            check(e, 335544466, {c.message, 1, mtWarning, c.message, nullptr});
        else
            check(e, 335544466, {0, 0});
        if (c.message) {
            RecordingPresenter rec;
            VypisChybu(e);
            QString body;
            // The body comes from the program's message table, so the whole text must be exactly
            // the header, a blank line and that body, with nothing from the server, e.g. "Hlásenie
            // #2002\r\n\r\n" followed by the text for 2002.
            GetErrorMessageString(c.message, body);
            EXPECT_EQ(rec.last().text, QStringLiteral("Hlásenie #%1\r\n\r\n").arg(c.message) + body);
        }
    }
}

TEST_F(VypisChybu_, AChosenEntryGoneBeforeTheInsertOrUpdateIsNoDeleteMessage)
{
    // The key named for a delete message refuses a row whose customer is gone:
    // the user is told the entry is not in the list, and which column it was.
    tdb.exec(QStringLiteral("alter trigger ADRESAR_BIU inactive"));
    tdb.exec(QStringLiteral("insert into adresar (jedin, meno) values (1, 'Novák')"));
    tdb.exec(QStringLiteral("insert into objednavky (jedin, adresar, stav) values (1, 1, 9)"));
    // Customers 99 and 98 were never inserted, so the key refuses the child row itself rather than
    // a delete of its parent.
    const fb::Error inserted =
        raised([&] { tdb.exec(QStringLiteral("insert into objednavky (jedin, adresar, stav) values (2, 99, 9)")); });
    const fb::Error updated =
        raised([&] { tdb.exec(QStringLiteral("update objednavky set adresar = 98 where jedin = 1")); });
    const fb::Error deleted = raised([&] { tdb.exec(QStringLiteral("delete from adresar")); });
    // The insert and the update must give the same result: the entry-not-found error, with ADRESAR
    // as the missing column.
    for (const fb::Error* e : {&inserted, &updated}) {
        ASSERT_TRUE(e->message().contains(QLatin1String("FK_OBJEDNAVKY_ADRESAR"))) << qPrintable(e->message());
        check(*e, 335544466,
              {kEntryNotFound, 1, mtError, kEntryNotFound, "Hlásenie #1019\r\n\r\nZadaný údaj sa nenachádza v číselníku!"});
        EXPECT_EQ(MissingReferenceColumn(*e), QStringLiteral("ADRESAR"));
    }
    // The same key breaks on the delete of the parent, which gives the delete warning 2002, and no
    // column is named.
    check(deleted, 335544466, {2002, 1, mtWarning, 2002, nullptr});
    EXPECT_EQ(MissingReferenceColumn(deleted), QString());
}

TEST(VypisChybuServer, LoginRejectedIsAWarningWithMinusOne)
{
    // The embedded engine trusts every login; a server of our own checks it.
    if (!testsupport::PrivateServer::available())
        GTEST_SKIP() << "firebird3.0-server is not installed";
    testsupport::PrivateServer server;
    const fb::Error e = raised([&] {
        fb::Database db;
        db.databaseName = server.databaseName(server.folder() + QStringLiteral("/none.fdb"));
        // The password given here is one the private server is expected to refuse.
        db.params = QStringList{QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=zle"),
                                QStringLiteral("lc_ctype=WIN1250")};
        db.open();
    });
    // This row returns -1 while the shown number is the server code, as a warning.
    check(e, 335544472, {-1, 1, mtWarning, 335544472, "Hlásenie #335544472\r\n\r\nUživateľské meno alebo heslo"});
}

TEST_F(VypisChybu_, OrderDeleteException)
{
    tdb.exec(QStringLiteral("insert into objednavky (jedin, stav) values (7, 0)"));
    const fb::Error e = raised([&] { tdb.exec(QStringLiteral("delete from objednavky where jedin = 7")); });
    // The order with stav 0 refuses its delete through a database exception, which is shown as
    // message 2001.
    check(e, 335544517, {2001, 1, mtError, 2001, "Hlásenie #2001\r\n\r\nNie je možné vymazať objednávku"});

    // A second exception carries the same server code but gives 0 and no message, so the row
    // depends on which exception was raised and not on the code alone.
    tdb.exec(QStringLiteral("create exception INE_VYNIMKA 'iná'"));
    const fb::Error other = raised([&] {
        tdb.exec(QStringLiteral("execute block as begin exception INE_VYNIMKA; end"));
    });
    check(other, 335544517, {0, 0});
}

TEST_F(VypisChybu_, InvalidSqlShowsServerWordsAndIsNotHandled)
{
    const fb::Error e = raised([&] { tdb.exec(QStringLiteral("selec * form nic")); });
    // Result 0 even though one message is shown: the text is reported but the error counts as
    // unhandled.
    check(e, 335544569, {0, 1, mtError, 335544569, "Hlásenie #335544569\r\n\r\nNeplatný príkaz SQL."});
    RecordingPresenter rec;
    VypisChybu(e);
    // The server's message follows a line of dashes and a blank line.
    EXPECT_TRUE(rec.last().text.endsWith(QStringLiteral("-----------------\r\n\r\n") + e.message()));
}

TEST_F(VypisChybu_, UniqueMailNumber)
{
    TestDatabase other;
    check(uniqueConstraintViolation(tdb, QStringLiteral("UK_POSTA_ROK_CISLO")), 335544665,
          {2007, 1, mtError, 2007, "Hlásenie #2007\r\n\r\nZadané číslo pošty je už evidované."});
    // Any other unique constraint name gives 0 and shows nothing.
    check(uniqueConstraintViolation(other, QStringLiteral("UK_INE")), 335544665, {0, 0});
}

TEST_F(VypisChybu_, IndexInUseShowsTextAndServerWords)
{
    tdb.exec(QStringLiteral("create table t_i (a integer)"));
    tdb.exec(QStringLiteral("create index t_i_a on t_i (a)"));
    fb::Transaction user(tdb.db());
    user.start();
    fb::Query inUse(tdb.db(), user);
    inUse.sql << QStringLiteral("select * from t_i where a = 1");
    inUse.execute();
    // The open query in the uncommitted transaction keeps the index in use, so the drop fails.
    const fb::Error e = raised([&] { tdb.exec(QStringLiteral("drop index t_i_a")); });
    check(e, 335544351, {335544351, 1, mtError, 335544351,
                         "Hlásenie #335544351\r\n\r\nNie je možné vykonať operáciu zrušenia definície indexu"});
    RecordingPresenter rec;
    VypisChybu(e);
    // Here the server's message follows just a blank line, with no dashes.
    EXPECT_TRUE(rec.last().text.endsWith(QStringLiteral("\r\n\r\n") + e.message()));
    inUse.close();
    user.rollback();
}

TEST_F(VypisChybu_, AnyOtherServerErrorIsAPlainMessageAndNotHandled)
{
    const fb::Error e = raised([&] { tdb.exec(QStringLiteral("insert into ponuky (cislo) values (1)")); });
    ASSERT_NE(e.errorCode(), 0);
    RecordingPresenter rec;
    EXPECT_EQ(VypisChybu(e), 0);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().style, MessageRequest::Style::Plain);
    // The fallback text is the server code, a blank line and the server's message, shown in the
    // plain style.
    EXPECT_EQ(rec.last().text, QStringLiteral("%1\r\n\r\n%2").arg(e.errorCode()).arg(e.message()));
}

// An overflow of a sum or product is told in the program's words; a text
// too long for its column is the same server code and stays the server's.
TEST_F(VypisChybu_, ANumericOverflowIsToldInTheProgramsWords)
{
    tdb.exec(QStringLiteral("create table t_big (b bigint, t varchar(2))"));
    // The stored value fits a bigint, but times 10 it lies beyond the bigint range (about
    // 9.22e18), so the update overflows.
    tdb.exec(QStringLiteral("insert into t_big (b) values (9000000000000000000)"));
    const fb::Error overflow = raised([&] { tdb.exec(QStringLiteral("update t_big set b=b*10")); });
    check(overflow, 335544779, {1062, 1, mtError, 1062, "Hlásenie #1062\r\n\r\nVýsledok výpočtu je väčší"});
    const fb::Error truncation = raised([&] { tdb.exec(QStringLiteral("update t_big set t='abcdef'")); });
    // The truncation error is expected as code 335544321 and returns 0. It is shown once with type
    // mtCustom and number 0, and its text begins with the code itself.
    check(truncation, 335544321, {0, 1, mtCustom, 0, "335544321"});
}

TEST(VypisChybuOther, NonDatabaseErrorIsNotTouched)
{
    RecordingPresenter rec;
    // An exception that is not a database error returns 0 and shows nothing.
    EXPECT_EQ(VypisChybu(std::runtime_error("disk full")), 0);
    EXPECT_TRUE(rec.empty());
}

TEST(PristupZamietnuty, RedErrorWithOk)
{
    RecordingPresenter rec;
    PristupZamietnuty();
    ASSERT_EQ(rec.count(), 1);
    // One message only: red style, error type, a single OK button with OK as the default answer.
    EXPECT_EQ(rec.last().style, MessageRequest::Style::Red);
    EXPECT_EQ(rec.last().text, QStringLiteral("Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."));
    EXPECT_EQ(rec.last().type, mtError);
    EXPECT_EQ(rec.last().buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(rec.last().defaultResult, mrOk);
}

TEST_F(VypisChybu_, TextTheCodePageCannotHoldIsRefusedAndNothingIsWritten)
{
    fb::Transaction t(tdb.db());
    t.params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    t.start();
    fb::Query q(tdb.db(), t);
    q.sql = {QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (1, :MENO, :MENO)")};
    // The parameter's text includes a character outside the database's code page.
    q.setParam(QStringLiteral("MENO"), QString::fromUtf8("Mesto 😀"));
    try {
        q.execute();
        ADD_FAILURE() << "the text was written";
    } catch (const std::exception& e) {
        RecordingPresenter rec;
        EXPECT_EQ(VypisChybu(e), 1045);
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().code, 1045);
        EXPECT_TRUE(rec.last().text.contains(QString::fromUtf8("😀"))) << qPrintable(rec.last().text);
    }
    t.rollback();
    // After the rollback the table must hold no rows.
    EXPECT_EQ(tdb.scalar(QStringLiteral("select count(*) from adresar")).toInt(), 0);
}
