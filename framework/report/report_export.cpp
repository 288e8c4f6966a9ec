// Saving a prepared report: PDF from the pages; HTML, text, CSV and XLSX from
// the rows themselves, so a long list is written without painting pages.

#include "framework/report/report_engine_p.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <xlsxwriter.h>

#include <cmath>

namespace report {

using namespace detail;

namespace {

// Records rendered into one document when an export reads a table back.
constexpr int kExportRecordsPerDocument = 200;

// Used by every writer when a file cannot be opened or committed; the path is shown with the
// platform's own separators.
QString cantWrite(const QString& path)
{
    return QStringLiteral("Súbor %1 nie je možné zapísať.").arg(QDir::toNativeSeparators(path));
}

// A number as a spreadsheet reads it: the locale's decimal point, no grouping.
QString plainNumber(const QVariant& value, int scale)
{
    // The number options are set on a copy of the default locale, so the application's locale is
    // left unchanged.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // A double with a known scale is printed with exactly that many decimals. For example, 1234.5
    // with scale 2 becomes "1234,50" in a locale whose decimal point is a comma. A double with
    // scale -1 is printed with up to 15 significant digits. Any other type is printed as a whole
    // number without the locale.
    if (value.typeId() == QMetaType::Double)
        return scale >= 0 ? locale.toString(value.toDouble(), 'f', scale) : locale.toString(value.toDouble(), 'g', 15);
    return QString::number(value.toLongLong());
}

// Only these three types count as numbers: they are right-aligned in the text export and written
// through plainNumber in CSV. Other numeric types are treated as text.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: return true;
    default: return false;
    }
}

// A text cell a spreadsheet would run as a formula is written as text: with
// the leading apostrophe spreadsheet programs read as "this is text".
QString csvText(const QString& text)
{
    // A text starting with a tab or carriage return also gets the apostrophe. For example, "=A1+1"
    // becomes "'=A1+1". Typed numbers never come here, so a negative amount keeps its minus sign.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return u'\'' + text;
    return text;
}

QString csvField(const QString& text)
{
    // A field is quoted only when it holds the separator ';', a quote or a line break. Inner
    // quotes are doubled, so a"b becomes "a""b".
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString t = text;
    t.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + t + u'"';
}

// One line of the table in the text exports: cell texts, and for cells that
// are a field of MASTER, the field's value.
struct ExportCell {
    QString text;
    QVariant value;
    // Scale -1 means the decimals are unknown: CSV prints up to 15 significant digits, and XLSX
    // writes the number with no number format.
    int scale = -1;
    bool typed = false;
};

// The kind selects the XLSX cell format and tells the text export where to draw the rule under the
// head.
enum class RowKind { Head, Body, Foot };

struct ExportRow {
    RowKind kind = RowKind::Body;
    std::vector<ExportCell> cells;
};

} // namespace

