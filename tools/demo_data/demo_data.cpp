/*
 * Fills a Firebird database with random demo data of a small Slovak service shop. The address book
 * comes first; its keys then feed orders and archived orders, serial numbers in deliveries,
 * complaints that may refer to those serials, service jobs, the cash book, the mail book and
 * priced work, each step skipped when its table is missing or its count is zero. All of it runs in
 * one read-committed transaction that a Ticker commits with retaining every 10000 rows and at each
 * table's end, and that is rolled back when any step throws. The global span set by fill replaces
 * every table's own date span, and Counts::scaled derives all counts from one number.
 */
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

// The first addresses written are these firms, in this order; fill takes the first six as
// suppliers and addWork its regular customers from the front of the same list.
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
// The workstation names go into the orders' computer_name column.
const char* const kWorkstations[] = {"PULT", "SERVIS-1", "SERVIS-2", "KANCELARIA"};
// Every state the value list holds: open ones more often, as in a working shop.
const int kStates[] = {0, 0, 1, 1, 2, 3, 8, 9, 9, 9};

// A uniformly chosen element of a fixed array of UTF-8 texts, turned into a QString.
template <typename T, std::size_t N>
QString pick(const T (&items)[N])
{
    return QString::fromUtf8(items[QRandomGenerator::global()->bounded(static_cast<int>(N))]);
}

// A random integer from 0 to n - 1.
int bounded(int n)
{
    return QRandomGenerator::global()->bounded(n);
}

// A woman's surname: Nový gives Nová, Kováč Kováčová, Šimko Šimková.
QString feminine(const QString& surname)
{
    // The checks go in this order: a final ý becomes á, a final a or o is replaced by "ová" (Varga
    // gives Vargová), and any other ending gets "ová" appended.
    if (surname.endsWith(QChar(u'ý')))
        return surname.chopped(1) + QChar(u'á');
    if (surname.endsWith(QLatin1Char('a')) || surname.endsWith(QLatin1Char('o')))
        return surname.chopped(1) + QStringLiteral("ová");
    return surname + QStringLiteral("ová");
}

// Men and women come out about half and half, each surname with a first name after it.
QString personName()
{
    if (bounded(2))
        return pick(kSurnames) + QLatin1Char(' ') + pick(kMen);
    return feminine(pick(kSurnames)) + QLatin1Char(' ') + pick(kWomen);
}

// Each accented letter is replaced by the plain letter at the same position, so both strings must
// stay the same length and order; letters not listed are kept, so "Žilinská" becomes "Zilinska".
QString asciiFold(QString s)
{
    const QString from = QStringLiteral("áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽ");
    const QString to = QStringLiteral("aacdeeillnoorrstuuyzAACDEEILLNOORRSTUUYZ");
    for (qsizetype i = 0; i < from.size(); ++i)
        s.replace(from[i], to[i]);
    return s;
}

// Days back every entry spreads over when the data set is scaled; 0 keeps
// each table's own span.
int g_spanDays = 0;

// Progress and commit points of a long fill: the work is committed (retaining
// the transaction) every few thousand rows, so neither the undo log nor a
// failure late in the run costs everything written before it.
class Ticker {
public:
    // Holds references to the transaction and to the progress callback inside counts, so both must
    // outlive the ticker, as they do in fill.
    Ticker(fb::Transaction& tr, const Counts& counts) : m_tr(tr), m_progress(counts.progress) {}
    void operator()(const char* table, int done, int total)
    {
        // With 25000 rows the commits fall at 10000, 20000 and 25000.
        if (done % 10000 != 0 && done != total)
            return;
        m_tr.commitRetaining();
        if (m_progress)
            m_progress(QString::fromLatin1(table), done, total);
    }

private:
    fb::Transaction& m_tr;
    const std::function<void(const QString&, int, int)>& m_progress;
};

