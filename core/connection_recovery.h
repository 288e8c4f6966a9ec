#pragma once

// The program's one connection when something goes wrong with it: a database
// that cannot be opened is told in the program's words with its whole path,
// and a connection that was lost (the server restarted, the network broke) is
// offered to be made again. The main window owns the connection and hands in
// how to reopen it; the error report and the module buttons ask here.

#include <QString>

#include <exception>
#include <functional>

namespace core {

// "Spojenie s databázou bolo prerušené. Pripojiť znova?"
inline constexpr int kConnectionLost = 3030;
// "Program nie je pripojený k databáze. Pripojiť znova?"
inline constexpr int kNotConnected = 3031;
// "Databázu %1 nie je možné otvoriť." with the reason
inline constexpr int kCannotOpen = 3032;

// How the main connection is closed and opened again (login and the whole
// after-connect step); returns whether it is open afterwards. Unset: no
// connection can be offered.
void SetReconnect(std::function<bool()> reconnect);

// Asks the question of message (kConnectionLost or kNotConnected); on Yes
// reconnects. True when the connection is open again.
bool OfferReconnect(int message);

// Why the database could not be opened, in the program's words (a database
// file another program holds, a missing or unreadable file, a server that does
// not answer, a login refused; else the server's own text).
QString OpenFailureReason(const std::exception& error);

// Shows message kCannotOpen with the database name whole and the reason.
void ShowOpenFailure(const QString& databaseName, const std::exception& error);

} // namespace core
