/*
 * Compiles an HTML report template with Mustache tags into a Template made of bands. compile
 * strips HTML comments and reads the page settings and CSS from the head. It then cuts the
 * top-level PAGEHEADER, PAGEFOOTER and master sections out of the body and compiles each remaining
 * piece through Compiler. Compiler rewrites the tags, parses each one as an Expression and records
 * the names and functions used. When the master band sits inside one table, that table's head,
 * band and foot rows are parsed into row and cell templates, and the table is kept as HTML blocks
 * when they cannot be parsed. Any CompileError aborts compilation and becomes the error text.
 */
#include "framework/report/report_template.h"

#include <kainjow/mustache.hpp>

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace report {

namespace {

// The type follows the first character inside the braces; Variable is the default when none of
// them matches.
enum class TagType { Variable, Raw, Open, Inverted, Close, Comment, Partial, Delimiter };

struct Tag {
    qsizetype start = 0;
    qsizetype end = 0;  // one past the closing braces
    TagType type = TagType::Variable;
    QString name;       // trimmed, without the type character
};

struct CompileError {
    QString message;
};

// Values go into HTML escaped; their line breaks stay line breaks.
std::string escapeHtml(const std::string& s)
{
    // Works on UTF-8 bytes: the bytes of multi-byte characters never match a case and pass through
    // unchanged. Carriage returns are dropped, so a CR LF pair becomes a single <br/>.
    std::string out;
    out.reserve(s.size() + 8);
    for (const char ch : s) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\n': out += "<br/>"; break;
        case '\r': break;
        default: out += ch; break;
        }
    }
    return out;
}

// The Mustache tags of a text, in order.
std::vector<Tag> scanTags(const QString& text)
{
    std::vector<Tag> tags;
    qsizetype i = 0;
    // Scanning resumes after each tag's end, so braces inside a tag are never read as another tag.
    while ((i = text.indexOf(QLatin1String("{{"), i)) >= 0) {
        Tag t;
        t.start = i;
        // A triple brace needs a triple close. "{{{a}}}" is Raw and named a, and its name has no
        // type character removed.
        const bool triple = text.mid(i, 3) == QLatin1String("{{{");
        const QLatin1String close = triple ? QLatin1String("}}}") : QLatin1String("}}");
        const qsizetype from = i + (triple ? 3 : 2);
        const qsizetype stop = text.indexOf(close, from);
        // An opening without its close aborts the whole compile, and the message quotes up to 30
        // characters from the opening.
        if (stop < 0)
            throw CompileError{QStringLiteral("neukončená značka „%1“").arg(text.mid(i, 30).simplified())};
        t.end = stop + close.size();
        QString inner = text.mid(from, stop - from).trimmed();
        if (triple) {
            t.type = TagType::Raw;
        } else if (!inner.isEmpty()) {
            switch (inner[0].unicode()) {
            case '#': t.type = TagType::Open; break;
            case '^': t.type = TagType::Inverted; break;
            case '/': t.type = TagType::Close; break;
            case '!': t.type = TagType::Comment; break;
            case '>': t.type = TagType::Partial; break;
            case '=': t.type = TagType::Delimiter; break;
            case '&': t.type = TagType::Raw; break;
            default: break;
            }
            // The type character is removed only from double-brace tags, so "{{# X }}" becomes
            // Open named X.
            if (t.type != TagType::Variable && !(triple))
                inner = inner.mid(1).trimmed();
        }
        t.name = inner;
        tags.push_back(t);
        i = t.end;
    }
    return tags;
}

QString stripHtmlComments(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1String("<!--"), i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        const qsizetype close = text.indexOf(QLatin1String("-->"), open + 4);
        // An unterminated <!-- drops everything after it.
        if (close < 0)
            break;
        i = close + 3;
    }
    return out;
}

// One Compiler serves a whole compile and fills the Template's expressions, names and functions as
// it goes, so an expression used in several places is parsed once.
class Compiler {
public:
    Compiler(Template& t)
        : m_t(t)
    {
    }