// The day lies 0 to maxDays - 1 days back, or within the global span when one is set, at a time
// from 07:00:00 to 16:59:59; clamping to now keeps a time later today out of the future.
QDateTime someTimeAgo(int maxDays)
{
    if (g_spanDays > 0)
        maxDays = g_spanDays;
    const QDate day = QDate::currentDate().addDays(-bounded(maxDays));
    return qMin(QDateTime(day, QTime(7 + bounded(10), bounded(60), bounded(60))), QDateTime::currentDateTime());
}

// System tables keep relation names in capitals, so the name is uppercased before the lookup.
bool tableExists(fb::Database& db, fb::Transaction& tr, const QString& table)
{
    fb::Query q(db, tr);
    q.sql << QStringLiteral("select count(*) from rdb$relations where rdb$relation_name=:NAME");
    q.setParam(QStringLiteral("NAME"), table.toUpper());
    q.execute();
    return q.field(0).asInt() > 0;
}

// Returns the new keys in insertion order; the first 15 rows are the firms, the rest random
// people.
QList<int> addAddresses(fb::Database& db, fb::Transaction& tr, int count, Ticker& tick)
{
    fb::Query address(db, tr);
    address.sql << QStringLiteral("insert into adresar (jedin,meno,ulica,mesto,telefon,email,poznamka,nazov_uplny)")
                << QStringLiteral("values (:JEDIN,:MENO,:ULICA,:MESTO,:TELEFON,:EMAIL,:POZNAMKA,:NAZOV)");
    fb::Query key(db, tr);
    key.sql << QStringLiteral("select gen_id(adresar_id,1) from rdb$database");
    QSet<QString> usedNames;
    {
        // Names already in the table are loaded first, uppercased, so a second fill adds no name
        // that differs from an existing one only in letter case.
        fb::Query existing(db, tr);
        existing.sql << QStringLiteral("select meno from adresar");
        for (existing.execute(); !existing.eof(); existing.next())
            usedNames.insert(existing.field(0).asString().toUpper());
    }
    QList<int> keys;
    for (int i = 0; i < count; ++i) {
        QString name;
        do {
            // A name that is taken gets a random suffix from 100 to 999, and the loop tries again
            // until it finds a free one.
            name = i < static_cast<int>(std::size(kFirms)) ? QString::fromUtf8(kFirms[i])
                                                           : personName();
            if (usedNames.contains(name.toUpper()))
                name += QStringLiteral(" %1").arg(bounded(900) + 100);
        } while (usedNames.contains(name.toUpper()));
        usedNames.insert(name.toUpper());
        const QString town = pick(kTowns);
        // About three in four get a phone number shaped "0NN NNN NNN"; the rest get an empty text.
        const QString phone = bounded(4) ? QStringLiteral("0%1 %2 %3").arg(bounded(90) + 10).arg(bounded(900) + 100).arg(bounded(900) + 100) : QString();
        const QString email = bounded(3) ? asciiFold(name.section(QLatin1Char(' '), 0, 0)).toLower() + QStringLiteral("@example.sk") : QString();
        // The key is drawn from the generator before the insert so it can be both the row's JEDIN
        // and the returned key; closing the query lets it run again for the next row.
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
        // One address in five gets the note.
        address.setParam(QStringLiteral("POZNAMKA"), bounded(5) ? QString() : QStringLiteral("Stály zákazník, platí na faktúru."));
        // The full name column is built by the address module's function from the same values the
        // row stores.
        address.setParam(QStringLiteral("NAZOV"), modules::VratNazovUplny(name, phone, email, town));
        address.execute();
        tick("adresar", i + 1, count);
    }
    return keys;
}

