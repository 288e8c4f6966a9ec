/*
 * Turns a report's HTML template with mustache tags and its data sources into laid-out, numbered
 * pages. Report loads, saves and compiles the template; prepare() then fills a RenderState that
 * resolves tag names and functions, lays the bands out as Flows (text documents with break, ink
 * and cut positions), or in table mode measures every MASTER record against a styled sample table,
 * and paginate() assigns slices of these to pages. paintPage() draws one page, rendering the page
 * header and footer again with that page's number. RenderState's row, line, page and pages are
 * shared by all of these: each step sets them before rendering and resets them afterwards.
 * prepare() must run compile, name checks, band measuring, buildTable, buildBody and paginate in
 * that order.
 */
#include "framework/report/report_engine_p.h"

#include "core/firm.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace report {

using namespace detail;

namespace {

// The names knowsName accepts without a data source or variable; value() resolves each of them,
// and the list is built once on first use.
const QStringList& builtinNames()
{
    static const QStringList names{QStringLiteral("TITLE"), QStringLiteral("DATE"), QStringLiteral("TIME"),
                                   QStringLiteral("COUNT"), QStringLiteral("LINE"),  QStringLiteral("PAGE"),
                                   QStringLiteral("PAGES")};
    return names;
}

// MASTER records rendered into buildTable's sample table; at least one is rendered even with no
// data, and the foot rows' place in the sample depends on this count.
constexpr int kSampleRecords = 20;
// Records per flow when the master block is rendered in chunks: inside a table, or when there are
// more records than kSeparateFlowsUpTo.
constexpr int kRecordsPerFlow = 100;
// Up to this many records, and when the block is not inside a table, each record gets its own flow
// that paginate keeps on one page where it fits.
constexpr int kSeparateFlowsUpTo = 300;
// Most QTextDocuments kept alive at once; buildBody keeps the first ones and flowDocument drops
// the oldest when it makes another.
constexpr size_t kLiveDocuments = 48;
// The least of a tall record worth starting at the foot of a page (page units).
constexpr qreal kMinRecordSlice = 48;

// Whether HTML would show the text as it is: no runs, ends or kinds of blanks to fold.
bool alreadySimple(const QString& text)
{
    // blank starts true, so a leading space already counts as a run and returns false; for example
    // " a" fails on its first character, "a  b" on the second space, and a tab or newline fails at
    // once.
    bool blank = true;
    for (const QChar c : text) {
        if (c == u' ') {
            if (blank)
                return false;
            blank = true;
        } else if (c.isSpace()) {
            return false;
        } else {
            blank = false;
        }
    }
    // Still true after the last character means a trailing space, so "a " is not simple; an empty
    // text is.
    return !blank || text.isEmpty();
}

// Single-line text is simplified as a whole unless it is already simple. Multi-line text is
// simplified line by line, and only leading and trailing empty lines are dropped. For example "  a
// \n\n b\n" becomes "a\n\nb", keeping the empty line inside.
QString normalizedLines(const QString& text)
{
    if (!text.contains(u'\n')) {
        if (alreadySimple(text))
            return text;
        return text.simplified();
    }
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        l = l.simplified();
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

// The false flag marks content that measureCell and paintRow lay out with QTextLayout instead of a
// rich-text document.
CellContent plainCell(const QString& text)
{
    return {normalizedLines(text), false};
}

// When simpleHtmlText yields the HTML's text, the cell is handled as plain text (the cheaper
// path); otherwise the HTML is kept as a rich cell and later laid out in its own QTextDocument.
CellContent htmlCell(const QString& html)
{
    QString text;
    if (simpleHtmlText(html, text))
        return plainCell(text);
    return {html, true};
}

// Images, rules and tables count as visible even without text; otherwise tags are stripped and
// non-breaking spaces turned to blanks, so "<p>&nbsp;</p>" is not visible. addFlow uses this to
// drop empty bands, and movePageBreaksAfter uses it to judge what follows a break.
bool visibleHtml(const QString& html)
{
    static const QRegularExpression objects(QStringLiteral("<(img|hr|table)\\b"), QRegularExpression::CaseInsensitiveOption);
    if (objects.match(html).hasMatch())
        return true;
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.remove(tags);
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    return !text.trimmed().isEmpty();
}

// Stacks lines from y = 0 at the given width until createLine returns an invalid line, meaning the
// text is used up; layoutHeight then sums the same heights.
void layoutLines(QTextLayout& layout, qreal width)
{
    layout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

// The same option is used by measureCell, cellLines and paintRow, so a cell's measured lines and
// its painted lines break at the same places.
QTextOption cellOption(const CellStyle& style)
{
    QTextOption option(style.hAlign);
    option.setWrapMode(style.noWrap ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    return option;
}

// A newline becomes a line separator so that QTextLayout breaks the line there.
QString layoutText(const QString& text)
{
    QString t = text;
    t.replace(u'\n', QChar::LineSeparator);
    return t;
}

// The height of all lines as layoutLines stacked them, with no gaps between lines.
qreal layoutHeight(const QTextLayout& layout)
{
    qreal h = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        h += layout.lineAt(i).height();
    return h;
}

} // namespace

// --- names and functions ---

bool RenderState::value(const QString& name, QVariant& out) const
{
    // Lookup order: the innermost list row pushed by MustacheContext, then the MASTER row, then
    // variables, then built-in names; the first source that has the name wins.
    if (!listStack.empty()) {
        const auto& [list, row] = listStack.back();
        const int f = list->fields.value(name, -1);
        if (f >= 0) {
            out = list->data->value(row, f);
            return true;
        }
    }
    // With no current record (row -1), a MASTER field name still resolves, to an invalid value, so
    // a band outside the records prints it empty instead of failing.
    if (row >= 0) {
        const int f = masterFields.value(name, -1);
        if (f >= 0) {
            out = master->value(row, f);
            return true;
        }
    } else if (masterFields.contains(name)) {
        out = QVariant();
        return true;
    }
    const auto v = variables.constFind(name);
    if (v != variables.constEnd()) {
        out = v.value();
        return true;
    }
    // LINE, PAGE and PAGES yield null at 0, so they print empty outside a record or outside page
    // painting; prepare sets page and pages to 99999 while it measures the page bands.
    if (name == QLatin1String("TITLE"))
        out = title;
    else if (name == QLatin1String("DATE"))
        out = now.date();
    else if (name == QLatin1String("TIME"))
        out = now.time().toString(QStringLiteral("hh:mm"));
    else if (name == QLatin1String("COUNT"))
        out = qint64(masterRows);
    else if (name == QLatin1String("LINE"))
        out = line > 0 ? QVariant(qint64(line)) : QVariant();
    else if (name == QLatin1String("PAGE"))
        out = page > 0 ? QVariant(qint64(page)) : QVariant();
    else if (name == QLatin1String("PAGES"))
        out = pages > 0 ? QVariant(qint64(pages)) : QVariant();
    else
        return false;
    return true;
}

// Libraries are searched in their stored order, and the first one that has the name evaluates it.
bool RenderState::call(const QString& name, const QVariantList& args, QVariant& out) const
{
    for (FunctionLibrary* library : libraries) {
        const int index = library->functionIndex(name);
        if (index >= 0) {
            out = library->DoFunction(index, args);
            return true;
        }
    }
    return false;
}

// Results are cached by the argument Expression's address, so each aggregate in the template runs
// over the rows only once; later calls return the cached value.
QVariant RenderState::aggregate(const QString& name, const Expression& argument) const
{
    const auto cached = m_aggregates.constFind(&argument);
    if (cached != m_aggregates.constEnd())
        return cached.value();
    // The loop must move row and line over every MASTER row inside a const method; the caller's
    // position is saved and restored afterwards, and the list stack is set aside so fields of an
    // enclosing list section cannot shadow MASTER fields during the loop.
    auto& self = const_cast<RenderState&>(*this);
    const int savedRow = row;
    const int savedLine = line;
    auto savedLists = std::move(self.listStack);
    self.listStack.clear();
    double sum = 0;
    qint64 intSum = 0;
    bool allInt = true;
    qint64 count = 0;
    QVariant best;
    for (int r = 0; r < masterRows; ++r) {
        self.row = r;
        self.line = r + 1;
        const QVariant v = argument.evaluate(*this);
        // Invalid and null values are neither counted nor summed, so COUNT(X) counts only the rows
        // where X has a value.
        if (!v.isValid() || v.isNull())
            continue;
        ++count;
        // The first value is taken as it is. Each later one is compared by its own type: dates and
        // date-times as such, strings locale-aware, and everything else as a number through
        // toNumber.
        if (name == QLatin1String("MIN") || name == QLatin1String("MAX")) {
            if (!best.isValid()) {
                best = v;
            } else {
                const bool numeric = v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QDate
                                  && v.typeId() != QMetaType::QDateTime;
                int c = 0;
                if (numeric)
                    c = toNumber(v) < toNumber(best) ? -1 : (toNumber(v) > toNumber(best) ? 1 : 0);
                else if (v.typeId() == QMetaType::QDate)
                    c = v.toDate() < best.toDate() ? -1 : (v.toDate() > best.toDate() ? 1 : 0);
                else if (v.typeId() == QMetaType::QDateTime)
                    c = v.toDateTime() < best.toDateTime() ? -1 : (v.toDateTime() > best.toDateTime() ? 1 : 0);
                else
                    c = QString::localeAwareCompare(v.toString(), best.toString());
                if ((name == QLatin1String("MIN") && c < 0) || (name == QLatin1String("MAX") && c > 0))
                    best = v;
            }
        } else {
            // SUM stays an integer while every value is an int, long long or bool: 1, 2, 3 give
            // qint64 6, while 1 and 2.5 give the double 3.5. The double sum is always kept as
            // well, for AVG.
            const bool isInt = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int
                            || v.typeId() == QMetaType::Bool;
            allInt = allInt && isInt;
            if (isInt)
                intSum += v.toLongLong();
            sum += toNumber(v);
        }
    }
    self.row = savedRow;
    self.line = savedLine;
    self.listStack = std::move(savedLists);

    // AVG is null when no row had a value. Any name other than COUNT, SUM and AVG returns best,
    // which only MIN and MAX set, so it is invalid when no values were found.
    QVariant result;
    if (name == QLatin1String("COUNT"))
        result = count;
    else if (name == QLatin1String("SUM"))
        result = allInt ? QVariant(intSum) : QVariant(sum);
    else if (name == QLatin1String("AVG"))
        result = count ? QVariant(sum / double(count)) : QVariant();
    else
        result = best;
    m_aggregates.insert(&argument, result);
    return result;
}

// prepare uses this to reject a template naming anything unknown. A list field counts as known in
// any section, not only inside its own list.
bool RenderState::knowsName(const QString& name) const
{
    if (masterFields.contains(name) || variables.contains(name) || builtinNames().contains(name))
        return true;
    for (const auto& l : lists)
        if (l->fields.contains(name))
            return true;
    return false;
}

// True when any registered library has a function of this name.
bool RenderState::knowsFunction(const QString& name) const
{
    for (FunctionLibrary* library : libraries)
        if (library->functionIndex(name) >= 0)
            return true;
    return false;
}

// Decimals for a double result: the largest scale of the MASTER fields the expression names, or -1
// when it names none. For example, CENA with scale 2 and ROZSAH with scale 3 give ROZSAH * CENA a
// scale of 3. The result is cached per expression.
int RenderState::scaleOf(const Expression& expression) const
{
    auto s = m_scales.constFind(&expression);
    if (s == m_scales.constEnd()) {
        // A computed amount keeps the decimals of the amounts it is made of.
        int scale = -1;
        for (const QString& n : expression.names()) {
            const int f = masterFields.value(n, -1);
            if (f >= 0)
                scale = qMax(scale, master->fields()[f].scale);
        }
        s = m_scales.insert(&expression, scale);
    }
    return s.value();
}

// Only doubles get the derived scale; other types use displayText's own default.
QString RenderState::display(const Expression& expression, const QVariant& value) const
{
    if (value.typeId() != QMetaType::Double)
        return displayText(value);
    return displayText(value, scaleOf(expression));
}

// The template's precompiled expressions come first. Any other key is parsed once and kept in
// m_extra, with a leading '?' (the key of a section test) removed before parsing; lookup treats a
// null result as empty text.
const Expression* RenderState::expression(const std::string& key)
{
    const auto it = tmpl->expressions.find(key);
    if (it != tmpl->expressions.end())
        return it->second.get();
    auto extra = m_extra.find(key);
    if (extra == m_extra.end()) {
        const QString text = QString::fromStdString(key);
        extra = m_extra.emplace(key, Expression::parse(text.startsWith(u'?') ? text.mid(1) : text)).first;
    }
    return extra->second.get();
}

// Called by the mustache engine for each tag. Returned data lives in scratch, which render clears
// before each band. "." yields empty text.
const MData* RenderState::lookup(const std::string& name)
{
    if (name == ".") {
        scratch.emplace_back(std::string());
        return &scratch.back();
    }
    // A list alias, matched case-insensitively, returns that list's items, so a section with this
    // name repeats once per row of the source; '?' keys never match a list.
    if (!lists.empty() && !name.empty() && name[0] != '?') {
        for (const auto& l : lists)
            if (l->alias.compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
                return l->items.get();
    }
    const Expression* e = expression(name);
    if (!e) {
        scratch.emplace_back(std::string());
        return &scratch.back();
    }
    // A '?' key asks for the expression's test result, which decides whether a section is shown;
    // any other key gives its display text.
    if (name[0] == '?') {
        scratch.emplace_back(e->test(*this));
        return &scratch.back();
    }
    scratch.emplace_back(display(*e, e->evaluate(*this)).toStdString());
    return &scratch.back();
}

// Blank bands, bands without a compiled template and text without "{{" are returned unchanged
// without running the mustache engine.
QString RenderState::render(const Band& band)
{
    if (band.blank || !band.tmpl)
        return band.text;
    if (!band.text.contains(QLatin1String("{{")))
        return band.text;
    scratch.clear();
    MustacheContext context(*this);
    const std::string out = band.tmpl->render(context);
    return QString::fromStdString(out);
}

// When the engine enters an element that lies inside a list's items array, the element's offset
// gives the row index, and value() then reads fields from that row. m_pushedList records whether
// each push added to listStack, so pop removes only what push added.
void MustacheContext::push(const MData* data)
{
    for (const auto& l : m_state.lists) {
        if (l->count > 0 && data >= l->first && data < l->first + l->count) {
            m_state.listStack.push_back({l.get(), int(data - l->first)});
            m_pushedList.push_back(true);
            return;
        }
    }
    m_pushedList.push_back(false);
}

void MustacheContext::pop()
{
    if (!m_pushedList.empty()) {
        if (m_pushedList.back())
            m_state.listStack.pop_back();
        m_pushedList.pop_back();
    }
}

const MData* MustacheContext::get(const std::string& name) const
{
    return m_state.lookup(name);
}

// A fast check that a text fits on one line without laying it out. ASCII uses the table filled by
// fontInfo; other Latin characters up to U+024F are measured once and cached; any character
// outside the font returns false, and the caller then does a full layout. For example, advances
// summing 100 fit a width of 104 (100 × 1.03 + 1 = 104) but not a width of 103.5.
bool FontInfo::fits(const QString& text, qreal width)
{
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 128) {
            sum += ascii[u];
            continue;
        }
        // Beyond Latin a fallback font may change the line's height: lay it out.
        if (u > 0x024F)
            return false;
        auto it = other.constFind(u);
        if (it == other.constEnd()) {
            const QFontMetricsF metrics(font, layoutDevice());
            if (!metrics.inFont(c))
                return false;
            it = other.insert(u, float(metrics.horizontalAdvance(c)));
        }
        sum += it.value();
    }
    return sum * 1.03 + 1.0 <= width;
}

// --- the report ---

Report::Report()
    : programVariables(FirmaPremenne(TFirma()))
    , pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 10, 10, 16), QPageLayout::Millimeter)
{
}

