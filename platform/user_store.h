#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// The per-user key/value store that stands where the original kept the current
// user's registry. A key path keeps the registry spelling
// ("Software\\Vermo\\TRedMessageDlg"); value names are free text
// ("gr1.Column[0].FieldName"). Backed by an INI file in the user's
// configuration folder; tests point it at a temporary file.
class UserStore {
public:
    static QVariant value(const QString& keyPath, const QString& name, const QVariant& fallback = {});
    static bool contains(const QString& keyPath, const QString& name);
    static void setValue(const QString& keyPath, const QString& name, const QVariant& value);
    static void remove(const QString& keyPath, const QString& name);
    static void removeKey(const QString& keyPath);
    static QStringList valueNames(const QString& keyPath);

    // The backing file; empty restores the default location.
    static void setFileName(const QString& fileName);
    static QString fileName();
};

} // namespace platform