// Both tables draw keys from the one generator objednavky_id, so keys never repeat between live
// and archived orders.
void addOrders(fb::Database& db, fb::Transaction& tr, const QList<int>& customers, int count, bool archive,
               Ticker& tick)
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
        // Archived orders are state 9 three times in four and otherwise 8; live ones are drawn
        // from kStates, so the more frequent states come up more often.
        order.setParam(QStringLiteral("STAV"), archive ? (bounded(4) ? 9 : 8) : kStates[bounded(static_cast<int>(std::size(kStates)))]);
        order.setParam(QStringLiteral("TYP"), pick(kOrderTypes));
        order.setParam(QStringLiteral("POPIS"), QStringLiteral("%1 – %2.\nZákazník žiada vyrozumenie telefonicky.").arg(pick(kGoods), pick(kFaults)));
        order.setParam(QStringLiteral("PC"), pick(kWorkstations));
        order.execute();
        datum.setParam(QStringLiteral("JEDIN"), jedin);
        // Live orders fall 0 to 239 days back and archived ones a further 400 days, 400 to 1099
        // days back; with a global span both use the span instead.
        datum.setParam(QStringLiteral("DATUM"), archive ? someTimeAgo(700).addDays(-400) : someTimeAgo(240));
        datum.execute();
        tick(archive ? "objednavky_archiv" : "objednavky", i + 1, count);
    }
}

// A serial number as delivered, kept so that complaints can point at it; a default Serial has an
// invalid date, which marks a product outside the register.
struct Serial {
    QDate datum;
    int adresar;
    QString typ;
    QString cislo;
};

// Serial numbers in deliveries of two to six pieces: one date, supplier,
// delivery note and product type per delivery, consecutive numbers.
QList<Serial> addSerialNumbers(fb::Database& db, fb::Transaction& tr, const QList<int>& suppliers, int count,
                               Ticker& tick)
{
    QList<Serial> added;
    fb::Query q(db, tr);
    q.sql << QStringLiteral("insert into vyrobne_cisla (jedin,datum,adresar,typ,cislo,doklad_cislo)")
          << QStringLiteral("values (gen_id(vyrobne_cisla_id,1),:DATUM,:ADRESAR,:TYP,:CISLO,:DOKLAD_CISLO)");
    int delivery = 0;
    while (added.size() < count) {
        ++delivery;
        // Two to six pieces, cut to what is still missing: with a count of 5, a first delivery of
        // 4 leaves a last one of 1.
        const int pieces = qMin(2 + bounded(5), count - int(added.size()));
        const QDate datum = someTimeAgo(500).date();
        const int adresar = suppliers[bounded(static_cast<int>(suppliers.size()))];
        const QString typ = pick(kGoods);
        // The delivery note carries the delivery's year and a running number from 101.
        const QString doklad = QStringLiteral("DL-%1/%2").arg(datum.year()).arg(100 + delivery);
        // The first number falls from 4100000 to 4899999; the pieces of a delivery follow it one
        // by one.
        const int first = 4100000 + bounded(800000);
        for (int i = 0; i < pieces; ++i) {
            const QString cislo = QStringLiteral("SN%1").arg(first + i);
            q.setParam(QStringLiteral("DATUM"), datum);
            q.setParam(QStringLiteral("ADRESAR"), adresar);
            q.setParam(QStringLiteral("TYP"), typ);
            q.setParam(QStringLiteral("CISLO"), cislo);
            q.setParam(QStringLiteral("DOKLAD_CISLO"), doklad);
            q.execute();
            added << Serial{datum, adresar, typ, cislo};
            tick("vyrobne_cisla", int(added.size()), count);
        }
    }
    return added;
}

