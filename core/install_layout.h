#pragma once

// Where the running copy of the program keeps its files. A copy run where it
// was built (build/bin) keeps everything in its own folder. An installed copy
// (bin/ with share/vovezaduva beside it, as the packages lay it out under
// /usr) cannot write there: the configuration file and the default places of
// the database, reports and backups move to the user's data folder.

#include <QString>

namespace core {

// The shared files of an installed program ("<prefix>/share/vovezaduva/"), or
// empty when programPath does not lie in an installed tree.
QString installedDataFolder(const QString& programPath);

// The user's own folder for an installed program: "Vovezaduva/" in the
// user's data folder (~/.local/share/Vovezaduva/ by default).
QString userDataFolder();

// The folder of the configuration file, which is also the base of the
// defaults of "Database", "Reports" and "Backups" (with its trailing
// separator): the program's own folder, or the user's data folder for an
// installed program or a program folder the user cannot write. The user's
// folder is created when it is chosen.
QString dataFolderOf(const QString& programPath);

// The configuration file: the program's name with ".ini" in dataFolderOf.
QString configurationFileOf(const QString& programPath);

// A file the program carries ("Sounds/Oops.wav"): beside the running program,
// or in the installed shared files when it is not there.
QString carriedFile(const QString& relativePath);

} // namespace core
