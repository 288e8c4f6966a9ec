#pragma once

// The version resource of a program or library. On this platform it is an ELF
// section ".vermo_version" holding "Key=Value" lines (FileVersion,
// FileDescription, ProductName, ...), put there with VERMO_VERSION_RESOURCE.

#include <QString>

#define VERMO_VERSION_RESOURCE(text)                                                                  \
    extern "C" __attribute__((section(".vermo_version"), used, visibility("hidden"))) const char     \
        vermo_version_resource[] = text

namespace core {

struct FileVersionInfo {
    bool valid = false;  // the file has a version resource with a FileVersion
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    QString fileDescription;
    QString productName;
};

// Never throws; a missing file, a file that is not ELF or has no resource gives valid == false.
FileVersionInfo readFileVersion(const QString& fileName);

} // namespace core

// The same as numbers and the text "%d.%d.%d.%d" (empty without a version);
// false when the file has none.
bool GetFileVer(const QString& fileName, int& major, int& minor, int& release, int& build, QString& text);
