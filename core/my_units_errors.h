#pragma once

#include <exception>

// Reports a database error in the program's words; returns the number of the
// message shown, or 0 when the error was not handled (the caller then lets it
// go on to the exception report).
int VypisChybu(const std::exception& error);

// "Nemáte oprávnenie prístupu, alebo použitie tejto funkcie." as a red error.
void PristupZamietnuty();
