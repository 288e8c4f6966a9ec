/*
 * Reads a program's version resource from an ELF section. elfSection maps the file and walks its
 * section headers with bounds checks, returning a copy of the named section; readFileVersion cuts
 * it at the first zero, splits Key=Value lines and fills FileVersionInfo; GetFileVer copies that
 * into out-parameters and formats the dotted text.
 */
#include "core/file_version.h"

#include <QFile>
#include <QStringList>

#include <cstring>
#include <elf.h>

namespace core {
namespace {

// The bytes of the named section of a 64-bit little-endian ELF file, or empty.
QByteArray elfSection(const QString& fileName, const char* sectionName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    if (size < qint64(sizeof(Elf64_Ehdr)))
        return {};
    // The whole file is mapped, so every offset below is checked against size before it is read.
    const uchar* base = file.map(0, size);
    if (!base)
        return {};
    QByteArray result;
    Elf64_Ehdr eh;
    std::memcpy(&eh, base, sizeof eh);
    // Only 64-bit little-endian files whose section header size matches Elf64_Shdr are read;
    // anything else yields empty bytes.
    const bool isElf64 = std::memcmp(eh.e_ident, ELFMAG, SELFMAG) == 0 && eh.e_ident[EI_CLASS] == ELFCLASS64
                         && eh.e_ident[EI_DATA] == ELFDATA2LSB && eh.e_shentsize == sizeof(Elf64_Shdr);
    // Length is compared with the room left after offset instead of adding the two, so huge values
    // cannot wrap: offset 100 in a 200-byte file allows at most 100 bytes.
    const auto inside = [size](quint64 offset, quint64 length) {
        return offset <= quint64(size) && length <= quint64(size) - offset;
    };
    if (isElf64 && eh.e_shstrndx < eh.e_shnum && inside(eh.e_shoff, quint64(eh.e_shnum) * sizeof(Elf64_Shdr))) {
        const auto header = [&](int i) {
            Elf64_Shdr sh;
            // Copied out with memcpy, since the header table need not be aligned within the
            // mapping.
            std::memcpy(&sh, base + eh.e_shoff + quint64(i) * sizeof(Elf64_Shdr), sizeof sh);
            return sh;
        };
        const Elf64_Shdr names = header(eh.e_shstrndx);
        if (inside(names.sh_offset, names.sh_size)) {
            const QByteArray wanted(sectionName);
            for (int i = 0; i < eh.e_shnum; ++i) {
                const Elf64_Shdr sh = header(i);
                // A name offset past the string table, or a section with no bytes in the file, is
                // skipped.
                if (sh.sh_name >= names.sh_size || sh.sh_type == SHT_NOBITS)
                    continue;
                const char* name = reinterpret_cast<const char*>(base + names.sh_offset + sh.sh_name);
                // Bounds the name read to the string table even if its terminating zero is
                // missing.
                const qsizetype maxLen = qsizetype(names.sh_size - sh.sh_name);
                if (QByteArray(name, qstrnlen(name, maxLen)) == wanted && inside(sh.sh_offset, sh.sh_size)) {
                    result = QByteArray(reinterpret_cast<const char*>(base + sh.sh_offset), qsizetype(sh.sh_size));
                    break;
                }
            }
        }
    }
    file.unmap(const_cast<uchar*>(base));
    return result;
}

} // namespace

FileVersionInfo readFileVersion(const QString& fileName)
{
    FileVersionInfo info;
    QByteArray data = elfSection(fileName, ".vermo_version");
    // The section holds a C string; anything after its first zero is ignored.
    const qsizetype zero = data.indexOf('\0');
    if (zero >= 0)
        data.truncate(zero);
    const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' or with an empty key are skipped.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("FileVersion")) {
            const QStringList parts = value.split(QLatin1Char('.'));
            if (parts.size() != 4)
                continue;
            int numbers[4];
            bool ok = true;
            // E.g. "2.5.0.1234" gives 2, 5, 0, 1234; "2.5.70000.1" fails the 16-bit limit and the
            // line is ignored, leaving earlier values as they were.
            for (int i = 0; i < 4 && ok; ++i) {
                const uint n = parts[i].toUInt(&ok);
                ok = ok && n <= 0xFFFF;  // four 16-bit parts, as in a Windows version resource
                numbers[i] = int(n);
            }
            if (!ok)
                continue;
            info.valid = true;
            info.major = numbers[0];
            info.minor = numbers[1];
            info.release = numbers[2];
            info.build = numbers[3];
        } else if (key == QLatin1String("FileDescription")) {
            info.fileDescription = value;
        } else if (key == QLatin1String("ProductName")) {
            info.productName = value;
        }
    }
    return info;
}

} // namespace core

bool GetFileVer(const QString& fileName, int& major, int& minor, int& release, int& build, QString& text)
{
    const core::FileVersionInfo info = core::readFileVersion(fileName);
    major = info.major;
    minor = info.minor;
    release = info.release;
    build = info.build;
    text = info.valid ? QString::asprintf("%d.%d.%d.%d", major, minor, release, build) : QString();
    return info.valid;
}