// Wraps a copy of the data in a shared pointer for the overload below.
void Report::setMaster(const ReportData& data)
{
    setMaster(std::make_shared<const ReportData>(data));
}

// Replaces the data of the source whose alias is MASTER, compared case-insensitively, or appends a
// new source named MASTER.
void Report::setMaster(std::shared_ptr<const ReportData> data)
{
    for (DataSource& s : dataSources) {
        if (aliasOf(s.name).compare(QLatin1String("MASTER"), Qt::CaseInsensitive) == 0) {
            s.data = std::move(data);
            return;
        }
    }
    dataSources.append({QStringLiteral("MASTER"), std::move(data)});
}

// aliases pairs a source name with its alias, matched case-insensitively; a name without an alias
// is its own alias.
QString Report::aliasOf(const QString& sourceName) const
{
    for (const auto& a : aliases)
        if (a.first.compare(sourceName, Qt::CaseInsensitive) == 0)
            return a.second;
    return sourceName;
}

// Null when no source's alias is MASTER; prepare then uses empty data.
std::shared_ptr<const ReportData> Report::masterData() const
{
    for (const DataSource& s : dataSources)
        if (aliasOf(s.name).compare(QLatin1String("MASTER"), Qt::CaseInsensitive) == 0)
            return s.data;
    return nullptr;
}

// templateText is changed only on success; on failure the error, when wanted, names the file and
// the reason.
bool Report::loadTemplate(QString* error)
{
    QFile file(fileName);
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("Súbor zostavy %1 neexistuje.").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Súbor zostavy %1 nie je možné čítať.").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    const QByteArray bytes = file.readAll();
    QString why;
    // Files that Template::isTemplateFormat rejects are refused, and its reason is added to the
    // message.
    if (!Template::isTemplateFormat(bytes, &why)) {
        if (error)
            *error = QStringLiteral("Súbor zostavy %1 nie je šablóna tohto programu: %2.")
                         .arg(QDir::toNativeSeparators(fileName), why);
        return false;
    }
    templateText = QString::fromUtf8(bytes);
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves the previous file in place.
bool Report::saveTemplate(QString* error) const
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(templateText.toUtf8());
        if (file.commit())
            return true;
    }
    if (error)
        *error = QStringLiteral("Súbor zostavy %1 nie je možné zapísať.").arg(QDir::toNativeSeparators(fileName));
    return false;
}

// Every source other than MASTER is passed by its alias as a list name, so template sections named
// after these aliases repeat over those sources' rows.
std::shared_ptr<const Template> Report::compile(QString* error) const
{
    QStringList lists;
    for (const DataSource& s : dataSources) {
        const QString alias = aliasOf(s.name);
        if (alias.compare(QLatin1String("MASTER"), Qt::CaseInsensitive) != 0)
            lists.append(alias);
    }
    QString why;
    auto t = Template::compile(templateText, QStringLiteral("MASTER"), lists, &why);
    if (!t && error)
        *error = QStringLiteral("Chyba v šablóne zostavy: %1.").arg(why);
    return t;
}