// Complaints about products of the register, in every state, some returned
// to the customer and some passed on to the supplier.
void addComplaints(fb::Database& db, fb::Transaction& tr, const QList<int>& customers, const QList<Serial>& serials,
                   int count, Ticker& tick)
{
    fb::Query q(db, tr);
    q.sql << QStringLiteral("insert into reklamacie (jedin,datum,adresar,typ,cislo,zavada,datum_vratenia,stav,")
          << QStringLiteral("vratene_zakaznikovi,predmet,odoslane_datum,odoslane_adresar,prislusenstvo,")
          << QStringLiteral("datum_predpokladany,cena) values (gen_id(reklamacie_id,1),:DATUM,:ADRESAR,:TYP,:CISLO,")
          << QStringLiteral(":ZAVADA,:DATUM_VRATENIA,:STAV,:VRATENE,:PREDMET,:ODOSLANE_DATUM,:ODOSLANE_ADRESAR,")
          << QStringLiteral(":PRISLUSENSTVO,:DATUM_PREDPOKLADANY,:CENA)");
    const char* const accessories[] = {"", "nabíjačka", "kábel, obal", "originálna krabica", "diaľkový ovládač"};
    // A null that still carries the date type, used where a date column stays empty.
    const QVariant noDate(QMetaType(QMetaType::QDate));
    Serial previous;
    for (int i = 0; i < count; ++i) {
        // About four in five complaints name a registered serial when any exist; the others get an
        // unregistered product with an X number and no delivery date.
        bool registered = !serials.isEmpty() && bounded(5) > 0;
        Serial serial = registered ? serials[bounded(static_cast<int>(serials.size()))]
                                   : Serial{QDate(), 0, pick(kGoods), QStringLiteral("X%1").arg(bounded(900000))};
        // Every third product comes back with the defect of the one before.
        if (i % 3 == 2 && !previous.cislo.isEmpty()) {
            serial = previous;
            // Whether the repeat counts as registered follows from its delivery date, since
            // unregistered entries have none.
            registered = previous.datum.isValid();
        }
        previous = serial;
        QDate datum = someTimeAgo(300).date();
        // A complaint dated before its delivery is moved to 0 to 59 days after it, then kept no
        // later than today.
        if (registered && datum < serial.datum)
            datum = serial.datum.addDays(bounded(60));
        datum = qMin(datum, QDate::currentDate());
        const int stav = i % 7;  // every state of the list
        // States 0 and 5 are never returned; the other states are returned two times in three.
        const bool returned = stav != 0 && stav != 5 && bounded(3) > 0;
        // Only registered products are passed on, half of them, with the delivery's date and
        // supplier.
        const bool forwarded = registered && bounded(2) > 0;
        q.setParam(QStringLiteral("DATUM"), datum);
        q.setParam(QStringLiteral("ADRESAR"), customers[bounded(static_cast<int>(customers.size()))]);
        q.setParam(QStringLiteral("TYP"), 1 + bounded(2));
        q.setParam(QStringLiteral("CISLO"), serial.cislo);
        q.setParam(QStringLiteral("ZAVADA"), pick(kFaults));
        q.setParam(QStringLiteral("DATUM_VRATENIA"), returned ? QVariant(qMin(datum.addDays(5 + bounded(20)), QDate::currentDate())) : noDate);
        q.setParam(QStringLiteral("STAV"), stav);
        q.setParam(QStringLiteral("VRATENE"), returned ? 1 : 0);
        q.setParam(QStringLiteral("PREDMET"), serial.typ);
        q.setParam(QStringLiteral("ODOSLANE_DATUM"), forwarded ? QVariant(serial.datum) : noDate);
        q.setParam(QStringLiteral("ODOSLANE_ADRESAR"), forwarded ? QVariant(serial.adresar) : QVariant(QMetaType(QMetaType::Int)));
        q.setParam(QStringLiteral("PRISLUSENSTVO"), pick(accessories));
        // Some open complaints are young, one of them close to its legal limit;
        // the older open ones are overdue.
        QDate expected = datum.addDays(14);
        // Every fourteenth complaint is also a multiple of seven and so in state 0: i = 0, 28, …
        // dates back 28 days and i = 14, 42, … back 4, each expecting a result in a week; this
        // date replaces the one set above.
        if ((stav == 0 || stav == 5) && i % 14 == 0) {
            datum = QDate::currentDate().addDays(i % 28 == 0 ? -28 : -4);
            expected = QDate::currentDate().addDays(7);
        }
        q.setParam(QStringLiteral("DATUM"), datum);
        q.setParam(QStringLiteral("DATUM_PREDPOKLADANY"), expected);
        // Prices from 50.00 to 949.99.
        q.setParam(QStringLiteral("CENA"), double(50 + bounded(900)) + bounded(100) / 100.0);
        q.execute();
        tick("reklamacie", i + 1, count);
    }
}

