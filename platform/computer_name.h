#pragma once

#include <QString>

namespace platform {

// This workstation's name as rights, orders and backups know it: the host
// name, upper-cased (workstation names were upper case where the program began).
QString computerName();

} // namespace platform
