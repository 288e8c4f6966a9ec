// Build-time packer of the upgrade catalogue: reads the numbered upgrade
// scripts (UTF-8, one statement each), writes them as the data-set packet the
// program reads (Windows-1250, CR LF, Base64 CDATA) and zlib-compresses it.
//
//   pack_catalogue OUTPUT SCRIPT...
//
// A script's version is the number its file name starts with; the versions
// must run 1..N without a gap or a repeat.
#include "platform/fb/text_codec.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

[[noreturn]] void fail(const QString& message)
{
    // Every failed check below ends the run here with exit status 1.
    std::fprintf(stderr, "pack_catalogue: %s\n", qPrintable(message));
    std::exit(1);
}

// The script as the server gets it: Windows-1250 with CR LF line ends.
QByteArray scriptBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    const QByteArray raw = file.readAll();
    // Decoding and re-encoding must give back the same bytes; invalid UTF-8 would be replaced and
    // fail the comparison.
    QString text = QString::fromUtf8(raw);
    if (text.toUtf8() != raw)
        fail(QStringLiteral("%1 is not UTF-8").arg(path));
    // Normalising to LF first and then expanding makes both LF and CR LF input end up as exactly
    // CR LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray bytes = fb::toWin1250(text);
    // A round trip through Windows-1250 catches characters the encoder could not map.
    if (fb::fromWin1250(bytes) != text)
        fail(QStringLiteral("%1 holds a character outside Windows-1250").arg(path));
    // This check comes after the conversion, so a file of only blank lines also fails.
    if (text.trimmed().isEmpty())
        fail(QStringLiteral("%1 is empty").arg(path));
    return bytes;
}

QByteArray wrappedBase64(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // Lines of 76 Base64 characters are joined by CR LF; for example, 100 bytes of data give 136
    // characters, one line of 76 and one of 60.
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0)
            out += "\r\n";
        out += b64.mid(i, 76);
    }
    return out;
}

QByteArray packet(const std::map<int, QByteArray>& scripts)
{
    // The header stamps the local time of packing, so the output bytes differ between runs made at
    // different times.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    QByteArray x;
    auto line = [&x](const QByteArray& s) { x += s + "\r\n"; };
    line("<?xml version=\"1.0\" standalone=\"yes\"?>");
    line(QStringLiteral("<datapacket version=\"2.000\" destination=\"\" day=\"%1\" month=\"%2\" year=\"%3\" "
                        "hour=\"%4\" min=\"%5\" sec=\"%6\" msec=\"%7\">")
             .arg(d.day())
             .arg(d.month())
             .arg(d.year())
             .arg(t.hour())
             .arg(t.minute())
             .arg(t.second())
             .arg(t.msec())
             .toLatin1());
    line("<metadata fielddefs=\"yes\" indexdefs=\"no\" recorddata=\"yes\" changes=\"no\">");
    line("<fielddefs count=\"2\">");
    line("<fielddef name=\"VERSION_NUMBER\" fieldkind=\"data\" datatype=\"integer\" fieldsize=\"0\" "
         "displaylabel=\"VERSION_NUMBER\" editmask=\"\" displaywidth=\"10\" fieldindex=\"0\" required=\"true\" "
         "readonly=\"false\"/>");
    line("<fielddef name=\"LONG_SCRIPT\" fieldkind=\"data\" datatype=\"memo\" fieldsize=\"8\" "
         "displaylabel=\"LONG_SCRIPT\" editmask=\"\" displaywidth=\"10\" fieldindex=\"1\" required=\"false\" "
         "readonly=\"false\"/>");
    line("</fielddefs>");
    line("<indexdefs count=\"0\">");
    line("</indexdefs>");
    line("</metadata>");
    // The count equals the number of rows written below, and std::map yields them in ascending
    // version order.
    line("<recorddata count=\"" + QByteArray::number(static_cast<int>(scripts.size())) + "\">");
    for (const auto& [version, bytes] : scripts) {
        line("<row>");
        line("<field name=\"VERSION_NUMBER\" value=\"" + QByteArray::number(version) + "\"/>");
        // size is the byte length of the Windows-1250 script before Base64 encoding.
        line("<field name=\"LONG_SCRIPT\" size=\"" + QByteArray::number(bytes.size()) + "\"><![CDATA[" +
             wrappedBase64(bytes) + "]]></field>");
        line("</row>");
    }
    line("</recorddata>");
    line("</datapacket>");
    return x;
}

QByteArray deflated(const QByteArray& data)
{
    // compressBound gives zlib's worst-case output size, so a single call is enough; the buffer is
    // then cut to the real size.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        fail(QStringLiteral("compression failed"));
    out.resize(static_cast<qsizetype>(size));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        fail(QStringLiteral("usage: pack_catalogue OUTPUT SCRIPT..."));

    static const QRegularExpression number(QStringLiteral("^(\\d+)"));
    std::map<int, QByteArray> scripts;
    // Arguments from the second one on are scripts; argv[1] is the output.
    for (int i = 2; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        // Only the file name is matched, not the folder; for example, "012_add.sql" is version 12.
        const auto m = number.match(QFileInfo(path).fileName());
        if (!m.hasMatch())
            fail(QStringLiteral("%1: the file name must start with the version").arg(path));
        const int version = m.captured(1).toInt();
        // The file is read and checked before emplace tests for a repeat, so a duplicate version
        // still has its file validated first.
        if (!scripts.emplace(version, scriptBytes(path)).second)
            fail(QStringLiteral("version %1 is given twice").arg(version));
    }
    int expected = 1;
    // The map is sorted, so versions 1, 2 and 4 fail at the third entry with "version 3 is
    // missing".
    for (const auto& entry : scripts) {
        if (entry.first != expected)
            fail(QStringLiteral("version %1 is missing").arg(expected));
        ++expected;
    }

    const QString output = QFile::decodeName(argv[1]);
    QFile out(output);
    // The output is opened only after every script and version check has passed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(deflated(packet(scripts))) < 0)
        fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