// Service jobs: the columns every version since the table came keeps; the
// rest stays empty.
void addCases(fb::Database& db, fb::Transaction& tr, const QList<int>& customers, const Counts& counts, Ticker& tick)
{
    struct Kind {
        const char* table;
        int count;
        const char* insert;
    } kinds[] = {
        {"servis", counts.service,
         "insert into servis (jedin,datum,adresar,predmet,cislo,popis) values (gen_id(servis_id,1),:DATUM,:ADRESAR,:PREDMET,:CISLO,:TEXT)"},
    };
    for (const Kind& kind : kinds) {
        // A kind is skipped when its count is zero or its table is missing from the database.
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
            tick(kind.table, i + 1, kind.count);
        }
    }
}

// The cash book: document types, categories of both kinds and about a year
// of entries, most of them small, a few invoices and the monthly rent.
void addJournal(fb::Database& db, fb::Transaction& tr, const QList<int>& partners, int count, Ticker& tick)
{
    // Nothing is written when the count is zero or the database has no cash book table.
    if (count <= 0 || !tableExists(db, tr, QStringLiteral("dennik")))
        return;
    // Each call prepares and runs a query of its own with the named parameters.
    auto run = [&](const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> params) {
        fb::Query q(db, tr);
        q.sql << sql;
        for (const auto& [name, value] : params)
            q.setParam(QString::fromLatin1(name), value);
        q.execute();
    };
    // Draws the next key of the named generator.
    auto nextKey = [&](const char* generator) {
        fb::Query q(db, tr);
        q.sql << QStringLiteral("select gen_id(%1,1) from rdb$database").arg(QString::fromLatin1(generator));
        q.execute();
        return q.field(0).asInt();
    };
    struct Type {
        const char* skratka;
        const char* nazov;
    } const types[] = {{"PPD", "Príjmový pokl. doklad"}, {"VPD", "Výdavkový pokl. doklad"}, {"FA", "Faktúra"},
                       {"BV", "Bankový výpis"}};
    QList<int> typeKeys;
    // A second run reuses the code lists: names and abbreviations stay unique.
    auto existing = [&](const char* table, const char* column, const char* value) {
        fb::Query q(db, tr);
        q.sql << QStringLiteral("select jedin from %1 where %2=:V").arg(QString::fromLatin1(table), QString::fromLatin1(column));
        q.setParam(QStringLiteral("V"), QString::fromUtf8(value));
        q.execute();
        return q.eof() ? 0 : q.field(0).asInt();
    };
    // Existing document types are reused by abbreviation; the rest are inserted with new keys, so
    // typeKeys keeps the order of types.
    for (const Type& t : types) {
        if (const int key = existing("druhy_dokladov", "skratka", t.skratka)) {
            typeKeys << key;
            continue;
        }
        typeKeys << nextKey("druhy_dokladov_id");
        run(QStringLiteral("insert into druhy_dokladov (jedin,skratka,nazov) values (:JEDIN,:SKRATKA,:NAZOV)"),
            {{"JEDIN", typeKeys.last()}, {"SKRATKA", QString::fromUtf8(t.skratka)}, {"NAZOV", QString::fromUtf8(t.nazov)}});
    }
    // A kind of 1 gives income, -1 an expense, and 0 either one, chosen per entry; a kind of 0 is
    // stored as null.
    struct Category {
        const char* nazov;
        int druh;  // 0: no kind
        const char* popis;
        int type;  // index into types
        int low, high;  // amount range in whole euros
    } const categories[] = {
        {"Tržby za tovar", 1, "Tržba za tovar", 0, 5, 900},
        {"Tržby za služby", 1, "Servisné práce", 2, 20, 1500},
        {"Nájom", -1, "Nájomné za prevádzku", 3, 650, 650},
        {"Energie", -1, "Elektrina a plyn", 3, 80, 240},
        {"Nákup materiálu", -1, "", 1, 3, 400},
        {"Poštovné", -1, "Poštovné a známky", 1, 1, 25},
        {"Vklady a výbery", 0, "", 3, 100, 2000},
    };
    QList<int> categoryKeys;
    for (const Category& c : categories) {
        if (const int key = existing("dennik_clenenie", "nazov", c.nazov)) {
            categoryKeys << key;
            continue;
        }
        categoryKeys << nextKey("dennik_clenenie_id");
        run(QStringLiteral("insert into dennik_clenenie (jedin,nazov,druh_pohybu,popis) values (:JEDIN,:NAZOV,:DRUH,:POPIS)"),
            {{"JEDIN", categoryKeys.last()}, {"NAZOV", QString::fromUtf8(c.nazov)},
             {"DRUH", c.druh ? QVariant(c.druh) : QVariant()}, {"POPIS", QString::fromUtf8(c.popis)}});
    }
    fb::Query entry(db, tr);
    entry.sql << QStringLiteral("insert into dennik (jedin,druh_dokladu,datum,adresar,adresar2,clenenie,popis,prijem,vydaj)")
              << QStringLiteral("values (gen_id(dennik_id,1),:DRUH,:DATUM,:ADRESAR,:ADRESAR2,:CLENENIE,:POPIS,:PRIJEM,:VYDAJ)");
    for (int i = 0; i < count; ++i) {
        const int ci = bounded(static_cast<int>(std::size(categories)));
        const Category& c = categories[ci];
        // Amounts in cents, kept as text so they land in the column exactly.
        const qint64 cents = qint64(c.low) * 100 + bounded((c.high - c.low) * 100 + 1);
        // 1234 cents gives "12.34", 5 gives "0.05".
        const QString amount = QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
        const bool income = c.druh == 1 || (c.druh == 0 && bounded(2));
        // A category of kind 0 always uses the fourth type; the others use their own.
        entry.setParam(QStringLiteral("DRUH"), typeKeys[c.druh == 0 ? 3 : c.type]);
        entry.setParam(QStringLiteral("DATUM"), someTimeAgo(365).date());
        entry.setParam(QStringLiteral("ADRESAR"), partners[bounded(static_cast<int>(partners.size()))]);
        entry.setParam(QStringLiteral("ADRESAR2"),
                       bounded(8) ? QVariant() : QVariant(partners[bounded(static_cast<int>(partners.size()))]));
        entry.setParam(QStringLiteral("CLENENIE"), categoryKeys[ci]);
        // A category without a description takes a random item of goods as its text.
        entry.setParam(QStringLiteral("POPIS"), *c.popis ? QString::fromUtf8(c.popis) : pick(kGoods));
        // Exactly one of income and expense holds the amount; the other stays null.
        entry.setParam(QStringLiteral("PRIJEM"), income ? QVariant(amount) : QVariant());
        entry.setParam(QStringLiteral("VYDAJ"), income ? QVariant() : QVariant(amount));
        entry.execute();
        tick("dennik", i + 1, count);
    }
}

