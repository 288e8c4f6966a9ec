#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace fb {

// The database speaks Windows-1250 (lc_ctype=WIN1250); the program speaks QString.

// A text holding a character Windows-1250 has no byte for. Storing it would
// silently write '?', so the text is refused instead.
class UnencodableText : public std::runtime_error {
public:
    UnencodableText(const QString& character, qsizetype position);
    QString character() const { return m_character; }  // the whole code point (a surrogate pair stays whole)
    qsizetype position() const { return m_position; }

private:
    QString m_character;
    qsizetype m_position;
};

// Throws UnencodableText at the first character without a byte.
QByteArray toWin1250(const QString& text);
// For search keys and look-ups only: a character without a byte becomes '?'.
QByteArray toWin1250Lossy(const QString& text);
QString fromWin1250(const QByteArray& bytes);

bool isWin1250(char16_t unicode);
// The first character (whole code point) Windows-1250 cannot hold and its
// position; an empty character when there is none.
QString firstUnencodable(const QString& text, qsizetype* position = nullptr);

} // namespace fb
