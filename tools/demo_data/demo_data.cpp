#include "tools/demo_data/demo_data.h"

#include "modules/addresses/display_name.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>

namespace demodata {
namespace {

const char* const kFirms[] = {
    "Žilinská a.s.", "Košická strojáreň s.r.o.", "Drevovýroba Ďurčo", "Elektro Šťastný", "Agro Hriňová",
    "Stavebniny Považie", "Pekáreň u Mlynára", "Autoservis Ľubochňa", "Kovovýroba Čadca", "Textil Bánovce",
    "Výpočtová technika Ružomberok", "Tlačiareň Orava", "Chladiarenský servis Martin", "Hotel Tatry", "Obecný úrad Terchová",
};
const char* const kMen[] = {"Peter", "Ján", "Ľubomír", "Štefan", "Jozef", "Ondrej", "Miroslav", "Dušan", "Tomáš"};
const char* const kWomen[] = {"Mária", "Zuzana", "Katarína", "Žofia", "Anna", "Eva", "Lucia"};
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
const char* const kFaults[] = {"nefunguje po zapnutí", "doplniť príslušenstvo", "hlučný ventilátor",
                                "nečíta pamäťovú kartu", "praská obraz", "nedrží batéria"};
const char* const kWork[] = {"Inštalácia operačného systému", "Servisná hodina technika", "Konfigurácia siete",
                             "Záloha a obnova údajov", "Doprava k zákazníkovi (km)", "Školenie obsluhy",
                             "Výmena tonera a čistenie", "Správa servera, mesačný paušál"};
// Unit prices and quantities that go with them, in hundredths.
const int kWorkPrice[] = {2500, 2000, 3500, 4000, 35, 3000, 1200, 15000};
const int kWorkQuantity[] = {100, 150, 250, 300, 4500, 200, 100, 100};
const char* const kWorkstations[] = {"PULT", "SERVIS-1", "SERVIS-2", "KANCELARIA"};
// Every state the value list holds: open ones more often, as in a working shop.
const int kStates[] = {0, 0, 1, 1, 2, 3, 8, 9, 9, 9};

template <typename T, std::size_t N>
QString pick(const T (&items)[N])
{
    return QString::fromUtf8(items[QRandomGenerator::global()->bounded(static_cast<int>(N))]);
}

int bounded(int n)
{
    return QRandomGenerator::global()->bounded(n);
}

// A woman's surname: Nový gives Nová, Kováč Kováčová, Šimko Šimková.
QString feminine(const QString& surname)
{
    if (surname.endsWith(QChar(u'ý')))
        return surname.chopped(1) + QChar(u'á');
    if (surname.endsWith(QLatin1Char('a')) || surname.endsWith(QLatin1Char('o')))
        return surname.chopped(1) + QStringLiteral("ová");
    return surname + QStringLiteral("ová");
}

QString personName()
{
    if (bounded(2))
        return pick(kSurnames) + QLatin1Char(' ') + pick(kMen);
    return feminine(pick(kSurnames)) + QLatin1Char(' ') + pick(kWomen);
}

QString asciiFold(QString s)
{
    const QString from = QStringLiteral("áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽ");
    const QString to = QStringLiteral("aacdeeillnoorrstuuyzAACDEEILLNOORRSTUUYZ");
    for (qsizetype i = 0; i < from.size(); ++i)
        s.replace(from[i], to[i]);
    return s;
}

QDateTime someTimeAgo(int maxDays)
{
    const QDate day = QDate::currentDate().addDays(-bounded(maxDays));
    return qMin(QDateTime(day, QTime(7 + bounded(10), bounded(60), bounded(60))), QDateTime::currentDateTime());
}

bool tableExists(fb::Database& db, fb::Transaction& tr, const QString& table)
{
    fb::Query q(db, tr);
    q.sql << QStringLiteral("select count(*) from rdb$relations where rdb$relation_name=:NAME");
    q.setParam(QStringLiteral("NAME"), table.toUpper());
    q.execute();
    return q.field(0).asInt() > 0;
}

QList<int> addAddresses(fb::Database& db, fb::Transaction& tr, int count)
{
    fb::Query address(db, tr);
    address.sql << QStringLiteral("insert into adresar (jedin,meno,ulica,mesto,telefon,email,poznamka,nazov_uplny)")
                << QStringLiteral("values (:JEDIN,:MENO,:ULICA,:MESTO,:TELEFON,:EMAIL,:POZNAMKA,:NAZOV)");
    fb::Query key(db, tr);
    key.sql << QStringLiteral("select gen_id(adresar_id,1) from rdb$database");
    QSet<QString> usedNames;
    {
        fb::Query existing(db, tr);
        existing.sql << QStringLiteral("select meno from adresar");
        for (existing.execute(); !existing.eof(); existing.next())
            usedNames.insert(existing.field(0).asString().toUpper());
    }
    QList<int> keys;
    for (int i = 0; i < count; ++i) {
        QString name;
        do {
            name = i < static_cast<int>(std::size(kFirms)) ? QString::fromUtf8(kFirms[i])
                                                           : personName();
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
        // The forms store a field left empty as an empty text.
        address.setParam(QStringLiteral("TELEFON"), phone);
        address.setParam(QStringLiteral("EMAIL"), email);
        address.setParam(QStringLiteral("POZNAMKA"), bounded(5) ? QString() : QStringLiteral("Stály zákazník, platí na faktúru."));
        address.setParam(QStringLiteral("NAZOV"), modules::VratNazovUplny(name, phone, email, town));
        address.execute();
    }
    return keys;
}

void addOrders(fb::Database& db, fb::Transaction& tr, const QList<int>& customers, int count, bool archive)
{
    const QString table = archive ? QStringLiteral("objednavky_archiv") : QStringLiteral("objednavky");
    fb::Query key(db, tr);
    key.sql << QStringLiteral("select gen_id(objednavky_id,1) from rdb$database");
    fb::Query order(db, tr);
    order.sql << QStringLiteral("insert into %1 (jedin,adresar,stav,typ,popis,computer_name)").arg(table)
              << QStringLiteral("values (:JEDIN,:ADRESAR,:STAV,:TYP,:POPIS,:PC)");
    // The live table stamps its own entry time on insert; a demo spreads them over the months.
    fb::Query datum(db, tr);
    datum.sql << QStringLiteral("update %1 set datum=:DATUM where jedin=:JEDIN").arg(table);
    for (int i = 0; i < count; ++i) {
        key.execute();
        const int jedin = key.field(0).asInt();
        key.close();
        order.setParam(QStringLiteral("JEDIN"), jedin);
        order.setParam(QStringLiteral("ADRESAR"), customers[bounded(static_cast<int>(customers.size()))]);
        order.setParam(QStringLiteral("STAV"), archive ? (bounded(4) ? 9 : 8) : kStates[bounded(static_cast<int>(std::size(kStates)))]);
        order.setParam(QStringLiteral("TYP"), pick(kOrderTypes));
        order.setParam(QStringLiteral("POPIS"), QStringLiteral("%1 – %2.\nZákazník žiada vyrozumenie telefonicky.").arg(pick(kGoods), pick(kFaults)));
        order.setParam(QStringLiteral("PC"), pick(kWorkstations));
        order.execute();
        datum.setParam(QStringLiteral("JEDIN"), jedin);
        datum.setParam(QStringLiteral("DATUM"), archive ? someTimeAgo(700).addDays(-400) : someTimeAgo(240));
        datum.execute();
    }
}

// Complaints, service jobs and serial numbers: the columns every version since
// their tables came keeps; the rest stays empty.
void addCases(fb::Database& db, fb::Transaction& tr, const QList<int>& customers, const Counts& counts)
{
    struct Kind {
        const char* table;
        int count;
        const char* insert;
    } kinds[] = {
        {"vyrobne_cisla", counts.serialNumbers,
         "insert into vyrobne_cisla (jedin,datum,adresar,typ,cislo) values (gen_id(vyrobne_cisla_id,1),:DATUM,:ADRESAR,:PREDMET,:CISLO)"},
        {"reklamacie", counts.complaints,
         "insert into reklamacie (jedin,datum,adresar,cislo,zavada,stav) values (gen_id(reklamacie_id,1),:DATUM,:ADRESAR,:CISLO,:TEXT,:STAV)"},
        {"servis", counts.service,
         "insert into servis (jedin,datum,adresar,predmet,cislo,popis) values (gen_id(servis_id,1),:DATUM,:ADRESAR,:PREDMET,:CISLO,:TEXT)"},
    };
    for (const Kind& kind : kinds) {
        if (kind.count <= 0 || !tableExists(db, tr, QString::fromLatin1(kind.table)))
            continue;
        fb::Query q(db, tr);
        q.sql << QString::fromUtf8(kind.insert);
        const QStringList names = q.paramNames();
        for (int i = 0; i < kind.count; ++i) {
            const QString goods = pick(kGoods);
            const QVariant values[][2] = {
                {QStringLiteral("DATUM"), someTimeAgo(365).date()},
                {QStringLiteral("ADRESAR"), customers[bounded(static_cast<int>(customers.size()))]},
                {QStringLiteral("CISLO"), QStringLiteral("SN%1").arg(4100000 + bounded(900000))},
                {QStringLiteral("PREDMET"), goods},
                {QStringLiteral("TEXT"), pick(kFaults)},
                {QStringLiteral("STAV"), bounded(3)},
            };
            for (const auto& v : values)
                if (names.contains(v[0].toString()))
                    q.setParam(v[0].toString(), v[1]);
            q.execute();
        }
    }
}

// Hundredths as a decimal text, which the database takes exactly.
QString amount(qint64 cents)
{
    const qint64 m = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(m / 100).arg(m % 100, 2, 10, QLatin1Char('0'));
}

// Priced work of the first customers (a dozen, or fewer), over the last half
// year; now and then a discount given back as a negative entry.
void addWork(fb::Database& db, fb::Transaction& tr, const QList<int>& customers, int count)
{
    if (count <= 0 || !tableExists(db, tr, QStringLiteral("vykony")))
        return;
    const QList<int> firms = customers.mid(0, 12);
    fb::Query q(db, tr);
    q.sql << QStringLiteral("insert into vykony (jedin,datum,adresar,rozsah,cena_mj,cena,popis,poznamka)")
          << QStringLiteral("values (gen_id(vykony_id,1),:DATUM,:ADRESAR,:ROZSAH,:CENA_MJ,:CENA,:POPIS,:POZNAMKA)");
    for (int i = 0; i < count; ++i) {
        const int kind = bounded(static_cast<int>(std::size(kWork)));
        const bool discount = bounded(15) == 0;
        const qint64 quantity = discount ? 100 : qint64(kWorkQuantity[kind]) * (1 + bounded(3));
        const qint64 price = discount ? -kWorkPrice[kind] : kWorkPrice[kind];
        // Hundredths times hundredths, back to hundredths.
        const qint64 product = quantity * price;
        const qint64 total = (product + (product >= 0 ? 50 : -50)) / 100;
        const QString text = discount ? QStringLiteral("Zľava – %1").arg(QString::fromUtf8(kWork[kind]))
                                      : QString::fromUtf8(kWork[kind]);
        q.setParam(QStringLiteral("DATUM"), someTimeAgo(182).date());
        q.setParam(QStringLiteral("ADRESAR"), firms[bounded(static_cast<int>(firms.size()))]);
        q.setParam(QStringLiteral("ROZSAH"), amount(quantity));
        q.setParam(QStringLiteral("CENA_MJ"), amount(price));
        q.setParam(QStringLiteral("CENA"), amount(total));
        q.setParam(QStringLiteral("POPIS"), text.left(75));
        q.setParam(QStringLiteral("POZNAMKA"), text);
        q.execute();
    }
}

} // namespace

void fill(fb::Database& db, const Counts& counts)
{
    fb::Transaction tr(db);
    tr.params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    tr.start();
    try {
        const QList<int> customers = addAddresses(db, tr, counts.addresses);
        if (!customers.isEmpty()) {
            addOrders(db, tr, customers, counts.orders, false);
            addOrders(db, tr, customers, counts.archived, true);
            addCases(db, tr, customers, counts);
            addWork(db, tr, customers, counts.work);
        }
        tr.commit();
    } catch (...) {
        tr.rollback();
        throw;
    }
}

} // namespace demodata
