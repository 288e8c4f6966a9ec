#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Writing a configuration file failed; what() and message() read
// "Nie je možné zapísať do <file>".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& fileName);
    const QString& fileName() const { return m_fileName; }
    const QString& message() const { return m_message; }

private:
    QString m_fileName;
    QString m_message;
};

// A Windows initialisation file read and written key by key, the way the old
// profile functions did it. The file is Windows-1250.
// - Section and key names match without regard to case or surrounding blanks;
//   the first matching section and the first matching key win.
// - A value is the rest of the line after the first "=", neither trimmed nor
//   unescaped.
// - Writing a key replaces that one line, or adds it after the last line of its
//   section, or adds the section at the end of the file; every other line,
//   comment, blank line and the order of keys stay as the user wrote them, and
//   so does the file's line ending.
// Each call reads the file anew, so edits made meanwhile by hand are kept.
class IniFile {
public:
    explicit IniFile(QString fileName)
        : m_fileName(std::move(fileName))
    {
    }

    const QString& fileName() const { return m_fileName; }

    // `fallback` when the file, the section or the key is missing.
    QString readString(const QString& section, const QString& key, const QString& fallback = QString()) const;
    // The value read as an integer (surrounding blanks allowed), `fallback` when it is none.
    int readInteger(const QString& section, const QString& key, int fallback) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const
    {
        return readInteger(section, key, fallback ? 1 : 0) != 0;
    }
    bool hasKey(const QString& section, const QString& key) const;

    // Throws IniWriteError. A value keeps one line: anything from a line break on is dropped.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value)
    {
        writeString(section, key, QString::number(value));
    }
    void writeBool(const QString& section, const QString& key, bool value) { writeInteger(section, key, value ? 1 : 0); }

private:
    QString m_fileName;
};

} // namespace platform
