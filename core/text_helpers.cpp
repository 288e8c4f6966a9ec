/*
 * Text helpers built on the Windows-1250 codec and the server's folding and number-to-words
 * tables. IfHasString counts case-insensitive, non-overlapping matches of a keyword. UpperCSY maps
 * each character through the searchKey table. Cislo_Slovom turns Windows-1250 words back into
 * Unicode.
 */
#include "core/text_helpers.h"

#include "platform/fb/text_codec.h"
#include "udf/fold_tables.h"
#include "udf/num_in_words_svk.h"

void IfHasString(const QString& text, const QString& keyword, const QString& alternative, QString& result,
                 int occurrence)
{
    const QString needle = keyword.trimmed().toUpper();
    const QString hay = text.toUpper();
    int found = 0;
    if (!needle.isEmpty()) {
        // Each search resumes past the whole match, so "AA" in "AAA" counts once.
        for (qsizetype at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + needle.size()))
            ++found;
    }
    // For example, keyword "and" in "a AND b" with occurrence 1 gives " alternative ". An empty
    // keyword never matches and yields two spaces.
    const QString& word = (!needle.isEmpty() && found >= occurrence) ? alternative : keyword;
    result = QLatin1Char(' ') + word.trimmed() + QLatin1Char(' ');
}

QString UpperCSY(const QString& text)
{
    // The server's UpperKvo2 table, applied to the Windows-1250 letters;
    // a character outside the code page passes unchanged.
    QString result = text;
    for (QChar& c : result) {
        if (c.unicode() < 0x80) {
            c = QChar(vermo::fold::searchKey(static_cast<unsigned char>(c.unicode())));
            continue;
        }
        const QByteArray byte = fb::toWin1250Lossy(QString(c));
        // Only characters at 0x80 or above get here, so a "?" can only mean the code page has no
        // byte for c.
        if (byte == "?")
            continue;
        const auto key = static_cast<char>(vermo::fold::searchKey(static_cast<unsigned char>(byte[0])));
        if (key != byte[0])
            c = fb::fromWin1250(QByteArray(1, key)).at(0);
    }
    return result;
}

void UpperCSY(const QString& text, QString& result)
{
    result = UpperCSY(text);
}

QString Cislo_Slovom(qint64 number)
{
    const std::string words = vermo::NumInWordSVK(number);
    return fb::fromWin1250(QByteArray(words.data(), qsizetype(words.size())));
}