// Service jobs on a database that has their later columns: every type and
// state, an expected date a week on, some returned (with the day), some with
// accessories and a note.
void completeServiceJobs(fb::Database& db, fb::Transaction& tr)
{
    // Runs only where the service table has the later column DATUM_PREDPOKLADANY.
    fb::Query has(db, tr);
    has.sql << QStringLiteral("select count(*) from rdb$relation_fields where rdb$relation_name='SERVIS'"
                              " and rdb$field_name='DATUM_PREDPOKLADANY'");
    has.execute();
    if (has.field(0).asInt() == 0)
        return;
    fb::Query q(db, tr);
    // Values follow jedin: for jedin 12, typ is 1, stav 2, the job is returned 5 days after its
    // date, and it has accessories but no note.
    q.sql << QStringLiteral("update servis set typ=1+mod(jedin,2),")
          << QStringLiteral("stav=case mod(jedin,5) when 1 then 1 when 2 then 2 when 3 then 4 else 0 end,")
          << QStringLiteral("vratene_zakaznikovi=iif(mod(jedin,4)=0,1,0),")
          << QStringLiteral("datum_vratenia=iif(mod(jedin,4)=0,datum+2+mod(jedin,9),null),")
          << QStringLiteral("datum_predpokladany=datum+7,")
          << QStringLiteral("prislusenstvo=iif(mod(jedin,3)=0,'nabíjačka a taška',null),")
          << QStringLiteral("poznamka=iif(mod(jedin,3)=1,'zákazník čaká na telefonát',null)");
    q.execute();
    // A few jobs on products that were claimed too: their history has both.
    fb::Query repeat(db, tr);
    // Jobs with jedin mod 6 = 1 all take the smallest SN serial among the complaints; the exists
    // check leaves them alone when no such complaint exists, where the subquery would give null.
    repeat.sql << QStringLiteral("update servis s set s.cislo=(select min(r.cislo) from reklamacie r where r.cislo starting 'SN')")
               << QStringLiteral("where mod(s.jedin,6)=1 and exists(select 1 from reklamacie r where r.cislo starting 'SN')");
    repeat.execute();
}

