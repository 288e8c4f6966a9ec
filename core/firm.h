#pragma once

// The firm that keeps the records: its name, address, numbers and logo, rows
// of nastavenia under the keys FIRMA_..., so every workstation prints the
// same header. Read when a report is printed, written by the settings window.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace fb {
class Query;
}

struct TFirma {
    QString FIRMA_NAZOV;
    QString FIRMA_ADRESA;
    QString FIRMA_ICO;
    QString FIRMA_DIC;
    QString FIRMA_IC_DPH;
    QString FIRMA_TELEFON;
    QString FIRMA_EMAIL;
    QString FIRMA_WEB;
    // The logo as its file was read (PNG, JPEG, ...); empty for none.
    QByteArray FIRMA_LOGO;

    bool operator==(const TFirma&) const = default;
};

// One text of the firm: its key and field, in the order of the settings tab.
struct FirmaTextKey {
    const char* key;
    QString TFirma::*field;
};
const QList<FirmaTextKey>& firmaTextKeys();

// The longest text a setting row holds (nastavenia.text).
inline constexpr int kFirmaTextLength = 50;

// Reads the firm on query's transaction; a key without its row reads empty.
TFirma NacitajFirmu(fb::Query& query);
// Writes the values that differ from before, in query's transaction: texts
// through Nastavenia_Zapis, the logo into its row's picture.
void ZapisFirmu(fb::Query& query, const TFirma& firma, const TFirma& before);

// The report variables of the firm: a heading, the texts under their keys,
// and FIRMA_LOGO as an HTML image (empty without a logo) for {{{FIRMA_LOGO}}}.
QList<QPair<QString, QVariant>> FirmaPremenne(const TFirma& firma);
