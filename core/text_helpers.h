#pragma once

// Small text procedures: a keyword glued into SQL, the server's upper-casing
// of Slovak letters, an amount in Slovak words.

#include <QString>

void IfHasString(const QString& text, const QString& keyword, const QString& alternative, QString& result,
                 int occurrence = 1);
void UpperCSY(const QString& text, QString& result);
QString UpperCSY(const QString& text);
// Amount in Slovak words.
QString Cislo_Slovom(qint64 number);
