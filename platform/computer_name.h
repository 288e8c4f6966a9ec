#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The longest computer name kept: a host name has at most 64 characters.
inline constexpr int kComputerNameLength = 64;

// This workstation's name as rights, orders and backups know it: the host
// name, upper-cased (workstation names were upper case where the program began),
// at most kComputerNameLength characters.
QString computerName();

// The names under which a rights row names the computer called name, the one
// to prefer first: the whole name, then its first 50 characters, under which
// rows were matched while the column held no more.
QStringList rightsRowNames(const QString& name);

} // namespace platform
