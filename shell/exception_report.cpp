/*
 * Builds the text blocks of the exception report and appends them to the log file.
 * describeException rethrows an exception_ptr to read its class and message. reportHeader,
 * reportStack, reportSystem, reportModules and reportControls each return lines ending with a
 * 100-dash delimiter. Their sources are the throw trace, uname, /proc/cpuinfo, /proc/self/maps,
 * ELF headers and the focused widget's parent chain. ReportToLog writes a message and such a list
 * as one stamped entry, built in memory first and written at once.
 */
#include "shell/exception_report.h"

#include "platform/computer_name.h"
#include "core/file_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSysInfo>
#include <QWidget>

#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <memory>
#include <sys/utsname.h>

namespace shell {
namespace {

QString delimiter()
{
    return QString(kReportBlockWidth, QLatin1Char('-'));
}

// Returns the readable C++ name when __cxa_demangle reports status 0, else the name unchanged; the
// unique_ptr frees the demangler's buffer with std::free on either path, and a null name gives an
// empty string.
QString demangle(const char* name)
{
    if (!name)
        return {};
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && out ? out.get() : name);
}

// Lower-case hexadecimal padded with zeros to at least 8 digits, e.g. 0x1a2b prints 00001a2b; a
// longer 64-bit address is printed in full, not cut to 8.
QString hex8(quintptr value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

// The first PT_LOAD address an ELF file asks for; 0 for position-independent code.
quintptr preferredBase(const QString& path)
{
    // Any failure to open, short read, wrong magic, non-64-bit class or unexpected header size
    // returns 0, so such files read the same as position-independent ones.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    Elf64_Ehdr eh;
    if (f.read(reinterpret_cast<char*>(&eh), sizeof eh) != sizeof eh || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0
        || eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_phentsize != sizeof(Elf64_Phdr))
        return 0;
    for (int i = 0; i < eh.e_phnum; ++i) {
        Elf64_Phdr ph;
        // Program header i sits at e_phoff plus i times the header size; the sum is computed in 64
        // bits, and a failed seek or short read ends the search with 0.
        if (!f.seek(qint64(eh.e_phoff + quint64(i) * sizeof ph))
            || f.read(reinterpret_cast<char*>(&ph), sizeof ph) != sizeof ph)
            return 0;
        if (ph.p_type == PT_LOAD)
            return quintptr(ph.p_vaddr);
    }
    return 0;
}

// Fonts, caches and locale data are mapped files too; modules are ELF files.
bool isElfFile(const QString& path)
{
    QFile f(path);
    // Only the first SELFMAG bytes are compared with the ELF magic; a shorter or unreadable file
    // yields fewer bytes and fails the comparison.
    return f.open(QIODevice::ReadOnly) && f.read(SELFMAG) == QByteArray(ELFMAG, SELFMAG);
}

QMap<QString, QString> cpuInfo()
{
    QMap<QString, QString> info;
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return info;
    // The first processor speaks for all of them. (A /proc file reports no size: read to its end.)
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // The blank line after the first block ends the loop, so later processors never overwrite
        // these keys.
        if (line.isEmpty())
            break;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // colon > 0 skips lines with no colon or one at the start; e.g. "cpu MHz : 2400.000" gives
        // key "cpu MHz" and value "2400.000".
        if (colon > 0)
            info.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return info;
}

} // namespace

// Rethrowing inside try lets the catch clauses inspect the error; a null pointer throws nothing
// and yields an ExceptionInfo with empty class and message.
ExceptionInfo describeException(const std::exception_ptr& error)
{
    ExceptionInfo info;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // The runtime's current exception type is the thrown object's own type, so a derived class
        // is named rather than std::exception.
        info.className = demangle(abi::__cxa_current_exception_type()->name());
        info.message = QString::fromUtf8(e.what());
    } catch (...) {
        // A non-std exception has no what(), so the message is built from the class name, with
        // "unknown" when the runtime gives no type.
        const std::type_info* type = abi::__cxa_current_exception_type();
        info.className = type ? demangle(type->name()) : QStringLiteral("unknown");
        info.message = QStringLiteral("Neznáma chyba (%1)").arg(info.className);
    }
    return info;
}

