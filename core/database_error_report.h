#pragma once

// The report of an error the database raised, in the program's own words.

#include <QString>

#include <exception>

// Reports a database error in the program's words; returns the number of the
// message shown, or 0 when the error was not handled (the caller then lets it
// go on to the exception report).
int VypisChybu(const std::exception& error);

// "Zadaný údaj sa nenachádza v číselníku!": a look-up value not in its list,
// also a chosen entry deleted before the row referring to it was stored.
inline constexpr int kEntryNotFound = 1019;

// The column of a row refused because the entry it refers to is gone (a
// foreign key whose target does not exist), upper-cased; empty for any other error.
QString MissingReferenceColumn(const std::exception& error);
