/*
 * Parses and evaluates the report expression language. Text is split into tokens and parsed by
 * recursive descent into a tree of Node objects. eval then walks that tree against an
 * ExpressionResolver, which supplies field values, function results and aggregates. Parse errors
 * are thrown as QString inside the parser, and Expression::parse turns them into a null result
 * with a message. The arithmetic, comparison and truth helpers decide how nulls, integers,
 * doubles, texts and dates mix.
 */
#include "framework/report/report_expression.h"

#include "framework/report/report_data.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace report {

// Syntax tree node. Which fields matter depends on kind, and each parent owns the children in
// args, so destroying the root frees the whole tree.
struct Expression::Node {
    enum class Kind { Literal, Name, Negate, Not, Binary, And, Or, Call, Aggregate, If, FormatDateTime };
    Kind kind = Kind::Literal;
    QVariant literal;
    QString name;  // Name, Call and Aggregate: upper case
    QString op;    // Binary
    // Operands in order: one for Negate and Not; two for Binary, And and Or; three for If
    // (condition, then, else); two for FormatDateTime (format, value); any number for Call. It is
    // empty for Aggregate, whose operand is held in argument.
    std::vector<std::unique_ptr<Node>> args;
    // The aggregate's operand, parsed again from its own source text as an independent Expression,
    // so the resolver can evaluate it on its own terms.
    std::shared_ptr<const Expression> argument;  // Aggregate
};

namespace {

using Node = Expression::Node;

enum class Tok { End, Number, Text, Name, Op, LParen, RParen, Comma };

struct Token {
    Tok type = Tok::End;
    QString text;
    QVariant value;
    // Zero-based offset of the token's first character, after skipped whitespace. Error messages
    // report this value plus one.
    int pos = 0;
};

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

class Parser {
public:
    // Keeps a reference to text, so the string must outlive the parser. Expression::parse keeps it
    // alive for as long as the parser is used.
    explicit Parser(const QString& text)
        : m_s(text)
    {
    }

    // Reads the first token, parses one full expression and requires the input to end there, so "1
    // 2" fails at the second number. Any QString thrown during parsing is returned through error
    // together with a null result.
    std::unique_ptr<Node> parseAll(QString& error)
    {
        try {
            advance();
            auto node = parseOr();
            if (m_tok.type != Tok::End)
                fail(QStringLiteral("nečakané „%1“").arg(m_tok.text));
            return node;
        } catch (const QString& e) {
            error = e;
            return nullptr;
        }
    }

private:
    // Reports the position where the current token began. For example, an unterminated text whose
    // quote is at index 4 is reported at position 5.
    [[noreturn]] void fail(const QString& what) const
    {
        throw QStringLiteral("%1 na pozícii %2").arg(what).arg(m_tok.pos + 1);
    }