// maxRows below 0 means all rows. Returns null with a message when compiling fails, when the
// template uses an unknown name or function, or when the page bands leave no room for the body.
std::shared_ptr<PreparedReport> Report::prepare(QString* error, int maxRows) const
{
    auto tmpl = compile(error);
    if (!tmpl)
        return nullptr;

    std::shared_ptr<PreparedReport> prepared(new PreparedReport);
    PreparedReport::Impl& d = *prepared->d;
    RenderState& s = d.state;
    s.tmpl = tmpl;
    s.master = masterData();
    // Missing MASTER data is replaced by empty data, so later code never checks for null.
    if (!s.master)
        s.master = std::make_shared<const ReportData>();
    s.masterRows = maxRows >= 0 ? qMin(maxRows, s.master->rowCount()) : s.master->rowCount();
    // Field names are keyed in upper case; list fields below are keyed the same way.
    for (int i = 0; i < s.master->fieldCount(); ++i)
        s.masterFields.insert(s.master->fields()[i].name.toUpper(), i);
    for (const DataSource& src : dataSources) {
        const QString alias = aliasOf(src.name);
        if (alias.compare(QLatin1String("MASTER"), Qt::CaseInsensitive) == 0 || !src.data)
            continue;
        // The items list holds one empty object per row. Its elements carry no data:
        // MustacheContext::push maps an element's address back to its row, and value() reads the
        // field from the data set.
        auto list = std::make_unique<ListSource>();
        list->alias = alias;
        list->data = src.data;
        for (int i = 0; i < src.data->fieldCount(); ++i)
            list->fields.insert(src.data->fields()[i].name.toUpper(), i);
        list->items = std::make_unique<MData>(MData::type::list);
        for (int i = 0; i < src.data->rowCount(); ++i)
            list->items->push_back(MData(MData::type::object));
        list->count = src.data->rowCount();
        list->first = list->count ? &list->items->list_value().front() : nullptr;
        s.lists.push_back(std::move(list));
    }
    // Program variables are inserted before the report's own; names that are empty or start with a
    // space are skipped, and names are upper-cased.
    for (const auto& v : programVariables + variables)
        if (!v.first.startsWith(u' ') && !v.first.isEmpty())
            s.variables.insert(v.first.toUpper(), v.second);
    s.title = title;
    s.now = QDateTime::currentDateTime();
    s.libraries = registeredFunctionLibraries();

    // All names and functions are checked before any layout work, so an unknown one fails at once
    // with its name in the message.
    for (const QString& n : tmpl->names) {
        if (!s.knowsName(n)) {
            if (error)
                *error = QStringLiteral("Šablóna zostavy používa neznáme pole alebo premennú „%1“.").arg(n);
            return nullptr;
        }
    }
    for (const QString& f : tmpl->functions) {
        if (!s.knowsFunction(f)) {
            if (error)
                *error = QStringLiteral("Šablóna zostavy používa neznámu funkciu „%1“.").arg(f);
            return nullptr;
        }
    }

    // The template's page size, orientation and margins override the report's layout. The minimum
    // margins are cleared first so that setMargins accepts small margins from the template.
    d.layout = pageLayout;
    d.layout.setUnits(QPageLayout::Millimeter);
    if (tmpl->page.size)
        d.layout.setPageSize(*tmpl->page.size);
    if (tmpl->page.orientation)
        d.layout.setOrientation(*tmpl->page.orientation);
    if (tmpl->page.marginsMm) {
        d.layout.setMinimumMargins(QMarginsF());
        d.layout.setMargins(*tmpl->page.marginsMm);
    }
    // The content area is converted from inches into the layout units that every later height
    // uses.
    const QRectF paint = d.layout.paintRect(QPageLayout::Inch);
    d.content = QRectF(paint.topLeft() * kUnitsPerInch, paint.size() * kUnitsPerInch);
    // Body text defaults to the application font at 9 pt without hinting, so widths do not depend
    // on a device's hinting.
    d.defaultFont = QGuiApplication::font();
    d.defaultFont.setPointSizeF(9);
    d.defaultFont.setHintingPreference(QFont::PreferNoHinting);

    // Page bands are measured with the widest numbers they can show.
    s.page = s.pages = 99999;
    // Fields in the page bands resolve against the first record while they are measured.
    s.row = s.masterRows > 0 ? 0 : -1;
    if (tmpl->hasPageHeader)
        d.headerHeight = d.makeFlow(s.render(tmpl->pageHeader)).height;
    if (tmpl->hasPageFooter)
        d.footerHeight = d.makeFlow(s.render(tmpl->pageFooter)).height;
    s.page = s.pages = 0;
    // Fewer than 36 units left between the page header and the page footer is an error.
    if (d.content.height() - d.headerHeight - d.footerHeight < 36) {
        if (error)
            *error = QStringLiteral("Hlavička a päta strany v šablóne zostavy nenechávajú miesto pre údaje.");
        return nullptr;
    }

    // In table mode the table's cell styles and record heights are built before the body, since
    // paginate lays the table unit out from them.
    d.tableMode = tmpl->tableMode;
    if (d.tableMode)
        d.buildTable();
    d.buildBody();
    d.paginate();
    // The second pass for a body that prints the page count itself.
    if (tmpl->bodyUsesPages) {
        // The first pass's page count is put in place so the body renders PAGES with it; the count
        // after this second pass is the final one.
        s.pages = int(d.pages.size());
        if (d.tableMode)
            d.buildTable();
        d.buildBody();
        d.paginate();
    }
    s.pages = int(d.pages.size());
    return prepared;
}

// --- layout ---

FontInfo* PreparedReport::Impl::fontInfo(const QFont& font)
{
    // FontInfo objects are cached by font key. ASCII advances are measured once; the line height
    // comes from laying out one probe line at a huge width with the same design-metrics option the
    // cells use.
    const QString key = font.key();
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second.get();
    auto info = std::make_unique<FontInfo>();
    info->font = font;
    QFontMetricsF metrics(font, layoutDevice());
    for (int c = 32; c < 127; ++c)
        info->ascii[c] = float(metrics.horizontalAdvance(QChar(c)));
    QTextLayout probe(QStringLiteral("Xgjý"), font, layoutDevice());
    QTextOption option;
    option.setUseDesignMetrics(true);
    probe.setTextOption(option);
    layoutLines(probe, 1e6);
    info->lineHeight = layoutHeight(probe);
    return fonts.emplace(key, std::move(info)).first->second.get();
}

// A band's document: no margin, the layout device's metrics, the report's default font, the
// template's CSS as the default style sheet, and the content width.
std::unique_ptr<QTextDocument> PreparedReport::Impl::makeDocument(const QString& body, qreal width) const
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(layoutDevice());
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(0);
    doc->setDefaultFont(defaultFont);
    doc->setDefaultStyleSheet(state.tmpl->css);
    doc->setHtml(QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>"));
    doc->setTextWidth(width);
    return doc;
}

namespace {

// Walks nested frames (tables among them) and collects their page breaks as document positions:
// the frame's top for a break before, its bottom for a break after.
void collectFrameBreaks(QTextFrame* frame, QAbstractTextDocumentLayout* layout, std::vector<qreal>& breaks)
{
    for (QTextFrame* child : frame->childFrames()) {
        const QTextFrameFormat f = child->frameFormat();
        const QRectF r = layout->frameBoundingRect(child);
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            breaks.push_back(r.top());
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            breaks.push_back(r.bottom());
        collectFrameBreaks(child, layout, breaks);
    }
}

} // namespace

namespace {

// The text engine gives "page-break-after" of an element to its first block,
// so such a break is moved behind the element as a break before what follows;
// a break after the very end is returned instead.
QString movePageBreaksAfter(const QString& html, bool* breakAtEnd)
{
    // Matches an opening tag whose attributes contain the declaration and captures the tag's name
    // for finding its closing tag.
    static const QRegularExpression open(QStringLiteral("<([a-zA-Z][a-zA-Z0-9]*)\\b[^>]*page-break-after\\s*:\\s*always[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression declaration(QStringLiteral("page-break-after\\s*:\\s*always\\s*;?"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The element's end is searched in the rewritten text with positions from the original; this
    // holds because every edit so far lies behind the element being handled.
    QString out = html;
    *breakAtEnd = false;
    // From the last element back, so earlier positions stay valid.
    std::vector<QRegularExpressionMatch> matches;
    for (auto it = open.globalMatch(html); it.hasNext();)
        matches.push_back(it.next());
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        const QString tag = m->captured(1);
        // The closing tag is found by depth counting over tags of the same name: for <div
        // break><div></div></div> the depth goes 1, 2, 1, 0, ending after the outer </div>.
        // Without a closing tag the element is left as it is.
        const QRegularExpression tags(QStringLiteral("<(/?)%1\\b[^>]*>").arg(QRegularExpression::escape(tag)),
                                      QRegularExpression::CaseInsensitiveOption);
        int depth = 1;
        qsizetype end = -1;
        for (auto it = tags.globalMatch(out, m->capturedEnd()); it.hasNext();) {
            const auto t = it.next();
            depth += t.captured(1).isEmpty() ? 1 : -1;
            if (depth == 0) {
                end = t.capturedEnd();
                break;
            }
        }
        if (end < 0)
            continue;
        const QString rest = out.mid(end);
        // When nothing visible follows, no empty break element is inserted; breakAtEnd tells
        // paginate to start a new page after the flow instead.
        if (rest.trimmed().isEmpty() || !visibleHtml(rest))
            *breakAtEnd = true;
        else
            out.insert(end, QStringLiteral("<div style=\"page-break-before: always\"></div>"));
        // The declaration is removed from the opening tag, which lies before the inserted break,
        // so its captured position is still valid.
        QString openTag = m->captured(0);
        openTag.remove(declaration);
        out.replace(m->capturedStart(), m->capturedLength(), openTag);
    }
    return out;
}

} // namespace

// A Flow is a band laid out at the content width, holding its height, forced breaks, the extent of
// its ink and the positions where a page may end.
Flow PreparedReport::Impl::makeFlow(const QString& source) const
{
    Flow flow;
    bool breakAtEnd = false;
    // The break rewriting runs only when the text mentions the property at all.
    const QString body = source.contains(QLatin1String("page-break-after"), Qt::CaseInsensitive)
                           ? movePageBreaksAfter(source, &breakAtEnd)
                           : source;
    flow.html = body;
    flow.breakAtEnd = breakAtEnd;
    auto doc = makeDocument(body, content.width());
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    flow.height = layout->documentSize().height();

    std::vector<std::pair<qreal, qreal>> lines;
    // Every line's top and bottom in document coordinates are collected (table cells included),
    // and block-level break policies are recorded.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
        const QTextLayout* tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const qreal top = r.top() + line.y();
            lines.push_back({top, top + line.height()});
        }
        const auto policy = b.blockFormat().pageBreakPolicy();
        if (policy & QTextFormat::PageBreak_AlwaysBefore)
            flow.breaks.push_back(r.top());
        if (policy & QTextFormat::PageBreak_AlwaysAfter)
            flow.breaks.push_back(r.bottom());
    }
    collectFrameBreaks(doc->rootFrame(), layout, flow.breaks);
    std::sort(flow.breaks.begin(), flow.breaks.end());
    // The ink extent starts inverted (top at the height, bottom at 0), so lines and top-level
    // frames narrow it with min and max; a flow with neither keeps that inverted extent.
    flow.contentTop = flow.height;
    flow.contentBottom = 0;
    for (const auto& [t, b] : lines) {
        flow.contentTop = qMin(flow.contentTop, t);
        flow.contentBottom = qMax(flow.contentBottom, b);
    }
    for (QTextFrame* f : doc->rootFrame()->childFrames()) {
        const QRectF r = layout->frameBoundingRect(f);
        flow.contentTop = qMin(flow.contentTop, r.top());
        flow.contentBottom = qMax(flow.contentBottom, r.bottom());
    }
    flow.contentBottom = qMin(flow.contentBottom, flow.height);

    // Lines side by side (table cells) overlap; a page may only end between them.
    std::sort(lines.begin(), lines.end());
    // Overlapping lines are merged into groups, and each group's top and bottom become cuts. For
    // lines (0,10), (0,12) and (12,22) the groups are 0–12 and 12–22, giving cuts 0, 12, 12 and
    // 22.
    qreal top = -1, bottom = -1;
    for (const auto& [t, b] : lines) {
        if (bottom < 0 || t >= bottom - 0.01) {
            if (bottom >= 0) {
                flow.cuts.push_back(top);
                flow.cuts.push_back(bottom);
            }
            top = t;
            bottom = b;
        } else {
            bottom = qMax(bottom, b);
        }
    }
    if (bottom >= 0) {
        flow.cuts.push_back(top);
        flow.cuts.push_back(bottom);
    }
    // The flow's full height is always a cut, so paginate can end a slice at the flow's end.
    flow.cuts.push_back(flow.height);
    std::sort(flow.cuts.begin(), flow.cuts.end());
    flow.doc = std::move(doc);
    return flow;
}

