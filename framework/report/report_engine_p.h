#pragma once

// The engine's insides, shared by the layout and the exports.

#include "framework/report/report_engine.h"
#include "framework/report/report_functions.h"

#include <kainjow/mustache.hpp>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextDocument>

#include <deque>
#include <unordered_map>

class QTextLayout;

namespace report::detail {

using MData = kainjow::mustache::data;

// Another data set whose sections loop over its rows.
struct ListSource {
    QString alias;
    std::shared_ptr<const ReportData> data;
    QHash<QString, int> fields;  // upper-case name → index
    std::unique_ptr<MData> items;
    const MData* first = nullptr;
    int count = 0;
};

// Names, functions and the current position while bands are rendered.
class RenderState : public ExpressionResolver {
public:
    std::shared_ptr<const Template> tmpl;
    std::shared_ptr<const ReportData> master;
    QHash<QString, int> masterFields;
    int masterRows = 0;
    std::vector<std::unique_ptr<ListSource>> lists;
    QHash<QString, QVariant> variables;  // upper-case name
    QString title;
    QDateTime now;
    QList<FunctionLibrary*> libraries;

    int row = -1;   // the row fields are read from; -1 none
    int line = 0;   // LINE: 1-based inside MASTER, 0 outside
    int page = 0;
    int pages = 0;
    std::vector<std::pair<const ListSource*, int>> listStack;

    bool value(const QString& name, QVariant& out) const override;
    bool call(const QString& name, const QVariantList& args, QVariant& out) const override;
    QVariant aggregate(const QString& name, const Expression& argument) const override;

    // Whether the report knows a name or a function (checked before laying out).
    bool knowsName(const QString& name) const;
    bool knowsFunction(const QString& name) const;

    // An expression's result as the report prints it; the decimals of a
    // computed amount are those of the fields it reads.
    QString display(const Expression& expression, const QVariant& value) const;
    int scaleOf(const Expression& expression) const;
    const Expression* expression(const std::string& key);

    // What Mustache asks for, kept alive until the next render.
    const MData* lookup(const std::string& name);
    QString render(const Band& band);

    std::deque<MData> scratch;

private:
    mutable QHash<const Expression*, QVariant> m_aggregates;
    mutable QHash<const Expression*, int> m_scales;
    std::unordered_map<std::string, std::shared_ptr<const Expression>> m_extra;
};

// The Mustache context over a RenderState: list items pushed by sections move
// the list's current row.
class MustacheContext : public kainjow::mustache::basic_context<std::string> {
public:
    explicit MustacheContext(RenderState& state)
        : m_state(state)
    {
    }
    void push(const MData* data) override;
    void pop() override;
    const MData* get(const std::string& name) const override;
    const MData* get_partial(const std::string&) const override { return nullptr; }

private:
    RenderState& m_state;
    std::vector<bool> m_pushedList;
};

// Measures text of one font quickly: most cells hold one short line, and
// knowing that from the character widths spares a text layout per cell.
struct FontInfo {
    QFont font;
    qreal lineHeight = 0;
    float ascii[128] = {};
    QHash<char16_t, float> other;
    bool fits(const QString& text, qreal width);
};

struct CellStyle {
    FontInfo* font = nullptr;
    QColor color = Qt::black;
    Qt::Alignment hAlign = Qt::AlignLeft;
    int vAlign = 0;  // 0 top, 1 middle, 2 bottom
    QBrush background;
    qreal padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
    qreal x = 0;      // content left, in the body
    qreal width = 0;  // content width
    bool noWrap = false;
};

struct RowStyle {
    std::vector<CellStyle> cells;
    std::vector<qreal> edges;  // x of the rules around and between the cells
};

// A cell's content: plain text laid out directly, or HTML in a document of its own.
struct CellContent {
    QString text;
    bool rich = false;
};

struct TableLayout {
    qreal border = 0;
    QColor borderColor = Qt::black;
    std::vector<RowStyle> head, band, foot;
    std::vector<std::vector<CellContent>> headCells, footCells;
    std::vector<qreal> headHeights, footHeights;
    qreal headHeight = 0;
    qreal footHeight = 0;
    std::vector<float> lineHeights;    // per record and band row
    std::vector<float> recordHeights;  // per record
    // Cells that are one field of MASTER, read without evaluating anything.
    std::vector<std::vector<int>> bandFields;
};

// HTML laid out as one document and cut into page slices between lines.
struct Flow {
    QString html;
    qreal height = 0;
    std::vector<qreal> cuts;    // positions a page may end at, ascending
    std::vector<qreal> breaks;  // page breaks the HTML asks for
    qreal contentTop = 0;       // the first and last ink: margins beyond need no page
    qreal contentBottom = 0;
    bool breakAtEnd = false;    // the HTML ends with a page break
    int record = -1;            // the MASTER row it shows, or the first of a group
    bool keepTogether = false;
    mutable std::shared_ptr<QTextDocument> doc;
};

struct PageItem {
    enum class Kind { Flow, Head, Records, Foot };
    Kind kind = Kind::Flow;
    int ref = 0;
    qreal y = 0;  // top, in the body
    qreal from = 0, to = 0;  // Flow, and a sliced record: the slice
    int first = 0, last = 0;  // Records: [first, last)
    bool sliced = false;      // Records: one record taller than a page, [from, to) of it
};

struct Page {
    std::vector<PageItem> items;
    int firstRecord = -1;
};

} // namespace report::detail

