#pragma once

// Who the program is: its title and where its users find help. Kept in one
// place; the main window, the dialogs and the error report read them here.

#include <QString>

namespace shell::product {

inline QString title() { return QStringLiteral("Vovezaduva"); }
inline QString description() { return QStringLiteral("Evidencia objednávok, reklamácií, servisu a pošty"); }
inline QString webAddress() { return QStringLiteral("www.vovezaduva.sk"); }
inline QString supportAddress() { return QStringLiteral("podpora@vovezaduva.sk"); }
inline QString supportName() { return QStringLiteral("Podpora programu Vovezaduva"); }

} // namespace shell::product
