#pragma once

// Creating a database from the command line (--create-database, the demo
// data tool): a local path is a file of this computer, made with its folders;
// "host[/port]:path" is a file of that server, made through the server, and
// nothing named after the host is made here.

#include <QString>

namespace shell {

// The login of the administrators' commands: ISC_USER and ISC_PASSWORD, as
// Firebird's own tools read them, else SYSDBA and masterkey (the embedded
// engine checks no password).
struct AdminLogin {
    QString user;
    QString password;
};
AdminLogin administratorLogin();

// A database named on the command line: a local path made absolute, a
// server's name left as it is.
QString commandLineDatabase(const QString& argument);

// Whether the database exists, asked of the file system or of its server.
// Throws fb::Error when the server cannot say (not reachable, login refused).
bool databaseExists(const QString& database, const AdminLogin& login);

// Creates the database at the supported version (CreateSupportedDatabase).
// Empty on success, else the reason in the program's words (the database
// name whole).
QString createDatabase(const QString& database, const AdminLogin& login);

// A new database made whole: the base schema, then every upgrade script up to
// the supported version, before anyone has used it, so the first start shows
// no upgrade and no warning to back up an empty database. Throws fb::Error
// when it cannot be made; an upgrade that stops leaves the database for the
// upgrade window of the first connection. True when it is at the supported version.
bool CreateSupportedDatabase(const QString& database, const QString& user, const QString& password);

} // namespace shell