// Filing marks with the periods a firm keeps its papers for (none when marks
// exist already), then the mail book numbered within each year; the oldest
// entries past their shredding date are mostly shredded.
void addMail(fb::Database& db, fb::Transaction& tr, const QList<int>& partners, int count, Ticker& tick)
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
    // Filing marks are inserted only into an empty table; otherwise the existing ones and their
    // periods are used.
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
        // The count query is reused with new SQL for reading the existing marks.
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
    // Incoming and outgoing each come up twice as often as 0.
    const int kinds[] = {1, 1, -1, -1, 0};
    // Spread over the last four years in date order, numbered per year.
    QList<QDate> dates;
    for (int i = 0; i < count; ++i)
        dates << QDate::currentDate().addDays(-bounded(g_spanDays > 0 ? g_spanDays : 4 * 365));
    // Sorted by date, so the numbers within a year rise with the date.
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
    int written = 0;
    for (const QDate& datum : dates) {
        // At each new year the numbering continues from the highest number already stored for that
        // year, so after 37 the next entry is 38.
        if (datum.year() != year) {
            year = datum.year();
            start.setParam(QStringLiteral("ROK"), year);
            start.execute();
            number = start.field(0).asInt();
            start.close();
        }
        const auto& mark = keys[bounded(static_cast<int>(keys.size()))];
        const int druh = kinds[bounded(static_cast<int>(std::size(kinds)))];
        // The shredding date is the entry's date plus the mark's period in years, three for
        // everyday correspondence.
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
        // Entries of kind 1 get state 1; all others get 2.
        post.setParam(QStringLiteral("STAV"), druh == 1 ? 1 : 2);
        post.setParam(QStringLiteral("SPOSOB"), pick(ways));
        post.setParam(QStringLiteral("ODDELENIE"), pick(departments));
        post.setParam(QStringLiteral("ZAEVIDOVAL"), pick(clerks));
        // Only entries past their shredding date can be shredded, two in three of them.
        post.setParam(QStringLiteral("SKARTOVANY"), skartacia <= QDate::currentDate() && bounded(3) ? 1 : 0);
        post.execute();
        tick("posta", ++written, count);
    }
}

// Hundredths as a decimal text, which the database takes exactly.
QString amount(qint64 cents)
{
    // The sign is written apart from the magnitude so that division and remainder stay
    // non-negative: -5 gives "-0.05", where -5 / 100 alone would give 0 and lose the sign.
    const qint64 m = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(m / 100).arg(m % 100, 2, 10, QLatin1Char('0'));
}