namespace {

// Walks the table rows of a report in order: head, every record, foot. Cells
// that are one expression carry its value, so numbers stay numbers.
template <typename Visit>
void walkTableRows(PreparedReport::Impl& m, Visit visit)
{
    RenderState& s = m.state;
    const Template& t = *s.tmpl;
    const int records = s.masterRows;
    // Builds one export row from rowCells. This relies on rowCells giving at most one content per
    // template cell, since rt.cells[i] is read for each. A band cell that is a field of MASTER
    // takes the raw field value and its scale. A cell that is a single non-raw expression takes
    // its evaluated value. Any other cell stays plain text.
    auto row = [&](const RowTemplate& rt, const std::vector<int>* fields, RowKind kind) {
        ExportRow out;
        out.kind = kind;
        const std::vector<CellContent> cells = m.rowCells(rt, fields);
        for (size_t i = 0; i < cells.size(); ++i) {
            ExportCell c{PreparedReport::Impl::plainText(cells[i]), {}, -1, false};
            const CellTemplate& ct = rt.cells[i];
            if (fields && (*fields)[i] >= 0 && s.row >= 0) {
                c.value = s.master->value(s.row, (*fields)[i]);
                c.scale = s.master->fields()[(*fields)[i]].scale;
                c.typed = true;
            } else if (ct.single && !ct.singleRaw) {
                c.value = ct.single->evaluate(s);
                c.scale = s.scaleOf(*ct.single);
                c.typed = true;
            }
            out.cells.push_back(c);
        }
        visit(out);
    };
    // Head rows read the first row's fields, or none when MASTER is empty; LINE is 0 outside the
    // records.
    s.row = records > 0 ? 0 : -1;
    s.line = 0;
    for (const RowTemplate& rt : t.headRows)
        row(rt, nullptr, RowKind::Head);
    for (int r = 0; r < records; ++r) {
        s.row = r;
        s.line = r + 1;
        for (size_t j = 0; j < t.bandRows.size(); ++j)
            row(t.bandRows[j], &m.table.bandFields[j], RowKind::Body);
    }
    // Foot rows read the last row's fields, as the page header's rules describe for text after the
    // MASTER section.
    s.row = records > 0 ? records - 1 : -1;
    s.line = 0;
    for (const RowTemplate& rt : t.footRows)
        row(rt, nullptr, RowKind::Foot);
    // The state is reset so that a later render does not read a stale row.
    s.row = -1;
}

// The rows of MASTER with all their fields, for layouts that are not a table.
template <typename Visit>
void walkDataRows(PreparedReport::Impl& m, Visit visit)
{
    // Requires MASTER to be bound, since the data set is dereferenced. The head row holds the
    // field names as text. Each record gives every field's display text together with its raw
    // value and scale.
    const ReportData& data = *m.state.master;
    ExportRow head;
    head.kind = RowKind::Head;
    for (const FieldInfo& f : data.fields())
        head.cells.push_back({f.name, {}, -1, false});
    visit(head);
    for (int r = 0; r < m.state.masterRows; ++r) {
        ExportRow row;
        for (int f = 0; f < data.fieldCount(); ++f)
            row.cells.push_back({data.displayText(r, f), data.value(r, f), data.fields()[f].scale, true});
        visit(row);
    }
}

// A value a cell shows, when its text is exactly how the report prints a
// number or a date; anything else stays text.
ExportCell cellFromText(const QString& text)
{
    ExportCell c{text, {}, -1, false};
    // Matches two digits, two digits and four digits separated by dots, optionally followed by a
    // time.
    static const QRegularExpression dateLike(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2}:\\d{2})?$"));
    if (dateLike.match(text).hasMatch()) {
        // A date alone is exactly 10 characters, so anything longer is the form with a time.
        const bool stamp = text.size() > 10;
        const QDateTime dt = QDateTime::fromString(text, stamp ? QStringLiteral("dd.MM.yyyy hh:mm:ss") : QStringLiteral("dd.MM.yyyy"));
        if (dt.isValid()) {
            c.value = stamp ? QVariant(dt) : QVariant(dt.date());
            c.typed = true;
        }
        // A text shaped like a date that does not parse stays text, and is not tried as a number.
        return c;
    }
    const QLocale locale;
    bool ok = false;
    const double d = locale.toDouble(text, &ok);
    if (!ok || text.isEmpty())
        return c;
    const qsizetype point = text.indexOf(locale.decimalPoint());
    // The scale is the number of characters after the decimal point. For example, "12,50" in a
    // locale with a comma decimal point gives 2, and "905" gives 0.
    const int scale = point < 0 ? 0 : int(text.size() - point - 1);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // "0905" or "1,5e3" read as numbers too, but are not how a number prints.
    if (locale.toString(d, 'f', scale) == text || plain.toString(d, 'f', scale) == text) {
        c.value = d;
        c.scale = scale;
        c.typed = true;
    }
    return c;
}