// CR LF and lone CR become LF first, then every LF becomes CR LF, so an existing CR LF never turns
// into CR CR LF; e.g. "a\r\nb\rc" becomes "a\r\nb\r\nc." and an empty message becomes a lone
// point.
QString dialogMessage(const QString& message)
{
    QString text = message;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QStringList reportHeader(const ExceptionInfo& info)
{
    QStringList lines;
    lines << QStringLiteral("Exception class: %1").arg(info.className);
    // Another thread's error shows its description instead of an address; on the main thread a
    // missing trace prints address 00000000.
    if (!info.mainThread) {
        lines << QStringLiteral("Thread: %1").arg(info.threadDescription);
    } else {
        // The address the error was thrown from, as far as the trace knows it.
        const quintptr address = info.trace.valid() ? quintptr(info.trace.frames.front()) : 0;
        lines << QStringLiteral("Exception address: %1").arg(hex8(address));
    }
    lines << delimiter();
    return lines;
}

QStringList reportStack(const ThrowTrace& trace)
{
    QStringList lines;
    // With no frames the heading uses the current time and the block holds only the heading and
    // the delimiter.
    const QDateTime time = trace.valid() ? trace.time : QDateTime::currentDateTime();
    lines << QStringLiteral("Stack list, generated %1").arg(QLocale().toString(time, QStringLiteral("d.M.yyyy H:mm:ss")));
    for (void* frame : trace.frames) {
        Dl_info dl{};
        // "?" stays when dladdr finds no module, and the procedure part is printed only when a
        // symbol name was found.
        QString module = QStringLiteral("?");
        QString procedure;
        quintptr offset = 0;
        // A return address points after its call; the symbol is found one byte back.
        if (dladdr(static_cast<char*>(frame) - 1, &dl) != 0) {
            if (dl.dli_fname)
                module = QFileInfo(QString::fromLocal8Bit(dl.dli_fname)).fileName();
            if (dl.dli_sname) {
                procedure = demangle(dl.dli_sname);
                // The offset runs from the symbol start to the unadjusted return address, e.g.
                // frame 0x401234 in a symbol at 0x401200 prints "+ 0x34".
                offset = quintptr(frame) - quintptr(dl.dli_saddr);
            }
        }
        QString line = QStringLiteral("[%1] %2").arg(hex8(quintptr(frame)), module);
        if (!procedure.isEmpty())
            line += QStringLiteral("  %1 + 0x%2").arg(procedure).arg(offset, 0, 16);
        lines << line;
    }
    lines << delimiter();
    return lines;
}

QStringList reportSystem()
{
    QStringList lines;
    utsname u{};
    ::uname(&u);
    // The kernel release splits on dots and dashes; e.g. "6.8.0-45-generic" gives Version 6.8 and
    // Build 0 in hex, and a missing or non-numeric part prints 0.
    const QStringList release = QString::fromLocal8Bit(u.release).split(QRegularExpression(QStringLiteral("[.-]")));
    lines << QStringLiteral("System   : %1 %2, Version: %3.%4, Build: %5, \"%6\"")
                 .arg(QSysInfo::prettyProductName(), QString::fromLocal8Bit(u.sysname))
                 .arg(release.value(0).toInt())
                 .arg(release.value(1).toInt())
                 .arg(release.value(2).toInt(), 0, 16)
                 .arg(QString::fromLocal8Bit(u.version));

    const QMap<QString, QString> cpu = cpuInfo();
    const QStringList flags = cpu.value(QStringLiteral("flags")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString extensions;
    // Each listed flag present is appended upper-cased after a space, in this list's order, with
    // "pni" shown as SSE3; e.g. flags "avx pni sse sse2" give " SSE SSE2 SSE3 AVX".
    for (const char* name : {"sse", "sse2", "pni", "ssse3", "sse4_1", "sse4_2", "avx", "avx2", "avx512f"}) {
        if (flags.contains(QLatin1String(name)))
            extensions += QLatin1Char(' ') + QString::fromLatin1(name).toUpper().replace(QLatin1String("PNI"),
                                                                                        QLatin1String("SSE3"));
    }
    const QString mmx = flags.contains(QStringLiteral("mmx")) ? QStringLiteral("MMX") : QString();
    // Missing vendor or model falls back to Qt's CPU architecture name; MHz is truncated, e.g.
    // 2400.998 prints 2400, and a missing value prints 0.
    lines << QStringLiteral("Processor: %1, %2, %3 MHz %4%5")
                 .arg(cpu.value(QStringLiteral("vendor_id"), QSysInfo::currentCpuArchitecture()),
                      cpu.value(QStringLiteral("model name"), QSysInfo::currentCpuArchitecture()))
                 .arg(int(cpu.value(QStringLiteral("cpu MHz")).toDouble()))
                 .arg(mmx, extensions);
    lines << QStringLiteral("PC name  : %1").arg(platform::computerName());
    // Without a primary screen a zero display line is written.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        lines << QStringLiteral("Display  : %1x%2 pixels, %3 bpp")
                     .arg(screen->size().width())
                     .arg(screen->size().height())
                     .arg(screen->depth());
    else
        lines << QStringLiteral("Display  : 0x0 pixels, 0 bpp");
    lines << delimiter();
    return lines;
}

QStringList reportModules()
{
    // Each mapped file with the address of its first mapping, from the process's own map.
    QMap<quintptr, QString> modules;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QSet<QString> seen;
        for (const QByteArray& raw : maps.readAll().split('\n')) {
            const QString line = QString::fromLocal8Bit(raw).trimmed();
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Only lines whose sixth field starts with '/' name a file; anonymous, heap and stack
            // mappings have none there and are skipped.
            if (parts.size() < 6 || !parts[5].startsWith(QLatin1Char('/')))
                continue;
            // A path containing spaces was split into several fields, so everything from the sixth
            // field on is joined back.
            const QString path = parts.mid(5).join(QLatin1Char(' '));
            // A path is taken once, from a mapping at file offset 0 in the third field;
            // nonzero-offset lines are skipped without marking the path seen.
            if (seen.contains(path) || parts[2].toULongLong(nullptr, 16) != 0)
                continue;
            seen.insert(path);
            if (!isElfFile(path))
                continue;
            // The key is the range start before the dash, so the QMap lists modules in ascending
            // load address.
            modules.insert(quintptr(parts[0].section(QLatin1Char('-'), 0, 0).toULongLong(nullptr, 16)), path);
        }
    }
    QStringList lines;
    lines << QStringLiteral("List of loaded modules:");
    for (auto it = modules.cbegin(); it != modules.cend(); ++it) {
        lines << QStringLiteral("[%1] %2").arg(hex8(it.key()), it.value());
        const quintptr base = preferredBase(it.value());
        // The preferred base is shown only when the file asks for a fixed address other than where
        // it was loaded; otherwise 11 spaces, the width of "<", eight hex digits and "> ", keep
        // the version text aligned.
        const QString indent = (base != 0 && base != it.key()) ? QStringLiteral("<%1> ").arg(hex8(base))
                                                               : QString(11, QLatin1Char(' '));
        const core::FileVersionInfo version = core::readFileVersion(it.value());
        if (!version.valid) {
            lines << indent + QStringLiteral("(no version info)");
            continue;
        }
        lines << indent
                     + QStringLiteral("%1.%2.%3.%4 - %5")
                           .arg(version.major)
                           .arg(version.minor)
                           .arg(version.release)
                           .arg(version.build)
                           .arg(version.fileDescription);
        // The product name gets its own line, indented by the same 11 spaces, only when it is
        // non-empty.
        if (!version.productName.isEmpty())
            lines << QString(11, QLatin1Char(' ')) + version.productName;
    }
    lines << delimiter();
    return lines;
}

// The focused widget comes first, then each parent up to its top-level window, by class and object
// name; a null widget leaves only the heading and the delimiter.
QStringList reportControls(QWidget* focused)
{
    QStringList lines;
    lines << QStringLiteral("Active Controls hiearchy:");
    for (QWidget* w = focused; w; w = w->parentWidget())
        lines << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    lines << delimiter();
    return lines;
}

// completeBaseName drops only the last suffix, e.g. /opt/app/vz.bin gives /opt/app/vz_Err.log.
QString errorLogFile()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return QDir::toNativeSeparators(program.absolutePath() + QLatin1Char('/') + program.completeBaseName()
                                    + QStringLiteral("_Err.log"));
}

