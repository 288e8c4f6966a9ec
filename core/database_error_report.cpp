#include "core/database_error_report.h"

#include "platform/fb/error.h"
#include "platform/fb/text_codec.h"
#include "core/connection_recovery.h"
#include "core/messages.h"

#include <QRegularExpression>

namespace {

// Constraint or exception name in the server's text -> message number.
struct NamedMessage {
    const char* name;
    int message;
};

// Tested in this order against the server's text.
const NamedMessage kForeignKeys[] = {
    {"FK_OBJEDNAVKY_ADRESAR", 2002},  {"FK_OBJEDNAVKY_ARCHIV_ADRESAR", 2003},
    {"FK_REKLAMACIE_ADRESAR", 2004},  {"FK_SERVIS_ADRESAR", 2005},
    {"FK_VYROBNE_CISLA_ADRESAR", 2006}, {"FK_DENNIK_DRUH_DOKLADU", 2008},
    {"FK_POSTA_POSTA_ZNACKY", 2020},
};

// "Výsledok výpočtu je väčší, ako databáza dokáže vypočítať alebo uložiť. …"
constexpr int kNumericOverflow = 1062;

const char kTargetMissing[] = "Foreign key reference target does not exist";
const char kReferencesPresent[] = "Foreign key references are present for the record";

int byName(const QString& text, const NamedMessage* first, const NamedMessage* last, TMsgDlgType type)
{
    for (const NamedMessage* m = first; m != last; ++m) {
        if (text.contains(QLatin1String(m->name))) {
            ErrorMessage(m->message, type);
            return m->message;
        }
    }
    return 0;
}

} // namespace

int VypisChybu(const std::exception& error)
{
    // Text that reached the database boundary past the controls' guard: the
    // same message the controls show, nothing written.
    if (const auto* u = dynamic_cast<const fb::UnencodableText*>(&error)) {
        ErrorMessage(1045, mtWarning, QStringLiteral("„%1“").arg(u->character()));
        return 1045;
    }
    const auto* e = dynamic_cast<const fb::Error*>(&error);
    if (!e)
        return 0;
    const long code = e->errorCode();
    const QString& text = e->message();
    // The attachment is gone: offered again; what was being done is not replayed.
    if (fb::isConnectionLost(*e)) {
        core::OfferReconnect(core::kConnectionLost);
        return core::kConnectionLost;
    }
    // A sum or product past what the engine computes; a text too long for
    // its column is the same arithmetic exception and stays the server's.
    if (e->hasCode(335544779) || e->hasCode(335544916) || e->hasCode(335544775)) {  // integer, numeric, float
        ErrorMessage(kNumericOverflow, mtError);
        return kNumericOverflow;
    }
    switch (code) {
    case 335544344:  // wrong database path
    case 335544351:  // object in use
        IBErrorMessage(code, mtError, QStringLiteral("\r\n\r\n") + text);
        return int(code);
    case 335544345:  // lock conflict
        IBErrorMessage(code, mtError, QString());
        return int(code);
    case 335544510:  // a lock waited for longer than the transaction's lock timeout
        IBErrorMessage(335544345, mtError, QString());
        return 335544345;
    case 335544336:
        // Firebird 3 reports two workstations writing one row under nowait as a
        // deadlock with "update conflicts with concurrent update": for the user
        // it is the same lock conflict.
        if (text.contains(QLatin1String("concurrent update"))) {
            IBErrorMessage(335544345, mtError, QString());
            return 335544345;
        }
        PlainMessage(QStringLiteral("%1\r\n\r\n%2").arg(code).arg(text), mtCustom);
        return 0;
    case 335544349:  // duplicate in a unique index: shown by nobody
        return 0;
    case 335544466: {
        // The server tells the two sides apart. The delete messages belong to a
        // row still referred to; an insert or update whose chosen entry has gone
        // meanwhile is told so in the look-up's own words.
        if (text.contains(QLatin1String(kTargetMissing))) {
            ErrorMessage(kEntryNotFound, mtError);
            return kEntryNotFound;
        }
        if (!text.contains(QLatin1String(kReferencesPresent)))
            return 0;
        static const NamedMessage* const end = kForeignKeys + std::size(kForeignKeys);
        return byName(text, kForeignKeys, end, mtWarning);
    }
    case 335544472:  // login rejected
        IBErrorMessage(code, mtWarning, QString());
        return -1;
    case 335544517: {
        static const NamedMessage kException[] = {{"OBJEDNAVKY_DELETE", 2001}};
        return byName(text, kException, kException + 1, mtError);
    }
    case 335544569:  // invalid SQL: the server's words follow the dashed line
        IBErrorMessage(code, mtError, text);
        return 0;
    case 335544665: {
        static const NamedMessage kUnique[] = {{"UK_POSTA_ROK_CISLO", 2007}};
        return byName(text, kUnique, kUnique + 1, mtError);
    }
    default:
        PlainMessage(QStringLiteral("%1\r\n\r\n%2").arg(code).arg(text), mtCustom);
        return 0;
    }
}

QString MissingReferenceColumn(const std::exception& error)
{
    const auto* e = dynamic_cast<const fb::Error*>(&error);
    if (!e || e->errorCode() != 335544466 || !e->message().contains(QLatin1String(kTargetMissing)))
        return {};
    // The server names it in "Problematic key value is ("ADRESAR" = 5)".
    static const QRegularExpression column(QStringLiteral("Problematic key value is \\(\"([^\"]+)\""));
    const QRegularExpressionMatch m = column.match(e->message());
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}
