/*
 * Finds one named member of a zip archive in a file and returns its bytes, or an empty array when
 * the file cannot be opened or has no end record or no such name. The whole file is read into
 * memory, the central directory is walked entry by entry, and the entry's data is found through
 * its local header. Stored data comes back as it is, and any other method is inflated as raw
 * deflate.
 */
#pragma once

// One entry of a zip file (an XLSX), read through its central directory.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

namespace testsupport {

inline QByteArray zipEntry(const QString& path, const QString& name)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = f.readAll();
    auto u16 = [&](qsizetype at) { return quint16(uchar(zip[at]) | uchar(zip[at + 1]) << 8); };
    auto u32 = [&](qsizetype at) { return quint32(u16(at) | quint32(u16(at + 2)) << 16); };
    // The last match is taken because the end record sits at the tail of the file; its offset 16
    // gives where the central directory starts and offset 10 its entry count.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    qsizetype at = u32(end + 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        const quint16 method = u16(at + 10);
        const quint32 packed = u32(at + 20), size = u32(at + 24);
        const quint16 nameLen = u16(at + 28), extraLen = u16(at + 30), commentLen = u16(at + 32);
        const quint32 local = u32(at + 42);
        if (zip.mid(at + 46, nameLen) == name.toUtf8()) {
            // The name and extra lengths are read again from the local header, because they can
            // differ from those in the central entry.
            const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
            if (method == 0)
                return zip.mid(data, size);
            QByteArray out(qsizetype(size), '\0');
            z_stream z{};
            // Negative window bits make zlib expect raw deflate data with no zlib header, which is
            // how zip stores it.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = size;
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
            return out;
        }
        at += 46 + nameLen + extraLen + commentLen;
    }
    return {};
}

} // namespace testsupport
