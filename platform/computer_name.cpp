#include "computer_name.h"

#include <QSysInfo>

namespace platform {

QString computerName()
{
    QString name = QSysInfo::machineHostName();
    // A fully qualified name keeps only its first label, like a workstation name.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name.toUpper();
}

} // namespace platform
