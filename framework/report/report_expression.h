#pragma once

// The expressions inside template tags: {{CENA}}, {{MONEYTOSTR(CENA)}},
// {{ROZSAH * CENA_MJ}}, {{#STAV_HODNOTA = 0}}…{{/STAV_HODNOTA = 0}}.
//
//   literals     12, 12.5, 'text' ('' inside is one quote), "text"
//   names        fields, variables, built-ins; MASTER.CENA is CENA; case is ignored
//   operators    + - * / ( ), = <> != < > <= >=, and or not
//   calls        NAME(arg, …): the registered libraries and the built-ins
//                SUM COUNT AVG MIN MAX (over the MASTER rows), IF, FORMATDATETIME
//
// Arithmetic with a null operand gives null; + with a text operand joins texts.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace report {

class Expression;

// What names and calls mean while an expression is evaluated.
class ExpressionResolver {
public:
    virtual ~ExpressionResolver() = default;
    // The value of a name (upper case, without a MASTER. prefix); false when unknown.
    virtual bool value(const QString& name, QVariant& out) const = 0;
    // A function of a registered library; false when no library has it.
    virtual bool call(const QString& name, const QVariantList& args, QVariant& out) const = 0;
    // SUM, COUNT, AVG, MIN or MAX of the argument over the master rows.
    virtual QVariant aggregate(const QString& name, const Expression& argument) const = 0;
};

class Expression {
public:
    ~Expression();
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    // Null with the reason in error when the text is not an expression.
    static std::shared_ptr<const Expression> parse(const QString& text, QString* error = nullptr);

    QVariant evaluate(const ExpressionResolver& resolver) const;
    // Null is false; numbers are true unless 0; texts unless empty.
    bool test(const ExpressionResolver& resolver) const;

    const QString& text() const { return m_text; }
    // The names it reads and the functions it calls (upper case), aggregates' arguments included.
    QStringList names() const;
    QStringList functions() const;
    // A bare name: its upper-case form (the engine reads such fields directly).
    QString bareName() const;

    struct Node;

private:
    Expression() = default;
    QString m_text;
    std::unique_ptr<Node> m_root;
};

bool isTrue(const QVariant& value);

} // namespace report
