/*
 * Keeps the process-wide list of function libraries that template expressions may call, implements
 * the money-to-words and currency functions, and ties TKvoFunctionLibrary's life to a holder
 * count. The first KvoFunctionsRegistration creates and registers the shared library, and the last
 * one to be destroyed unregisters and deletes it. A function's number, found by functionIndex,
 * selects the branch in DoFunction.
 */
#include "framework/report/report_functions.h"

#include "framework/report/report_data.h"
#include "core/text_helpers.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <memory>

namespace report {

void FunctionLibrary::AddFunctionDesc(const QString& name, const QString& category, const QString& description)
{
    descriptions.append({name, category, description});
}

// Linear search where the first match wins, so a name listed twice always resolves to its first
// place.
int FunctionLibrary::functionIndex(const QString& name) const
{
    for (int i = 0; i < List.size(); ++i)
        if (List[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// A function-local static, so the list exists on first use whatever the static initialisation
// order; it holds raw pointers and owns none of the libraries.
QList<FunctionLibrary*>& libraries()
{
    static QList<FunctionLibrary*> list;
    return list;
}

} // namespace

// Null is ignored; each call appends one more entry, even for a pointer already listed.
void registerFunctionLibrary(FunctionLibrary* library)
{
    if (library)
        libraries().append(library);
}

// removeOne drops only the first matching entry, so a library registered twice stays listed after
// one call.
void unregisterFunctionLibrary(FunctionLibrary* library)
{
    libraries().removeOne(library);
}

QList<FunctionLibrary*> registeredFunctionLibraries()
{
    // Each library once, in order of first registration.
    QList<FunctionLibrary*> out;
    for (FunctionLibrary* l : libraries())
        if (!out.contains(l))
            out.append(l);
    return out;
}

QList<FunctionLibrary::Description> builtinFunctionDescriptions()
{
    const QString c = QStringLiteral("Zostava");
    return {
        {QStringLiteral("SUM"), c, QStringLiteral("SUM(<Výraz>)/Súčet výrazu cez všetky riadky MASTER.")},
        {QStringLiteral("COUNT"), c, QStringLiteral("COUNT(<Výraz>)/Počet riadkov MASTER, v ktorých výraz nie je prázdny.")},
        {QStringLiteral("AVG"), c, QStringLiteral("AVG(<Výraz>)/Priemer výrazu cez riadky MASTER.")},
        {QStringLiteral("MIN"), c, QStringLiteral("MIN(<Výraz>)/Najmenšia hodnota výrazu cez riadky MASTER.")},
        {QStringLiteral("MAX"), c, QStringLiteral("MAX(<Výraz>)/Najväčšia hodnota výrazu cez riadky MASTER.")},
        {QStringLiteral("IF"), c, QStringLiteral("IF(<Podmienka>, <Áno>, <Nie>)/Podľa podmienky vráti druhý alebo tretí argument.")},
        {QStringLiteral("FORMATDATETIME"), c,
         QStringLiteral("FORMATDATETIME(<Formát>, <Dátum>)/Dátum a čas podľa formátu, napr. 'dd.MM.yyyy hh:mm'.")},
    };
}

// Example: -12.7 becomes fabs 12.7, then trunc 12, then the words for 12; NaN and infinity become
// 0.
QString moneyToStr(const QVariant& value)
{
    double d = std::trunc(std::fabs(toNumber(value)));
    if (!std::isfinite(d))
        d = 0;
    // Beyond 64 bits the routine answers with its overflow text anyway.
    const qint64 n = d >= 9.2e18 ? std::numeric_limits<qint64>::max() : qint64(d);
    return Cislo_Slovom(n);
}

namespace {

// Slovak words take their noun by the count: 1 euro, 2-4 eurá, 5 and more eur.
QString countedWords(qint64 n, const QString& one, const QString& few, const QString& many,
                     const char* const (&small)[5])
{
    // small is read only for 1 to 4, so its slot 0 is never used; 0 and anything from 5 up go
    // through Cislo_Slovom with the many form.
    if (n >= 1 && n <= 4)
        return QString::fromUtf8(small[n]) + u' ' + (n == 1 ? one : few);
    return Cislo_Slovom(n) + u' ' + many;
}

} // namespace

QString moneyCentsToStr(const QVariant& value)
{
    const double d = std::fabs(toNumber(value));
    if (!std::isfinite(d))
        return {};
    // Beyond 64 bits the routine answers with its overflow text anyway.
    const qint64 cents = d >= 9.2e16 ? std::numeric_limits<qint64>::max() : std::llround(d * 100.0);
    const qint64 whole = cents / 100;
    const qint64 part = cents % 100;
    // Euro and cent need different forms of 1 and 2 (jedno/jeden, dve/dva), so each has its own
    // table.
    static const char* const euros[5] = {"", "jedno", "dve", "tri", "štyri"};
    static const char* const centsSmall[5] = {"", "jeden", "dva", "tri", "štyri"};
    const QString eur = countedWords(whole, QStringLiteral("euro"), QStringLiteral("eurá"), QStringLiteral("eur"), euros);
    // Zero cents leaves out the cent part, and zero in both parts gives "nula eur" rather than an
    // empty text.
    if (part == 0)
        return whole == 0 ? QStringLiteral("nula eur") : eur;
    const QString cent =
        countedWords(part, QStringLiteral("cent"), QStringLiteral("centy"), QStringLiteral("centov"), centsSmall);
    return whole == 0 ? cent : eur + u' ' + cent;
}

QString asCurrencyStr(const QVariant& value)
{
    // Uses the default QLocale for the symbol, separators and decimals, applied to whatever
    // toNumber makes of the value.
    return QLocale().toCurrencyString(toNumber(value));
}

namespace {

int& kvoHolders()
{
    static int count = 0;
    return count;
}

std::unique_ptr<TKvoFunctionLibrary>& kvoLibrary()
{
    static std::unique_ptr<TKvoFunctionLibrary> library;
    return library;
}

} // namespace

KvoFunctionsRegistration::KvoFunctionsRegistration()
{
    // The post-increment tests the old count, so only the first holder creates and registers the
    // library.
    if (kvoHolders()++ == 0) {
        kvoLibrary() = std::make_unique<TKvoFunctionLibrary>();
        registerFunctionLibrary(kvoLibrary().get());
    }
}

KvoFunctionsRegistration::~KvoFunctionsRegistration()
{
    // Only the last holder to go unregisters the library, and it does so before deleting it, so
    // the registry is never left holding a deleted pointer.
    if (--kvoHolders() == 0) {
        unregisterFunctionLibrary(kvoLibrary().get());
        kvoLibrary().reset();
    }
}

} // namespace report

TKvoFunctionLibrary::TKvoFunctionLibrary()
{
    // The order of List fixes the numbers DoFunction switches on, so a new function must be
    // appended here and handled under the same index there.
    List << QStringLiteral("MONEYTOSTR") << QStringLiteral("ASCURRENCYSTR") << QStringLiteral("MONEYCENTSTOSTR");
    AddFunctionDesc(QStringLiteral("MONEYTOSTR"), QStringLiteral("Brisolt"),
                    QStringLiteral("MONEYTOSTR(<Number>)/Vráti číslo ako text suma slovom."));
    AddFunctionDesc(QStringLiteral("ASCURRENCYSTR"), QStringLiteral("Brisolt"),
                    QStringLiteral("ASCURRENCYSTR(<Number>)/Vráti numerickú hodnotu formátovanú podľa nastavenia OS pre "
                                   "lokálnu menu"));
    AddFunctionDesc(QStringLiteral("MONEYCENTSTOSTR"), QStringLiteral("Brisolt"),
                    QStringLiteral("MONEYCENTSTOSTR(<Number>)/Vráti sumu slovom s eurami a centami."));
}

QVariant TKvoFunctionLibrary::DoFunction(int fno, const QVariantList& params)
{
    // Only the first argument is used; a call with no arguments passes a null QVariant on.
    const QVariant arg = params.isEmpty() ? QVariant() : params.first();
    switch (fno) {
    case 0: return report::moneyToStr(arg);
    case 1: return report::asCurrencyStr(arg);
    case 2: return report::moneyCentsToStr(arg);
    default: return 0;
    }
}