    // Rewrites the tags of a piece: conditions get a "?" name, tags their
    // trimmed names; every expression is parsed and kept.
    QString rewrite(const QString& text, bool body)
    {
        // Text between tags is copied unchanged and each tag is written back in a canonical form,
        // so the Mustache text refers only to keys of the expression map.
        const std::vector<Tag> tags = scanTags(text);
        QString out;
        out.reserve(text.size() + 16);
        qsizetype pos = 0;
        // Each open section remembers its name and whether it iterates a list, so its close can be
        // written the same way.
        struct Open {
            QString name;
            bool list;
        };
        std::vector<Open> stack;
        for (const Tag& tag : tags) {
            out += QStringView(text).mid(pos, tag.start - pos);
            pos = tag.end;
            switch (tag.type) {
            // Comments are dropped from the output.
            case TagType::Comment: break;
            case TagType::Partial:
                throw CompileError{QStringLiteral("vkladanie iných šablón ({{>%1}}) nie je podporované").arg(tag.name)};
            case TagType::Delimiter:
                throw CompileError{QStringLiteral("zmena oddeľovačov značiek nie je podporovaná")};
            case TagType::Variable:
            case TagType::Raw:
                if (tag.name.isEmpty())
                    throw CompileError{QStringLiteral("prázdna značka {{}}")};
                addExpression(tag.name, tag.name, body);
                out += tag.type == TagType::Raw ? QStringLiteral("{{{%1}}}").arg(tag.name)
                                                : QStringLiteral("{{%1}}").arg(tag.name);
                break;
            case TagType::Open:
            case TagType::Inverted: {
                const bool list = isListName(tag.name);
                stack.push_back({tag.name, list});
                const QString mark = tag.type == TagType::Open ? QStringLiteral("#") : QStringLiteral("^");
                // List names stay sections over the list, and any other name becomes a condition
                // keyed "?name". Example: {{#TOTAL}} is written {{#?TOTAL}}, and its expression is
                // stored under "?TOTAL".
                if (list) {
                    out += QStringLiteral("{{%1%2}}").arg(mark, tag.name);
                } else {
                    addExpression(QLatin1Char('?') + tag.name, tag.name, body);
                    out += QStringLiteral("{{%1?%2}}").arg(mark, tag.name);
                }
                break;
            }
            case TagType::Close:
                // Closes match case-insensitively but are written with the opening's spelling, so
                // {{#Total}} and {{/TOTAL}} pair up.
                if (stack.empty() || stack.back().name.compare(tag.name, Qt::CaseInsensitive) != 0)
                    throw CompileError{QStringLiteral("ukončenie {{/%1}} nezodpovedá otvorenej sekcii%2")
                                           .arg(tag.name,
                                                stack.empty() ? QString()
                                                              : QStringLiteral(" {{#%1}}").arg(stack.back().name))};
                out += stack.back().list ? QStringLiteral("{{/%1}}").arg(stack.back().name)
                                         : QStringLiteral("{{/?%1}}").arg(stack.back().name);
                stack.pop_back();
                break;
            }
        }
        // A section still open at the end of a piece is an error, so no section can span two
        // pieces.
        if (!stack.empty())
            throw CompileError{QStringLiteral("sekcia {{#%1}} nie je ukončená").arg(stack.back().name)};
        out += QStringView(text).mid(pos);
        return out;
    }

    Band band(const QString& text, bool body)
    {
        Band b;
        b.text = rewrite(text, body);
        // blank marks a band that holds only whitespace.
        b.blank = b.text.trimmed().isEmpty();
        b.tmpl = std::make_shared<Mustache>(b.text.toStdString());
        // Values are escaped with escapeHtml instead of the library's default, so line breaks in
        // data print as <br/>.
        b.tmpl->set_custom_escape(&escapeHtml);
        if (!b.tmpl->is_valid())
            throw CompileError{QString::fromStdString(b.tmpl->error_message())};
        return b;
    }

