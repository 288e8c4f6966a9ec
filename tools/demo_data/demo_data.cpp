// Fills a database with a realistic Slovak data set so a newcomer can try the
// program: customers and partners with diacritics, orders in every state, a few
// archived orders. Usage: demo-data [DATABASE] (default: the program's own).
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSet>

#include <cstdio>

namespace {

const char* const kFirms[] = {
    "Žilinská a.s.", "Košická strojáreň s.r.o.", "Drevovýroba Ďurčo", "Elektro Šťastný", "Agro Hriňová",
    "Stavebniny Považie", "Pekáreň u Mlynára", "Autoservis Ľubochňa", "Kovovýroba Čadca", "Textil Bánovce",
    "Výpočtová technika Ružomberok", "Tlačiareň Orava", "Chladiarenský servis Martin", "Hotel Tatry", "Obecný úrad Terchová",
};
const char* const kFirstNames[] = {"Peter", "Ján", "Mária", "Zuzana", "Ľubomír", "Štefan", "Jozef", "Katarína",
                                    "Žofia", "Ondrej", "Anna", "Miroslav", "Eva", "Dušan", "Lucia", "Tomáš"};
const char* const kSurnames[] = {"Nový", "Kováč", "Horváth", "Varga", "Tóth", "Baláž", "Szabó", "Molnár",
                                  "Šimko", "Lukáč", "Ďurica", "Čech", "Kráľ", "Žiak", "Mráz", "Šťastný"};
const char* const kStreets[] = {"Hlavná", "Štúrova", "Kuzmányho", "Hviezdoslavova", "Nám. SNP", "Mierová",
                                 "Ľudovíta Štúra", "Kragujevská", "Vajanského", "Jánošíkova", "Dolná", "Záhradná"};
const char* const kTowns[] = {"Žilina", "Košice", "Bratislava", "Martin", "Ružomberok", "Čadca", "Trenčín",
                               "Banská Bystrica", "Prešov", "Nitra", "Považská Bystrica", "Dolný Kubín"};
const char* const kOrderTypes[] = {"oprava", "objednávka tovaru", "servisná prehliadka", "reklamácia u dodávateľa",
                                    "cenová ponuka", "montáž", "záručná oprava", "poznámka"};
const char* const kGoods[] = {"notebook Lenovo", "tlačiareň HP LaserJet", "monitor Dell 24\"", "router MikroTik",
                               "UPS APC 1500", "kopírka Canon", "server Fujitsu", "chladnička Whirlpool"};
const int kStates[] = {0, 1, 2, 3, 8, 9};

template <typename T, std::size_t N>
QString pick(const T (&items)[N])
{
    return QString::fromUtf8(items[QRandomGenerator::global()->bounded(static_cast<int>(N))]);
}

int bounded(int n)
{
    return QRandomGenerator::global()->bounded(n);
}

// The composed display name every form writes: name, telephone, e-mail, town.
QString displayName(const QString& name, const QString& phone, const QString& email, const QString& town)
{
    QString full = name;
    for (const QString& part : {phone, email, town})
        if (!part.trimmed().isEmpty())
            full += QStringLiteral(", ") + part.trimmed();
    return full.left(75);
}

QString asciiFold(QString s)
{
    const QString from = QStringLiteral("áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽ");
    const QString to = QStringLiteral("aacdeeillnoorrstuuyzAACDEEILLNOORRSTUUYZ");
    for (qsizetype i = 0; i < from.size(); ++i)
        s.replace(from[i], to[i]);
    return s;
}

void fill(fb::Database& db, int addresses, int orders, int archived)
{
    fb::Transaction tr(db);
    tr.params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    tr.start();

    fb::Query address(db, tr);
    address.sql << QStringLiteral("insert into adresar (jedin,meno,ulica,mesto,telefon,email,poznamka,nazov_uplny)")
                << QStringLiteral("values (:JEDIN,:MENO,:ULICA,:MESTO,:TELEFON,:EMAIL,:POZNAMKA,:NAZOV)");
    fb::Query key(db, tr);
    key.sql << QStringLiteral("select gen_id(adresar_id,1) from rdb$database");
    QList<int> keys;
    QSet<QString> usedNames;
    {
        fb::Query existing(db, tr);
        existing.sql << QStringLiteral("select upper(meno) from adresar");
        for (existing.execute(); !existing.eof(); existing.next())
            usedNames.insert(existing.field(0).asString());
    }
    for (int i = 0; i < addresses; ++i) {
        QString name;
        do {
            name = i < static_cast<int>(std::size(kFirms)) ? QString::fromUtf8(kFirms[i])
                                                           : pick(kSurnames) + QLatin1Char(' ') + pick(kFirstNames);
            if (usedNames.contains(name.toUpper()))
                name += QStringLiteral(" %1").arg(bounded(900) + 100);
        } while (usedNames.contains(name.toUpper()));
        usedNames.insert(name.toUpper());
        const QString town = pick(kTowns);
        const QString phone = bounded(4) ? QStringLiteral("0%1 %2 %3").arg(bounded(90) + 10).arg(bounded(900) + 100).arg(bounded(900) + 100) : QString();
        const QString email = bounded(3) ? asciiFold(name.section(QLatin1Char(' '), 0, 0)).toLower() + QStringLiteral("@example.sk") : QString();
        key.execute();
        keys << key.field(0).asInt();
        key.close();
        address.setParam(QStringLiteral("JEDIN"), keys.last());
        address.setParam(QStringLiteral("MENO"), name);
        address.setParam(QStringLiteral("ULICA"), QStringLiteral("%1 %2").arg(pick(kStreets)).arg(bounded(120) + 1));
        address.setParam(QStringLiteral("MESTO"), town);
        address.setParam(QStringLiteral("TELEFON"), phone.isEmpty() ? QVariant() : QVariant(phone));
        address.setParam(QStringLiteral("EMAIL"), email.isEmpty() ? QVariant() : QVariant(email));
        address.setParam(QStringLiteral("POZNAMKA"), bounded(5) ? QVariant() : QVariant(QStringLiteral("Stály zákazník, platí na faktúru.")));
        address.setParam(QStringLiteral("NAZOV"), displayName(name, phone, email, town));
        address.execute();
    }

    auto insertOrders = [&](const QString& table, int count, bool archive) {
        fb::Query order(db, tr);
        // The live table stamps its own entry time; the archive keeps the date it is given.
        order.sql << QStringLiteral("insert into %1 (jedin,adresar,stav,typ,popis,computer_name%2)").arg(table, archive ? QStringLiteral(",datum") : QString())
                  << QStringLiteral("values (gen_id(objednavky_id,1),:ADRESAR,:STAV,:TYP,:POPIS,:PC%1)").arg(archive ? QStringLiteral(",:DATUM") : QString());
        for (int i = 0; i < count; ++i) {
            order.setParam(QStringLiteral("ADRESAR"), keys[bounded(static_cast<int>(keys.size()))]);
            order.setParam(QStringLiteral("STAV"), archive ? 9 : kStates[bounded(static_cast<int>(std::size(kStates)))]);
            order.setParam(QStringLiteral("TYP"), pick(kOrderTypes));
            order.setParam(QStringLiteral("POPIS"), QStringLiteral("%1 – %2.\nZákazník žiada vyrozumenie telefonicky.")
                                                       .arg(pick(kGoods), bounded(2) ? QStringLiteral("nefunguje po zapnutí") : QStringLiteral("doplniť príslušenstvo")));
            order.setParam(QStringLiteral("PC"), QStringLiteral("PC-%1").arg(bounded(4) + 1));
            if (archive)
                order.setParam(QStringLiteral("DATUM"), QDateTime::currentDateTime().addDays(-400 - bounded(700)));
            order.execute();
        }
    };
    insertOrders(QStringLiteral("objednavky"), orders, false);
    insertOrders(QStringLiteral("objednavky_archiv"), archived, true);
    tr.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Data/Vovezaduva.fdb"));
    try {
        fb::Database db;
        db.databaseName = path;
        db.params = {QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=masterkey"), QStringLiteral("lc_ctype=WIN1250")};
        db.open();
        fill(db, 300, 1500, 60);
        std::printf("Demo data written to %s\n", qPrintable(path));
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
