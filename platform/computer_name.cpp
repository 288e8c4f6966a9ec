#include "computer_name.h"

#include <QSysInfo>

namespace platform {

namespace {
constexpr int kFormerRightsLength = 50;
}

QString computerName()
{
    QString name = QSysInfo::machineHostName();
    // A fully qualified name keeps only its first label, like a workstation name.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name.left(kComputerNameLength).toUpper();
}

QStringList rightsRowNames(const QString& name)
{
    const QString whole = name.left(kComputerNameLength);
    QStringList names{whole};
    if (whole.size() > kFormerRightsLength)
        names << whole.left(kFormerRightsLength);
    return names;
}

} // namespace platform
