#pragma once

// What a text control keeps of typed or pasted text. A single-line field
// turns line breaks and tabs into one space and drops other control
// characters; a memo keeps line breaks and tabs. A character the database's
// code page (Windows-1250) cannot hold is refused: taken out again and
// reported by a numbered message that names it, the focus staying put.

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace controls {

struct CleanedText {
    QString text;
    QString refused;  // the first refused character, empty when none
};

CleanedText CleanSingleLine(const QString& text);
CleanedText CleanMultiLine(const QString& text);

// Cleans what the user typed or pasted into the edit (programmatic setText
// is left alone).
void GuardLineEdit(QLineEdit* edit);
void GuardPlainText(QPlainTextEdit* memo);

// Applies CleanSingleLine to the edit's text now, keeping the cursor; true
// when something was taken out.
bool CleanLineEditNow(QLineEdit* edit);

} // namespace controls
