#pragma once

// The display name of a contact that every other module shows, orders and
// looks up: the name, then the trimmed telephone, e-mail and town that are
// not blank, at most 75 characters. The street never takes part.

#include <QString>

namespace modules {

inline QString VratNazovUplny(const QString& meno, const QString& telefon, const QString& email,
                              const QString& mesto)
{
    QString nazov = meno;
    for (const QString& part : {telefon, email, mesto}) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            nazov += QStringLiteral(", ") + trimmed;
    }
    return nazov.left(75);
}

} // namespace modules