// The rows of a table whose MASTER rows are laid out as HTML (rows under a
// condition, say), read back from the table as printed: the printed columns
// under their titles, with the rows between and after the records.
template <typename Visit>
void walkHtmlTableRows(PreparedReport::Impl& m, Visit visit)
{
    RenderState& s = m.state;
    const Template& t = *s.tmpl;
    const int records = s.masterRows;
    // The document is returned through doc because the table belongs to it. The first table
    // directly in the root frame is used.
    auto tableOf = [&](const QString& html, std::unique_ptr<QTextDocument>& doc) -> QTextTable* {
        doc = m.makeDocument(html, m.content.width());
        for (QTextFrame* f : doc->rootFrame()->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(f))
                return table;
        return nullptr;
    };
    // Counts the rows of a table rendered alone. The head and foot are measured this way so that
    // their rows can be recognised in the full table.
    auto rowsIn = [&](const QString& html) {
        std::unique_ptr<QTextDocument> doc;
        QTextTable* table = tableOf(html, doc);
        return table ? table->rows() : 0;
    };
    s.row = records > 0 ? 0 : -1;
    s.line = 0;
    const QString suffix = s.render(t.blockSuffix);
    const int headRows = rowsIn(s.render(t.blockPrefix) + suffix);
    s.row = records > 0 ? records - 1 : -1;
    // The foot is measured inside a bare opening tag, the same way later chunks begin.
    const int footRows = rowsIn(t.tableOpenTag + s.render(t.blockFoot) + suffix);
    // The records are rendered in chunks of kExportRecordsPerDocument, each in its own document.
    // The condition runs the loop once even with no records; the break below ends it then. Only
    // the first chunk starts with the rendered head; later chunks start with the bare table tag.
    // Only the last chunk gets the foot.
    for (int start = 0; start == 0 || start < records; start += kExportRecordsPerDocument) {
        const int end = qMin(records, start + kExportRecordsPerDocument);
        s.row = records > 0 ? start : -1;
        s.line = 0;
        QString html = start == 0 ? s.render(t.blockPrefix) : t.tableOpenTag;
        for (int i = start; i < end; ++i) {
            s.row = i;
            s.line = i + 1;
            html += s.render(t.masterBlock);
        }
        s.row = records > 0 ? records - 1 : -1;
        s.line = 0;
        const bool last = end >= records;
        if (last)
            html += s.render(t.blockFoot);
        html += suffix;
        std::unique_ptr<QTextDocument> doc;
        QTextTable* table = tableOf(html, doc);
        for (int r = 0; table && r < table->rows(); ++r) {
            ExportRow row;
            // With 450 records there are three chunks. Head rows are counted only in the first
            // chunk and foot rows only at the end of the third; every other row is a body row.
            row.kind = start == 0 && r < headRows            ? RowKind::Head
                     : last && r >= table->rows() - footRows ? RowKind::Foot
                                                             : RowKind::Body;
            for (int c = 0; c < table->columns(); ++c) {
                // A cell spanning several columns stands in its first; the
                // others stay empty so that every column keeps its place.
                const QTextTableCell cell = table->cellAt(r, c);
                QString text;
                // cellAt returns the spanning cell for each column it covers. Text is taken only
                // where the cell starts.
                if (cell.row() == r && cell.column() == c) {
                    QTextCursor cursor(doc.get());
                    cursor.setPosition(cell.firstPosition());
                    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                    text = cursor.selection().toPlainText().trimmed();
                }
                // Head cells stay text; every other cell is parsed for a number or date.
                row.cells.push_back(row.kind == RowKind::Head ? ExportCell{text, {}, -1, false} : cellFromText(text));
            }
            visit(row);
        }
        if (records == 0)
            break;
    }
    s.row = -1;
    s.line = 0;
}

QString flowText(const PreparedReport::Impl& m, const Flow& f)
{
    // flowDocument may lay out again a document that was dropped, so this can cost a full layout
    // per flow.
    return m.flowDocument(f).toPlainText().trimmed();
}