// A document dropped to save memory is made again from the stored HTML. liveDocuments is a
// first-in-first-out list of flows holding documents; beyond kLiveDocuments the oldest ones lose
// theirs, but never the flow being returned.
QTextDocument& PreparedReport::Impl::flowDocument(const Flow& flow) const
{
    if (!flow.doc) {
        flow.doc = makeDocument(flow.html, content.width());
        liveDocuments.push_back(&flow);
        while (liveDocuments.size() > kLiveDocuments) {
            const Flow* old = liveDocuments.front();
            liveDocuments.pop_front();
            if (old != &flow)
                old->doc.reset();
        }
    }
    return *flow.doc;
}

// A single expression is evaluated and displayed, escaped unless raw; parts are joined, each value
// escaped unless raw; other cells go through a full mustache render.
QString PreparedReport::Impl::cellHtml(const CellTemplate& cell)
{
    if (cell.single) {
        const QString v = state.display(*cell.single, cell.single->evaluate(state));
        return cell.singleRaw ? v : htmlEscaped(v);
    }
    if (!cell.parts.empty()) {
        QString html;
        for (const CellPart& p : cell.parts) {
            if (!p.value) {
                html += p.html;
                continue;
            }
            const QString v = state.display(*p.value, p.value->evaluate(state));
            html += p.raw ? v : htmlEscaped(v);
        }
        return html;
    }
    return state.render(cell.content);
}

// Rebuilds a row's HTML from its stored tags; buildTable uses it for the sample table that the
// text engine lays out.
QString PreparedReport::Impl::rowHtml(const RowTemplate& row)
{
    QString html = row.openTag;
    for (const CellTemplate& c : row.cells)
        html += c.openTag + cellHtml(c) + c.closeTag;
    return html + QStringLiteral("</tr>\n");
}

namespace {

// Text and escaped values only: the cell's text needs no HTML at all.
bool plainParts(const CellTemplate& cell)
{
    // A literal part must be simple and a value must not be raw, otherwise the cell needs HTML.
    for (const CellPart& p : cell.parts)
        if ((!p.value && !p.simple) || (p.value && p.raw))
            return false;
    return true;
}

} // namespace

// Literal parts give their plain text and values their display text, unescaped, since the result
// is used as plain text.
QString PreparedReport::Impl::partsText(const CellTemplate& cell)
{
    QString text;
    for (const CellPart& p : cell.parts)
        text += p.value ? state.display(*p.value, p.value->evaluate(state)) : p.plain;
    return text;
}

// Each cell takes the cheapest route that applies: a bare MASTER field straight from the data's
// display text (fields comes from buildTable, null for head and foot rows, and needs a current
// record), a single escaped expression, plain parts, or else HTML that htmlCell may still reduce
// to plain text.
std::vector<CellContent> PreparedReport::Impl::rowCells(const RowTemplate& row, const std::vector<int>* fields)
{
    std::vector<CellContent> cells;
    cells.reserve(row.cells.size());
    for (size_t i = 0; i < row.cells.size(); ++i) {
        const CellTemplate& c = row.cells[i];
        if (fields && (*fields)[i] >= 0 && state.row >= 0)
            cells.push_back(plainCell(state.master->displayText(state.row, (*fields)[i])));
        else if (c.single && !c.singleRaw)
            cells.push_back(plainCell(state.display(*c.single, c.single->evaluate(state))));
        else if (!c.parts.empty() && plainParts(c))
            cells.push_back(plainCell(partsText(c)));
        else
            cells.push_back(htmlCell(cellHtml(c)));
    }
    return cells;
}

namespace {

// A rich cell's own document at the cell's content width, with the cell's font, colour and
// alignment from the sample table applied by a wrapping div.
std::unique_ptr<QTextDocument> cellDocument(const CellStyle& style, const QString& html, const QString& css)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(layoutDevice());
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(0);
    doc->setDefaultFont(style.font->font);
    doc->setDefaultStyleSheet(css);
    QTextOption option(style.hAlign);
    option.setWrapMode(style.noWrap ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    const QFont& f = style.font->font;
    // The cell's own font and colour, which the cell's CSS gave it in the table.
    const QString wrap = QStringLiteral("<div style=\"font-family:'%1'; font-size:%2pt; font-weight:%3; font-style:%4; "
                                        "color:%5\" align=\"%6\">")
                             .arg(f.family())
                             .arg(f.pointSizeF())
                             .arg(f.weight())
                             .arg(f.italic() ? QStringLiteral("italic") : QStringLiteral("normal"))
                             .arg(style.color.name())
                             .arg(style.hAlign & Qt::AlignRight     ? QStringLiteral("right")
                                  : style.hAlign & Qt::AlignHCenter ? QStringLiteral("center")
                                  : style.hAlign & Qt::AlignJustify ? QStringLiteral("justify")
                                                                    : QStringLiteral("left"));
    doc->setHtml(QStringLiteral("<html><body>") + wrap + html + QStringLiteral("</div></body></html>"));
    doc->setTextWidth(style.width);
    return doc;
}

} // namespace

// An empty cell still counts one line, so a row of empty cells is not flat. A one-line text that
// fits, or any text in a no-wrap cell, is one line without layout; other text is laid out with the
// cell's option.
qreal PreparedReport::Impl::measureCell(const CellStyle& style, const CellContent& cell) const
{
    if (cell.rich)
        return cellDocument(style, cell.text, state.tmpl->css)->documentLayout()->documentSize().height();
    if (cell.text.isEmpty())
        return style.font->lineHeight;
    if (!cell.text.contains(u'\n') && (style.noWrap || style.font->fits(cell.text, style.width)))
        return style.font->lineHeight;
    QTextLayout layout(layoutText(cell.text), style.font->font, layoutDevice());
    layout.setTextOption(cellOption(style));
    layoutLines(layout, style.width);
    return layoutHeight(layout);
}

// The tallest cell with its padding, plus one border width for the rule that paintRow draws at the
// row's top; cells without a style are ignored.
qreal PreparedReport::Impl::rowHeight(const RowStyle& style, const std::vector<CellContent>& cells) const
{
    qreal h = 0;
    for (size_t i = 0; i < cells.size() && i < style.cells.size(); ++i) {
        const CellStyle& c = style.cells[i];
        h = qMax(h, c.padTop + measureCell(c, cells[i]) + c.padBottom);
    }
    return h + table.border;
}

