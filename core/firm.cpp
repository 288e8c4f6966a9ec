/*
 * Reads, writes and exports the firm's settings kept as FIRMA_* rows of nastavenia. firmaTextKeys
 * ties each text row name to a TFirma member, so loading, saving and the report variables all walk
 * one list; the logo is handled apart because its bytes live in the obrazok column, not in text.
 */
#include "core/firm.h"

#include "platform/fb/query.h"

#include <QBuffer>
#include <QImage>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kLogo = "FIRMA_LOGO";
// The logo printed at most this tall (pixels of the report's 96 dpi page).
constexpr int kLogoHeight = 64;

} // namespace

const QList<FirmaTextKey>& firmaTextKeys()
{
    static const QList<FirmaTextKey> keys{
        {"FIRMA_NAZOV", &TFirma::FIRMA_NAZOV},     {"FIRMA_ADRESA", &TFirma::FIRMA_ADRESA},
        {"FIRMA_ICO", &TFirma::FIRMA_ICO},         {"FIRMA_DIC", &TFirma::FIRMA_DIC},
        {"FIRMA_IC_DPH", &TFirma::FIRMA_IC_DPH},   {"FIRMA_TELEFON", &TFirma::FIRMA_TELEFON},
        {"FIRMA_EMAIL", &TFirma::FIRMA_EMAIL},     {"FIRMA_WEB", &TFirma::FIRMA_WEB},
    };
    return keys;
}

TFirma NacitajFirmu(fb::Query& query)
{
    TFirma firma;
    query.close();
    query.sql = QStringList{u"select premenna,text,obrazok from nastavenia where premenna starting 'FIRMA_'"_s};
    for (query.execute(); !query.eof(); query.next()) {
        const QString key = query.field(0).asString();
        // A null picture reads as an empty logo.
        if (key == QLatin1String(kLogo)) {
            firma.FIRMA_LOGO = query.field(2).isNull() ? QByteArray() : query.field(2).asBytes();
            continue;
        }
        // A FIRMA_ row whose name is not in the list is read and dropped.
        for (const FirmaTextKey& k : firmaTextKeys())
            if (key == QLatin1String(k.key))
                firma.*k.field = query.field(1).asString();
    }
    query.close();
    return firma;
}

void ZapisFirmu(fb::Query& query, const TFirma& firma, const TFirma& before)
{
    query.close();
    query.sql = QStringList{u"execute procedure Nastavenia_Zapis(:PREMENNA,:TEXT,:CISLO)"_s};
    for (const FirmaTextKey& k : firmaTextKeys()) {
        // Only changed texts are written, so an untouched form calls the procedure for none of
        // them.
        if (firma.*k.field == before.*k.field)
            continue;
        query.setParam(u"PREMENNA"_s, QString::fromLatin1(k.key));
        query.setParam(u"TEXT"_s, firma.*k.field);
        query.setParam(u"CISLO"_s, 0);
        query.execute();
    }
    if (firma.FIRMA_LOGO == before.FIRMA_LOGO)
        return;
    // The row first, then its picture: the procedure knows only text and number.
    query.setParam(u"PREMENNA"_s, QString::fromLatin1(kLogo));
    query.setParam(u"TEXT"_s, QString());
    // CISLO records whether a logo is stored: 1 with bytes, 0 without.
    query.setParam(u"CISLO"_s, firma.FIRMA_LOGO.isEmpty() ? 0 : 1);
    query.execute();
    query.close();
    query.sql = QStringList{u"update nastavenia set obrazok=:OBRAZOK where premenna=:PREMENNA"_s};
    query.setParam(u"PREMENNA"_s, QString::fromLatin1(kLogo));
    // An empty logo is stored as null, which NacitajFirmu reads back as empty.
    query.setParam(u"OBRAZOK"_s, firma.FIRMA_LOGO.isEmpty() ? QVariant() : QVariant(firma.FIRMA_LOGO));
    query.execute();
    query.close();
}

QList<QPair<QString, QVariant>> FirmaPremenne(const TFirma& firma)
{
    QList<QPair<QString, QVariant>> variables{{u" Firma"_s, QString()}};
    for (const FirmaTextKey& k : firmaTextKeys())
        variables.append({QString::fromLatin1(k.key), firma.*k.field});
    QString logo;
    QImage image;
    // Bytes no image reader understands leave the variable empty rather than a broken picture.
    if (!firma.FIRMA_LOGO.isEmpty() && image.loadFromData(firma.FIRMA_LOGO)) {
        // PNG whatever the file was, so every engine that reads the page can show it.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Only shrinks, keeping the aspect ratio: a 300×120 image gives height 64 and width 300 ×
        // 64 / 120 = 160; a 40-pixel-tall logo keeps its size.
        const int height = qMin(kLogoHeight, image.height());
        // The qMax calls keep the width at least 1 and the divisor above zero.
        const int width = qMax(1, image.width() * height / qMax(1, image.height()));
        logo = u"<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">"_s
                   .arg(QString::fromLatin1(png.toBase64()))
                   .arg(width)
                   .arg(height);
    }
    // The variable is appended even when empty, so the report finds FIRMA_LOGO with or without a
    // usable image.
    variables.append({QString::fromLatin1(kLogo), logo});
    return variables;
}
