/*
 * Supplies the print window a list uses. A factory installed with setPrintWindowFactory wins.
 * Otherwise builds with the print window get the template-based TlacPrintWindow, and the rest get
 * PreviewPrintWindow, which runs the query itself and shows the rows as a quick print. In both,
 * ShowModal shows what Open collected.
 */
#include "framework/list_window_print.h"

#include "framework/list_window_support.h"
#include "framework/quick_print.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QDialog>
#include <QDir>

#ifdef VOVEZADUVA_HAS_PRINT_WINDOW
#include "framework/print_window.h"
#include "shell/program_config.h"
#endif

namespace framework {
namespace {

PrintWindowFactory& factory()
{
    static PrintWindowFactory f;
    return f;
}

#ifdef VOVEZADUVA_HAS_PRINT_WINDOW

// The print window "Tlač..." with the module's template from the reports folder.
class TlacPrintWindow : public PrintWindow {
public:
    TlacPrintWindow(fb::Database& database, QWidget* parent)
        : m_frm(database, parent)
    {
    }

    fb::Transaction& Transaction() override { return m_frm.IBT; }
    fb::Query& Query() override { return m_frm.ib1; }

    void SetReport(const QString& title, const QString& fileName) override
    {
        m_frm.frReport1.title = title;
        // The template name is resolved inside the configured reports folder.
        m_frm.frReport1.fileName = QDir(ProgramConfig.Reports).filePath(fileName);
        m_frm.ReportsLoad = ProgramConfig.ReportsLoad;
    }

    bool Open() override
    {
        m_frm.OpenQueries();
        // True only when the form's queries returned data.
        return !m_frm.IsEmpty();
    }

    int ShowModal() override { return ExecModal(m_frm); }

private:
    TfrmTlac m_frm;
};

#endif

// Without the print window the rows go to the quick-print preview, so a list
// still prints what it selected.
class PreviewPrintWindow : public PrintWindow {
public:
    PreviewPrintWindow(fb::Database& database, QWidget* parent)
        : m_transaction(database)
        , m_query(database, m_transaction)
        , m_parent(parent)
    {
        // The transaction uses concurrency with nowait. It is declared before the query, so it is
        // constructed first and the query can be built on it.
        m_transaction.params = QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait")};
    }

    fb::Transaction& Transaction() override { return m_transaction; }
    fb::Query& Query() override { return m_query; }
    void SetReport(const QString& title, const QString&) override { m_table.title = title; }

    bool Open() override
    {
        m_query.execute();
        for (int i = 0; i < m_query.fieldCount(); ++i) {
            // Column headers are the field names, all left-aligned, and every value goes in as
            // text.
            m_table.headers << m_query.field(i).name();
            m_table.alignments << Qt::AlignLeft;
        }
        for (; !m_query.eof(); m_query.next()) {
            QStringList row;
            for (int i = 0; i < m_query.fieldCount(); ++i)
                row << m_query.field(i).asString();
            m_table.rows << row;
        }
        m_query.close();
        return !m_table.rows.isEmpty();
    }

    int ShowModal() override
    {
        // Portrait is asked for, but quickPrintOrientation still turns it landscape when the
        // columns are too wide. Accepted is returned whatever the user does in the preview.
        showPrintPreview(quickPrintRequest(m_table, QPageLayout::Portrait), m_parent);
        return QDialog::Accepted;
    }

private:
    fb::Transaction m_transaction;
    fb::Query m_query;
    QWidget* m_parent;
    QuickPrintTable m_table;
};

} // namespace

PrintWindowFactory setPrintWindowFactory(PrintWindowFactory f)
{
    // Returns the previous factory so a caller can put it back.
    PrintWindowFactory previous = std::move(factory());
    factory() = std::move(f);
    return previous;
}

std::unique_ptr<PrintWindow> CreatePrintWindow(fb::Database& database, QWidget* parent)
{
    if (factory())
        return factory()(database, parent);
#ifdef VOVEZADUVA_HAS_PRINT_WINDOW
    return std::make_unique<TlacPrintWindow>(database, parent);
#else
    return std::make_unique<PreviewPrintWindow>(database, parent);
#endif
}

} // namespace framework
