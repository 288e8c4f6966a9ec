/*
 * Runs the checks and loads that follow the main database connection. IBDAfterConnect reads the
 * schema version, offers the upgrade window when it is too low and stops on a mismatch. It then
 * checks the server library version. After that, in one unit of work, it clears the scratch table,
 * repairs the servis_id generator and loads settings, rights and the workstation mark through the
 * same query. Every stop shows its own message and returns EndProgram for the caller.
 */
#include "shell/after_connect.h"

#include "core/workstation.h"

#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/messages.h"
#include "core/unit_of_work.h"
#include "shell/upgrade_runner.h"
#include "shell/upgrade_window.h"

#include <QStringList>

namespace shell {
namespace {

constexpr int kUdfMajor = 1;
constexpr int kUdfMinor = 4;

void showVersionMessage(int code, int databaseVersion, int supportedVersion)
{
    QString text;
    GetErrorMessageString(code, text);
    text = QString::asprintf(text.toUtf8().constData(), databaseVersion, supportedVersion);
    RedMessagedlg(text, mtError, mbOK, 0, mrOk);
}

// Marks of other workstations stay while anyone else is attached.
void emptyTempSpracuj(fb::Database& IBD, fb::Query& ibs)
{
    // Rows and the generator are reset only when this connection is the sole attachment; otherwise
    // nothing is touched.
    if (IBD.attachmentCount() != 1)
        return;
    ibs.sql = QStringList{QStringLiteral("delete from temp_spracuj")};
    ibs.execute();
    ibs.close();
    ibs.sql = QStringList{QStringLiteral("set generator temp_spracuj_id to 0")};
    ibs.execute();
    ibs.close();
}

// servis_id may have fallen behind the keys already used; new jobs would then collide.
void repairServisGenerator(fb::Query& ibs)
{
    int maxKey = 0;
    ibs.sql = QStringList{QStringLiteral("select max(jedin) from servis")};
    ibs.execute();
    if (ibs.isOpen() && !ibs.eof())
        maxKey = ibs.field(0).isNull() ? 0 : ibs.field(0).asInt();
    ibs.close();
    ibs.sql = QStringList{QStringLiteral("select gen_id(servis_id,0) from rdb$database")};
    ibs.execute();
    const qint64 generator = ibs.eof() ? 0 : ibs.field(0).asInt64();
    ibs.close();
    // Example: max(jedin) 120 and generator 100 move the generator to 120, so its next value is
    // 121. An empty table counts as 0, and a generator already ahead is left alone.
    if (generator < maxKey) {
        ibs.sql = QStringList{QStringLiteral("set generator servis_id to ") + QString::number(maxKey)};
        ibs.execute();
        ibs.close();
    }
}

} // namespace

bool vermoUdfVersionAccepted(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    const int major = parts.value(0).trimmed().toInt();  // not a number reads as 0
    const int minor = parts.value(1).trimmed().toInt();
    return major > kUdfMajor || (major == kUdfMajor && minor >= kUdfMinor);
}

bool VersionReadable(fb::Database& IBD, fb::Transaction& IBDT)
{
    bool readable = true;
    const auto read = [&] {
        fb::Query q(IBD, IBDT);
        q.sql << QStringLiteral("select max(VERSION) FROM DATABASE_UPDATES");
        q.execute();
        q.close();
    };
    const auto report = [&](const std::exception& error) {
        // Errors other than fb::Error are not handled here; returning false leaves them to
        // RunUnitOfWork.
        const auto* e = dynamic_cast<const fb::Error*>(&error);
        if (!e)
            return false;
        if (e->hasCode(335544580))  // table unknown
            return true;
        readable = false;
        QString user;
        // The user name is the text after "USER_NAME=" (10 characters) in the connection
        // parameters; the last such line wins.
        for (const QString& line : IBD.params)
            if (line.startsWith(QLatin1String("USER_NAME="), Qt::CaseInsensitive))
                user = line.mid(10);
        ErrorMessage(3036, mtError, QStringList{user, e->message()});
        return true;
    };
    core::RunUnitOfWork(IBDT, read, core::UnitEnd::Commit, core::ErrorHandling{.report = report});
    return readable;
}

AfterConnectResult Kontrola_Vermo_UDF(fb::Database& IBD, fb::Transaction& IBDT)
{
    bool accepted = false;
    const auto read = [&] {
        fb::Query ibs(IBD, IBDT);
        ibs.sql << QStringLiteral("select vermo_udf_version() from rdb$database");
        ibs.execute();
        if (!ibs.eof())
            accepted = vermoUdfVersionAccepted(ibs.field(0).asString());
        ibs.close();
    };
    // Not declared or not loadable: the same verdict as too old.
    const auto notLoadable = [&](const std::exception& error) {
        // Any failure leaves the library unaccepted. A database error counts as handled, so the
        // user sees ERR3020 instead of the error itself.
        accepted = false;
        return dynamic_cast<const fb::Error*>(&error) != nullptr;
    };
    core::RunUnitOfWork(IBDT, read, core::UnitEnd::Commit, core::ErrorHandling{.report = notLoadable});
    if (accepted)
        return AfterConnectResult::Continue;
    QString text;
    GetErrorMessageString(3020, text);
    RedMessagedlg(QString::asprintf(text.toUtf8().constData(), kUdfMajor, kUdfMinor), mtError, mbOK, 0, mrOk);
    return AfterConnectResult::EndProgram;
}

AfterConnectResult IBDAfterConnect(AfterConnectContext& ctx)
{
    const int supported = ctx.supportedVersion;
    if (!VersionReadable(ctx.IBD, ctx.IBDT))
        return AfterConnectResult::EndProgram;
    int databaseVersion = ZistiVerziu(ctx.IBDT);

    if (databaseVersion < supported) {
        if (ctx.showUpgradeWindow) {
            ctx.showUpgradeWindow();
        } else {
            TfrmUpdate frmUpdate(ctx.IBD);
            frmUpdate.showModally();
        }
        // The version is read again because the upgrade window may have run no scripts or only
        // some of them.
        databaseVersion = ZistiVerziu(ctx.IBDT);
        if (databaseVersion < supported) {
            showVersionMessage(3010, databaseVersion, supported);
            return AfterConnectResult::EndProgram;
        }
    }
    // A database newer than this program supports is refused too, whether or not an upgrade ran.
    if (databaseVersion > supported) {
        showVersionMessage(3009, databaseVersion, supported);
        return AfterConnectResult::EndProgram;
    }

    // The version function comes with script 1.
    if (supported > 1 && Kontrola_Vermo_UDF(ctx.IBD, ctx.IBDT) == AfterConnectResult::EndProgram)
        return AfterConnectResult::EndProgram;

    // All five steps share one query and the transaction IBDT within a single unit of work.
    core::RunUnitOfWork(ctx.IBDT, [&] {
        fb::Query ibs(ctx.IBD, ctx.IBDT);
        emptyTempSpracuj(ctx.IBD, ibs);
        repairServisGenerator(ibs);
        NacitajNastavenia(ibs, ctx.settings);
        NacitajPristupy(ibs, ctx.computerName, ctx.rights);
        OznacPracovisko(ibs, ctx.computerName);
        ibs.close();
    });
    return AfterConnectResult::Continue;
}

} // namespace shell
