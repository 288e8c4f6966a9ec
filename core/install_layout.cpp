/*
 * Picks the folders the running program reads and writes. installedDataFolder recognises an
 * installed tree from the program's path, dataFolderOf uses that to choose between the program's
 * own folder and the user's folder, and configurationFileOf and carriedFile build on those two.
 * Folders come back with a trailing native separator.
 */
#include "core/install_layout.h"

#include "core/program_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {
namespace {

// cleanPath drops any trailing slash first, so "/opt/x/" and "/opt/x" both give "/opt/x/" with
// exactly one separator.
QString withSeparator(const QString& folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace

QString installedDataFolder(const QString& programPath)
{
    // The packages' layout relative to the program, so a tree unpacked under
    // any prefix finds its files as well as one under /usr.
    const QString folder =
        QFileInfo(programPath).absoluteDir().filePath(QStringLiteral(VOVEZADUVA_DATA_FROM_BIN));
    return QFileInfo(folder).isDir() ? withSeparator(folder) : QString();
}

QString userDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return withSeparator(QDir(base).filePath(QStringLiteral("Vovezaduva")));
}

QString dataFolderOf(const QString& programPath)
{
    const QString own = QFileInfo(programPath).absolutePath();
    // The own folder is chosen only for a copy outside an installed tree whose folder can be
    // written; failing either test sends the files to the user's folder.
    if (installedDataFolder(programPath).isEmpty() && QFileInfo(own).isWritable())
        return withSeparator(own);
    const QString user = userDataFolder();
    // The owner-only permissions are set only when this call creates the folder; a folder that
    // already exists keeps its own.
    if (!QFileInfo::exists(user) && QDir().mkpath(user)) {
        // The configuration file holds the database password.
        QFile::setPermissions(user, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return user;
}

QString configurationFileOf(const QString& programPath)
{
    return iniFileOf(dataFolderOf(programPath) + QFileInfo(programPath).fileName());
}

QString carriedFile(const QString& relativePath)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(relativePath);
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = installedDataFolder(QCoreApplication::applicationFilePath());
    // When neither place has the file, the path beside the program is returned, so the caller's
    // open fails there.
    return installed.isEmpty() ? beside : QDir(installed).filePath(relativePath);
}

} // namespace core
