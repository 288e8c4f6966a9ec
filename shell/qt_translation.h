#pragma once

class QCoreApplication;

namespace shell {

// Qt's own dialogs and menus (the file dialog, a text field's context menu)
// speak Slovak like the rest of the program. False when the system has no
// Slovak Qt translation (Debian's qt6-translations-l10n).
bool InstallQtTranslation(QCoreApplication& app);

} // namespace shell