void PreparedReport::Impl::paintRow(QPainter& painter, const RowStyle& style, const std::vector<CellContent>& cells,
                                    qreal y, qreal height, qreal visibleTop, qreal visibleBottom) const
{
    // Clipping line by line happens only when the caller passes a visible range; otherwise whole
    // cells are drawn.
    const bool bounded = visibleTop > -1e8 || visibleBottom < 1e8;
    const qreal border = table.border;
    // Content starts below the rule at the row's top, which is one border width thick.
    const qreal top = y + border;
    const qreal bottom = y + height;
    const size_t n = qMin(cells.size(), style.cells.size());
    // A row needs an edge on both sides of each cell, n + 1 in all; otherwise nothing is painted.
    if (n == 0 || style.edges.size() < n + 1)
        return;
    const std::vector<qreal>& edges = style.edges;
    for (size_t i = 0; i < n; ++i) {
        const CellStyle& c = style.cells[i];
        const CellContent& cell = cells[i];
        const QRectF outer(edges[i], top, edges[i + 1] - edges[i], bottom - top);
        if (c.background.style() != Qt::NoBrush)
            painter.fillRect(outer, c.background);
        const qreal contentHeight = measureCell(c, cell);
        const qreal room = bottom - top - c.padTop - c.padBottom;
        // vAlign 1 is middle and 2 is bottom: with room 20 and content 12, middle gives 4 and
        // bottom gives 8. Content taller than the room gets 0 and starts at the top.
        const qreal dy = c.vAlign == 1 ? (room - contentHeight) / 2 : c.vAlign == 2 ? room - contentHeight : 0;
        // x is the content left taken from the sample layout, not the cell's edge, so the padding
        // stays in place.
        const QPointF at(c.x, top + c.padTop + qMax<qreal>(0, dy));
        painter.save();
        painter.setClipRect(outer, Qt::IntersectClip);
        if (cell.rich) {
            auto doc = cellDocument(c, cell.text, state.tmpl->css);
            painter.translate(at);
            if (!bounded) {
                QAbstractTextDocumentLayout::PaintContext context;
                context.palette.setColor(QPalette::Text, c.color);
                doc->documentLayout()->draw(&painter, context);
            } else {
                // Line by line: clipped away, a line would still be text in a
                // PDF, and a layout drawn with a clip draws the line above it too.
                painter.setPen(c.color);
                QAbstractTextDocumentLayout* layout = doc->documentLayout();
                for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
                    const QPointF blockAt(0, layout->blockBoundingRect(b).top());
                    const QTextLayout* lines = b.layout();
                    for (int l = 0; lines && l < lines->lineCount(); ++l) {
                        const QTextLine line = lines->lineAt(l);
                        const qreal lineTop = at.y() + blockAt.y() + line.y();
                        // A line is drawn only when its top lies within the visible range, with
                        // half a unit of tolerance; a line starting above it belongs to the
                        // previous page's slice.
                        if (lineTop >= visibleTop - 0.5 && lineTop < visibleBottom - 0.5)
                            line.draw(&painter, QPointF(layout->blockBoundingRect(b).left(), blockAt.y()));
                    }
                }
            }
        } else if (!cell.text.isEmpty()) {
            QTextLayout layout(layoutText(cell.text), c.font->font, layoutDevice());
            layout.setTextOption(cellOption(c));
            layoutLines(layout, c.width);
            painter.setPen(c.color);
            if (!bounded) {
                layout.draw(&painter, at);
            } else {
                for (int l = 0; l < layout.lineCount(); ++l) {
                    const QTextLine line = layout.lineAt(l);
                    const qreal lineTop = at.y() + line.y();
                    if (lineTop >= visibleTop - 0.5 && lineTop < visibleBottom - 0.5)
                        line.draw(&painter, at);
                }
            }
        }
        painter.restore();
    }
    // The rule above the row and those between its cells; the one below is
    // the next row's, or the table's end on the page (closeTable).
    if (border > 0) {
        painter.save();
        painter.setPen(QPen(table.borderColor, border, Qt::SolidLine, Qt::FlatCap));
        // The rule is centred on the border's thickness and reaches half a border past both outer
        // edges, so the corners are square.
        painter.drawLine(QPointF(edges.front() - border / 2, y + border / 2), QPointF(edges[n] + border / 2, y + border / 2));
        // Vertical rules reach down through the next rule's thickness, so they meet the rule of
        // the row below or the table's closing rule.
        for (size_t i = 0; i <= n; ++i)
            painter.drawLine(QPointF(edges[i], y), QPointF(edges[i], bottom + border));
        painter.restore();
    }
}

// The spans of a cell's lines measured from the top of its content, laid out exactly as paintRow
// lays them; an empty plain cell has none.
std::vector<std::pair<qreal, qreal>> PreparedReport::Impl::cellLines(const CellStyle& style,
                                                                     const CellContent& cell) const
{
    std::vector<std::pair<qreal, qreal>> out;
    if (cell.rich) {
        auto doc = cellDocument(style, cell.text, state.tmpl->css);
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const qreal top = layout->blockBoundingRect(b).top();
            const QTextLayout* lines = b.layout();
            for (int i = 0; lines && i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                out.emplace_back(top + line.y(), top + line.y() + line.height());
            }
        }
        return out;
    }
    if (cell.text.isEmpty())
        return out;
    QTextLayout layout(layoutText(cell.text), style.font->font, layoutDevice());
    layout.setTextOption(cellOption(style));
    layoutLines(layout, style.width);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        out.emplace_back(line.y(), line.y() + line.height());
    }
    return out;
}

std::vector<qreal> PreparedReport::Impl::recordCuts(int record)
{
    const Template& t = *state.tmpl;
    const size_t k = t.bandRows.size();
    state.row = record;
    state.line = record + 1;
    std::vector<std::pair<qreal, qreal>> spans;
    std::vector<qreal> candidates;
    qreal rowTop = 0;
    for (size_t j = 0; j < k; ++j) {
        const qreal h = table.lineHeights[size_t(record) * k + j];
        const RowStyle& style = table.band[j];
        const std::vector<CellContent> cells = rowCells(t.bandRows[j], &table.bandFields[j]);
        candidates.push_back(rowTop);
        // Where paintRow puts each cell's content.
        for (size_t i = 0; i < cells.size() && i < style.cells.size(); ++i) {
            const CellStyle& c = style.cells[i];
            const qreal room = h - table.border - c.padTop - c.padBottom;
            const qreal contentHeight = measureCell(c, cells[i]);
            const qreal dy = c.vAlign == 1 ? (room - contentHeight) / 2 : c.vAlign == 2 ? room - contentHeight : 0;
            const qreal at = rowTop + table.border + c.padTop + qMax<qreal>(0, dy);
            for (const auto& [top, bottom] : cellLines(c, cells[i])) {
                spans.emplace_back(at + top, at + bottom);
                candidates.push_back(at + bottom);
            }
        }
        rowTop += h;
    }
    candidates.push_back(rowTop);
    state.row = -1;
    state.line = 0;
    std::sort(candidates.begin(), candidates.end());
    std::vector<qreal> cuts;
    for (const qreal c : candidates) {
        const bool clean = std::none_of(spans.begin(), spans.end(),
                                        [c](const auto& span) { return span.first < c - 0.5 && span.second > c + 0.5; });
        if (clean && (cuts.empty() || c > cuts.back() + 0.01))
            cuts.push_back(c);
    }
    return cuts;
}

// Draws the closing rule at y across the row's outer edges, used where the table ends on a page.
void PreparedReport::Impl::closeTable(QPainter& painter, const RowStyle& style, qreal y) const
{
    const qreal border = table.border;
    if (border <= 0 || style.edges.empty())
        return;
    painter.save();
    painter.setPen(QPen(table.borderColor, border, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(style.edges.front() - border / 2, y + border / 2),
                     QPointF(style.edges.back() + border / 2, y + border / 2));
    painter.restore();
}

namespace {

// The cells of a table row that start in it, left to right.
std::vector<QTextTableCell> rowCellsOf(QTextTable* table, int row)
{
    // A spanned cell is taken only at its origin, so index i matches the template's i-th cell in
    // that row.
    std::vector<QTextTableCell> cells;
    if (row < 0 || row >= table->rows())
        return cells;
    for (int col = 0; col < table->columns(); ++col) {
        const QTextTableCell cell = table->cellAt(row, col);
        if (cell.isValid() && cell.row() == row && cell.column() == col)
            cells.push_back(cell);
    }
    return cells;
}

QTextTable* firstTable(QTextFrame* frame)
{
    // Depth-first, so the first table in document order is returned, or null when there is none.
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(child))
            return t;
        if (auto* t = firstTable(child))
            return t;
    }
    return nullptr;
}

} // namespace