    // Reads the next token into m_tok after skipping whitespace. At end of input it leaves the
    // type as End.
    void advance()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        m_tok = Token();
        m_tok.pos = int(m_i);
        if (m_i >= m_s.size())
            return;
        const QChar c = m_s[m_i];
        // A number may start with a digit, or with a dot followed by a digit. So ".5" is a number,
        // while a lone "." falls through to the unexpected character error.
        if (c.isDigit() || (c == u'.' && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
            const qsizetype start = m_i;
            bool dot = false;
            // Only the first dot is taken, so "1.2.3" lexes as 1.2 followed by a new token
            // starting at ".3".
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || (!dot && m_s[m_i] == u'.'))) {
                dot = dot || m_s[m_i] == u'.';
                ++m_i;
            }
            m_tok.type = Tok::Number;
            m_tok.text = m_s.mid(start, m_i - start);
            bool ok = false;
            // A number without a dot becomes a qint64. One too large for that, such as twenty
            // digits, fails toLongLong and falls back to a double.
            if (dot)
                m_tok.value = m_tok.text.toDouble(&ok);
            else
                m_tok.value = m_tok.text.toLongLong(&ok);
            if (!ok)
                m_tok.value = m_tok.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("zlé číslo „%1“").arg(m_tok.text));
            return;
        }
        // Texts use single or double quotes. The same quote doubled inside stands for one quote,
        // so 'it''s' yields it's; the other quote kind needs no escaping.
        if (c == u'\'' || c == u'"') {
            QString out;
            ++m_i;
            for (;;) {
                if (m_i >= m_s.size())
                    fail(QStringLiteral("neukončený text"));
                if (m_s[m_i] == c) {
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == c) {
                        out += c;
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                out += m_s[m_i++];
            }
            m_tok.type = Tok::Text;
            m_tok.text = out;
            m_tok.value = out;
            return;
        }
        if (isNameStart(c)) {
            const qsizetype start = m_i;
            // A dot joins the name only when a name start follows it. So "Master.Total" is one
            // token, while "a." stops before the dot.
            while (m_i < m_s.size()
                   && (isNamePart(m_s[m_i])
                       || (m_s[m_i] == u'.' && m_i + 1 < m_s.size() && isNameStart(m_s[m_i + 1]))))
                ++m_i;
            m_tok.type = Tok::Name;
            m_tok.text = m_s.mid(start, m_i - start);
            return;
        }
        ++m_i;
        m_tok.text = c;
        switch (c.unicode()) {
        case '(': m_tok.type = Tok::LParen; return;
        case ')': m_tok.type = Tok::RParen; return;
        case ',': m_tok.type = Tok::Comma; return;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=': m_tok.type = Tok::Op; return;
        case '<':
        case '>':
        case '!':
            // The two-character operators are <=, >=, != and <>. A lone ! is rejected, because
            // negation is spelled "not".
            if (m_i < m_s.size() && (m_s[m_i] == u'=' || (c == u'<' && m_s[m_i] == u'>'))) {
                m_tok.text += m_s[m_i++];
            } else if (c == u'!') {
                fail(QStringLiteral("nečakané „!“"));
            }
            m_tok.type = Tok::Op;
            return;
        default: fail(QStringLiteral("nečakaný znak „%1“").arg(c));
        }
    }

    // Keywords match without regard to case, so AND, And and and all mean the conjunction.
    bool isKeyword(const char* word) const
    {
        return m_tok.type == Tok::Name && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* op) const { return m_tok.type == Tok::Op && m_tok.text == QLatin1String(op); }

    static std::unique_ptr<Node> make(Node::Kind kind)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        return n;
    }

    // Precedence from loosest to tightest: or, and, not, a single comparison, + and -, * and /,
    // unary signs, then primaries. The binary levels loop, so they associate to the left: a - b -
    // c is (a - b) - c.
    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (isKeyword("or")) {
            advance();
            auto n = make(Node::Kind::Or);
            n->args.push_back(std::move(left));
            n->args.push_back(parseAnd());
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (isKeyword("and")) {
            advance();
            auto n = make(Node::Kind::And);
            n->args.push_back(std::move(left));
            n->args.push_back(parseNot());
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> parseNot()
    {
        if (isKeyword("not")) {
            advance();
            auto n = make(Node::Kind::Not);
            // not recurses into itself, so "not not x" works. It also binds looser than
            // comparison, so "not a = b" negates the whole comparison.
            n->args.push_back(parseNot());
            return n;
        }
        return parseCompare();
    }

    std::unique_ptr<Node> parseCompare()
    {
        auto left = parseAdd();
        // At most one comparison is taken, so "a < b < c" stops after b and parseAll then fails at
        // the second <.
        if (isOp("=") || isOp("<>") || isOp("!=") || isOp("<") || isOp(">") || isOp("<=") || isOp(">=")) {
            auto n = make(Node::Kind::Binary);
            // != is stored as <>, so evaluation only has to handle one spelling of inequality.
            n->op = m_tok.text == QLatin1String("!=") ? QStringLiteral("<>") : m_tok.text;
            advance();
            n->args.push_back(std::move(left));
            n->args.push_back(parseAdd());
            return n;
        }
        return left;
    }

    std::unique_ptr<Node> parseAdd()
    {
        auto left = parseMul();
        while (isOp("+") || isOp("-")) {
            auto n = make(Node::Kind::Binary);
            n->op = m_tok.text;
            advance();
            n->args.push_back(std::move(left));
            n->args.push_back(parseMul());
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> parseMul()
    {
        auto left = parseUnary();
        while (isOp("*") || isOp("/")) {
            auto n = make(Node::Kind::Binary);
            n->op = m_tok.text;
            advance();
            n->args.push_back(std::move(left));
            n->args.push_back(parseUnary());
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> parseUnary()
    {
        // Unary minus nests, so "--3" becomes Negate(Negate(3)). Unary plus is dropped without
        // creating a node.
        if (isOp("-")) {
            advance();
            auto n = make(Node::Kind::Negate);
            n->args.push_back(parseUnary());
            return n;
        }
        if (isOp("+")) {
            advance();
            return parseUnary();
        }
        return parsePrimary();
    }

    std::unique_ptr<Node> parsePrimary()
    {
        switch (m_tok.type) {
        case Tok::Number:
        case Tok::Text: {
            auto n = make(Node::Kind::Literal);
            n->literal = m_tok.value;
            advance();
            return n;
        }
        case Tok::LParen: {
            advance();
            auto n = parseOr();
            if (m_tok.type != Tok::RParen)
                fail(QStringLiteral("chýba „)“"));
            advance();
            return n;
        }
        case Tok::Name: {
            // The keywords can never serve as field or function names.
            if (isKeyword("and") || isKeyword("or") || isKeyword("not"))
                fail(QStringLiteral("nečakané „%1“").arg(m_tok.text));
            // Names are stored upper-cased, so the resolver always sees field and function names
            // in upper case.
            QString name = m_tok.text.toUpper();
            advance();
            if (m_tok.type != Tok::LParen) {
                // A "MASTER." prefix is stripped from plain names only, so for Master.Total the
                // resolver is asked for TOTAL. Function names keep any prefix.
                if (name.startsWith(QLatin1String("MASTER.")))
                    name = name.mid(7);
                auto n = make(Node::Kind::Name);
                n->name = name;
                return n;
            }
            advance();
            std::vector<std::unique_ptr<Node>> args;
            // Records the source span of the arguments. It runs from the first argument token to
            // the token after the last argument, which is the closing parenthesis for a single
            // argument. For "SUM( a*b )" the span is "a*b " with its trailing space.
            const int firstArg = m_tok.pos;
            int lastArgEnd = firstArg;
            // Empty parentheses give a call with no arguments.
            if (m_tok.type != Tok::RParen) {
                for (;;) {
                    args.push_back(parseOr());
                    lastArgEnd = m_tok.pos;
                    if (m_tok.type == Tok::Comma) {
                        advance();
                        continue;
                    }
                    break;
                }
            }
            if (m_tok.type != Tok::RParen)
                fail(QStringLiteral("chýba „)“"));
            advance();
            return makeCall(name, std::move(args), m_s.mid(firstArg, lastArgEnd - firstArg));
        }
        default:
            if (m_tok.type == Tok::End)
                fail(QStringLiteral("neúplný výraz"));
            fail(QStringLiteral("nečakané „%1“").arg(m_tok.text));
        }
    }

    std::unique_ptr<Node> makeCall(const QString& name, std::vector<std::unique_ptr<Node>> args,
                                   const QString& argText)
    {
        // Names reach this list already upper-cased, so sum(x) is an aggregate too.
        static const QStringList aggregates{QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("AVG"),
                                            QStringLiteral("MIN"), QStringLiteral("MAX")};
        // An aggregate's parsed args are discarded. Its operand is parsed a second time from
        // argText into a separate Expression. A parse error there is rethrown, with a position
        // counted inside that text.
        if (aggregates.contains(name)) {
            if (args.size() != 1)
                fail(QStringLiteral("%1 potrebuje jeden argument").arg(name));
            auto n = make(Node::Kind::Aggregate);
            n->name = name;
            QString error;
            n->argument = Expression::parse(argText, &error);
            if (!n->argument)
                fail(error);
            return n;
        }
        if (name == QLatin1String("IF")) {
            if (args.size() != 3)
                fail(QStringLiteral("IF potrebuje tri argumenty"));
            auto n = make(Node::Kind::If);
            n->args = std::move(args);
            return n;
        }
        if (name == QLatin1String("FORMATDATETIME")) {
            if (args.size() != 2)
                fail(QStringLiteral("FORMATDATETIME potrebuje dva argumenty"));
            auto n = make(Node::Kind::FormatDateTime);
            n->args = std::move(args);
            return n;
        }
        // Any other name becomes a generic call resolved at evaluation time. Unknown names are not
        // rejected at parse time.
        auto n = make(Node::Kind::Call);
        n->name = name;
        n->args = std::move(args);
        return n;
    }

    const QString& m_s;
    qsizetype m_i = 0;
    Token m_tok;
};

// Bool counts as numeric, so true and false take part in arithmetic and comparison as 1 and 0.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// Types whose +, - and * stay in qint64; Double and Float are excluded.
bool isInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// Treats both an invalid QVariant and a valid one holding null as null.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// + with a text operand concatenates display texts. This is checked before the null test, so text
// plus null still concatenates. In every other case a null operand makes the result null.
QVariant arithmetic(const QString& op, const QVariant& a, const QVariant& b)
{
    const bool text = a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString;
    if (op == QLatin1String("+") && text)
        return QVariant(displayText(a) + displayText(b));
    if (isNull(a) || isNull(b))
        return {};
    // Days to and between dates.
    if (a.typeId() == QMetaType::QDate && isNumeric(b) && (op == QLatin1String("+") || op == QLatin1String("-"))) {
        // Fractions of days are truncated toward zero, so date + 2.9 adds two days and date - 2.9
        // subtracts two.
        const qint64 days = qint64(std::trunc(b.toDouble()));
        return QVariant(a.toDate().addDays(op == QLatin1String("+") ? days : -days));
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate && op == QLatin1String("-"))
        return QVariant(qint64(b.toDate().daysTo(a.toDate())));
    // Integer +, - and * stay exact in qint64. Division always goes through double, so 7 / 2 gives
    // 3.5.
    if (isInteger(a) && isInteger(b) && op != QLatin1String("/")) {
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        if (op == QLatin1String("+"))
            return QVariant(x + y);
        if (op == QLatin1String("-"))
            return QVariant(x - y);
        return QVariant(x * y);
    }
    const double x = toNumber(a);
    const double y = toNumber(b);
    if (op == QLatin1String("+"))
        return QVariant(x + y);
    if (op == QLatin1String("-"))
        return QVariant(x - y);
    if (op == QLatin1String("*"))
        return QVariant(x * y);
    // Division by zero yields null instead of infinity.
    if (y == 0)
        return {};
    return QVariant(x / y);
}

// Returns -1, 0 or 1. Numbers, dates and date-times are each compared within their own kind before
// any text fallback.
int compareValues(const QVariant& a, const QVariant& b)
{
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() > b.toDateTime() ? 1 : 0);
    // A number against a text that holds one compares as numbers.
    if (isNumeric(a) || isNumeric(b)) {
        bool okA = false, okB = false;
        const double x = toNumber(a, &okA);
        const double y = toNumber(b, &okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // The fallback compares display texts with QString::compare, which is case-sensitive by
    // default.
    return QString::compare(displayText(a), displayText(b));
}

QVariant comparison(const QString& op, const QVariant& a, const QVariant& b)
{
    // Null rules: = is true only when both sides are null, <> is true unless both are, and every
    // ordering comparison with a null is false.
    if (isNull(a) || isNull(b)) {
        if (op == QLatin1String("="))
            return isNull(a) && isNull(b);
        if (op == QLatin1String("<>"))
            return !(isNull(a) && isNull(b));
        return false;
    }
    const int c = compareValues(a, b);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    // Any remaining op is >=, the only one the parser can still produce here.
    return c >= 0;
}

QVariant eval(const Node& n, const ExpressionResolver& r, const Expression& owner)
{
    switch (n.kind) {
    case Node::Kind::Literal: return n.literal;
    case Node::Kind::Name: {
        QVariant v;
        // The resolver's return value is ignored. Whatever it leaves in v, an invalid QVariant by
        // default, becomes the value.
        r.value(n.name, v);
        return v;
    }
    case Node::Kind::Negate: {
        const QVariant v = eval(*n.args[0], r, owner);
        if (isNull(v))
            return {};
        if (isInteger(v))
            return QVariant(-v.toLongLong());
        return QVariant(-toNumber(v));
    }
    case Node::Kind::Not: return !isTrue(eval(*n.args[0], r, owner));
    // C++ && and || short-circuit, so the right operand is evaluated only when the left one does
    // not decide the result.
    case Node::Kind::And: return isTrue(eval(*n.args[0], r, owner)) && isTrue(eval(*n.args[1], r, owner));
    case Node::Kind::Or: return isTrue(eval(*n.args[0], r, owner)) || isTrue(eval(*n.args[1], r, owner));
    case Node::Kind::Binary: {
        const QVariant a = eval(*n.args[0], r, owner);
        const QVariant b = eval(*n.args[1], r, owner);
        if (n.op == QLatin1String("+") || n.op == QLatin1String("-") || n.op == QLatin1String("*")
            || n.op == QLatin1String("/"))
            return arithmetic(n.op, a, b);
        return comparison(n.op, a, b);
    }
    case Node::Kind::If:
        // Only the chosen branch is evaluated.
        return isTrue(eval(*n.args[0], r, owner)) ? eval(*n.args[1], r, owner) : eval(*n.args[2], r, owner);
    case Node::Kind::FormatDateTime: {
        const QString format = displayText(eval(*n.args[0], r, owner));
        const QVariant v = eval(*n.args[1], r, owner);
        // Only QDate, QTime and QDateTime values are formatted. Any other value, including text,
        // gives null.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(format);
        if (v.typeId() == QMetaType::QTime)
            return v.toTime().toString(format);
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(format);
        return {};
    }
    // The aggregate's own Expression is handed to the resolver, which decides how to evaluate it.
    case Node::Kind::Aggregate: return r.aggregate(n.name, *n.argument);
    case Node::Kind::Call: {
        // All arguments are evaluated eagerly, left to right, before the resolver is called.
        QVariantList args;
        args.reserve(qsizetype(n.args.size()));
        for (const auto& a : n.args)
            args.append(eval(*a, r, owner));
        QVariant out;
        r.call(n.name, args, out);
        return out;
    }
    }
    return {};
}

// Gathers distinct names and generic function names in first-seen order. Aggregates, IF and
// FORMATDATETIME are not listed as functions, but names and calls inside an aggregate's operand
// are merged in.
void collect(const Node& n, QStringList& names, QStringList& functions)
{
    if (n.kind == Node::Kind::Name && !names.contains(n.name))
        names.append(n.name);
    if (n.kind == Node::Kind::Call && !functions.contains(n.name))
        functions.append(n.name);
    if (n.kind == Node::Kind::Aggregate && n.argument) {
        for (const QString& s : n.argument->names())
            if (!names.contains(s))
                names.append(s);
        for (const QString& s : n.argument->functions())
            if (!functions.contains(s))
                functions.append(s);
    }
    for (const auto& a : n.args)
        collect(*a, names, functions);
}

} // namespace

Expression::~Expression() = default;

// Returns a shared immutable Expression. On failure it returns null and writes the message to
// error, when error is not null.
std::shared_ptr<const Expression> Expression::parse(const QString& text, QString* error)
{
    Parser parser(text);
    QString why;
    auto root = parser.parseAll(why);
    if (!root) {
        if (error)
            *error = why;
        return nullptr;
    }
    std::shared_ptr<Expression> e(new Expression);
    e->m_text = text;
    e->m_root = std::move(root);
    return e;
}

QVariant Expression::evaluate(const ExpressionResolver& resolver) const
{
    return eval(*m_root, resolver, *this);
}

bool Expression::test(const ExpressionResolver& resolver) const
{
    return isTrue(evaluate(resolver));
}

// Walks the whole tree on every call. functions() repeats the same walk.
QStringList Expression::names() const
{
    QStringList names, functions;
    collect(*m_root, names, functions);
    return names;
}

QStringList Expression::functions() const
{
    QStringList names, functions;
    collect(*m_root, names, functions);
    return functions;
}

// Non-empty only when the whole expression is a single field reference. The name is upper-cased,
// with any MASTER. prefix removed.
QString Expression::bareName() const
{
    return m_root->kind == Node::Kind::Name ? m_root->name : QString();
}

// Null is false. Text is true unless blank after trimming, so " " is false but "0" is true. Dates
// are true when valid, numbers and bools when non-zero, and any other type counts as true.
bool isTrue(const QVariant& v)
{
    if (isNull(v))
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: return !v.toString().trimmed().isEmpty();
    case QMetaType::QDate: return v.toDate().isValid();
    case QMetaType::QDateTime: return v.toDateTime().isValid();
    default: return isNumeric(v) ? v.toDouble() != 0 : true;
    }
}

} // namespace report
