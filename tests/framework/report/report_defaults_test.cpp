// The templates the program carries: copied into a new reports folder, never
// over a user's file, and each one printing the fields of its module's print query.

#include "tests/framework/report/report_fixture.h"

#include "framework/report/report_defaults.h"

#include <QDir>
#include <QFile>

namespace {

using namespace reporttest;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unreadable file yields an empty array, so the comparison fails instead of the test
    // stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ReportDefaults, ANewReportsFolderGetsTheTemplatesAndAUsersFileStays)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Reports"));
    // Returns true when it creates the folder and fills it with every default template, each
    // byte-equal to defaultReportText.
    EXPECT_TRUE(report::ensureReportsFolder(folder));
    for (const QString& name : report::defaultReportNames())
        EXPECT_EQ(readAll(QDir(folder).filePath(name)), report::defaultReportText(name).toUtf8()) << name.toStdString();

    // The user's own Servis.frf and a deleted Posta.frf: an existing folder is left alone.
    QFile mine(QDir(folder).filePath(QStringLiteral("Servis.frf")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("<html>moja</html>");
    mine.close();
    QFile::remove(QDir(folder).filePath(QStringLiteral("Posta.frf")));
    // An existing folder makes ensureReportsFolder return false and copy nothing, so the deleted
    // Posta.frf stays missing.
    EXPECT_FALSE(report::ensureReportsFolder(folder));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("Posta.frf"))));

    // Copying the defaults explicitly fills only the gap.
    EXPECT_EQ(report::copyDefaultReports(folder), QStringList{QStringLiteral("Posta.frf")});
    EXPECT_EQ(readAll(QDir(folder).filePath(QStringLiteral("Servis.frf"))), QByteArray("<html>moja</html>"));
}

// Gives TEST_F the ReportFixture helpers: integer, text, date, money, dataSet and pdfPages.
class DefaultTemplates : public ReportFixture {};