// Priced work of the first customers (a dozen, or fewer), over the last half
// year; now and then a discount given back as a negative entry.
void addWork(fb::Database& db, fb::Transaction& tr, const QList<int>& customers, int count, Ticker& tick)
{
    if (count <= 0 || !tableExists(db, tr, QStringLiteral("vykony")))
        return;
    // A dozen regular customers; a bigger data set has a customer for every
    // few hundred entries.
    const QList<int> firms = customers.mid(0, qMax(12, count / 200));
    fb::Query q(db, tr);
    q.sql << QStringLiteral("insert into vykony (jedin,datum,adresar,rozsah,cena_mj,cena,popis,poznamka)")
          << QStringLiteral("values (gen_id(vykony_id,1),:DATUM,:ADRESAR,:ROZSAH,:CENA_MJ,:CENA,:POPIS,:POZNAMKA)");
    for (int i = 0; i < count; ++i) {
        const int kind = bounded(static_cast<int>(std::size(kWork)));
        const bool discount = bounded(15) == 0;
        // A discount counts one unit; other work takes the base quantity once to three times.
        const qint64 quantity = discount ? 100 : qint64(kWorkQuantity[kind]) * (1 + bounded(3));
        const qint64 price = discount ? -kWorkPrice[kind] : kWorkPrice[kind];
        // Hundredths times hundredths, back to hundredths.
        const qint64 product = quantity * price;
        // Rounds half away from zero: 4500 × 35 = 157500 gives 1575, that is 15.75, and -250000
        // gives -2500.
        const qint64 total = (product + (product >= 0 ? 50 : -50)) / 100;
        const QString text = discount ? QStringLiteral("Zľava – %1").arg(QString::fromUtf8(kWork[kind]))
                                      : QString::fromUtf8(kWork[kind]);
        q.setParam(QStringLiteral("DATUM"), someTimeAgo(182).date());
        q.setParam(QStringLiteral("ADRESAR"), firms[bounded(static_cast<int>(firms.size()))]);
        q.setParam(QStringLiteral("ROZSAH"), amount(quantity));
        q.setParam(QStringLiteral("CENA_MJ"), amount(price));
        q.setParam(QStringLiteral("CENA"), amount(total));
        // The description column takes the first 75 characters; the note keeps the whole text.
        q.setParam(QStringLiteral("POPIS"), text.left(75));
        q.setParam(QStringLiteral("POZNAMKA"), text);
        q.execute();
        tick("vykony", i + 1, count);
    }
}

} // namespace

// For n = 1000: 100 addresses, 1000 serial numbers, 200 each of orders, complaints, service jobs
// and work, 10 archived orders, 500 each of cash book and mail entries, spread over ten years;
// below 10 there is still one address.
Counts Counts::scaled(int n)
{
    Counts c;
    c.addresses = qMax(1, n / 10);
    c.serialNumbers = n;
    c.orders = c.complaints = c.service = c.work = n / 5;
    c.archived = n / 100;
    c.journal = c.mail = n / 2;
    c.spanDays = 10 * 365;
    return c;
}

void fill(fb::Database& db, const Counts& counts)
{
    // Set before any date is drawn, so every table uses this span; zero keeps each table's own.
    g_spanDays = counts.spanDays;
    fb::Transaction tr(db);
    // With nowait a lock conflict fails at once instead of waiting.
    tr.params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    tr.start();
    try {
        Ticker tick(tr, counts);
        const QList<int> customers = addAddresses(db, tr, counts.addresses, tick);
        // Every later table refers to addresses, so nothing more is written without them.
        if (!customers.isEmpty()) {
            addOrders(db, tr, customers, counts.orders, false, tick);
            addOrders(db, tr, customers, counts.archived, true, tick);
            // The first firms of the address book are the suppliers.
            const QList<int> suppliers = customers.mid(0, qMin<qsizetype>(6, customers.size()));
            QList<Serial> serials;
            if (counts.serialNumbers > 0 && tableExists(db, tr, QStringLiteral("vyrobne_cisla")))
                serials = addSerialNumbers(db, tr, suppliers, counts.serialNumbers, tick);
            if (counts.complaints > 0 && tableExists(db, tr, QStringLiteral("reklamacie")))
                addComplaints(db, tr, customers, serials, counts.complaints, tick);
            addCases(db, tr, customers, counts, tick);
            addJournal(db, tr, customers, counts.journal, tick);
            // Runs after the service jobs exist and the complaints whose serials it copies are
            // written.
            completeServiceJobs(db, tr);
            addMail(db, tr, customers, counts.mail, tick);
            addWork(db, tr, customers, counts.work, tick);
        }
        tr.commit();
    } catch (...) {
        // The rollback undoes only what came after the last retaining commit; earlier chunks stay
        // written.
        tr.rollback();
        throw;
    }
}

} // namespace demodata