bool writeText(PreparedReport::Impl& m, const QString& path, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed export
    // therefore leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = cantWrite(path);
        return false;
    }
    auto write = [&](const QString& s) { file.write(s.toUtf8()); };
    const bool table = m.tableMode;
    size_t unitIndex = 0;
    // Flows before the first table unit are written in order, each followed by a blank line.
    for (; unitIndex < m.units.size(); ++unitIndex) {
        const int u = m.units[unitIndex];
        if (u < 0)
            break;
        write(flowText(m, m.flows[size_t(u)]) + QStringLiteral("\n\n"));
    }
    // Only in table mode is the first -1 unit replaced by the table. Later -1 units, and the -1
    // unit outside table mode, are skipped by the loop below.
    if (table && unitIndex < m.units.size()) {
        // Column widths from the texts, with long texts wrapped.
        constexpr int kMaxWidth = 40;
        std::vector<int> widths;
        // Walks the rows twice: the first pass measures each column's widest line, capped at 40,
        // and the second writes the rows. Both passes render the same cells, so every index has a
        // width.
        walkTableRows(m, [&](const ExportRow& row) {
            for (size_t i = 0; i < row.cells.size(); ++i) {
                if (widths.size() <= i)
                    widths.push_back(0);
                for (const QString& l : row.cells[i].text.split(u'\n'))
                    widths[i] = qMin(kMaxWidth, qMax(widths[i], int(l.size())));
            }
        });
        walkTableRows(m, [&](const ExportRow& row) {
            std::vector<QStringList> lines;
            int height = 1;
            for (size_t i = 0; i < row.cells.size(); ++i) {
                QStringList wrapped;
                for (const QString& l : row.cells[i].text.split(u'\n')) {
                    QString rest = l;
                    // Breaks at the last space at or before the width, or hard at the width when
                    // there is none. With width 10, "alpha beta gamma" gives "alpha beta" and then
                    // "gamma".
                    while (rest.size() > widths[i]) {
                        qsizetype cut = rest.lastIndexOf(u' ', widths[i]);
                        if (cut <= 0)
                            cut = widths[i];
                        wrapped << rest.left(cut);
                        rest = rest.mid(cut).trimmed();
                    }
                    wrapped << rest;
                }
                height = qMax(height, int(wrapped.size()));
                lines.push_back(wrapped);
            }
            QString out;
            // A row is as tall as its most-wrapped cell; shorter cells are padded with blanks.
            // Columns are separated by two spaces, and trailing blanks are trimmed from each line.
            for (int l = 0; l < height; ++l) {
                QString line;
                for (size_t i = 0; i < lines.size(); ++i) {
                    const QString part = l < lines[i].size() ? lines[i][l] : QString();
                    const bool right = row.cells[i].typed && isNumber(row.cells[i].value);
                    line += (right ? part.rightJustified(widths[i]) : part.leftJustified(widths[i]));
                    if (i + 1 < lines.size())
                        line += QStringLiteral("  ");
                }
                qsizetype end = line.size();
                while (end > 0 && line[end - 1].isSpace())
                    --end;
                out += QStringView(line).left(end);
                out += u'\n';
            }
            // Each head row is followed by a dashed rule as wide as the columns and their gaps.
            // Widths 5 and 8 give (7 + 10) - 2 = 15 dashes.
            if (row.kind == RowKind::Head) {
                int total = 0;
                for (int w : widths)
                    total += w + 2;
                out += QString(qMax(0, total - 2), u'-') + u'\n';
            }
            write(out);
        });
        write(QStringLiteral("\n"));
        // Steps past the -1 unit that the table stood for.
        ++unitIndex;
    }
    for (; unitIndex < m.units.size(); ++unitIndex) {
        const int u = m.units[unitIndex];
        if (u >= 0)
            write(flowText(m, m.flows[size_t(u)]) + QStringLiteral("\n\n"));
    }
    if (!file.commit()) {
        if (error)
            *error = cantWrite(path);
        return false;
    }
    return true;
}

bool writeCsv(PreparedReport::Impl& m, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = cantWrite(path);
        return false;
    }
    // A UTF-8 byte-order mark, so that spreadsheet programs detect the encoding.
    file.write("\xEF\xBB\xBF");
    auto visit = [&](const ExportRow& row) {
        QStringList fields;
        for (const ExportCell& c : row.cells)
            fields << csvField(c.typed && isNumber(c.value) ? plainNumber(c.value, c.scale) : csvText(c.text));
        file.write((fields.join(u';') + QStringLiteral("\r\n")).toUtf8());
    };
    // Table mode walks the template's rows. A block printed inside a table is read back from the
    // printed HTML. Any other layout exports the raw fields of MASTER.
    if (m.tableMode)
        walkTableRows(m, visit);
    else if (m.state.tmpl->blockInTable)
        walkHtmlTableRows(m, visit);
    else
        walkDataRows(m, visit);
    if (!file.commit()) {
        if (error)
            *error = cantWrite(path);
        return false;
    }
    return true;
}

