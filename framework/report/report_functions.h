#pragma once

// Functions that templates call: the engine's function-library class, the
// registry of libraries, and the program's own library TKvoFunctionLibrary.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// A set of functions added to the template expressions. List holds the names;
// a function's number is its place in List. Arguments reach DoFunction already
// evaluated by the engine's expression evaluator.
class FunctionLibrary {
public:
    struct Description {
        QString name;
        QString category;
        QString description;
    };

    virtual ~FunctionLibrary() = default;

    QStringList List;
    QList<Description> descriptions;

    // The description the designer shows beside the function.
    void AddFunctionDesc(const QString& name, const QString& category, const QString& description);
    // The number of a function (ignoring case), -1 when the library lacks it.
    int functionIndex(const QString& name) const;

    virtual QVariant DoFunction(int fno, const QVariantList& params) = 0;
};

// Libraries take part in every report while registered; registering the same
// library twice counts twice, so it stays until unregistered as often.
void registerFunctionLibrary(FunctionLibrary* library);
void unregisterFunctionLibrary(FunctionLibrary* library);
QList<FunctionLibrary*> registeredFunctionLibraries();

// The functions the engine itself offers (aggregates, IF, FORMATDATETIME), for
// the designer's list.
QList<FunctionLibrary::Description> builtinFunctionDescriptions();

} // namespace report

// The program's report functions: 0 MONEYTOSTR, 1 ASCURRENCYSTR, 2 MONEYCENTSTOSTR.
class TKvoFunctionLibrary : public report::FunctionLibrary {
public:
    TKvoFunctionLibrary();
    QVariant DoFunction(int fno, const QVariantList& params) override;
};

namespace report {

// The amount in Slovak words: cut to a whole number toward zero, sign dropped.
QString moneyToStr(const QVariant& value);
// The amount in Slovak words with its cents, rounded to the cent, sign
// dropped: "dvestotridsaťsedem eur štyridsaťštyri centov", "jedno euro".
QString moneyCentsToStr(const QVariant& value);
// The amount as money by the user's regional currency settings.
QString asCurrencyStr(const QVariant& value);

// Registers TKvoFunctionLibrary while at least one holder lives (the print
// windows, the designer's own preview, the grid's quick prints).
class KvoFunctionsRegistration {
public:
    KvoFunctionsRegistration();
    ~KvoFunctionsRegistration();
    KvoFunctionsRegistration(const KvoFunctionsRegistration&) = delete;
    KvoFunctionsRegistration& operator=(const KvoFunctionsRegistration&) = delete;
};

} // namespace report
