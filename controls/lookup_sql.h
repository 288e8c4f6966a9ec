#pragma once

// The statements of the lookup and uniqueness checks. What the user typed only
// ever travels as a parameter value: a typed apostrophe, "or 1=1" and the like
// are compared as text and never become part of a statement.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

namespace fb {
class Error;
class Query;
}

namespace controls {

struct SqlStatement {
    QStringList lines;
    QList<QPair<QString, QVariant>> params;
    // For each key column of the select list, in order after the first
    // column: the key slot (0 for SKeyField, 1 for SKeyField2, ...).
    QList<int> keySlots;

    // Hands lines and parameters to a query.
    void applyTo(fb::Query& query) const;
};

// The typed text as a number for a numeric comparison; nothing when it is not
// a number (then it equals no row).
std::optional<QVariant> numberParam(const QString& text);

// --- uniqueness ---

enum class UniqueMatch {
    Text,          // case-insensitive: Upper(column)=Upper(text)
    TextCollated,  // the same under PXW_CSY
    Folded,        // the column's search copy (_X) against UpperCSY(text)
    Number,        // numeric equality
    Key,           // another column against the chosen key
};

struct UniqueQuery {
    QString selectColumn;  // what "Select first 1" names
    QString table;
    QString keyColumn;     // the record key; the record being edited is left out
    qint64 ownKey = 0;
    QString testColumn;    // the column compared (Key: the key column compared)
    QString additional;    // a further condition line, when not blank
};

// Nothing when the text cannot equal any row (a non-number for a number).
std::optional<SqlStatement> uniqueStatement(const UniqueQuery& query, UniqueMatch match, const QString& text,
                                            const QVariant& key = {});

// --- lookup combo box ---

struct LookupSource {
    QString table;                 // STableName
    QString field;                 // SAppendFromField
    std::array<QString, 9> keys;   // SKeyField ... SKeyField9
    QString where;                 // SWhere
    QString orderBy;               // SOrderBy
    bool basicAscii = false;       // SUseBasicASCIIColumn
    bool onlyNumbers = false;      // OnlyNumbers
    bool distinct = false;         // SDistinct
};

// The completion lookup: the first row whose field starts with the text.
SqlStatement appendTextStatement(const LookupSource& source, const QString& text);

enum class ListFilter {
    None,    // every row (SWhere only)
    Words,   // "*word*word": rows containing every word
    Prefix,  // rows starting with the typed part
};

// The list's rows. typedLength is how much of the text the user typed.
SqlStatement dropDownStatement(const LookupSource& source, ListFilter filter, const QString& text, int typedLength);

// The row whose first key equals the key (key slots 2..9 selected).
SqlStatement findItStatement(const LookupSource& source, const QVariant& key);
// The first row whose first two keys equal the keys.
SqlStatement findIt2Statement(const LookupSource& source, const QVariant& key, const QVariant& key2);

// The rows whose field equals the text (case-insensitively, or numerically);
// nothing when the text cannot equal any row.
std::optional<SqlStatement> notExistStatement(const LookupSource& source, const QString& text);

// What a lookup or a check does when its statement failed.
enum class LostConnection {
    Other,        // not a lost connection: reported by the caller
    Reconnected,  // lost, offered and made again: the lookup may run again
    Lost,         // lost and still lost (No, or it could not be made)
};

// A lookup whose connection was lost offers to connect again, instead of the
// statement's raw error.
LostConnection offerReconnectAfter(const fb::Error& error);

// A unique check whose connection was lost: offers to connect again and says
// true, so the check counts as not passed and the form keeps what was typed.
// False for any other error.
bool reconnectAfterLostCheck(const fb::Error& error);

} // namespace controls