// Lays out a sample of the whole table with the text engine, then reads each cell's position,
// width, padding, font, colours and alignment from it. It then computes the cell edges, finds
// cells that are bare fields, renders head and foot contents once, and measures every record's
// band rows.
void PreparedReport::Impl::buildTable()
{
    const Template& t = *state.tmpl;
    RenderState& s = state;
    const int records = s.masterRows;
    const int k = int(t.bandRows.size());

    // A sample of the table, laid out by the text engine, gives every cell its
    // place, font, colours and padding.
    s.line = 0;
    s.row = records > 0 ? 0 : -1;
    QString html = t.tableOpenTag;
    for (const RowTemplate& r : t.headRows)
        html += rowHtml(r);
    // At least one sample record is rendered, so the band rows exist to style even with no data;
    // with no data, row -1 renders their fields empty.
    const int samples = qMax(1, qMin(records, kSampleRecords));
    for (int i = 0; i < samples; ++i) {
        s.row = records > 0 ? i : -1;
        s.line = records > 0 ? i + 1 : 0;
        for (const RowTemplate& r : t.bandRows)
            html += rowHtml(r);
    }
    // Foot rows are rendered with the last record as the current row.
    s.row = records > 0 ? records - 1 : -1;
    s.line = 0;
    for (const RowTemplate& r : t.footRows)
        html += rowHtml(r);
    html += QStringLiteral("</table>");

    auto doc = makeDocument(html, content.width());
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    QTextTable* qt = firstTable(doc->rootFrame());

    // The table layout is rebuilt from scratch, since prepare's second pass calls this again.
    table = TableLayout();
    qreal tablePadding = 0;
    if (qt) {
        const QTextTableFormat tf = qt->format();
        // The border width is 0 when the table's border style is none.
        table.border = tf.borderStyle() == QTextFrameFormat::BorderStyle_None ? 0 : tf.border();
        if (tf.borderBrush().style() != Qt::NoBrush)
            table.borderColor = tf.borderBrush().color();
        tablePadding = tf.cellPadding();
    }

    // Maps a template row onto the sample's table row. Geometry comes from the cell's first block;
    // padding comes from the cell's format, falling back to the table's padding; the font comes
    // from the block's first fragment, resolved against the document default. Cells that the
    // sample lacks get the default font and a width of 20.
    auto styleRow = [&](int tableRow, const RowTemplate& tr) {
        RowStyle rs;
        const std::vector<QTextTableCell> cells = qt ? rowCellsOf(qt, tableRow) : std::vector<QTextTableCell>();
        for (size_t i = 0; i < tr.cells.size(); ++i) {
            CellStyle cs;
            if (i < cells.size()) {
                const QTextTableCell& cell = cells[i];
                const QTextBlock block = cell.firstCursorPosition().block();
                const QRectF r = layout->blockBoundingRect(block);
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                auto pad = [&](QTextFormat::Property p) { return cf.hasProperty(p) ? cf.doubleProperty(p) : tablePadding; };
                cs.padLeft = pad(QTextFormat::TableCellLeftPadding);
                cs.padTop = pad(QTextFormat::TableCellTopPadding);
                cs.padRight = pad(QTextFormat::TableCellRightPadding);
                cs.padBottom = pad(QTextFormat::TableCellBottomPadding);
                const QTextBlockFormat bf = block.blockFormat();
                cs.x = r.left();
                cs.width = qMax<qreal>(4, r.width());
                QTextCharFormat chf = block.charFormat();
                const QTextBlock::iterator it = block.begin();
                if (!it.atEnd())
                    chf = it.fragment().charFormat();
                QFont font = chf.font().resolve(doc->defaultFont());
                font.setHintingPreference(QFont::PreferNoHinting);
                cs.font = fontInfo(font);
                if (chf.foreground().style() != Qt::NoBrush)
                    cs.color = chf.foreground().color();
                cs.hAlign = bf.alignment() & (Qt::AlignHorizontal_Mask);
                if (!cs.hAlign)
                    cs.hAlign = Qt::AlignLeft;
                switch (cf.verticalAlignment()) {
                case QTextCharFormat::AlignMiddle: cs.vAlign = 1; break;
                case QTextCharFormat::AlignBottom: cs.vAlign = 2; break;
                default: cs.vAlign = 0; break;
                }
                cs.background = cf.background();
                cs.noWrap = bf.nonBreakableLines();
            } else {
                cs.font = fontInfo(doc->defaultFont());
                cs.width = 20;
            }
            rs.cells.push_back(cs);
        }
        return rs;
    };

    const int h = int(t.headRows.size());
    for (int i = 0; i < h; ++i)
        table.head.push_back(styleRow(i, t.headRows[size_t(i)]));
    for (int j = 0; j < k; ++j)
        table.band.push_back(styleRow(h + j, t.bandRows[size_t(j)]));
    // Foot rows follow the band rows of every sample record: with 1 head row, 2 band rows and 20
    // samples, the foot starts at table row 41.
    const int footStart = h + samples * k;
    for (size_t i = 0; i < t.footRows.size(); ++i)
        table.foot.push_back(styleRow(footStart + int(i), t.footRows[i]));

    // Cell edges: outer ones outside the padding, inner ones halfway between
    // cells. Head and foot rows take the band's edges where theirs are close,
    // so the rules of the whole table line up.
    auto edgesOf = [&](RowStyle& rs) {
        // Outer edges lie outside the padding and half a border out; an inner edge is the midpoint
        // between one cell's padded right and the next cell's padded left. For example, x 10,
        // width 50, right padding 3 and a next cell at x 70 with left padding 3 give (63 + 67) / 2
        // = 65.
        const size_t n = rs.cells.size();
        rs.edges.assign(n + 1, 0);
        for (size_t i = 0; i <= n && n > 0; ++i) {
            if (i == 0)
                rs.edges[i] = rs.cells[0].x - rs.cells[0].padLeft - table.border / 2;
            else if (i == n)
                rs.edges[i] = rs.cells[n - 1].x + rs.cells[n - 1].width + rs.cells[n - 1].padRight + table.border / 2;
            else
                rs.edges[i] = (rs.cells[i - 1].x + rs.cells[i - 1].width + rs.cells[i - 1].padRight + rs.cells[i].x
                               - rs.cells[i].padLeft)
                            / 2;
        }
    };
    for (RowStyle& rs : table.band)
        edgesOf(rs);
    // Head and foot edges within 4 units of the first band row's edges are snapped to them.
    const std::vector<qreal> reference = table.band.empty() ? std::vector<qreal>() : table.band.front().edges;
    for (auto* rows : {&table.head, &table.foot}) {
        for (RowStyle& rs : *rows) {
            edgesOf(rs);
            for (qreal& e : rs.edges)
                for (const qreal r : reference)
                    if (std::fabs(e - r) < 4)
                        e = r;
        }
    }

    // Cells that are just a field of MASTER.
    for (const RowTemplate& r : t.bandRows) {
        std::vector<int> fields;
        for (const CellTemplate& c : r.cells) {
            int f = -1;
            // Only a single escaped expression that is a bare MASTER field gets a field index;
            // rowCells then reads the data's display text directly for it.
            if (c.single && !c.singleRaw && !c.single->bareName().isEmpty())
                f = s.masterFields.value(c.single->bareName(), -1);
            fields.push_back(f);
        }
        table.bandFields.push_back(fields);
    }

    // Head rows are rendered once with the first record and foot rows with the last; paintPage
    // draws these stored contents on every page.
    s.row = records > 0 ? 0 : -1;
    s.line = 0;
    for (size_t i = 0; i < t.headRows.size(); ++i) {
        table.headCells.push_back(rowCells(t.headRows[i], nullptr));
        table.headHeights.push_back(rowHeight(table.head[i], table.headCells.back()));
        table.headHeight += table.headHeights.back();
    }
    s.row = records > 0 ? records - 1 : -1;
    for (size_t i = 0; i < t.footRows.size(); ++i) {
        table.footCells.push_back(rowCells(t.footRows[i], nullptr));
        table.footHeights.push_back(rowHeight(table.foot[i], table.footCells.back()));
        table.footHeight += table.footHeights.back();
    }

    // Heights are stored flat: record i's band row j is at i*k + j, and each record's total is
    // kept too. Every record's cells are rendered and measured here, once per layout pass.
    table.lineHeights.resize(size_t(records) * size_t(k));
    table.recordHeights.resize(size_t(records));
    for (int i = 0; i < records; ++i) {
        s.row = i;
        s.line = i + 1;
        float total = 0;
        for (int j = 0; j < k; ++j) {
            const float lh = float(rowHeight(table.band[size_t(j)], rowCells(t.bandRows[size_t(j)], &table.bandFields[size_t(j)])));
            table.lineHeights[size_t(i) * size_t(k) + size_t(j)] = lh;
            total += lh;
        }
        table.recordHeights[size_t(i)] = total;
    }
    s.row = -1;
    s.line = 0;
}

// Rebuilds flows and units. units lists the body in order as indexes into flows, with -1 standing
// for the table's MASTER rows.
void PreparedReport::Impl::buildBody()
{
    const Template& t = *state.tmpl;
    RenderState& s = state;
    const int records = s.masterRows;
    flows.clear();
    liveDocuments.clear();
    units.clear();
    flows.reserve(size_t(records) + 4);

    // Bands with nothing visible add no flow. keep marks a record's flow that paginate moves whole
    // to the next page when it fits a page.
    auto addFlow = [&](const QString& html, int record, bool keep) {
        if (!visibleHtml(html))
            return;
        flows.push_back(makeFlow(html));
        flows.back().record = record;
        flows.back().keepTogether = keep;
        units.push_back(int(flows.size()) - 1);
    };

    s.row = records > 0 ? 0 : -1;
    s.line = 0;
    // The report header is rendered with the first record as the current row.
    addFlow(s.render(t.reportHeader), -1, false);

    if (t.hasMaster) {
        if (tableMode) {
            // In table mode the records get one placeholder unit; paginate places them from the
            // table's measured heights.
            units.push_back(-1);
        } else if (!t.blockInTable && records <= kSeparateFlowsUpTo) {
            for (int i = 0; i < records; ++i) {
                s.row = i;
                s.line = i + 1;
                addFlow(s.render(t.masterBlock), i, true);
            }
        } else {
            // Records are rendered in chunks of kRecordsPerFlow. Inside a table, each chunk is
            // wrapped in the block's prefix and suffix so it is a whole table, and only the last
            // chunk gets the foot. With no records, one pass still prints the prefix, foot and
            // suffix inside a table, while a block outside a table gets no flow.
            for (int start = 0; start < records || (start == 0 && t.blockInTable); start += kRecordsPerFlow) {
                const int end = qMin(records, start + kRecordsPerFlow);
                s.row = records > 0 ? start : -1;
                s.line = 0;
                QString html = t.blockInTable ? s.render(t.blockPrefix) : QString();
                for (int i = start; i < end; ++i) {
                    s.row = i;
                    s.line = i + 1;
                    html += s.render(t.masterBlock);
                }
                if (t.blockInTable) {
                    s.row = records > 0 ? records - 1 : -1;
                    s.line = 0;
                    if (end >= records)
                        html += s.render(t.blockFoot);
                    html += s.render(t.blockSuffix);
                }
                // A chunk is marked with its first record, which paintPage uses for the page
                // header's fields.
                addFlow(html, records > 0 ? start : -1, false);
                if (records == 0)
                    break;
            }
        }
    }

    s.row = records > 0 ? records - 1 : -1;
    s.line = 0;
    // The summary is rendered with the last record as the current row.
    addFlow(s.render(t.summary), -1, false);
    s.row = -1;

    // Keep the documents of the first flows only; the rest are made again on demand.
    for (size_t i = kLiveDocuments; i < flows.size(); ++i)
        flows[i].doc.reset();
    // The first flows are put in order, so they are the first to lose their documents when later
    // ones are made again.
    liveDocuments.clear();
    for (size_t i = 0; i < flows.size() && i < kLiveDocuments; ++i)
        liveDocuments.push_back(&flows[i]);
}

