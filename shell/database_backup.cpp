#include "shell/database_backup.h"

#include "core/program_config.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {
namespace {

// The last lines the server writes after a complete backup and restore.
const QLatin1String kBackupComplete("closing file, committing, and finishing");
const QLatin1String kRestoreComplete("finishing, closing, and going home");

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// A server's file name split at its last separator, whichever system wrote it.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > lastSeparator(name) + 1 ? name.left(dot) : name;
}

QString hostPrefix(const BackupTarget& target)
{
    return target.login.host.isEmpty() ? QString() : target.login.host + QLatin1Char(':');
}

// Runs a service and keeps its output, still passing each line on.
QStringList collect(const fb::LineCallback& onLine, const std::function<void(const fb::LineCallback&)>& run)
{
    QStringList lines;
    run([&](const QString& line) {
        lines << line;
        if (onLine)
            onLine(line);
    });
    return lines;
}

bool endsWith(const QStringList& lines, QLatin1String text)
{
    for (qsizetype i = lines.size() - 1; i >= 0 && i >= lines.size() - 3; --i) {
        if (lines[i].contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QByteArray sha256Of(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return hash.result().toHex();
}

void removeQuietly(const QString& file)
{
    if (!file.isEmpty() && QFileInfo::exists(file))
        QFile::remove(file);
}

// Attaches the restored file and reads what a working database must give:
// online, its version, every table's rows. Returns what was found, or throws
// BackupRefused saying what is wrong.
QString checkRestored(const BackupTarget& target, const QString& file)
{
    TProgramConfig login;
    login.Database = hostPrefix(target) + file;
    login.UserName = target.login.user;
    login.Password = target.login.password;
    fb::Database db;
    core::ApplyLogin(login, db);
    try {
        db.open();
        fb::Transaction tr(db);
        tr.params = QStringList{QStringLiteral("read"), QStringLiteral("concurrency"), QStringLiteral("nowait")};
        tr.start();
        auto scalar = [&](const QString& sql) {
            fb::Query q(db, tr);
            q.sql << sql;
            q.execute();
            return q.eof() || q.field(0).isNull() ? 0LL : q.field(0).asInt64();
        };
        if (scalar(QStringLiteral("select mon$shutdown_mode from mon$database")) != 0)
            throw BackupRefused(QStringLiteral("obnovená databáza zostala vypnutá (shutdown)"));
        const qint64 version = scalar(QStringLiteral("select max(version) from database_updates"));
        QStringList tables;
        {
            fb::Query q(db, tr);
            q.sql << QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                    "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null");
            q.execute();
            for (; !q.eof(); q.next())
                tables << q.field(0).asString();
        }
        qint64 rows = 0;
        for (const QString& table : tables)
            rows += scalar(QStringLiteral("select count(*) from \"%1\"").arg(table));
        tr.commit();
        return QStringLiteral("Kontrola obnovenej databázy: verzia %1, tabuliek %2, riadkov %3.")
            .arg(version)
            .arg(tables.size())
            .arg(rows);
    } catch (const fb::Error& e) {
        throw BackupRefused(QStringLiteral("obnovenú databázu nie je možné čítať: %1").arg(e.message()));
    }
}

} // namespace

BackupTarget backupTargetOf(const QString& databaseName, const QString& user, const QString& password)
{
    BackupTarget target;
    fb::splitDatabasePath(databaseName, target.login.host, target.databaseFile);
    target.login.user = user;
    target.login.password = password;
    return target;
}

QString checksumFileOf(const QString& backupFile)
{
    return backupFile + QStringLiteral(".sha256");
}

ChecksumState checkChecksum(const QString& backupFile)
{
    QFile f(checksumFileOf(backupFile));
    if (!f.open(QIODevice::ReadOnly))
        return ChecksumState::Missing;
    const QByteArray expected = f.readLine().trimmed().split(' ').value(0).toLower();
    return !expected.isEmpty() && sha256Of(backupFile) == expected ? ChecksumState::Matches : ChecksumState::Differs;
}

void backupDatabase(const BackupTarget& target, const QString& backupFile, const fb::LineCallback& onLine)
{
    // A checksum left from an earlier backup of the same name would vouch for the wrong file.
    removeQuietly(checksumFileOf(backupFile));
    const QStringList lines = collect(onLine, [&](const fb::LineCallback& pass) {
        fb::backupDatabase(target.login, target.databaseFile, backupFile, pass);
    });
    if (!endsWith(lines, kBackupComplete))
        throw BackupRefused(QStringLiteral("Server neohlásil dokončenie zálohy do súboru %1. Záloha nie je úplná.")
                                .arg(backupFile));
    // On a server the file may be out of this computer's reach; then it goes without a checksum.
    if (!QFileInfo::exists(backupFile))
        return;
    const QByteArray sum = sha256Of(backupFile);
    QFile f(checksumFileOf(backupFile));
    if (sum.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupRefused(QStringLiteral("Nie je možné zapísať kontrolný súčet %1.").arg(f.fileName()));
    f.write(sum + "  " + QFile::encodeName(QFileInfo(backupFile).fileName()) + '\n');
}

RestoreResult restoreDatabase(const BackupTarget& target, const QString& backupFile, const QString& safetyFolder,
                              const fb::LineCallback& onLine)
{
    const QString refused = QStringLiteral("Obnovenie databázy nebolo vykonané, aktuálna databáza zostala nezmenená.\n");
    if (checkChecksum(backupFile) == ChecksumState::Differs)
        throw BackupRefused(refused + QStringLiteral("Záložný súbor %1 nezodpovedá svojmu kontrolnému súčtu %2: "
                                                     "je poškodený alebo neúplný.")
                                          .arg(backupFile, checksumFileOf(backupFile)));

    const QString live = target.databaseFile;
    const QString base = withoutExtension(live);
    const QString restored = base + QStringLiteral("-obnova-%1.fdb").arg(stamp());
    // Reachable from here: the program can check and swap the files itself.
    const bool local = target.login.host.isEmpty();
    auto fail = [&](const QString& reason) {
        if (local)
            removeQuietly(restored);
        throw BackupRefused(refused + reason);
    };

    QStringList lines;
    try {
        lines = collect(onLine, [&](const fb::LineCallback& pass) {
            fb::restoreDatabase(target.login, backupFile, restored, false, pass);
        });
    } catch (...) {
        if (local)
            removeQuietly(restored);
        throw;
    }
    if (!endsWith(lines, kRestoreComplete))
        fail(QStringLiteral("Server neohlásil dokončenie obnovenia zo súboru %1; záložný súbor je zrejme neúplný.")
                 .arg(backupFile));
    QString found;
    try {
        found = checkRestored(target, restored);
    } catch (const BackupRefused& e) {
        fail(QStringLiteral("Záložný súbor %1 je zrejme poškodený: %2.").arg(backupFile, e.text()));
    }
    if (onLine)
        onLine(found);

    RestoreResult result;
    result.databaseFile = restored;
    if (!local)
        return result;  // the files on a server are out of reach: the user switches to the new one

    if (QFileInfo::exists(live)) {
        result.safetyCopy = QDir(safetyFolder).filePath(QFileInfo(base).fileName()
                                                        + QStringLiteral("-pred-obnovenim-%1.fbk").arg(stamp()));
        try {
            QDir().mkpath(safetyFolder);
            backupDatabase(target, result.safetyCopy, {});
        } catch (const std::exception& e) {
            const QString why = dynamic_cast<const fb::Error*>(&e)
                                    ? static_cast<const fb::Error&>(e).message()
                                    : QString::fromStdString(e.what());
            fail(QStringLiteral("Aktuálnu databázu sa nepodarilo zálohovať do %1 (%2). Ak je poškodená, "
                                "presuňte ju inam a obnovenie spustite znova.")
                     .arg(result.safetyCopy, why));
        }
        // Nobody else may be attached while the files are swapped; the server says so if someone is.
        try {
            fb::shutdownDatabase(target.login, live);
        } catch (...) {
            removeQuietly(restored);
            throw;
        }
        const QString old = base + QStringLiteral("-nahradena-%1.fdb").arg(stamp());
        if (!QFile::rename(live, old)) {
            fb::bringDatabaseOnline(target.login, live);
            return result;
        }
        if (!QFile::rename(restored, live)) {
            QFile::rename(old, live);
            fb::bringDatabaseOnline(target.login, live);
            return result;
        }
        // The safety copy is the way back; the replaced file is not kept twice.
        QFile::remove(old);
    } else if (!QFile::rename(restored, live)) {
        return result;
    }
    result.databaseFile = live;
    result.replaced = true;
    return result;
}

QString restoredBesideMessage(const RestoreResult& result)
{
    return QStringLiteral("Databáza bola obnovená do súboru %1, aktuálna databáza zostala nezmenená. "
                          "Ak chcete pracovať s obnovenou databázou, nastavte ju v konfigurácii programu (Database=).")
        .arg(result.databaseFile);
}

} // namespace shell