bool writeXlsx(PreparedReport::Impl& m, const QString& path, QString* error)
{
    const QByteArray file = QFile::encodeName(path);
    // workbook_new returns null when the workbook cannot be created. Other write failures surface
    // only at workbook_close.
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        if (error)
            *error = cantWrite(path);
        return false;
    }
    QString sheetName = m.state.title.isEmpty() ? QStringLiteral("Zostava") : m.state.title;
    // Removes characters that sheet names may not contain and cuts the name to 31 characters. A
    // name left empty falls back to the default.
    sheetName.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\']")));
    sheetName = sheetName.left(31).trimmed();
    if (sheetName.isEmpty())
        sheetName = QStringLiteral("Zostava");
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.toUtf8().constData());

    lxw_format* head = workbook_add_format(book);
    format_set_bold(head);
    format_set_bg_color(head, 0xD9D9D9);
    format_set_text_wrap(head);
    lxw_format* foot = workbook_add_format(book);
    format_set_bold(foot);
    lxw_format* wrap = workbook_add_format(book);
    format_set_text_wrap(wrap);
    format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    format_set_align(date, LXW_ALIGN_VERTICAL_TOP);
    lxw_format* stamp = workbook_add_format(book);
    format_set_num_format(stamp, "dd.mm.yyyy hh:mm:ss");
    format_set_align(stamp, LXW_ALIGN_VERTICAL_TOP);
    lxw_format* whole = workbook_add_format(book);
    format_set_num_format(whole, "0");
    format_set_align(whole, LXW_ALIGN_VERTICAL_TOP);
    std::vector<lxw_format*> scaled(7, nullptr);
    // One number format per scale is created on first use. The scale is clamped to 0–6, so scale 9
    // shares the 6-decimal format, and scale 2 uses "#,##0.00".
    auto scaledFormat = [&](int scale) {
        scale = qBound(0, scale, 6);
        if (!scaled[size_t(scale)]) {
            scaled[size_t(scale)] = workbook_add_format(book);
            const QByteArray pattern = scale == 0 ? QByteArray("#,##0") : "#,##0." + QByteArray(scale, '0');
            format_set_num_format(scaled[size_t(scale)], pattern.constData());
            format_set_align(scaled[size_t(scale)], LXW_ALIGN_VERTICAL_TOP);
        }
        return scaled[size_t(scale)];
    };

    lxw_row_t r = 0;
    bool full = false;
    std::vector<double> widths;
    auto visit = [&](const ExportRow& row) {
        // Rows beyond the sheet's limit are dropped and flagged. The workbook is still closed and
        // written, but the export reports the row-limit message.
        if (r >= LXW_ROW_MAX) {
            full = true;
            return;
        }
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const ExportCell& c = row.cells[i];
            const lxw_col_t col = lxw_col_t(i);
            // A column starts at width 8 and grows to its longest line plus 1, up to 60.
            if (widths.size() <= i)
                widths.push_back(8);
            for (const QString& l : c.text.split(u'\n'))
                widths[i] = qMin(60.0, qMax(widths[i], double(l.size()) + 1));
            // Typed, non-null values outside the head are written as numbers or dates so that the
            // spreadsheet can compute with them.
            if (row.kind != RowKind::Head && c.typed && c.value.isValid() && !c.value.isNull()) {
                const QVariant& v = c.value;
                if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
                    worksheet_write_number(sheet, r, col, v.toDouble(), whole);
                    continue;
                }
                if (v.typeId() == QMetaType::Double) {
                    worksheet_write_number(sheet, r, col, v.toDouble(), c.scale >= 0 ? scaledFormat(c.scale) : nullptr);
                    continue;
                }
                if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                    // A date is written at midnight; milliseconds become a fraction of the second.
                    const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                    lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(),
                                   dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
                    worksheet_write_datetime(sheet, r, col, &x, v.typeId() == QMetaType::QDate ? date : stamp);
                    continue;
                }
            }
            // Empty text leaves the cell blank. Text is cut to 32767 characters, the most an XLSX
            // cell holds.
            if (c.text.isEmpty())
                continue;
            const QByteArray text = c.text.left(32767).toUtf8();
            lxw_format* format = row.kind == RowKind::Head ? head : row.kind == RowKind::Foot ? foot : wrap;
            worksheet_write_string(sheet, r, col, text.constData(), format);
        }
        ++r;
    };
    if (m.tableMode)
        walkTableRows(m, visit);
    else if (m.state.tmpl->blockInTable)
        walkHtmlTableRows(m, visit);
    else
        walkDataRows(m, visit);
    // Widths are set after every row is known. The top row is frozen; it holds the head whenever
    // the walk starts with one.
    for (size_t i = 0; i < widths.size(); ++i)
        worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), widths[i], nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR || full) {
        if (error)
            *error = full ? QStringLiteral("Zostava má viac riadkov, než zošit Excel dokáže uložiť.")
                          : cantWrite(path) + QStringLiteral(" (%1)").arg(QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    return true;
}

} // namespace

