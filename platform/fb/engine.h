#pragma once

#include <QString>

namespace fb {

// Points the client library's embedded engine at a Firebird root folder of the
// program's own and gives it a lock folder of the current user's own. Must run
// before the first call into the client library; leaves variables the user set.
// The lock folder may differ between processes: the roots run the engine in
// its Super mode, which locks a database file for one process, so a second
// process is refused (isOpenedByAnotherProcess) instead of sharing the file
// through a lock table it cannot see.
void configureEmbeddedEngine(const QString& firebirdRoot);

// Ends the embedded engine's threads after the last detach. A process that
// leaves them running at exit may be cut down mid-work when the client library
// is unloaded; every run without a window calls this before it returns.
void shutdownEngine();

// The root that belongs to a program in binDir: "<binDir>/../firebird" when it
// exists (the build), else "<binDir>/../lib/vovezaduva/firebird" (an installed
// copy), else the root of the build the program came from.
QString defaultFirebirdRoot(const QString& binDir);

// Seconds an attachment to a server waits for it to answer before it gives up
// (a server that accepts the connection and never answers).
inline constexpr int kConnectTimeoutSeconds = 15;

// Whether some thread is attaching to a database right now: an attach to a
// silent server blocks its thread until the timeout, and the end of the
// session must not wait for it.
bool attachInProgress();

} // namespace fb
