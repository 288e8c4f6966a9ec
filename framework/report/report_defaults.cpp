/*
 * Serves the report templates compiled into the report_defaults resource under :/reports/default/
 * and copies them into a reports folder on disk without overwriting files that are already there.
 */
#include "framework/report/report_defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initReportDefaults()
{
    // Registers the compiled-in resource; resourcePath calls this before each lookup.
    Q_INIT_RESOURCE(report_defaults);
}

namespace report {

namespace {

QString resourcePath(const QString& name)
{
    initReportDefaults();
    return QStringLiteral(":/reports/default/") + name;
}

} // namespace

QStringList defaultReportNames()
{
    return {QStringLiteral("Vovezaduva.frf"), QStringLiteral("Reklamacie.frf"), QStringLiteral("Servis.frf"),
            QStringLiteral("Posta.frf"), QStringLiteral("Vykony.frf"), QStringLiteral("Vyradenie.frf"),
            QStringLiteral("VyradenieProtokol.frf"), QStringLiteral("Pokladna.frf")};
}

QString defaultReportText(const QString& name)
{
    QFile file(resourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList copyDefaultReports(const QString& folder)
{
    QStringList copied;
    const QDir dir(folder);
    for (const QString& name : defaultReportNames()) {
        const QString target = dir.filePath(name);
        // A user's file of the same name stays, whatever its case on disk.
        if (QFileInfo::exists(target) || !dir.entryList({name}, QDir::Files).isEmpty())
            continue;
        if (QFile::copy(resourcePath(name), target)) {
            // A copy from the resource comes out read-only, so owner write permission is added to
            // let the template be edited and saved.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            copied << name;
        }
    }
    return copied;
}

void ensureDefaultReport(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // Nothing happens for an empty or missing folder, or when the name already exists; a name with
    // no carried template gets an empty file.
    if (folder.isEmpty() || !dir.exists() || dir.exists(name))
        return;
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(defaultReportText(name).toUtf8());
}

bool ensureReportsFolder(const QString& folder)
{
    // Also false when mkpath fails; failed copies are not reported.
    if (folder.isEmpty() || QFileInfo::exists(folder))
        return false;
    if (!QDir().mkpath(folder))
        return false;
    copyDefaultReports(folder);
    return true;
}

} // namespace report
