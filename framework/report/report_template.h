#pragma once

// The report template: an HTML page with Mustache tags, compiled into bands.
//
//   <head><style>…</style>               CSS for every band
//         <meta name="orientation" content="landscape">
//         <meta name="margins" content="10 10 16 20">   (mm: top right bottom left)
//         <meta name="page-size" content="A4">
//   {{#PAGEHEADER}}…{{/PAGEHEADER}}      top of every page ({{PAGE}}, {{PAGES}})
//   {{#PAGEFOOTER}}…{{/PAGEFOOTER}}      bottom of every page
//   {{#MASTER}}…{{/MASTER}}              once per row of the data set aliased MASTER
//   anything else in <body>              before MASTER: once at the start; after it: once at the end
//
// When the MASTER section holds the rows of a table (<tr><td>…</td></tr>), the
// rows before it in that table repeat at the top of every page and the rows
// after it close the table; the engine then lays the rows out itself, which is
// what keeps a hundred thousand rows quick. Any other MASTER section is laid
// out as HTML, row after row. Sections over other names are conditions, or
// loops over another data set's rows when the name is one of its aliases.
// HTML comments are dropped first, so they may show tags as examples.

#include "framework/report/report_expression.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kainjow::mustache {
template <typename StringType>
class basic_mustache;
}

namespace report {

using Mustache = kainjow::mustache::basic_mustache<std::string>;

// One piece of template text compiled for Mustache.
struct Band {
    QString text;
    std::shared_ptr<Mustache> tmpl;
    bool blank = true;  // whitespace only, no tags
};

// Text and tags of a cell without sections, put together without Mustache.
struct CellPart {
    QString html;   // literal text as written
    QString plain;  // its text, when it is simple (see simpleHtmlText)
    bool simple = false;
    std::shared_ptr<const Expression> value;  // or a tag
    bool raw = false;
};

struct CellTemplate {
    QString openTag;   // "<td class=\"num\">" as written
    QString closeTag;
    Band content;
    // A cell that is one tag ({{X}} or {{{X}}}) is evaluated without Mustache.
    std::shared_ptr<const Expression> single;
    bool singleRaw = false;
    // A cell of text and tags only, in order; empty when it has sections.
    std::vector<CellPart> parts;
};

struct RowTemplate {
    QString openTag;
    std::vector<CellTemplate> cells;
};

struct PageOptions {
    std::optional<QPageLayout::Orientation> orientation;
    std::optional<QMarginsF> marginsMm;  // left, top, right, bottom
    std::optional<QPageSize> size;
};

class Template {
public:
    // Null with a message in error when the text is not a usable template.
    // listNames: aliases of the other data sets, whose sections are loops.
    static std::shared_ptr<const Template> compile(const QString& text, const QString& masterName = QStringLiteral("MASTER"),
                                                   const QStringList& listNames = {}, QString* error = nullptr);

    // Whether file content is in the template format at all (a text page of
    // HTML), with the reason when it is not.
    static bool isTemplateFormat(const QByteArray& bytes, QString* reason = nullptr);

    QString css;
    PageOptions page;
    QString masterName;
    QStringList listNames;

    Band pageHeader;
    Band pageFooter;
    bool hasPageHeader = false;
    bool hasPageFooter = false;
    Band reportHeader;
    Band summary;
    bool hasMaster = false;

    // The MASTER rows inside a table.
    bool tableMode = false;
    QString tableOpenTag;
    std::vector<RowTemplate> headRows;
    std::vector<RowTemplate> bandRows;
    std::vector<RowTemplate> footRows;

    // Any other MASTER section: its HTML per row. When it stands in a table the
    // row layout cannot take, the rows go in groups between blockPrefix (the
    // table's start and head rows) and blockSuffix, with blockFoot at the end.
    Band masterBlock;
    bool blockInTable = false;
    Band blockPrefix;
    Band blockFoot;
    Band blockSuffix;

    // Every tag's expression by the name Mustache asks for ("?…" for conditions).
    std::unordered_map<std::string, std::shared_ptr<const Expression>> expressions;
    // Names read and functions called anywhere, and whether the body (not the
    // page header or footer) reads PAGES.
    QStringList names;
    QStringList functions;
    bool bodyUsesPages = false;
};

// A value as the templates put it into HTML: escaped, line breaks as <br/>.
QString htmlEscaped(const QString& text);

// HTML that is only text, entities and <br>: its text (line breaks for <br>,
// blanks for the source's own line breaks); false for anything else.
bool simpleHtmlText(const QString& html, QString& out);

} // namespace report
