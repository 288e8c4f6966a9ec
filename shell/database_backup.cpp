#include "shell/database_backup.h"

#include "core/messages.h"
#include "core/program_config.h"
#include "core/unit_of_work.h"
#include "platform/computer_name.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace shell {
namespace {

// The last lines the server writes after a complete backup and restore.
const QLatin1String kBackupComplete("closing file, committing, and finishing");
const QLatin1String kRestoreComplete("finishing, closing, and going home");

// A file being written; it gets its final name only once it is complete.
const QLatin1String kPartial(".neuplna");

const QString kRestoreNotDone = QStringLiteral("Obnovenie databázy nebolo vykonané, aktuálna databáza zostala nezmenená.");
const QString kBackupNotDone =
    QStringLiteral("Záloha nebola vytvorená, predchádzajúca záloha s rovnakým menom zostala nezmenená.");

int g_stopAfterStep = 0;

void stopIfAsked(int step)
{
    if (g_stopAfterStep == step)
        throw RestoreStopped{};
}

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

QString folderOf(const QString& file)
{
    return QFileInfo(file).absolutePath();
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

QString lastLine(const QStringList& lines)
{
    return lines.isEmpty() ? QString() : lines.last().trimmed();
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

// rename(2): replaces the target in one step, as QFile::rename does not.
bool renameOver(const QString& from, const QString& to, QString* why = nullptr)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// The file starts as the server's backups do (record "burp", transportable).
bool looksLikeBackup(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(2) == QByteArray("\x00\x02", 2);
}

// An error of the server's backup reader (facility 12): the file's contents.
bool isBackupReadError(const fb::Error& e)
{
    constexpr long kFirst = 335544320L + (12L << 16);
    return e.errorCode() >= kFirst && e.errorCode() < kFirst + (1L << 16);
}

bool isInUse(const fb::Error& e)
{
    return fb::isOpenedByAnotherProcess(e) || e.hasCode(335544345) /* lock conflict */;
}

// The engine says the disk is full ("free disk space exhausted", the system's
// "No space left on device"), or the folder has next to nothing left.
bool isDiskFull(const QString& engineText, const QString& folder)
{
    if (engineText.contains(QLatin1String("space exhausted"), Qt::CaseInsensitive)
        || engineText.contains(QLatin1String("No space left"), Qt::CaseInsensitive))
        return true;
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() < 64 * 1024;
}

// The host of a "host[/port]" server name is this computer: its files are
// the ones the program sees. No host: the embedded engine.
bool isThisComputer(const QString& server)
{
    const QString host = server.section(QLatin1Char('/'), 0, 0).trimmed();
    return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1")
           || host.compare(platform::computerName(), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<fb::Database> attach(const BackupTarget& target, const QString& file)
{
    TProgramConfig login;
    login.Database = hostPrefix(target) + file;
    login.UserName = target.login.user;
    login.Password = target.login.password;
    auto db = std::make_unique<fb::Database>();
    core::ApplyLogin(login, *db);
    db->open();
    return db;
}

QList<RememberedBackup> readRemembered(fb::Database& db)
{
    QList<RememberedBackup> list;
    fb::Transaction tr(db);
    tr.params = QStringList{QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                            QStringLiteral("nowait")};
    tr.start();
    try {
        fb::Query q(db, tr);
        q.sql << QStringLiteral("select subor, velkost, sha256, vytvorena from zalohy");
        q.execute();
        for (; !q.eof(); q.next())
            list << RememberedBackup{q.field(0).asString(), q.field(1).asInt64(),
                                     q.field(2).asString().trimmed().toLatin1(), q.field(3).asDateTime()};
    } catch (const fb::Error&) {
        // A database from before the table: it remembers nothing.
    }
    tr.rollback();
    return list;
}

void insertRemembered(fb::Database& db, const QList<RememberedBackup>& rows)
{
    fb::Transaction tr(db);
    tr.params = core::WriteTransaction();
    tr.start();
    for (const RememberedBackup& r : rows) {
        fb::Query q(db, tr);
        q.sql << QStringLiteral("insert into zalohy (jedin, subor, velkost, sha256, vytvorena)")
              << QStringLiteral("values (gen_id(zalohy_id, 1), :SUBOR, :VELKOST, :SHA256, :VYTVORENA)");
        q.setParam(QStringLiteral("SUBOR"), r.fileName);
        q.setParam(QStringLiteral("VELKOST"), r.size);
        q.setParam(QStringLiteral("SHA256"), QString::fromLatin1(r.sha256));
        q.setParam(QStringLiteral("VYTVORENA"), r.made);
        q.execute();
    }
    tr.commit();
}

// Remembers a backup in the target's database. A database that cannot take
// it (older, read-only) leaves the backup good all the same: said as a line.
void remember(const BackupTarget& target, const RememberedBackup& backup, const fb::LineCallback& onLine)
{
    try {
        insertRemembered(*attach(target, target.databaseFile), {backup});
    } catch (const fb::Error& e) {
        if (onLine)
            onLine(QStringLiteral("Zálohu nebolo možné zapamätať v databáze: %1").arg(e.message()));
    }
}

// Why one step of the work failed, before it is said in the caller's words.
struct StepFailed {
    QString detail;
    bool diskFull = false;
    bool inUse = false;
};

// Writes a backup of the target into file under a temporary name beside it,
// reads it back for its checksum, and only then renames it and its checksum
// over the old pair. Throws StepFailed with the partial file removed.
RememberedBackup writeBackup(const BackupTarget& target, const QString& file, const fb::LineCallback& onLine)
{
    const QString folder = folderOf(file);
    // A server on another computer writes where this one cannot look: straight
    // into the file, without a checksum; the server's own output says whether it ended.
    if (!isThisComputer(target.login.host)) {
        QStringList lines;
        try {
            lines = collect(onLine, [&](const fb::LineCallback& pass) {
                fb::backupDatabase(target.login, target.databaseFile, file, pass);
            });
        } catch (const fb::Error& e) {
            throw StepFailed{e.message(), isDiskFull(e.message(), folder), isInUse(e)};
        }
        if (!endsWith(lines, kBackupComplete))
            throw StepFailed{lastLine(lines)};
        return {QFileInfo(file).fileName(), 0, {}, QDateTime::currentDateTime()};
    }

    const QString partial = file + kPartial;
    const QString sum = checksumFileOf(file);
    const QString sumPartial = sum + kPartial;
    auto failed = [&](const QString& detail, bool inUse = false) {
        const bool full = isDiskFull(detail, folder);
        removeQuietly(partial);
        removeQuietly(sumPartial);
        return StepFailed{detail, full, inUse};
    };
    removeQuietly(partial);
    QStringList lines;
    try {
        lines = collect(onLine, [&](const fb::LineCallback& pass) {
            fb::backupDatabase(target.login, target.databaseFile, partial, pass);
        });
    } catch (const fb::Error& e) {
        throw failed(e.message(), isInUse(e));
    }
    if (!endsWith(lines, kBackupComplete))
        throw failed(lastLine(lines));

    RememberedBackup made{QFileInfo(file).fileName(), QFileInfo(partial).size(), sha256Of(partial),
                          QDateTime::currentDateTime()};
    if (made.sha256.isEmpty() || made.size == 0)
        throw failed(QStringLiteral("Zapísaný súbor %1 nie je možné prečítať.").arg(partial));
    QFile f(sumPartial);
    const QByteArray line = made.sha256 + "  " + QFile::encodeName(made.fileName) + '\n';
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(line) != line.size() || !f.flush()) {
        const QString why = f.errorString();
        f.close();
        throw failed(why);
    }
    f.close();
    QString why;
    if (!renameOver(partial, file, &why))
        throw failed(why);
    // A failure now leaves the new backup with an old checksum: removed, so
    // that it does not call a good backup damaged; the database vouches for it.
    if (!renameOver(sumPartial, sum))
        removeQuietly(sum);
    return made;
}

// What an unsound restored database shows.
struct Unsound {
    QString detail;
};

// The engine's online validation: a damaged page, record or index is
// reported as a count of errors.
void validate(const BackupTarget& target, const QString& file, const fb::LineCallback& onLine)
{
    static const QRegularExpression errors(QStringLiteral("\\b[1-9][0-9]* errors?\\b|\\berror:"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    try {
        fb::validateDatabase(target.login, file, [&](const QString& line) {
            if (errors.match(line).hasMatch())
                found << line.trimmed();
            if (onLine)
                onLine(line);
        });
    } catch (const fb::Error& e) {
        throw Unsound{e.message()};
    }
    if (!found.isEmpty())
        throw Unsound{found.join(QLatin1Char('\n'))};
}

// Attaches the restored file and reads what a working database must give:
// online, its version, every table's rows. Returns what was found.
QString checkRestored(const BackupTarget& target, const QString& file)
{
    try {
        auto db = attach(target, file);
        fb::Transaction tr(*db);
        tr.params = QStringList{QStringLiteral("read"), QStringLiteral("concurrency"), QStringLiteral("nowait")};
        tr.start();
        auto scalar = [&](const QString& sql) {
            fb::Query q(*db, tr);
            q.sql << sql;
            q.execute();
            return q.eof() || q.field(0).isNull() ? 0LL : q.field(0).asInt64();
        };
        if (scalar(QStringLiteral("select mon$shutdown_mode from mon$database")) != 0)
            throw Unsound{QStringLiteral("obnovená databáza zostala vypnutá (shutdown)")};
        const qint64 version = scalar(QStringLiteral("select max(version) from database_updates"));
        QStringList tables;
        {
            fb::Query q(*db, tr);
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
        throw Unsound{e.message()};
    }
}

// The live database before a restore: nobody else may have it open (the
// embedded engine of another program, a server, another workstation), and
// what it remembers vouches for backups without a checksum.
QList<RememberedBackup> inspectLive(const BackupTarget& target, const fb::LineCallback& onLine)
{
    const bool local = target.login.host.isEmpty();
    if (local && !QFileInfo::exists(target.databaseFile))
        return {};
    std::unique_ptr<fb::Database> db;
    try {
        db = attach(target, target.databaseFile);
    } catch (const fb::Error& e) {
        if (isInUse(e))
            throw BackupRefused(3047, {target.databaseFile, kRestoreNotDone}, e.message());
        // A damaged database is what a restore is for: it goes on without its memory.
        if (onLine)
            onLine(QStringLiteral("Aktuálnu databázu nie je možné otvoriť: %1").arg(e.message()));
        return {};
    }
    // On a server the restore goes beside the live database and leaves it in use.
    if (local && db->attachmentCount() > 1)
        throw BackupRefused(3047, {target.databaseFile, kRestoreNotDone});
    return readRemembered(*db);
}

// The backup is what was made: its checksum file or the database's memory
// says so; a file neither knows is restored only when the user says so.
void vouchFor(const QString& backupFile, const QList<RememberedBackup>& remembered, const fb::LineCallback& onLine,
              const UncheckedQuestion& allowUnchecked)
{
    const ChecksumState state = checkChecksum(backupFile);
    if (state == ChecksumState::Matches) {
        if (onLine)
            onLine(QStringLiteral("Záložný súbor zodpovedá svojmu kontrolnému súčtu."));
        return;
    }
    const QFileInfo info(backupFile);
    const QByteArray sha = sha256Of(backupFile);
    for (const RememberedBackup& r : remembered) {
        if (!sha.isEmpty() && r.sha256 == sha) {
            if (onLine)
                onLine(QStringLiteral("Záložný súbor zodpovedá zálohe %1 z %2, ktorú si databáza pamätá.")
                           .arg(r.fileName, QLocale().toString(r.made, QLocale::ShortFormat)));
            return;
        }
    }
    if (state == ChecksumState::Differs)
        throw BackupRefused(3041, {backupFile},
                            QStringLiteral("Nezodpovedá svojmu kontrolnému súčtu %1.").arg(checksumFileOf(backupFile)));
    for (const RememberedBackup& r : remembered) {
        if (r.fileName == info.fileName() && r.size == info.size())
            throw BackupRefused(3041, {backupFile},
                                QStringLiteral("Nezodpovedá zálohe s rovnakým menom a veľkosťou z %1, ktorú si "
                                               "databáza pamätá.")
                                    .arg(QLocale().toString(r.made, QLocale::ShortFormat)));
    }
    if (!allowUnchecked)
        throw BackupRefused(3043, {backupFile, checksumFileOf(backupFile),
                                   kRestoreNotDone + QStringLiteral(" Ak súboru dôverujete, spustite obnovenie "
                                                                    "s voľbou --allow-unchecked.")});
    QString question;
    GetErrorMessageString(3043, question);
    question.replace(QLatin1String("%1"), backupFile)
        .replace(QLatin1String("%2"), checksumFileOf(backupFile))
        .replace(QLatin1String("%3"), QStringLiteral("Naozaj obnoviť databázu z tohto súboru?"));
    if (!allowUnchecked(question))
        throw RestoreDeclined(3043, {backupFile, checksumFileOf(backupFile), kRestoreNotDone});
}

// The journal of a swap: which files it moves, so that the next start can
// finish it. Written whole (a temporary name, then a rename) before the first move.
struct Journal {
    QString restored;
    QString old;
    QString backup;
    QString safetyCopy;
};

QString journalOf(const QString& databaseFile)
{
    return databaseFile + QStringLiteral(".obnova");
}

void writeJournal(const QString& databaseFile, const Journal& j)
{
    const QString file = journalOf(databaseFile);
    QFile f(file + kPartial);
    const QByteArray text = "obnovena=" + QFile::encodeName(j.restored) + "\nnahradena=" + QFile::encodeName(j.old)
                            + "\nzaloha=" + QFile::encodeName(j.backup)
                            + "\nbezpecnostna_kopia=" + QFile::encodeName(j.safetyCopy) + '\n';
    QString why;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size() || !f.flush()) {
        why = f.errorString();
        f.close();
        QFile::remove(f.fileName());
        throw StepFailed{why};
    }
    f.close();
    if (!renameOver(f.fileName(), file, &why)) {
        QFile::remove(f.fileName());
        throw StepFailed{why};
    }
}

Journal readJournal(const QString& databaseFile)
{
    Journal j;
    QFile f(journalOf(databaseFile));
    if (!f.open(QIODevice::ReadOnly))
        return j;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        const QByteArray key = line.left(eq);
        const QString value = QFile::decodeName(line.mid(eq + 1));
        if (key == "obnovena")
            j.restored = value;
        else if (key == "nahradena")
            j.old = value;
        else if (key == "zaloha")
            j.backup = value;
        else if (key == "bezpecnostna_kopia")
            j.safetyCopy = value;
    }
    return j;
}

// Puts the restored file in place of the live one: the live one keeps a
// second name (a hard link, so the path is never empty), the restored file
// is renamed over the path in one step, the second name goes. Another
// attachment refuses it; this one holds the file meanwhile.
void swapIntoPlace(const BackupTarget& target, const Journal& j)
{
    const QString live = target.databaseFile;
    auto undo = [&] {
        QFile::remove(journalOf(live));
        removeQuietly(j.restored);
    };
    try {
        writeJournal(live, j);
    } catch (const StepFailed& f) {
        removeQuietly(j.restored);
        throw BackupRefused(3048, {j.backup}, f.detail);
    }
    stopIfAsked(1);
    std::unique_ptr<fb::Database> hold;
    try {
        hold = attach(target, live);
        if (hold->attachmentCount() > 1) {
            undo();
            throw BackupRefused(3047, {live, kRestoreNotDone});
        }
    } catch (const fb::Error& e) {
        undo();
        if (isInUse(e))
            throw BackupRefused(3047, {live, kRestoreNotDone}, e.message());
        throw BackupRefused(3048, {j.backup}, e.message());
    }
    const QByteArray liveName = QFile::encodeName(live);
    const bool linked = ::link(liveName.constData(), QFile::encodeName(j.old).constData()) == 0;
    QString why;
    if (!linked && !renameOver(live, j.old, &why)) {
        undo();
        throw BackupRefused(3048, {j.backup}, why);
    }
    stopIfAsked(2);
    if (!renameOver(j.restored, live, &why)) {
        if (linked)
            QFile::remove(j.old);
        else
            renameOver(j.old, live);
        undo();
        throw BackupRefused(3048, {j.backup}, why);
    }
    stopIfAsked(3);
    hold.reset();
    QFile::remove(j.old);
    stopIfAsked(4);
    QFile::remove(journalOf(live));
}

// Copies what the live database remembers into the restored one, so that
// backups made after the restored one stay known.
void carryRemembered(const BackupTarget& target, const QString& restored, const fb::LineCallback& onLine)
{
    try {
        const QList<RememberedBackup> live = rememberedBackups(target);
        auto db = attach(target, restored);
        QSet<QByteArray> known;
        for (const RememberedBackup& r : readRemembered(*db))
            known << r.sha256;
        QList<RememberedBackup> missing;
        for (const RememberedBackup& r : live)
            if (!known.contains(r.sha256))
                missing << r;
        if (!missing.isEmpty())
            insertRemembered(*db, missing);
    } catch (const fb::Error& e) {
        if (onLine)
            onLine(QStringLiteral("Zoznam záloh sa nepodarilo preniesť do obnovenej databázy: %1").arg(e.message()));
    }
}

// Before a backup or a restore: a swap cut short is finished, and partial
// files a killed program left (restores into "-obnova-" files that no
// journal names, safety copies being written) are removed.
void tidyUp(const BackupTarget& target, const QString& safetyFolder, const fb::LineCallback& onLine)
{
    if (!target.login.host.isEmpty())
        return;
    const QString done = finishInterruptedRestore(target.databaseFile);
    if (!done.isEmpty() && onLine)
        onLine(done);
    const QFileInfo live(target.databaseFile);
    QDir folder = live.absoluteDir();
    // A swap that could not be finished keeps its restored file for the next try.
    if (QFileInfo::exists(journalOf(target.databaseFile)))
        return;
    const QString name = QFileInfo(withoutExtension(live.fileName())).fileName();
    for (const QString& f : folder.entryList({name + QStringLiteral("-obnova-*.fdb")}, QDir::Files))
        folder.remove(f);
    QDir safety(safetyFolder);
    if (!safetyFolder.isEmpty() && safety.exists())
        for (const QString& f : safety.entryList({QStringLiteral("*-pred-obnovenim-*") + kPartial}, QDir::Files))
            safety.remove(f);
}

} // namespace

BackupRefused::BackupRefused(int code, const QStringList& arguments, const QString& detail)
    : std::runtime_error("backup refused")
    , m_code(code)
{
    QString body;
    GetErrorMessageString(code, body);
    for (qsizetype i = arguments.size(); i > 0; --i)
        body.replace(QStringLiteral("%%1").arg(i), arguments.at(i - 1));
    m_text = QStringLiteral("Hlásenie #%1\r\n\r\n").arg(code) + body;
    if (!detail.trimmed().isEmpty())
        m_text += QStringLiteral("\r\n\r\n") + detail.trimmed();
}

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

QList<RememberedBackup> rememberedBackups(const BackupTarget& target)
{
    if (target.login.host.isEmpty() && !QFileInfo::exists(target.databaseFile))
        return {};
    try {
        return readRemembered(*attach(target, target.databaseFile));
    } catch (const fb::Error&) {
        return {};
    }
}

void backupDatabase(const BackupTarget& target, const QString& backupFile, const fb::LineCallback& onLine)
{
    tidyUp(target, folderOf(backupFile), onLine);
    try {
        const RememberedBackup made = writeBackup(target, backupFile, onLine);
        if (!made.sha256.isEmpty())
            remember(target, made, onLine);
    } catch (const StepFailed& f) {
        if (f.diskFull)
            throw BackupRefused(3042, {folderOf(backupFile), kBackupNotDone}, f.detail);
        if (f.inUse)
            throw BackupRefused(3047, {target.databaseFile, kBackupNotDone}, f.detail);
        throw BackupRefused(3049, {backupFile}, f.detail);
    }
}

RestoreResult restoreDatabase(const BackupTarget& target, const QString& backupFile, const QString& safetyFolder,
                              const fb::LineCallback& onLine, const UncheckedQuestion& allowUnchecked)
{
    const bool local = target.login.host.isEmpty();
    const QString live = target.databaseFile;
    tidyUp(target, safetyFolder, onLine);
    if (!looksLikeBackup(backupFile))
        throw BackupRefused(3040, {backupFile});
    vouchFor(backupFile, inspectLive(target, onLine), onLine, allowUnchecked);

    const QString base = withoutExtension(live);
    const QString restored = base + QStringLiteral("-obnova-%1.fdb").arg(stamp());
    auto refuse = [&](int code, const QStringList& arguments, const QString& detail) {
        if (local)
            removeQuietly(restored);
        return BackupRefused(code, arguments, detail);
    };
    QStringList lines;
    try {
        lines = collect(onLine, [&](const fb::LineCallback& pass) {
            fb::restoreDatabase(target.login, backupFile, restored, false, [&](const QString& line) {
                // The engine's prompt for the next volume of a file cut short: nobody can answer it.
                if (!line.contains(QLatin1String("Press return"), Qt::CaseInsensitive)
                    && !line.contains(QLatin1String("followed by return"), Qt::CaseInsensitive))
                    pass(line);
            });
        });
    } catch (const fb::Error& e) {
        if (isDiskFull(e.message(), folderOf(restored)))
            throw refuse(3042, {folderOf(restored), kRestoreNotDone}, e.message());
        // What the restore itself found in the file: damaged; else the server's failure.
        throw refuse(isBackupReadError(e) ? 3041 : 3048, {backupFile}, e.message());
    }
    if (!endsWith(lines, kRestoreComplete))
        throw refuse(3041, {backupFile}, lastLine(lines));
    try {
        validate(target, restored, onLine);
        const QString found = checkRestored(target, restored);
        if (onLine)
            onLine(found);
    } catch (const Unsound& u) {
        throw refuse(3041, {backupFile}, u.detail);
    }

    RestoreResult result;
    result.databaseFile = restored;
    if (!local)
        return result;  // the files on a server are out of reach: the user switches to the new one

    if (!QFileInfo::exists(live)) {
        QString why;
        if (!renameOver(restored, live, &why))
            throw refuse(3048, {backupFile}, why);
        result.databaseFile = live;
        result.replaced = true;
        return result;
    }

    result.safetyCopy = QDir(safetyFolder).filePath(QFileInfo(base).fileName()
                                                    + QStringLiteral("-pred-obnovenim-%1.fbk").arg(stamp()));
    try {
        QDir().mkpath(safetyFolder);
        remember(target, writeBackup(target, result.safetyCopy, {}), onLine);
    } catch (const StepFailed& f) {
        if (f.diskFull)
            throw refuse(3042, {safetyFolder, kRestoreNotDone}, f.detail);
        if (f.inUse)
            throw refuse(3047, {live, kRestoreNotDone}, f.detail);
        throw refuse(3048, {backupFile},
                     QStringLiteral("Aktuálnu databázu sa nepodarilo zálohovať do %1: %2").arg(result.safetyCopy, f.detail));
    }
    carryRemembered(target, restored, onLine);
    swapIntoPlace(target, {restored, base + QStringLiteral("-nahradena-%1.fdb").arg(stamp()), backupFile,
                           result.safetyCopy});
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

QString restoredMessage(const RestoreResult& result)
{
    QString text = QStringLiteral("Obnovenie databázy úspešne dokončené.");
    if (!result.safetyCopy.isEmpty())
        text += QStringLiteral("\r\n\r\nPôvodná databáza je uložená v bezpečnostnej kópii\r\n%1").arg(result.safetyCopy);
    return text;
}

QString finishInterruptedRestore(const QString& databaseName)
{
    QString host;
    QString databaseFile;
    fb::splitDatabasePath(databaseName, host, databaseFile);
    if (!host.isEmpty())
        return {};
    const QString journal = journalOf(databaseFile);
    if (!QFileInfo::exists(journal))
        return {};
    const Journal j = readJournal(databaseFile);
    bool finished = true;
    QString why;
    if (!j.restored.isEmpty() && QFileInfo::exists(j.restored)) {
        // The journal is written once the restored file is complete and
        // checked and the safety copy made: the swap is finished.
        if (!renameOver(j.restored, databaseFile, &why))
            return BackupRefused(3048, {j.backup}, why).text();
    } else if (!QFileInfo::exists(databaseFile) && !j.old.isEmpty() && QFileInfo::exists(j.old)) {
        if (!renameOver(j.old, databaseFile, &why))
            return BackupRefused(3048, {j.backup}, why).text();
        finished = false;
    }
    if (finished && QFileInfo::exists(databaseFile))
        removeQuietly(j.old);
    QFile::remove(journal);
    return finished ? BackupRefused(3045, {databaseFile, j.backup, j.safetyCopy}).text()
                    : BackupRefused(3046, {databaseFile, j.backup}).text();
}

void stopRestoreAfterStep(int step)
{
    g_stopAfterStep = step;
}

} // namespace shell
