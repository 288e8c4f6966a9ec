/*
 * Supplies the upgrade catalogue that is built into the program as a zlib-compressed XML resource.
 * catalogueResource reads the raw bytes and inflateZlib decompresses them. loadUpgradeCatalogue
 * passes the XML through TXMLDataset into a MemoryTable, which upgradeScript then searches by
 * version number.
 */
#include "upgrade_catalogue.h"

#include <QBuffer>
#include <QFile>

#include <zlib.h>

// Resources of a static library must be registered by hand.
static void initCatalogueResource()
{
    Q_INIT_RESOURCE(catalogue);
}

namespace db {

QByteArray catalogueResource()
{
    initCatalogueResource();
    QFile file(QStringLiteral(":/UPDATEZLIB"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray inflateZlib(const QByteArray& compressed)
{
    // zlib needs a zero-initialised stream so that its allocator fields start null and the
    // defaults are used.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw DatasetError("zlib: inflateInit failed");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    zs.avail_in = static_cast<uInt>(compressed.size());
    QByteArray out;
    char chunk[64 * 1024];
    int rc = Z_OK;
    // Each pass fills at most one 64 KiB chunk. The loop goes on while inflate reports progress,
    // and appends only the bytes the pass actually wrote (chunk size minus avail_out).
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_OK || rc == Z_STREAM_END)
            out.append(chunk, static_cast<qsizetype>(sizeof chunk - zs.avail_out));
        // Input used up before the stream's end: the data are cut short.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            rc = Z_DATA_ERROR;
    }
    inflateEnd(&zs);
    // Anything other than a clean stream end throws, including empty input such as an unreadable
    // resource, because inflate cannot finish a stream with no bytes.
    if (rc != Z_STREAM_END)
        throw DatasetError("zlib: damaged data");
    return out;
}

void loadUpgradeCatalogue(MemoryTable& md)
{
    // If the resource cannot be opened, catalogueResource returns an empty array, and inflateZlib
    // turns that into a DatasetError.
    QByteArray xml = inflateZlib(catalogueResource());
    QBuffer stream(&xml);
    stream.open(QIODevice::ReadOnly);
    TXMLDataset reader;
    reader.dataset = &md;
    reader.loadFromStream(&stream);
    reader.dataset = nullptr;
}

QString upgradeScript(const MemoryTable& md, int version)
{
    // The int is wrapped in a QVariant and compared with the stored cells; integer columns hold
    // int when the value fits, so version 5 matches a cell read from "5".
    const int row = md.locate(QStringLiteral("VERSION_NUMBER"), version);
    if (row < 0)
        return {};
    const QVariant v = md.value(row, QStringLiteral("LONG_SCRIPT"));
    // A null script gives an empty, non-null string, so callers can tell "row without script" from
    // "no row", which returns a null string.
    return v.isNull() ? QString(QLatin1String("")) : v.toString();
}

} // namespace db
