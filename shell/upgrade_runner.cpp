/*
 * Holds the parts of the database upgrade that the upgrade window and the command line share.
 * UpgradeRun owns one transaction, ibt1, set up with the upgrade parameters. run first checks that
 * only this attachment is connected. It then calls UpdateDatabase for each version from the
 * current one plus one up to supported, stopping at the first that is not in place. Each
 * UpdateDatabase reads the current version, runs the catalogue's script for the next version and
 * records it in DATABASE_UPDATES before committing. Progress goes through the log callback; errors
 * go to RedMessagedlg and VypisChybu.
 */
#include "shell/upgrade_runner.h"

#include "db/upgrade_catalogue.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "core/messages.h"
#include "core/file_version.h"
#include "core/program_config.h"
#include "core/database_error_report.h"
#include "core/unit_of_work.h"

#include <QCoreApplication>

namespace shell {

void AttachAs(fb::Database& database, const QString& name, const QString& user, const QString& password)
{
    TProgramConfig login;
    login.Database = name;
    login.UserName = user;
    login.Password = password;
    core::ApplyLogin(login, database);
    database.open();
}

int SupportedVersion()
{
    int major = 0, minor = 0, release = 0, build = 0;
    QString text;
    if (GetFileVer(QCoreApplication::applicationFilePath(), major, minor, release, build, text))
        return release;
    // A program without its version section (tests, tools) supports what it was built with.
    return VOVEZADUVA_VERSION_RELEASE;
}

int ZistiVerziu(fb::Transaction& transaction)
{
    int version = 0;
    // The read runs as a unit of work that ends by committing the transaction.
    const auto read = [&] {
        fb::Query q(transaction.database(), transaction);
        q.sql << QStringLiteral("select max(VERSION) FROM DATABASE_UPDATES");
        q.execute();
        if (!q.eof())
            version = q.field(0).isNull() ? 0 : q.field(0).asInt();
        q.close();
    };
    // Any failure resets the version to 0, so a missing table reads as version 0. The handler
    // tells RunUnitOfWork whether the error was a database error.
    const auto unreadable = [&](const std::exception& error) {
        version = 0;
        return dynamic_cast<const fb::Error*>(&error) != nullptr;
    };
    core::RunUnitOfWork(transaction, read, core::UnitEnd::Commit, core::ErrorHandling{.report = unreadable});
    return version;
}

QString catalogueCountMessage(int rows, int supported)
{
    // rows is the catalogue's script count and supported is the version to reach. The \r\n breaks
    // suit the dialog; the console presenter turns them into \n.
    return QString::asprintf("Chyba v \"update resource\"! (ResCount=%d ; V3=%d).\r\n\r\nProgram bude ukončený.", rows,
                             supported);
}

QString formatLimitMessage()
{
    return QStringLiteral("Nie je možné aktualizovať databázu. Musíte vykonať:\r\n\r\n1. Zálohovanie databázy\r\n"
                          "2. Obnovu databázy zo zálohy\r\n3. Aktualizáciu databázy");
}

UpgradeRun::UpgradeRun(fb::Database& database, const db::MemoryTable& md, std::function<void(const QString&)> log)
    : ibt1(database)
    , m_db(database)
    , m_md(md)
    , m_log(std::move(log))
{
    // A snapshot, as always, but a workstation that attached after the check
    // and holds a lock stops the script after a while instead of for ever.
    ibt1.params = kUpgradeTransaction;
}

int UpgradeRun::ZistiVerziu()
{
    return shell::ZistiVerziu(ibt1);
}

bool UpgradeRun::UpdateDatabase(int version)
{
    // Only the next version is applied. With current 5, version 5 or lower is already in place
    // (true), 6 is applied, and 7 or higher would leave a gap and is refused (false).
    const int current = ZistiVerziu();
    if (version - 1 < current)
        return true;
    if (version - 1 > current)
        return false;

    QString script;
    bool applied = false;
    // The work ends the transaction itself: committed, or rolled back when
    // there is no script to run.
    const auto apply = [&] {
        fb::Query ib1(m_db, ibt1);
        ib1.sql << QStringLiteral("select max(rdb$format) from rdb$relations");
        ib1.execute();
        // The highest metadata format over all tables, read in the same transaction as the script.
        const int format = ib1.eof() ? 0 : ib1.field(0).asInt();
        ib1.close();
        // The server allows a table only so many metadata formats; a backup and
        // restore starts them again from one.
        if (format >= 200) {
            // Nothing is applied, so applied stays false and run stops at this version.
            ibt1.commit();
            RedMessagedlg(formatLimitMessage(), mtError, mbOK, 0, mrOk);
            return;
        }

        script = db::upgradeScript(m_md, version);
        // A null script means the catalogue has no row for the version. An empty one is not run
        // and not recorded either, so applied stays false in both cases.
        if (script.isNull()) {
            RedMessagedlg(kScriptNotFound, mtError, mbOK, 0, mrOk);
            ibt1.rollback();
            return;
        }
        if (script.isEmpty()) {
            ibt1.rollback();
            return;
        }

        AddItem(QString::asprintf("  --- aktualizácia na verziu %d", version));
        fb::Query ibs(m_db, ibt1);
        // Parameter checking is off for the script text, unlike the insert below, which binds
        // :VER.
        ibs.paramCheck = false;
        ibs.sql << script;
        ibs.execute();
        ibs.close();

        ib1.sql.clear();
        // The version is recorded in the same transaction as its script and committed with it, so
        // a version is either applied and recorded or neither.
        ib1.sql << QStringLiteral("insert into database_updates") << QStringLiteral("(version,updated) values(:VER,current_timestamp)");
        ib1.setParam(QStringLiteral("VER"), version);
        ib1.execute();
        ib1.close();
        ibt1.commit();
        applied = true;
    };
    // Runs first on an error; for a database error it shows the text of the script that was
    // running.
    const auto showScript = [&](const std::exception& error) {
        if (dynamic_cast<const fb::Error*>(&error))
            RedMessagedlg(QStringLiteral("Chyba v príkaze:\r\n\r\n") + script, mtError, mbOK, 0, mrOk);
    };
    const auto report = [](const std::exception& error) {
        // True only for a database error that VypisChybu recognises, that is, one for which it
        // returns nonzero.
        return dynamic_cast<const fb::Error*>(&error) && VypisChybu(error) != 0;
    };
    // KeepOpen leaves the transaction to apply, which commits or rolls back on each path it
    // finishes normally.
    core::RunUnitOfWork(ibt1, apply, core::UnitEnd::KeepOpen, {.first = showScript, .report = report});
    return applied;
}

bool UpgradeRun::run(int supported)
{
    // The closing line is logged by a destructor, so it appears on every return and also when an
    // error is rethrown.
    struct EndLine {
        UpgradeRun* run;
        ~EndLine() { run->AddItem(QStringLiteral("Aktualizácia databázy bola ukončená.")); }
    } endLine{this};

    bool completed = false;
    bool inScript = false;  // a script's errors were reported by UpdateDatabase
    try {
        AddItem(QStringLiteral("Kontrola počtu pripojených užívateľov"));
        // The server's user list shows only this attachment under SuperClassic,
        // so the attachments are counted in the monitoring tables.
        if (m_db.attachmentCount() > 1) {
            AddItem(QStringLiteral("CHYBA - Všetci musia ukončiť sprácu s programom."));
            AddItem(QStringLiteral("Po ukončení práce, znova zatlačte tlačidlo aktualizácie"));
            return false;
        }
        AddItem(QStringLiteral("--- OK"));
        // completed is set before the loop, so a database already at supported counts as done.
        // With current 42 and supported 42, no iteration runs.
        completed = true;
        for (int v = ZistiVerziu() + 1; v <= supported; ++v) {
            inScript = true;
            const bool updated = UpdateDatabase(v);
            inScript = false;
            if (!updated) {
                completed = false;
                break;
            }
        }
    } catch (const fb::Error& e) {
        // An error from inside UpdateDatabase was already shown there and is rethrown, as is one
        // that VypisChybu does not recognise. A recognised error outside a script just ends the
        // run with false.
        if (inScript || VypisChybu(e) == 0)
            throw;
        return false;
    }
    // The final read confirms the database is at exactly supported, not only that no step failed.
    return completed && ZistiVerziu() == supported;
}

} // namespace shell