QList<ExportFormat> PreparedReport::exportFormats() const
{
    // The order of this list is the order in which the formats are offered.
    return {ExportFormat::Pdf, ExportFormat::Html, ExportFormat::Xlsx, ExportFormat::Text, ExportFormat::Csv};
}

bool PreparedReport::exportTo(ExportFormat format, const QString& path, QString* error) const
{
    // PDF is painted from the pages; every other format is written from the rows. The final return
    // covers any format not handled here.
    switch (format) {
    case ExportFormat::Pdf: return writePdf(*this, path, error);
    case ExportFormat::Text: return writeText(*d, path, error);
    case ExportFormat::Csv: return writeCsv(*d, path, error);
    case ExportFormat::Xlsx: return writeXlsx(*d, path, error);
    case ExportFormat::Html: {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(html().toUtf8());
            if (file.commit())
                return true;
        }
        if (error)
            *error = cantWrite(path);
        return false;
    }
    }
    return false;
}

QString PreparedReport::html() const
{
    Impl& m = *d;
    RenderState& s = m.state;
    const Template& t = *s.tmpl;
    const int records = s.masterRows;
    // A standalone page with the escaped title and the template's CSS.
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "<style>\n%2</style>\n</head>\n<body>\n")
                      .arg(htmlEscaped(s.title), t.css);
    // The report header reads the first row's fields, as head rows do in the other walks.
    s.row = records > 0 ? 0 : -1;
    s.line = 0;
    out += s.render(t.reportHeader);
    // Without a MASTER section, only the report header and summary are written.
    if (t.hasMaster) {
        if (t.tableMode) {
            out += t.tableOpenTag;
            for (const RowTemplate& r : t.headRows)
                out += m.rowHtml(r);
        } else if (t.blockInTable) {
            out += s.render(t.blockPrefix);
        }
        // All rows are written, without page header and footer. Each record renders either the
        // band rows or the MASTER block.
        for (int i = 0; i < records; ++i) {
            s.row = i;
            s.line = i + 1;
            if (t.tableMode) {
                for (const RowTemplate& r : t.bandRows)
                    out += m.rowHtml(r);
            } else {
                out += s.render(t.masterBlock);
            }
        }
        s.row = records > 0 ? records - 1 : -1;
        s.line = 0;
        if (t.tableMode) {
            for (const RowTemplate& r : t.footRows)
                out += m.rowHtml(r);
            out += QStringLiteral("</table>");
        } else if (t.blockInTable) {
            out += s.render(t.blockFoot) + s.render(t.blockSuffix);
        }
    }
    // The summary reads the last row; the state is then reset so that later renders see no row.
    s.row = records > 0 ? records - 1 : -1;
    out += s.render(t.summary);
    s.row = -1;
    out += QStringLiteral("\n</body>\n</html>\n");
    return out;
}

} // namespace report
