/*
 * Keeps per-user values in an INI file through QSettings, opening a fresh QSettings for every
 * call. A registry-style key path becomes a chain of nested groups. Each value name is escaped so
 * it stays one key, and valueNames decodes the names again. The file is the one given to
 * setFileName, or a fixed path under the user's configuration folder.
 */
#include "user_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {

// Holds the name given to setFileName; empty means the default location.
QString& overrideFile()
{
    static QString file;
    return file;
}

// QSettings reads a backslash as a group separator only on Windows; the key
// path is turned into nested groups everywhere, and names are kept verbatim.
QString groupOf(const QString& keyPath)
{
    QString g = keyPath;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return g;
}

QString encodeName(const QString& name)
{
    // '/' and '\' would open sub-groups.
    QString n = name;
    // '%' is escaped first, so a '%' already in the name is not later taken for an escape: "a%/b"
    // becomes "a%25%2Fb".
    n.replace(QLatin1Char('%'), QLatin1String("%25"));
    n.replace(QLatin1Char('/'), QLatin1String("%2F"));
    n.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return n;
}

QString decodeName(QString name)
{
    name.replace(QLatin1String("%2F"), QLatin1String("/"));
    name.replace(QLatin1String("%5C"), QLatin1String("\\"));
    // "%25" is undone last, so "a%25%2Fb" turns into "a%25/b" and then "a%/b". A literal "%2F",
    // stored as "%252F", comes back unchanged.
    name.replace(QLatin1String("%25"), QLatin1String("%"));
    return name;
}

QSettings settings()
{
    return QSettings(UserStore::fileName(), QSettings::IniFormat);
}

} // namespace

QString UserStore::fileName()
{
    if (!overrideFile().isEmpty())
        return overrideFile();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(dir).filePath(QStringLiteral("Vovezaduva/user.ini"));
}

void UserStore::setFileName(const QString& fileName)
{
    overrideFile() = fileName;
}

QVariant UserStore::value(const QString& keyPath, const QString& name, const QVariant& fallback)
{
    QSettings s = settings();
    s.beginGroup(groupOf(keyPath));
    return s.value(encodeName(name), fallback);
}

bool UserStore::contains(const QString& keyPath, const QString& name)
{
    QSettings s = settings();
    s.beginGroup(groupOf(keyPath));
    return s.contains(encodeName(name));
}

void UserStore::setValue(const QString& keyPath, const QString& name, const QVariant& value)
{
    QSettings s = settings();
    s.beginGroup(groupOf(keyPath));
    s.setValue(encodeName(name), value);
}

void UserStore::remove(const QString& keyPath, const QString& name)
{
    QSettings s = settings();
    s.beginGroup(groupOf(keyPath));
    s.remove(encodeName(name));
}

void UserStore::removeKey(const QString& keyPath)
{
    QSettings s = settings();
    s.remove(groupOf(keyPath));
}

QStringList UserStore::valueNames(const QString& keyPath)
{
    QSettings s = settings();
    s.beginGroup(groupOf(keyPath));
    QStringList names;
    for (const QString& k : s.childKeys())
        names << decodeName(k);
    return names;
}

} // namespace platform