// Same folder and name, with the date as eight digits yyyyMMdd between "_Err_" and ".log".
QString sentErrorLogFile(const QDate& date)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return QDir::toNativeSeparators(program.absolutePath() + QLatin1Char('/') + program.completeBaseName()
                                    + QStringLiteral("_Err_") + date.toString(QStringLiteral("yyyyMMdd"))
                                    + QStringLiteral(".log"));
}

bool ReportToLog(const QString& logFile, const QString& message, const QStringList& report, const QDateTime& now)
{
    QFile f(logFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray out;
    // Each line loses its trailing whitespace and gets CR LF, all gathered in one buffer so the
    // entry reaches the file in a single write.
    const auto writeLine = [&out](QString line) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        out += line.toUtf8() + "\r\n";
    };
    if (f.size() > 0)
        writeLine(QString());
    const QString rule(kReportBlockWidth, QLatin1Char('='));
    const QString stamp = QLocale().toString(now, QStringLiteral("d.M.yyyy H:mm:ss"));
    writeLine(rule);
    // A negative width left-aligns the stamp in 96 characters, so "= " plus stamp plus " =" is
    // exactly as wide as the 100-character rule; the padding survives because the line ends with
    // '='.
    writeLine(QStringLiteral("= %1 =").arg(stamp, -(kReportBlockWidth - 4)));
    writeLine(rule);
    // After CR LF becomes LF the message is split on LF, so a dialogMessage text lands one line
    // per log line; a lone CR stays inside its line.
    QString text = message;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& line : text.split(QLatin1Char('\n')))
        writeLine(line);
    for (const QString& line : report)
        writeLine(line);
    // Success means the whole buffer was written; on a short write false is returned, but bytes
    // already written stay in the file.
    const bool ok = f.write(out) == out.size();
    f.close();
    return ok;
}

} // namespace shell
