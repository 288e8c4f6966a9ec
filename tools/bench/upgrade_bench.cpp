// Full upgrade of an empty database, 0 -> supported version: the program's
// upgrade run against isql-fb executing the same statements, one commit each.
//
//   upgrade_bench [rounds]
//
// Prints the median of each and their ratio (program / isql-fb).
#include "tools/bench/bench_support.h"
#include "db/base_schema.h"
#include "db/upgrade_catalogue.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/text_codec.h"
#include "core/messages.h"
#include "shell/upgrade_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::median;

// The same login creates the base database, opens the program's connection and goes into the
// CONNECT line of every isql script, so both sides work as the same user.
const QString kUser = QStringLiteral("SYSDBA");
const QString kPassword = QStringLiteral("masterkey");

// The catalogue's statements as an isql script: each ends with "^" and is committed.
QByteArray isqlScript(const db::MemoryTable& md, const QString& database)
{
    // SET TERM makes "^" the terminator, so a statement whose body holds semicolons reaches the
    // engine whole.
    QString script = QStringLiteral("CONNECT '%1' USER '%2' PASSWORD '%3';\nSET TERM ^ ;\n").arg(database, kUser, kPassword);
    // One step per catalogue row, from version 1 up to the last row, each followed by its own
    // COMMIT, which matches the commit per step of the program's run.
    for (int v = 1; v <= md.rowCount(); ++v) {
        QString statement = db::upgradeScript(md, v).trimmed();
        // The step's own closing semicolon is dropped, so only the "^" ends it.
        if (statement.endsWith(QLatin1Char(';')))
            statement.chop(1);
        script += statement + QStringLiteral("^\nCOMMIT^\n");
    }
    script += QStringLiteral("SET TERM ; ^\n");
    // The bytes are WIN1250, the character set isql-fb is told to use with -ch.
    return fb::toWin1250(script);
}

// The time covers connecting, the whole upgrade run and disconnecting, in milliseconds; a failed
// run ends the process, so no failed round ever reaches the median.
double timeProgram(const QString& path, const db::MemoryTable& md, int supported)
{
    QElapsedTimer timer;
    timer.start();
    fb::Database database;
    database.databaseName = path;
    database.params << QStringLiteral("USER_NAME=") + kUser << QStringLiteral("PASSWORD=") + kPassword
                    << QStringLiteral("lc_ctype=WIN1250");
    database.open();
    shell::UpgradeRun run(database, md, [](const QString&) {});
    if (!run.run(supported)) {
        std::fprintf(stderr, "the upgrade run failed\n");
        std::exit(1);
    }
    database.close();
    return timer.nsecsElapsed() / 1e6;
}

// The time runs from process start to exit, so isql-fb's own start-up and connect count too; the
// exit code is checked only after the clock is read.
double timeIsql(const QString& scriptFile)
{
    QElapsedTimer timer;
    timer.start();
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                                           QStringLiteral("WIN1250"), QStringLiteral("-i"), scriptFile});
    isql.waitForFinished(-1);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (isql.exitCode() != 0) {
        std::fprintf(stderr, "isql-fb failed:\n%s\n", isql.readAllStandardError().constData());
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
    // At least one round; a non-numeric argument gives atoi 0 and so one round, and no argument
    // gives five.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    bench::StderrMessages presenter;
    setMessagePresenter(&presenter);

    db::MemoryTable md;
    db::loadUpgradeCatalogue(md);
    // The target version is the catalogue's row count, so both sides run every step from 0.
    const int supported = md.rowCount();

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.fdb"));
    // The base database is created once; each round copies it twice, so both sides start from
    // identical files.
    db::createBaseDatabase(base, kUser, kPassword);

    std::vector<double> program, isql;
    for (int i = 0; i < rounds; ++i) {
        const QString a = dir.filePath(QStringLiteral("program%1.fdb").arg(i));
        const QString b = dir.filePath(QStringLiteral("isql%1.fdb").arg(i));
        QFile::copy(base, a);
        QFile::copy(base, b);
        // The copies are made owner read-write so the engine can open them for writing, whatever
        // permissions the copy carried over.
        QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(b, QFile::ReadOwner | QFile::WriteOwner);
        const QString scriptFile = dir.filePath(QStringLiteral("isql%1.sql").arg(i));
        QFile script(scriptFile);
        script.open(QIODevice::WriteOnly);
        // The script names copy b, so isql-fb never touches the program's copy a.
        script.write(isqlScript(md, b));
        script.close();
        // Alternate the order so neither side always meets a warm cache.
        if (i % 2 == 0) {
            program.push_back(timeProgram(a, md, supported));
            isql.push_back(timeIsql(scriptFile));
        } else {
            isql.push_back(timeIsql(scriptFile));
            program.push_back(timeProgram(a, md, supported));
        }
    }
    const double p = median(program);
    const double q = median(isql);
    std::printf("upgrade 0 -> %d, median of %d rounds\n", supported, rounds);
    std::printf("  program upgrade run: %8.1f ms\n", p);
    std::printf("  isql-fb:             %8.1f ms\n", q);
    // A ratio above 1 means the program's run was slower than isql-fb; the target is at most 1.5.
    std::printf("  ratio program/isql:  %8.2f (target <= 1.50)\n", p / q);
    return 0;
}