namespace report {

struct PreparedReport::Impl {
    detail::RenderState state;
    QPageLayout layout;
    QRectF content;  // the printable area in page units
    QFont defaultFont;
    qreal headerHeight = 0;
    qreal footerHeight = 0;
    std::vector<detail::Flow> flows;
    // The body in order: flows by index, -1 for the table of MASTER rows.
    std::vector<int> units;
    bool tableMode = false;
    detail::TableLayout table;
    std::vector<detail::Page> pages;
    std::unordered_map<QString, std::unique_ptr<detail::FontInfo>> fonts;
    // Documents of flows that were dropped are made again when a page needs them.
    mutable std::deque<const detail::Flow*> liveDocuments;

    // Body HTML in a document of the report's width, CSS and fonts.
    std::unique_ptr<QTextDocument> makeDocument(const QString& body, qreal width) const;
    detail::FontInfo* fontInfo(const QFont& font);

    detail::Flow makeFlow(const QString& body) const;
    QTextDocument& flowDocument(const detail::Flow& flow) const;

    // The cells of a band row for the current position of the state.
    std::vector<detail::CellContent> rowCells(const RowTemplate& row, const std::vector<int>* fields);
    qreal measureCell(const detail::CellStyle& style, const detail::CellContent& cell) const;
    qreal rowHeight(const detail::RowStyle& style, const std::vector<detail::CellContent>& cells) const;
    // visibleTop and visibleBottom bound the text drawn of a row that goes on
    // over a page's end: a line is drawn on the page where it begins.
    void paintRow(QPainter& painter, const detail::RowStyle& style, const std::vector<detail::CellContent>& cells,
                  qreal y, qreal height, qreal visibleTop = -1e9, qreal visibleBottom = 1e9) const;
    // Where a record may end a page: between its lines of text in every cell,
    // measured from the record's top, ascending.
    std::vector<qreal> recordCuts(int record);
    // The top and bottom of each line of a cell's content.
    std::vector<std::pair<qreal, qreal>> cellLines(const detail::CellStyle& style, const detail::CellContent& cell) const;
    void closeTable(QPainter& painter, const detail::RowStyle& style, qreal y) const;

    QString cellHtml(const CellTemplate& cell);
    QString partsText(const CellTemplate& cell);
    QString rowHtml(const RowTemplate& row);
    void buildTable();
    void buildBody();
    void paginate();
    void paintFlowSlice(QPainter& painter, const detail::Flow& flow, qreal from, qreal to, qreal y) const;
    // Plain text of a cell for the text exports.
    static QString plainText(const detail::CellContent& cell);
};

} // namespace report