    bool isListName(const QString& name) const
    {
        for (const QString& l : m_t.listNames)
            if (l.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // key is the map key ("?name" for conditions) and text is what gets parsed. The first use
    // parses the expression and records its names and functions without duplicates; later uses
    // only check it for PAGES.
    void addExpression(const QString& key, const QString& text, bool body)
    {
        const std::string k = key.toStdString();
        if (m_t.expressions.count(k) == 0) {
            QString why;
            auto e = Expression::parse(text, &why);
            if (!e)
                throw CompileError{QStringLiteral("chybný výraz v značke {{%1}}: %2").arg(text, why)};
            m_t.expressions.emplace(k, e);
            for (const QString& n : e->names())
                if (!m_t.names.contains(n))
                    m_t.names.append(n);
            for (const QString& f : e->functions())
                if (!m_t.functions.contains(f))
                    m_t.functions.append(f);
        }
        // bodyUsesPages is set whenever a body use reads PAGES, even when the expression was first
        // met in a page band; page bands pass body as false.
        if (body && m_t.expressions.at(k)->names().contains(QStringLiteral("PAGES")))
            m_t.bodyUsesPages = true;
    }

    Template& m_t;
};

struct RawCell {
    QString openTag;
    QString closeTag;
    QString content;
};

struct RawRow {
    QString openTag;
    std::vector<RawCell> cells;
};

// The name must be followed by a blank, '>' or '/', so "<tr" never matches "<track". A name that
// ends exactly at the end of s does not match either.
bool startsTag(const QString& s, qsizetype i, QLatin1String name)
{
    if (s.mid(i, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = i + name.size();
    return after < s.size() && (s[after].isSpace() || s[after] == u'>' || s[after] == u'/');
}

// Rows written as <tr …><td …>…</td>…</tr> with nothing but blanks and
// Mustache comments between them; false for anything the row layout cannot take.
bool parseRows(const QString& s, std::vector<RawRow>& rows)
{
    // A rowspan above 1 would tie rows together, so such a row is refused; a rowspan of 1 or no
    // rowspan is accepted.
    static const QRegularExpression rowspan(QStringLiteral("rowspan\\s*=\\s*[\"']?\\s*(\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    qsizetype i = 0;
    // Skips whitespace and {{! }} comments; an unclosed comment stops the skipping at its start.
    auto skipBlanks = [&] {
        for (;;) {
            while (i < s.size() && s[i].isSpace())
                ++i;
            if (s.mid(i, 3) == QLatin1String("{{!")) {
                const qsizetype e = s.indexOf(QLatin1String("}}"), i);
                if (e < 0)
                    return;
                i = e + 2;
                continue;
            }
            return;
        }
    };
    auto tagEnd = [&](qsizetype from) { return s.indexOf(u'>', from); };
    for (;;) {
        skipBlanks();
        // Reaching the end succeeds only when at least one whole row was read.
        if (i >= s.size())
            return !rows.empty();
        if (!startsTag(s, i, QLatin1String("<tr")))
            return false;
        qsizetype e = tagEnd(i);
        if (e < 0)
            return false;
        RawRow row;
        row.openTag = s.mid(i, e + 1 - i);
        // Tags in a row's or cell's opening tag are refused, because those opening tags are copied
        // as fixed text.
        if (row.openTag.contains(QLatin1String("{{")))
            return false;
        i = e + 1;
        for (;;) {
            skipBlanks();
            if (i >= s.size())
                return false;
            if (startsTag(s, i, QLatin1String("</tr"))) {
                e = tagEnd(i);
                if (e < 0)
                    return false;
                i = e + 1;
                break;
            }
            if (!startsTag(s, i, QLatin1String("<td")) && !startsTag(s, i, QLatin1String("<th")))
                return false;
            e = tagEnd(i);
            if (e < 0)
                return false;
            RawCell cell;
            cell.openTag = s.mid(i, e + 1 - i);
            if (cell.openTag.contains(QLatin1String("{{")))
                return false;
            const auto m = rowspan.match(cell.openTag);
            if (m.hasMatch() && m.captured(1).toInt() > 1)
                return false;
            const qsizetype contentStart = e + 1;
            qsizetype closeTd = s.indexOf(QLatin1String("</td"), contentStart, Qt::CaseInsensitive);
            qsizetype closeTh = s.indexOf(QLatin1String("</th"), contentStart, Qt::CaseInsensitive);
            // The cell ends at whichever of </td or </th comes first, whatever tag opened it.
            qsizetype close = closeTd < 0 ? closeTh : (closeTh < 0 ? closeTd : qMin(closeTd, closeTh));
            if (close < 0)
                return false;
            cell.content = s.mid(contentStart, close - contentStart);
            // A cell that holds a nested table, row or cell cannot be laid out as one cell.
            for (const char* nested : {"<table", "<tr", "<td", "<th"})
                for (qsizetype k = cell.content.indexOf(QLatin1String(nested), 0, Qt::CaseInsensitive); k >= 0;
                     k = cell.content.indexOf(QLatin1String(nested), k + 1, Qt::CaseInsensitive))
                    if (startsTag(cell.content, k, QLatin1String(nested)))
                        return false;
            e = tagEnd(close);
            if (e < 0)
                return false;
            cell.closeTag = s.mid(close, e + 1 - close);
            i = e + 1;
            row.cells.push_back(cell);
        }
        // A <tr> without cells is refused.
        if (row.cells.empty())
            return false;
        rows.push_back(row);
    }
}

// Removes thead, tbody and tfoot tags, so the rows inside them parse as plain rows.
QString stripSectionTags(const QString& s)
{
    static const QRegularExpression tags(QStringLiteral("</?(thead|tbody|tfoot)\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = s;
    out.remove(tags);
    return out;
}

// Literal HTML also keeps a plain-text form when simpleHtmlText accepts it.
CellPart literalPart(const QString& html)
{
    CellPart p;
    p.html = html;
    p.simple = simpleHtmlText(html, p.plain);
    return p;
}

// The rows of a table piece as templates; false when the row layout cannot take them.
bool rowTemplates(Compiler& c, const QString& text, std::vector<RowTemplate>& out)
{
    std::vector<RawRow> raw;
    // An empty or blank piece is a valid table part with no rows.
    if (text.trimmed().isEmpty())
        return true;
    if (!parseRows(text, raw))
        return false;
    try {
        for (const RawRow& r : raw) {
            RowTemplate row;
            row.openTag = r.openTag;
            for (const RawCell& rc : r.cells) {
                CellTemplate cell;
                cell.openTag = rc.openTag;
                cell.closeTag = rc.closeTag;
                const std::vector<Tag> tags = scanTags(rc.content);
                // A cell that is exactly one value tag with only blanks around it gets that
                // expression as single. Value tags are keyed by their own name, so the lookup
                // succeeds after addExpression.
                if (tags.size() == 1 && (tags[0].type == TagType::Variable || tags[0].type == TagType::Raw)
                    && rc.content.left(tags[0].start).trimmed().isEmpty()
                    && rc.content.mid(tags[0].end).trimmed().isEmpty()) {
                    c.addExpression(tags[0].name, tags[0].name, true);
                    cell.single = c.m_t.expressions.at(tags[0].name.toStdString());
                    cell.singleRaw = tags[0].type == TagType::Raw;
                }
                // Every cell also keeps its compiled Mustache band.
                cell.content = c.band(rc.content, true);
                bool plainTags = true;
                for (const Tag& t : tags)
                    plainTags = plainTags && (t.type == TagType::Variable || t.type == TagType::Raw || t.type == TagType::Comment);
                // Cells without sections are split into literal parts and expression parts in
                // order, and comments only move the position. Example: "Total: {{SUM}} EUR" gives
                // a literal part, an expression part and a literal part.
                if (!cell.single && plainTags) {
                    qsizetype pos = 0;
                    for (const Tag& t : tags) {
                        if (t.start > pos)
                            cell.parts.push_back(literalPart(rc.content.mid(pos, t.start - pos)));
                        if (t.type != TagType::Comment)
                            cell.parts.push_back({QString(), QString(), false, c.m_t.expressions.at(t.name.toStdString()),
                                                  t.type == TagType::Raw});
                        pos = t.end;
                    }
                    if (pos < rc.content.size())
                        cell.parts.push_back(literalPart(rc.content.mid(pos)));
                }
                row.cells.push_back(std::move(cell));
            }
            out.push_back(std::move(row));
        }
    } catch (const CompileError&) {
        // A section across cells: the HTML layout takes it.
        out.clear();
        // A failure in any cell discards every row already built for the piece.
        return false;
    }
    return true;
}

struct TableTag {
    qsizetype start;
    qsizetype end;
    bool close;
};

// Lists the positions of each <table> and </table> tag in order, each marked as opening or
// closing.
std::vector<TableTag> tableTags(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("<(/?)table\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    std::vector<TableTag> out;
    for (auto it = re.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.capturedStart(), m.capturedEnd(), !m.captured(1).isEmpty()});
    }
    return out;
}

// The content of each style block is appended to css. Unknown meta names are ignored, and a bad
// value for a known name aborts the compile.
void readHead(const QString& head, Template& t)
{
    static const QRegularExpression style(QStringLiteral("<style\\b[^>]*>(.*?)</style\\s*>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    for (auto it = style.globalMatch(head); it.hasNext();)
        t.css += it.next().captured(1) + QLatin1Char('\n');

    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attr(QStringLiteral("(\\w[\\w-]*)\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));
    for (auto it = meta.globalMatch(head); it.hasNext();) {
        const QString tag = it.next().captured(0);
        QString name, content;
        for (auto a = attr.globalMatch(tag); a.hasNext();) {
            const auto m = a.next();
            // Only one of the three alternatives captures, so the concatenation is the value
            // whatever quoting the attribute used.
            const QString v = m.captured(3) + m.captured(4) + m.captured(5);
            if (m.captured(1).compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
                name = v.trimmed().toLower();
            else if (m.captured(1).compare(QLatin1String("content"), Qt::CaseInsensitive) == 0)
                content = v.trimmed();
        }
        if (name == QLatin1String("orientation")) {
            if (content.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                t.page.orientation = QPageLayout::Landscape;
            else if (content.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
                t.page.orientation = QPageLayout::Portrait;
            else
                throw CompileError{QStringLiteral("orientácia „%1“ nie je landscape ani portrait").arg(content)};
        } else if (name == QLatin1String("margins")) {
            const QStringList parts = content.split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
            QList<double> v;
            for (const QString& p : parts) {
                bool ok = false;
                v.append(p.toDouble(&ok));
                if (!ok || v.last() < 0)
                    throw CompileError{QStringLiteral("okraje „%1“ nie sú štyri čísla v mm").arg(content)};
            }
            // Margins follow CSS order: top, right, bottom, left, and a single number sets all
            // four. Example: "10 10 16 20" gives left 20, top 10, right 10 and bottom 16 mm.
            if (v.size() == 1)
                v = {v[0], v[0], v[0], v[0]};
            if (v.size() != 4)
                throw CompileError{QStringLiteral("okraje „%1“ nie sú štyri čísla v mm").arg(content)};
            t.page.marginsMm = QMarginsF(v[3], v[0], v[1], v[2]);
        } else if (name == QLatin1String("page-size")) {
            // Page sizes match by name without regard to case, and only these four are known.
            static const QList<QPair<QString, QPageSize::PageSizeId>> sizes{
                {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
                {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("Letter"), QPageSize::Letter}};
            bool found = false;
            for (const auto& s : sizes)
                if (s.first.compare(content, Qt::CaseInsensitive) == 0) {
                    t.page.size = QPageSize(s.second);
                    found = true;
                }
            if (!found)
                throw CompileError{QStringLiteral("neznámy formát stránky „%1“").arg(content)};
        }
    }
}

// Offsets into the body: the start and end of the opening tag, then of the closing tag.
struct Section {
    qsizetype openStart, openEnd, closeStart, closeEnd;
};

} // namespace

// HTML that is only text, entities and <br>: its text; false for anything else.
bool simpleHtmlText(const QString& html, QString& out)
{
    // Succeeds only for text, <br> variants and the listed entities. <br> becomes a line break,
    // while raw newlines, returns and tabs become spaces as in HTML.
    out.clear();
    out.reserve(html.size());
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype e = html.indexOf(u'>', i);
            if (e < 0)
                return false;
            const QString tag = html.mid(i + 1, e - i - 1).trimmed().toLower();
            if (tag != QLatin1String("br") && tag != QLatin1String("br/") && tag != QLatin1String("br /"))
                return false;
            out += u'\n';
            i = e;
        } else if (c == u'&') {
            const qsizetype e = html.indexOf(u';', i);
            // An entity with no ';' within ten characters is refused.
            if (e < 0 || e - i > 10)
                return false;
            const QString ent = html.mid(i + 1, e - i - 1);
            if (ent == QLatin1String("amp"))
                out += u'&';
            else if (ent == QLatin1String("lt"))
                out += u'<';
            else if (ent == QLatin1String("gt"))
                out += u'>';
            else if (ent == QLatin1String("quot"))
                out += u'"';
            else if (ent == QLatin1String("apos") || ent == QLatin1String("#39"))
                out += u'\'';
            else if (ent == QLatin1String("nbsp"))
                out += QChar(0xA0);
            else if (ent.startsWith(u'#')) {
                bool ok = false;
                const uint code = ent.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? ent.mid(2).toUInt(&ok, 16)
                                                                                             : ent.mid(1).toUInt(&ok);
                // Numeric entities may be decimal or #x hex; zero and values beyond the Unicode
                // range fail.
                if (!ok || code == 0 || code > 0x10FFFF)
                    return false;
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            } else {
                return false;
            }
            i = e;
        } else if (c == u'\n' || c == u'\r' || c == u'\t') {
            out += u' ';
        } else {
            out += c;
        }
    }
    return true;
}

QString htmlEscaped(const QString& text)
{
    // Uses the same escaping as template values, so line breaks become <br/>.
    return QString::fromStdString(escapeHtml(text.toStdString()));
}

bool Template::isTemplateFormat(const QByteArray& bytes, QString* reason)
{
    auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // A NUL byte marks a binary file, and this is checked before decoding.
    if (bytes.contains('\0'))
        return fail(QStringLiteral("súbor je binárny (zrejme zostava staršieho formátu), nie stránka HTML"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return fail(QStringLiteral("súbor nie je text v kódovaní UTF-8"));
    // Only the presence of <html is checked, in any letter case.
    if (!text.contains(QLatin1String("<html"), Qt::CaseInsensitive))
        return fail(QStringLiteral("súbor nie je stránka HTML (chýba značka <html>)"));
    return true;
}

std::shared_ptr<const Template> Template::compile(const QString& source, const QString& masterName,
                                                  const QStringList& listNames, QString* error)
{
    // On any CompileError the result is nullptr, and error, when given, receives the message.
    auto t = std::make_shared<Template>();
    t->masterName = masterName;
    t->listNames = listNames;
    Compiler c(*t);
    try {
        // HTML comments are removed first, so tags inside them are neither compiled nor counted as
        // sections.
        const QString text = stripHtmlComments(source);

        // Head and body.
        static const QRegularExpression headRe(QStringLiteral("<head\\b[^>]*>(.*?)</head\\s*>"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression bodyRe(QStringLiteral("<body\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression bodyEndRe(QStringLiteral("</body\\s*>"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression htmlRe(QStringLiteral("</?html\\b[^>]*>|<!doctype[^>]*>"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString body = text;
        const auto head = headRe.match(text);
        // Without a head the whole text counts as body. The body tag and everything from </body>
        // on are cut off, and html and doctype tags are removed wherever they stand.
        if (head.hasMatch()) {
            readHead(head.captured(1), *t);
            body = text.mid(head.capturedEnd());
        }
        const auto b = bodyRe.match(body);
        if (b.hasMatch())
            body = body.mid(b.capturedEnd());
        const auto be = bodyEndRe.match(body);
        if (be.hasMatch())
            body.truncate(be.capturedStart());
        body.remove(htmlRe);

        // The special sections, at the top level only.
        const std::vector<Tag> tags = scanTags(body);
        std::vector<QString> stack;
        std::optional<Section> pageHeader, pageFooter, master;
        std::vector<std::pair<QString, size_t>> openSpecial;
        // The master section's name comes from the caller and is compared case-insensitively, like
        // the page sections.
        auto special = [&](const QString& name) {
            return name.compare(QLatin1String("PAGEHEADER"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("PAGEFOOTER"), Qt::CaseInsensitive) == 0
                || name.compare(masterName, Qt::CaseInsensitive) == 0;
        };
        // stack, openAt and openSpecial grow and shrink together, holding each open section's
        // name, the start of its opening tag and the end of that tag.
        std::vector<qsizetype> openAt;
        for (const Tag& tag : tags) {
            if (tag.type == TagType::Open || tag.type == TagType::Inverted) {
                if (special(tag.name)) {
                    if (tag.type == TagType::Inverted)
                        throw CompileError{QStringLiteral("sekcia {{^%1}} nie je dovolená").arg(tag.name)};
                    // Special sections must open with #, never ^, and must stand at the top level.
                    if (!stack.empty())
                        throw CompileError{
                            QStringLiteral("sekcia {{#%1}} musí stáť mimo iných sekcií (je v {{#%2}})").arg(tag.name, stack.back())};
                }
                stack.push_back(tag.name);
                openAt.push_back(tag.start);
                openSpecial.push_back({tag.name, size_t(tag.end)});
            } else if (tag.type == TagType::Close) {
                if (stack.empty() || stack.back().compare(tag.name, Qt::CaseInsensitive) != 0)
                    throw CompileError{QStringLiteral("ukončenie {{/%1}} nezodpovedá otvorenej sekcii%2")
                                           .arg(tag.name, stack.empty() ? QString() : QStringLiteral(" {{#%1}}").arg(stack.back()))};
                const QString name = stack.back();
                const Section sec{openAt.back(), qsizetype(openSpecial.back().second), tag.start, tag.end};
                stack.pop_back();
                openAt.pop_back();
                openSpecial.pop_back();
                // Only a top-level special section is recorded, and each one may appear at most
                // once.
                if (stack.empty() && special(name)) {
                    std::optional<Section>* slot = name.compare(QLatin1String("PAGEHEADER"), Qt::CaseInsensitive) == 0
                                                       ? &pageHeader
                                                       : name.compare(QLatin1String("PAGEFOOTER"), Qt::CaseInsensitive) == 0
                                                             ? &pageFooter
                                                             : &master;
                    if (slot->has_value())
                        throw CompileError{QStringLiteral("sekcia {{#%1}} je v šablóne dvakrát").arg(name)};
                    *slot = sec;
                }
            }
        }
        if (!stack.empty())
            throw CompileError{QStringLiteral("sekcia {{#%1}} nie je ukončená").arg(stack.back())};

        auto inner = [&](const Section& s) { return body.mid(s.openEnd, s.closeStart - s.openEnd); };
        if (pageHeader) {
            // Page bands are compiled with body set to false, so PAGES in them does not set
            // bodyUsesPages.
            t->pageHeader = c.band(inner(*pageHeader), false);
            t->hasPageHeader = true;
        }
        if (pageFooter) {
            t->pageFooter = c.band(inner(*pageFooter), false);
            t->hasPageFooter = true;
        }

        // The body without the page bands, split around MASTER.
        QString rest;
        QString band;
        qsizetype masterMark = -1;
        {
            // The sections are cut out in document order. rest is the body without them, and
            // masterMark is the position in rest where the master section stood.
            std::vector<std::pair<Section, int>> cuts;  // 0 header, 1 footer, 2 master
            if (pageHeader)
                cuts.push_back({*pageHeader, 0});
            if (pageFooter)
                cuts.push_back({*pageFooter, 1});
            if (master)
                cuts.push_back({*master, 2});
            std::sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return a.first.openStart < b.first.openStart; });
            qsizetype pos = 0;
            for (const auto& cut : cuts) {
                rest += QStringView(body).mid(pos, cut.first.openStart - pos);
                if (cut.second == 2) {
                    masterMark = rest.size();
                    band = inner(cut.first);
                }
                pos = cut.first.closeEnd;
            }
            rest += QStringView(body).mid(pos);
        }

        // Without a master, the whole rest becomes the report header and the summary is an empty
        // band.
        if (masterMark < 0) {
            t->reportHeader = c.band(rest, true);
            t->summary = c.band(QString(), true);
        } else {
            t->hasMaster = true;
            QString pre = rest.left(masterMark);
            QString post = rest.mid(masterMark);

            // Is the band inside a table opened before it and closed after it?
            qsizetype tableStart = -1, tableOpenEnd = -1, tableClose = -1, tableCloseEnd = -1;
            {
                // Finds the tables still open at the end of pre, matching each close to the latest
                // open.
                std::vector<TableTag> open;
                for (const TableTag& tt : tableTags(pre)) {
                    if (!tt.close)
                        open.push_back(tt);
                    else if (!open.empty())
                        open.pop_back();
                }
                // The table layout applies only when exactly one table is open before the band and
                // the next table tag after the band closes it. Example:
                // "<table><thead>…</thead>{{#MASTER}}<tr>…</tr>{{/MASTER}}</table>" qualifies,
                // while a band outside any table does not.
                if (open.size() == 1) {
                    const auto after = tableTags(post);
                    if (!after.empty() && after.front().close) {
                        tableStart = open.front().start;
                        tableOpenEnd = open.front().end;
                        tableClose = after.front().start;
                        tableCloseEnd = after.front().end;
                    }
                }
            }
            if (tableStart >= 0) {
                const QString openTag = pre.mid(tableStart, tableOpenEnd - tableStart);
                // The head part is whatever lies between the table's opening tag and the band, and
                // the foot part is whatever lies between the band and </table>.
                const QString headPart = stripSectionTags(pre.mid(tableOpenEnd));
                const QString footPart = stripSectionTags(post.left(tableClose));
                t->reportHeader = c.band(pre.left(tableStart), true);
                t->summary = c.band(post.mid(tableCloseEnd), true);
                t->tableOpenTag = openTag;
                std::vector<RowTemplate> head, rows, foot;
                // Row mode needs an opening table tag without Mustache tags and head, band and
                // foot parts that all parse as rows, with at least one band row. Otherwise the
                // table becomes fixed HTML blocks around the bands.
                if (!openTag.contains(QLatin1String("{{")) && rowTemplates(c, headPart, head)
                    && rowTemplates(c, stripSectionTags(band), rows) && !rows.empty() && rowTemplates(c, footPart, foot)) {
                    t->tableMode = true;
                    t->headRows = std::move(head);
                    t->bandRows = std::move(rows);
                    t->footRows = std::move(foot);
                } else {
                    t->blockInTable = true;
                    t->blockPrefix = c.band(openTag + headPart, true);
                    t->blockFoot = c.band(footPart, true);
                    t->blockSuffix = c.band(QStringLiteral("</table>"), true);
                }
            } else {
                t->reportHeader = c.band(pre, true);
                t->summary = c.band(post, true);
            }
            // Both layouts keep the HTML of a row, for the HTML export and as the fallback.
            t->masterBlock = c.band(band, true);
        }
    } catch (const CompileError& e) {
        if (error)
            *error = e.message;
        return nullptr;
    }
    return t;
}

} // namespace report
