/*
 * Reads and writes keys in an INI file kept as Windows-1250 text, loading the file again on every
 * call so nothing is cached between calls. load splits the file into lines and remembers the line
 * ending and whether the last line had one. find locates the first header naming the section,
 * where that section ends, and the first matching key inside it. The readers return the text after
 * '='. writeString edits the line list, joins it with the original ending and replaces the file
 * through QSaveFile.
 */
#include "platform/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace platform {
namespace {

struct Lines {
    QStringList lines;           // without their line endings
    QString eol = QStringLiteral("\n");
    bool endsWithEol = true;
};

Lines load(const QString& fileName)
{
    Lines result;
    QFile f(fileName);
    // A missing or unreadable file reads as empty, so readers return their fallbacks and a write
    // creates the file.
    if (!f.open(QIODevice::ReadOnly))
        return result;
    QStringDecoder decoder("windows-1250");
    const QString text = decoder.decode(f.readAll());
    if (text.isEmpty())
        return result;
    // A single CRLF anywhere makes the whole file be written back with CRLF.
    if (text.contains(QLatin1String("\r\n")))
        result.eol = QStringLiteral("\r\n");
    result.endsWithEol = text.endsWith(QLatin1Char('\n'));
    // "a\r\nb\r\n" gives eol CRLF and the lines "a" and "b", once the empty piece after the last
    // newline is dropped and each '\r' is chopped.
    result.lines = text.split(QLatin1Char('\n'));
    if (result.endsWithEol)
        result.lines.removeLast();
    for (QString& line : result.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return result;
}

// "[name]" with blanks allowed around; the name itself as written.
std::optional<QString> sectionName(const QString& line)
{
    const QString t = line.trimmed();
    // "[ Main ] ; note" gives "Main"; text after ']' is ignored, and a line not starting with '['
    // is not a header.
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    // Blanks around the names and letter case are ignored, so "Port " equals "PORT".
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

struct Position {
    qsizetype section = -1;  // line of the section header
    qsizetype sectionEnd = -1;  // first line after the section
    qsizetype key = -1;      // line of the key
};

Position find(const QStringList& lines, const QString& section, const QString& key)
{
    Position pos;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = sectionName(lines[i]);
        // Lines before the matching header are only checked for being that header; a key above it
        // is never taken.
        if (pos.section < 0) {
            if (name && sameName(*name, section))
                pos.section = i;
            continue;
        }
        // The next header ends the search, so a second header with the same section name is never
        // searched.
        if (name) {
            pos.sectionEnd = i;
            break;
        }
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        // eq > 0 rules out a line that starts with '='; the first matching key wins and later
        // duplicates are left alone.
        if (pos.key < 0 && eq > 0 && sameName(lines[i].left(eq), key))
            pos.key = i;
    }
    // The last section runs to the end of the file.
    if (pos.section >= 0 && pos.sectionEnd < 0)
        pos.sectionEnd = lines.size();
    return pos;
}

} // namespace

IniWriteError::IniWriteError(const QString& fileName)
    : std::runtime_error(QStringLiteral("Nie je možné zapísať do %1").arg(fileName).toStdString())
    , m_fileName(fileName)
    , m_message(QStringLiteral("Nie je možné zapísať do %1").arg(fileName))
{
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const Lines file = load(m_fileName);
    const Position pos = find(file.lines, section, key);
    if (pos.key < 0)
        return fallback;
    const QString& line = file.lines[pos.key];
    // Returns everything after the first '=', untrimmed: for the line "a = 1", key "a" reads " 1".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    // Blanks are trimmed before the conversion, so " 42 " gives 42; a value that is not a number
    // returns fallback.
    const int value = readString(section, key).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const Lines file = load(m_fileName);
    return find(file.lines, section, key).key >= 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    QString oneLine = value;
    // Only the text before the first CR or LF is stored, so "a\nb" is written as "a" and the value
    // cannot spill onto a new line.
    const qsizetype br = oneLine.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (br >= 0)
        oneLine.truncate(br);
    const QString entry = key.trimmed() + QLatin1Char('=') + oneLine;

    Lines file = load(m_fileName);
    const Position pos = find(file.lines, section, key);
    if (pos.key >= 0) {
        file.lines[pos.key] = entry;
    } else if (pos.section >= 0) {
        // After the section's last line that is not blank, so a blank line
        // separating it from the next section stays where it was.
        qsizetype at = pos.sectionEnd;
        // With the header at 0, "x=1" at 1, a blank at 2 and "[Next]" at 3, sectionEnd is 3 and at
        // steps back to 2, so the entry lands before the blank.
        while (at > pos.section + 1 && file.lines[at - 1].trimmed().isEmpty())
            --at;
        file.lines.insert(at, entry);
    } else {
        // A new section is added after one blank line, unless the file is empty or already ends
        // with a blank line.
        if (!file.lines.isEmpty() && !file.lines.last().trimmed().isEmpty())
            file.lines << QString();
        file.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << entry;
        // Forces a final line ending, so the new entry ends with one.
        file.endsWithEol = true;
    }

    QString text = file.lines.join(file.eol);
    if (file.endsWithEol)
        text += file.eol;
    QStringEncoder encoder("windows-1250");
    const QByteArray bytes = encoder.encode(text);

    // A read-only file must stay unwritten even in a writable folder.
    const QFileInfo info(m_fileName);
    if (info.exists() && !info.isWritable())
        throw IniWriteError(m_fileName);
    // QSaveFile writes a temporary file and renames it over the target on commit; the direct-write
    // fallback writes in place when the folder does not allow a temporary file.
    QSaveFile out(m_fileName);
    out.setDirectWriteFallback(true);
    // A short write or a failed open or commit throws IniWriteError; an uncommitted QSaveFile
    // leaves the target as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw IniWriteError(m_fileName);
}

} // namespace platform
