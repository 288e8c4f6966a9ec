#pragma once

// The report templates the program carries (Vovezaduva.frf, Reklamacie.frf,
// Servis.frf, Posta.frf, Vykony.frf, ...) and their copying into a reports folder.

#include <QString>
#include <QStringList>

namespace report {

QStringList defaultReportNames();
// The carried template of that name; empty when there is none.
QString defaultReportText(const QString& name);

// Copies the carried templates into folder, leaving every file already there
// alone. Returns the names copied.
QStringList copyDefaultReports(const QString& folder);

// Copies the carried template name into an existing folder that lacks it, so a
// template added after the folder was made prints at its first use.
void ensureDefaultReport(const QString& folder, const QString& name);

// Creates a missing reports folder and fills it with the carried templates.
// True when it created the folder; an existing folder is left as it is.
bool ensureReportsFolder(const QString& folder);

} // namespace report