// Each page gets items placed at y offsets within the body area. needPage opens a page only when
// something is placed, so no empty page is left at the end; pageEmpty is also true while a new
// page is pending.
void PreparedReport::Impl::paginate()
{
    pages.clear();
    const qreal bodyHeight = content.height() - headerHeight - footerHeight;
    qreal y = 0;
    bool needPage = true;
    auto ensurePage = [&] {
        if (needPage) {
            pages.emplace_back();
            y = 0;
            needPage = false;
        }
    };
    auto pageEmpty = [&] { return needPage || pages.back().items.empty(); };
    // The page's first record gives the page header and footer their row.
    auto markRecord = [&](int record) {
        if (record >= 0 && pages.back().firstRecord < 0)
            pages.back().firstRecord = record;
    };

    for (const int unit : units) {
        if (unit >= 0) {
            const Flow& f = flows[size_t(unit)];
            // Breaks before the first or after the last ink separate flows;
            // the margins beyond the ink never take a page of their own.
            const qreal last = f.contentBottom;
            // A break at or above the first ink starts the flow on a new page; one at or below the
            // last ink, or breakAtEnd, starts a new page after it.
            bool breakBefore = false, breakAfter = f.breakAtEnd;
            for (const qreal b : f.breaks) {
                breakBefore = breakBefore || b <= f.contentTop + 0.5;
                breakAfter = breakAfter || b >= last - 0.5;
            }
            if (breakBefore && !pageEmpty())
                needPage = true;
            // A kept record that fits a page but not the space left moves to a new page; a taller
            // one starts where it is.
            if (f.keepTogether && !pageEmpty() && f.height <= bodyHeight && y + f.height > bodyHeight)
                needPage = true;
            qreal pos = 0;
            // Slices run only to the last ink, so the margin below it takes no space.
            while (pos < last - 0.01) {
                ensurePage();
                const qreal avail = bodyHeight - y;
                // With under one unit left, the flow goes on on a new page.
                if (avail < 1) {
                    needPage = true;
                    continue;
                }
                qreal end = qMin(f.height, pos + avail);
                bool forced = false;
                // The first break inside the ink that falls in this slice ends the slice there.
                for (const qreal b : f.breaks) {
                    if (b > qMax(pos, f.contentTop) + 0.5 && b < last - 0.5 && b <= end + 0.01) {
                        end = b;
                        forced = true;
                        break;
                    }
                }
                if (!forced && end < last - 0.01) {
                    // The last place between lines that still fits.
                    auto it = std::upper_bound(f.cuts.begin(), f.cuts.end(), end + 0.01);
                    // With no cut after pos, cut stays at pos, so nothing of the flow fits here.
                    qreal cut = it == f.cuts.begin() ? pos : *(it - 1);
                    if (cut <= pos + 0.01) {
                        // On a page that already holds something, the flow moves to a new page; on
                        // an empty page it is cut at the page's end even mid-line.
                        if (!pageEmpty()) {
                            needPage = true;
                            continue;
                        }
                        cut = end;  // a line taller than a page
                    }
                    end = cut;
                }
                markRecord(f.record);
                PageItem item;
                item.kind = PageItem::Kind::Flow;
                item.ref = unit;
                item.y = y;
                item.from = pos;
                item.to = end;
                pages.back().items.push_back(item);
                y += end - pos;
                pos = end;
                // A forced break, or a flow not yet finished, makes the rest go on on a new page.
                if (forced || pos < last - 0.01)
                    needPage = true;
            }
            if (breakAfter)
                needPage = true;
            continue;
        }

        // The MASTER rows of a table.
        const qreal border = table.border;
        const int records = state.masterRows;
        const bool head = !table.head.empty();
        auto startSegment = [&] {
            ensurePage();
            if (head) {
                PageItem item;
                item.kind = PageItem::Kind::Head;
                item.y = y;
                pages.back().items.push_back(item);
                y += table.headHeight;
            }
        };
        // A record taller than a page's room goes on over as many pages as it
        // needs, cut between its lines; it starts where a few lines still fit.
        const qreal room = bodyHeight - table.headHeight - border;
        // A tall record starts on the current page only if 48 units (or the whole room, if
        // smaller) are free.
        const qreal minSlice = qMin<qreal>(kMinRecordSlice, room);
        auto fitted = [&](qreal h) { return h > room ? minSlice : h; };
        // The head and the first record (or the foot, when there are no records) must fit below
        // what the page holds: with body 700, y 660, head 20, record 30 and border 1, 660 + 51 >
        // 700 starts a new page.
        const qreal first = table.headHeight + (records > 0 ? fitted(table.recordHeights[0]) : table.footHeight) + border;
        if (!pageEmpty() && y + first > bodyHeight)
            needPage = true;
        startSegment();
        bool rowsOnPage = false;
        for (int i = 0; i < records; ++i) {
            const qreal h = table.recordHeights[size_t(i)];
            // A record that does not fit closes the page with its bottom rule and starts a new one
            // with the head repeated. The first record of a segment is always placed.
            if (rowsOnPage && y + fitted(h) + border > bodyHeight) {
                y += border;
                needPage = true;
                startSegment();
                rowsOnPage = false;
            }
            if (h > room) {
                const std::vector<qreal> cuts = recordCuts(i);
                qreal pos = 0;
                while (pos < h - 0.01) {
                    // Each slice runs to the end of the page's room less the closing rule, at
                    // least 1 unit so it always advances, and is pulled back to the last clean cut
                    // after pos when there is one.
                    qreal end = pos + qMax<qreal>(1, bodyHeight - y - border);
                    if (end >= h - 0.01) {
                        end = h;
                    } else {
                        auto it = std::upper_bound(cuts.begin(), cuts.end(), end + 0.01);
                        if (it != cuts.begin() && *(it - 1) > pos + 0.01)
                            end = *(it - 1);
                    }
                    PageItem item;
                    item.kind = PageItem::Kind::Records;
                    item.y = y;
                    item.first = i;
                    item.last = i + 1;
                    // Sliced items are never extended with later records.
                    item.sliced = true;
                    item.from = pos;
                    item.to = end;
                    pages.back().items.push_back(item);
                    markRecord(i);
                    y += end - pos;
                    pos = end;
                    if (pos < h - 0.01) {
                        y += border;
                        needPage = true;
                        startSegment();
                    }
                }
                rowsOnPage = true;
                continue;
            }
            auto& items = pages.back().items;
            // A record following unsliced records on the same page extends their item instead of
            // adding one.
            if (rowsOnPage && items.back().kind == PageItem::Kind::Records && !items.back().sliced) {
                items.back().last = i + 1;
            } else {
                PageItem item;
                item.kind = PageItem::Kind::Records;
                item.y = y;
                item.first = i;
                item.last = i + 1;
                items.push_back(item);
            }
            markRecord(i);
            rowsOnPage = true;
            y += h;
        }
        if (!table.foot.empty()) {
            // A foot that does not fit after the rows goes to a new page, below the repeated head.
            if (rowsOnPage && y + table.footHeight + border > bodyHeight) {
                y += border;
                needPage = true;
                startSegment();
            }
            PageItem item;
            item.kind = PageItem::Kind::Foot;
            item.y = y;
            pages.back().items.push_back(item);
            y += table.footHeight;
        }
        // Room for the table's closing rule after its last row.
        y += border;
    }
    // A report with no body still has one page.
    if (pages.empty())
        pages.emplace_back();
}