// Each template over one row of its print query's fields: every value appears.
TEST_F(DefaultTemplates, PrintTheFieldsOfTheirPrintQueries)
{
    // Used by the first case, where it must print as "05.03.2024 09:07:01".
    const QDateTime stamp(QDate(2024, 3, 5), QTime(9, 7, 1));
    // Each case holds a template file, its field list, one row of values in field order, and
    // substrings the printed PDF text must contain. For example, STAV_HODNOTA 0 appears as
    // "nevybavená (0)", ROK 2024 with CISLO 17 as "2024 / 17", and ROZSAH 2.5 as "2,50".
    const struct {
        const char* file;
        QList<report::FieldInfo> fields;
        QVariantList row;
        QStringList shown;
    } cases[] = {
        {"Vovezaduva.frf",
         {integer("JEDIN"), {QStringLiteral("DATUM"), fb::FieldType::Timestamp, 0}, text("TYP"), text("ADRESAR"),
          text("STAV"), integer("STAV_HODNOTA"), {QStringLiteral("POPIS"), fb::FieldType::TextBlob, 0}, text("COMPUTER_NAME")},
         {4711, stamp, QStringLiteral("Objednávka"), QStringLiteral("Kováč s.r.o."), QStringLiteral("nevybavená"), 0,
          QStringLiteral("Dodať toner"), QStringLiteral("PC-PREDAJ")},
         {"4711", "05.03.2024 09:07:01", "Objednávka", "Kováč s.r.o.", "nevybavená (0)", "Dodať toner", "PC-PREDAJ"}},
        {"Reklamacie.frf",
         {integer("JEDIN"), date("DATUM"), text("TYP"), text("CISLO"), text("MENO"), text("TELEFON"), text("EMAIL"),
          text("MESTO"), text("ULICA"), text("PREDMET"), text("PRISLUSENSTVO"), text("ZAVADA"), date("DATUM_VRATENIA"),
          text("STAV"), date("ODOSLANE_DATUM"), integer("ODOSLANE_DATUM_ISNULL"), text("ODOSLANE_ADRESAR"),
          date("DATUM_PREDPOKLADANY"), money("CENA"), text("HISTORIA")},
         {12, QDate(2024, 3, 5), QStringLiteral("záručná"), QStringLiteral("SN-99"), QStringLiteral("Ján Malý"),
          QStringLiteral("0905 111 222"), QStringLiteral("jan@example.sk"), QStringLiteral("Žilina"),
          QStringLiteral("Hlavná 1"), QStringLiteral("Tlačiareň"), QStringLiteral("kábel"), QStringLiteral("nešpiní"),
          QDate(2024, 3, 20), QStringLiteral("v servise"), QDate(2024, 3, 7), 0, QStringLiteral("Servis Plus"),
          QDate(2024, 3, 30), 1234.99, QStringLiteral("05.03.2024 Stav: – » v servise")},
         {"Reklamačný list č. 12", "jedentisícdvestotridsaťštyri eur deväťdesiatdeväť centov", "do 20 dní", "záručná", "SN-99", "Ján Malý", "0905 111 222", "jan@example.sk", "Žilina", "Hlavná 1",
          "Tlačiareň", "kábel", "nešpiní", "20.03.2024", "v servise", "07.03.2024,", "Servis", "30.03.2024",
          "jedentisícdvestotridsaťštyri", "Vybavenie reklamácie č. 12"}},
        {"Servis.frf",
         {integer("JEDIN"), date("DATUM"), text("TYP"), text("PREDMET"), text("CISLO"), text("MENO"), text("MESTO"),
          text("EMAIL"), text("TELEFON"), text("ULICA"), text("POPIS"), text("POZNAMKA"), date("DATUM_VRATENIA"),
          text("STAV"), integer("VRATENE_ZAKAZNIKOVI"), text("PRISLUSENSTVO"), date("DATUM_PREDPOKLADANY")},
         {8, QDate(2024, 4, 1), QStringLiteral("pozáručná"), QStringLiteral("Notebook"), QStringLiteral("NB-1"),
          QStringLiteral("Eva Nová"), QStringLiteral("Martin"), QStringLiteral("eva@example.sk"), QStringLiteral("041 123"),
          QStringLiteral("Dlhá 5"), QStringLiteral("nenabíja"), QStringLiteral("volať poobede"), QDate(2024, 4, 9),
          QStringLiteral("opravené"), 1, QStringLiteral("nabíjačka"), QDate(2024, 4, 8)},
         {"Servisný list č. 8", "pozáručná", "Notebook", "NB-1", "Eva Nová", "Martin", "eva@example.sk", "041 123",
          "Dlhá 5", "nenabíja", "volať poobede", "09.04.2024", "opravené", "vrátený zákazníkovi", "nabíjačka",
          "08.04.2024"}},
        {"Posta.frf",
         {integer("JEDIN"), date("DATUM"), integer("ROK"), integer("CISLO"), text("ADRESAR"), text("DRUH_POSTY"), text("POPIS")},
         {3, QDate(2024, 2, 2), 2024, 17, QStringLiteral("Úrad práce"), QStringLiteral("prijatá"), QStringLiteral("Výzva")},
         {"2024 / 17", "02.02.2024", "Úrad práce", "prijatá", "Výzva"}},
        {"Vykony.frf",
         {integer("JEDIN"), date("DATUM"), text("ADRESAR"), money("ROZSAH"), money("CENA_MJ"), money("CENA"), text("POPIS"),
          {QStringLiteral("POZNAMKA"), fb::FieldType::TextBlob, 0}, money("CENA_ZAKAZNIK"), integer("POCET_ZAKAZNIK"),
          integer("OD_KONCA")},
         {5, QDate(2024, 5, 6), QStringLiteral("Firma Alfa"), 2.5, 12.0, 30.0, QStringLiteral("Inštalácia"),
          QStringLiteral("Inštalácia siete"), 30.0, 1, 1},
         {"06.05.2024", "Firma Alfa", "2,50", "12,00", "30,00", "Inštalácia siete", "Spolu za zákazníka Firma Alfa (1)",
          "Spolu (1 výkonov)", "tridsať"}},
    };
    for (const auto& c : cases) {
        report::Report r;
        r.title = QStringLiteral("Tlač");
        // An empty template text means the name is not among the defaults.
        r.templateText = report::defaultReportText(QString::fromUtf8(c.file));
        ASSERT_FALSE(r.templateText.isEmpty()) << c.file;
        // One row makes the master dataset print as a single record.
        r.setMaster(dataSet(c.fields, {c.row}));
        // LehotaDni 20 is the value shown as "do 20 dní" in the Reklamacie case.
        r.variables = {{QStringLiteral(" Nastavenia"), QVariant()},
                       {QStringLiteral("TlacitDruhuStranu"), true},
                       {QStringLiteral("LehotaDni"), 20}};
        QString error;
        // prepare yields nothing on failure and writes the reason into error.
        const auto p = r.prepare(&error);
        ASSERT_TRUE(p) << c.file << ": " << error.toStdString();
        // simplified turns every newline and run of spaces into one space, so expected phrases
        // split across lines or pages still match.
        const QString text = pdfPages(*p).join(u'\n').simplified();
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << c.file << " lacks " << s.toStdString() << "\n" << text.toStdString();
        // For a one-page result the text must contain "trana 1 z 1", using the prepared page
        // count.
        EXPECT_TRUE(text.contains(QStringLiteral("trana 1 z %1").arg(p->pageCount()))) << c.file;
    }
}

} // namespace
