/*
 * Sets up the environment for the client library's embedded engine, stops its threads, and finds
 * the Firebird root a program should use. The helpers are independent and work only through
 * environment variables, the file system and one client call.
 */
#include "engine.h"

#include <QDir>
#include <QFileInfo>

#include <ibase.h>

#include <cstdlib>
#include <unistd.h>

namespace fb {

void configureEmbeddedEngine(const QString& firebirdRoot)
{
    if (!qEnvironmentVariableIsSet("FIREBIRD"))
        qputenv("FIREBIRD", QFile::encodeName(firebirdRoot));
    if (!qEnvironmentVariableIsSet("FIREBIRD_LOCK")) {
        // One lock folder per user id under the temp folder, so two users on one machine do not
        // share one.
        const QString lock = QDir::temp().filePath(QStringLiteral("vovezaduva-fb-%1").arg(getuid()));
        // Created before the engine needs it; the result is not checked.
        QDir().mkpath(lock);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    }
}

void shutdownEngine()
{
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

QString defaultFirebirdRoot(const QString& binDir)
{
    // Beside bin/ in the build, under lib/ where the packages install it.
    for (const char* relative : {"../firebird", VOVEZADUVA_FIREBIRD_ROOT_FROM_BIN}) {
        const QString root = QDir(binDir).absoluteFilePath(QString::fromUtf8(relative));
        // A candidate counts only when it holds firebird.conf.
        if (QFileInfo::exists(root + QStringLiteral("/firebird.conf")))
            return QDir::cleanPath(root);
    }
    // The compile-time root is returned even if it does not exist.
    return QStringLiteral(VOVEZADUVA_FIREBIRD_ROOT);
}

} // namespace fb
