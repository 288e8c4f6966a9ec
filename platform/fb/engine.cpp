#include "engine.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <unistd.h>

namespace fb {

void configureEmbeddedEngine(const QString& firebirdRoot)
{
    if (!qEnvironmentVariableIsSet("FIREBIRD"))
        qputenv("FIREBIRD", QFile::encodeName(firebirdRoot));
    if (!qEnvironmentVariableIsSet("FIREBIRD_LOCK")) {
        const QString lock = QDir::temp().filePath(QStringLiteral("vovezaduva-fb-%1").arg(getuid()));
        QDir().mkpath(lock);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    }
}

QString defaultFirebirdRoot(const QString& binDir)
{
    const QString beside = QDir(binDir).absoluteFilePath(QStringLiteral("../firebird"));
    if (QFileInfo::exists(beside + QStringLiteral("/firebird.conf")))
        return QDir::cleanPath(beside);
    return QStringLiteral(VOVEZADUVA_FIREBIRD_ROOT);
}

} // namespace fb
