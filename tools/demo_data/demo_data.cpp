#include "tools/demo_data/demo_data.h"

#include "modules/addresses/display_name.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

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

// Filing marks with the periods a firm keeps its papers for (none when marks
// exist already), then the mail book numbered within each year; the oldest
// entries past their shredding date are mostly shredded.
void addMail(fb::Database& db, fb::Transaction& tr, const QList<int>& partners, int count)
{
    if (count <= 0 || !tableExists(db, tr, QStringLiteral("posta")))
        return;
    struct Mark {
        const char* skratka;
        const char* nazov;
        int lehota;
    } const marks[] = {
        {"BK", "Bežná korešpondencia", 3}, {"OBJ", "Objednávky", 5},     {"FA", "Faktúry", 10},
        {"ZML", "Zmluvy", 10},             {"PER", "Personálne veci", 50}, {"OZN", "Oznámenia", 1},
    };
    fb::Query q(db, tr);
    q.sql << QStringLiteral("select count(*) from posta_znacky");
    q.execute();
    const bool haveMarks = q.field(0).asInt() > 0;
    q.close();
    QList<QPair<int, int>> keys;  // jedin, lehota
    if (!haveMarks) {
        fb::Query key(db, tr);
        key.sql << QStringLiteral("select gen_id(posta_znacky_id,1) from rdb$database");
        fb::Query add(db, tr);
        add.sql << QStringLiteral("insert into posta_znacky (jedin,skratka,nazov,lehota)")
                << QStringLiteral("values (:JEDIN,:SKRATKA,:NAZOV,:LEHOTA)");
        for (const Mark& m : marks) {
            key.execute();
            const int jedin = key.field(0).asInt();
            key.close();
            add.setParam(QStringLiteral("JEDIN"), jedin);
            add.setParam(QStringLiteral("SKRATKA"), QString::fromUtf8(m.skratka));
            add.setParam(QStringLiteral("NAZOV"), QString::fromUtf8(m.nazov));
            add.setParam(QStringLiteral("LEHOTA"), m.lehota);
            add.execute();
            keys << qMakePair(jedin, m.lehota);
        }
    } else {
        q.sql = QStringList{QStringLiteral("select jedin,lehota from posta_znacky")};
        q.execute();
        while (!q.eof()) {
            keys << qMakePair(q.field(0).asInt(), q.field(1).asInt());
            q.next();
        }
        q.close();
    }
    const char* const subjects[] = {"Faktúra za služby", "Objednávka materiálu", "Dodací list", "Zmluva o dielo",
                                    "Upomienka", "Cenová ponuka", "Žiadosť o stanovisko", "Oznámenie o zmene adresy",
                                    "Reklamácia dodávky", "Pozvánka na rokovanie"};
    const char* const ways[] = {"poštou", "doporučene", "e-mailom", "osobne", "kuriérom"};
    const char* const departments[] = {"Účtáreň", "Sekretariát", "Obchod", "Servis"};
    const char* const clerks[] = {"Mária Kováčová", "Zuzana Horváthová", "Peter Šimko"};
    const int kinds[] = {1, 1, -1, -1, 0};
    // Spread over the last four years in date order, numbered per year.
    QList<QDate> dates;
    for (int i = 0; i < count; ++i)
        dates << QDate::currentDate().addDays(-bounded(4 * 365));
    std::sort(dates.begin(), dates.end());
    fb::Query start(db, tr);
    start.sql << QStringLiteral("select coalesce(max(cislo),0) from posta where rok=:ROK");
    fb::Query post(db, tr);
    post.sql << QStringLiteral("insert into posta (jedin,rok,cislo,druh_posty,posta_znacka,datum,datum_skartacie,")
             << QStringLiteral("lehota_skartacie,adresar,popis,registraturna_znacka,stav_odoslania,sposob_odoslania,")
             << QStringLiteral("nase_oddelenie,zaevidoval,skartovany) values (gen_id(posta_id,1),:ROK,:CISLO,:DRUH,")
             << QStringLiteral(":ZNACKA,:DATUM,:DATUM_SKARTACIE,:LEHOTA,:ADRESAR,:POPIS,:REG,:STAV,:SPOSOB,:ODDELENIE,")
             << QStringLiteral(":ZAEVIDOVAL,:SKARTOVANY)");
    int year = 0;
    int number = 0;
    for (const QDate& datum : dates) {
        if (datum.year() != year) {
            year = datum.year();
            start.setParam(QStringLiteral("ROK"), year);
            start.execute();
            number = start.field(0).asInt();
            start.close();
        }
        const auto& mark = keys[bounded(static_cast<int>(keys.size()))];
        const int druh = kinds[bounded(static_cast<int>(std::size(kinds)))];
        const QDate skartacia = datum.addYears(mark.second);
        post.setParam(QStringLiteral("ROK"), year);
        post.setParam(QStringLiteral("CISLO"), ++number);
        post.setParam(QStringLiteral("DRUH"), druh);
        post.setParam(QStringLiteral("ZNACKA"), mark.first);
        post.setParam(QStringLiteral("DATUM"), datum);
        post.setParam(QStringLiteral("DATUM_SKARTACIE"), skartacia);
        post.setParam(QStringLiteral("LEHOTA"), mark.second);
        post.setParam(QStringLiteral("ADRESAR"), partners[bounded(static_cast<int>(partners.size()))]);
        post.setParam(QStringLiteral("POPIS"), pick(subjects));
        post.setParam(QStringLiteral("REG"), QStringLiteral("%1/%2").arg(year).arg(100 + bounded(60)));
        post.setParam(QStringLiteral("STAV"), druh == 1 ? 1 : 2);
        post.setParam(QStringLiteral("SPOSOB"), pick(ways));
        post.setParam(QStringLiteral("ODDELENIE"), pick(departments));
        post.setParam(QStringLiteral("ZAEVIDOVAL"), pick(clerks));
        post.setParam(QStringLiteral("SKARTOVANY"), skartacia <= QDate::currentDate() && bounded(3) ? 1 : 0);
        post.execute();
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
            addMail(db, tr, customers, counts.mail);
        }
        tr.commit();
    } catch (...) {
        tr.rollback();
        throw;
    }
}

} // namespace demodata