// Draws the flow's from–to slice with its top at y. The clip reaches into the page's left margin
// and as far past the right edge, so only the vertical extent cuts the content.
void PreparedReport::Impl::paintFlowSlice(QPainter& painter, const Flow& flow, qreal from, qreal to, qreal y) const
{
    QTextDocument& doc = flowDocument(flow);
    painter.save();
    painter.translate(0, y - from);
    const QRectF clip(-content.left(), from, content.width() + content.left() * 2, to - from);
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    // Lines that only touch the slice belong to the next or the previous page:
    // drawn clipped they would still be text in a PDF.
    context.clip = clip.adjusted(0, 0.5, 0, -0.5);
    // Text without its own colour is drawn black.
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

QString PreparedReport::Impl::plainText(const CellContent& cell)
{
    // Rich content goes through a QTextDocument and is trimmed; plain content is returned as it
    // is.
    if (!cell.rich)
        return cell.text;
    QTextDocument doc;
    doc.setHtml(cell.text);
    return doc.toPlainText().trimmed();
}

// --- the prepared report ---

PreparedReport::PreparedReport()
    : d(std::make_unique<Impl>())
{
}

// Defined here, where Impl is complete, as unique_ptr requires for deleting it.
PreparedReport::~PreparedReport() = default;

int PreparedReport::pageCount() const
{
    return int(d->pages.size());
}

QPageLayout PreparedReport::pageLayout() const
{
    return d->layout;
}

QString PreparedReport::title() const
{
    return d->state.title;
}

// The number of MASTER rows laid out, which maxRows may have capped.
int PreparedReport::rowCount() const
{
    return d->state.masterRows;
}

void PreparedReport::paintPage(int index, QPainter& painter) const
{
    // Out-of-range indexes draw nothing.
    if (index < 0 || index >= pageCount())
        return;
    Impl& m = *d;
    RenderState& s = m.state;
    const Template& t = *s.tmpl;
    const Page& page = m.pages[size_t(index)];
    // The page header and footer use the page's first record, or the first record of all when the
    // page has none.
    const int pageRecord = page.firstRecord >= 0 ? page.firstRecord : (s.masterRows > 0 ? 0 : -1);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(m.content.topLeft());

    // PAGE and PAGES hold this page's values only while it is painted; the bands are rendered anew
    // for each page.
    s.page = index + 1;
    s.pages = pageCount();
    if (t.hasPageHeader) {
        s.row = pageRecord;
        s.line = 0;
        const Flow f = m.makeFlow(s.render(t.pageHeader));
        // The band is cut to the height reserved in prepare, which was measured with five-digit
        // numbers.
        m.paintFlowSlice(painter, f, 0, qMin(f.height, m.headerHeight), 0);
    }
    if (t.hasPageFooter) {
        s.row = pageRecord;
        s.line = 0;
        const Flow f = m.makeFlow(s.render(t.pageFooter));
        m.paintFlowSlice(painter, f, 0, qMin(f.height, m.footerHeight), m.content.height() - m.footerHeight);
    }

    // Below this point, item y offsets are measured from the top of the body area.
    painter.translate(0, m.headerHeight);
    // A row taller than a whole page is cut at the footer rather than drawn over it.
    painter.setClipRect(QRectF(-m.content.left(), 0, m.layout.fullRect(QPageLayout::Inch).width() * kUnitsPerInch,
                               m.content.height() - m.headerHeight - m.footerHeight + 1),
                        Qt::IntersectClip);
    // The table's last row on the page and where it ends, for the closing rule.
    const RowStyle* lastRow = nullptr;
    // The bottom of the last table row drawn, where closeTable draws the rule.
    qreal tableEnd = 0;
    for (size_t n = 0; n < page.items.size(); ++n) {
        const PageItem& item = page.items[n];
        switch (item.kind) {
        case PageItem::Kind::Flow:
            m.paintFlowSlice(painter, m.flows[size_t(item.ref)], item.from, item.to, item.y);
            break;
        case PageItem::Kind::Head: {
            qreal y = item.y;
            for (size_t i = 0; i < m.table.head.size(); ++i) {
                m.paintRow(painter, m.table.head[i], m.table.headCells[i], y, m.table.headHeights[i]);
                y += m.table.headHeights[i];
                lastRow = &m.table.head[i];
            }
            tableEnd = y;
            break;
        }
        case PageItem::Kind::Foot: {
            qreal y = item.y;
            for (size_t i = 0; i < m.table.foot.size(); ++i) {
                m.paintRow(painter, m.table.foot[i], m.table.footCells[i], y, m.table.footHeights[i]);
                y += m.table.footHeights[i];
                lastRow = &m.table.foot[i];
            }
            tableEnd = y;
            break;
        }
        case PageItem::Kind::Records: {
            const size_t k = t.bandRows.size();
            if (item.sliced) {
                // Its slice of a record taller than a page.
                const qreal visibleBottom = item.y + item.to - item.from;
                painter.save();
                // The clip reaches one border below the slice, so the closing rule drawn
                // afterwards is not cut off.
                painter.setClipRect(QRectF(-m.content.left(), item.y, m.content.width() + m.content.left() * 2,
                                           item.to - item.from + m.table.border),
                                    Qt::IntersectClip);
                // Shifted up by from, so the part of the record at from lands at item.y.
                qreal y = item.y - item.from;
                s.row = item.first;
                s.line = item.first + 1;
                for (size_t j = 0; j < k; ++j) {
                    const qreal h = m.table.lineHeights[size_t(item.first) * k + j];
                    m.paintRow(painter, m.table.band[j], m.rowCells(t.bandRows[j], &m.table.bandFields[j]), y, h,
                               item.y, visibleBottom);
                    y += h;
                    lastRow = &m.table.band[j];
                }
                painter.restore();
                // A continued record has no rule of its own above it.
                if (item.from > 0 && k > 0)
                    m.closeTable(painter, m.table.band[0], item.y);
                // closeTable draws the rule at the slice's end, since the record goes on on the
                // next page.
                tableEnd = visibleBottom;
                break;
            }
            qreal y = item.y;
            for (int r = item.first; r < item.last; ++r) {
                s.row = r;
                s.line = r + 1;
                for (size_t j = 0; j < k; ++j) {
                    const qreal h = m.table.lineHeights[size_t(r) * k + j];
                    m.paintRow(painter, m.table.band[j], m.rowCells(t.bandRows[j], &m.table.bandFields[j]), y, h);
                    y += h;
                    lastRow = &m.table.band[j];
                }
            }
            tableEnd = y;
            break;
        }
        }
        // The table goes on when the next item is records or the foot; a flow or a new head ends
        // it, and so does the end of the page, so the closing rule is drawn.
        const bool tableGoesOn = n + 1 < page.items.size() && page.items[n + 1].kind != PageItem::Kind::Flow
                              && page.items[n + 1].kind != PageItem::Kind::Head;
        if (lastRow && item.kind != PageItem::Kind::Flow && !tableGoesOn) {
            m.closeTable(painter, *lastRow, tableEnd);
            lastRow = nullptr;
        }
    }
    // Row, line and page are reset so rendering outside painting sees no record and no page.
    s.row = -1;
    s.line = 0;
    s.page = 0;
    painter.restore();
}

// --- starter template ---

QString starterTemplate(const ReportData& data)
{
    // One header cell and one field tag per data field, named by the field.
    QString head, cells;
    const int n = data.fieldCount();
    for (int i = 0; i < n; ++i) {
        const FieldInfo& f = data.fields()[i];
        // Numeric field types get the "num" class, which the template's CSS aligns to the right.
        const bool number = f.type == fb::FieldType::SmallInt || f.type == fb::FieldType::Integer
                         || f.type == fb::FieldType::BigInt || f.type == fb::FieldType::Float
                         || f.type == fb::FieldType::Double;
        head += QStringLiteral("      <th>%1</th>\n").arg(f.name);
        cells += QStringLiteral("      <td%1>{{%2}}</td>\n").arg(number ? QStringLiteral(" class=\"num\"") : QString(), f.name);
    }
    // A starter template: a help comment on the tags, a page header and footer, the title, and a
    // data table whose head row is repeated on each page and whose band repeats per MASTER row; %1
    // and %2 receive the header and field cells.
    return QStringLiteral(R"(<!DOCTYPE html>
<!--
  Šablóna zostavy: stránka HTML so značkami {{ }}.

  {{POLE}}                 hodnota poľa (text sa tlačí presne, aj znaky < > &)
  {{{POLE}}}               hodnota vložená ako HTML
  {{MONEYTOSTR(CENA)}}     funkcia; argument je výraz: pole, číslo, + - * / ( )
  {{ASCURRENCYSTR(ROZSAH * CENA_MJ)}}
  {{#MASTER}}…{{/MASTER}}  opakuje sa pre každý riadok údajov (MASTER)
  {{#POLE}}…{{/POLE}}      vytlačí sa, len ak pole nie je prázdne a nie je 0
  {{^POLE}}…{{/POLE}}      vytlačí sa, len ak pole je prázdne alebo 0
  {{#STAV_HODNOTA = 0}}…{{/STAV_HODNOTA = 0}}   podmienka (= <> < > <= >= and or not)
  {{#PAGEHEADER}}…{{/PAGEHEADER}}  hlavička každej strany
  {{#PAGEFOOTER}}…{{/PAGEFOOTER}}  päta každej strany
  {{TITLE}} {{DATE}} {{TIME}} {{PAGE}} {{PAGES}} {{COUNT}} {{LINE}}  názov, dátum, čas,
                           strana, počet strán, počet riadkov, číslo riadku
  {{SUM(CENA)}} {{COUNT(CENA)}} {{AVG(CENA)}} {{MIN(DATUM)}} {{MAX(DATUM)}}  cez všetky riadky
  {{IF(POLE = 1, 'áno', 'nie')}}  {{FORMATDATETIME('dd.MM.yyyy', DATUM)}}

  Riadky tabuľky pred {{#MASTER}} sa opakujú na začiatku každej strany,
  riadky za {{/MASTER}} sa vytlačia raz na konci tabuľky.
  <meta name="orientation" content="landscape"> otočí stranu na šírku,
  <meta name="margins" content="10 10 16 20"> nastaví okraje v mm (hore vpravo dole vľavo).
  Zalomenie strany: <div style="page-break-after: always">…</div>
-->
<html>
<head>
  <meta charset="utf-8">
  <style>
    body { font-family: sans-serif; font-size: 9pt; }
    h1 { font-size: 14pt; margin: 0 0 2pt 0; }
    .hlavicka { font-size: 8pt; color: #555555; border-bottom: 1px solid #888888; }
    .pata { font-size: 8pt; color: #555555; }
    table.data { border-collapse: collapse; }
    th { background-color: #d9d9d9; font-weight: bold; text-align: left; }
    td.num { text-align: right; }
  </style>
</head>
<body>
{{#PAGEHEADER}}
<table width="100%" class="hlavicka" cellspacing="0" cellpadding="0"><tr>
  <td>{{TITLE}}</td><td align="right">{{DATE}}</td>
</tr></table>
{{/PAGEHEADER}}
{{#PAGEFOOTER}}
<p class="pata" align="right">Strana {{PAGE}} z {{PAGES}}</p>
{{/PAGEFOOTER}}
<h1>{{TITLE}}</h1>
<table class="data" width="100%" border="1" cellspacing="0" cellpadding="3">
  <thead>
    <tr>
%1    </tr>
  </thead>
  {{#MASTER}}
    <tr>
%2    </tr>
  {{/MASTER}}
</table>
<p>Počet záznamov: {{COUNT}}</p>
</body>
</html>
)")
        .arg(head, cells);
}

} // namespace report
