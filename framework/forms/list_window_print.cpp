/*
 * Creates print windows and runs reports over a query of their own. A process-wide factory slot,
 * swapped by setPrintWindowFactory, decides which PrintWindow CreatePrintWindow returns. When the
 * slot is empty, TlacPrintWindow wraps TfrmTlac and maps the interface onto that form's
 * transaction, first query and report. PrintReport fills the window and opens its query inside one
 * unit of work, then shows the window only when the query gave a row.
 */
#include "framework/forms/list_window_print.h"

#include "framework/forms/modal_runner.h"
#include "framework/report/print_window.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/firm.h"
#include "core/messages.h"
#include "core/program_config.h"
#include "core/unit_of_work.h"

#include <QDir>

namespace framework {
namespace {

PrintWindowFactory& factory()
{
    // Function-local static, so the slot exists on first use; it starts empty, which makes
    // CreatePrintWindow fall back to TlacPrintWindow.
    static PrintWindowFactory f;
    return f;
}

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
        // The template name is joined to the reports folder, so "Vovezaduva.frf" becomes a path
        // inside ProgramConfig.Reports.
        m_frm.frReport1.fileName = QDir(ProgramConfig.Reports).filePath(fileName);
        m_frm.ReportsLoad = ProgramConfig.ReportsLoad;
    }

    void SetVariables(const QList<QPair<QString, QVariant>>& variables) override
    {
        m_frm.frReport1.variables = variables;
    }

    void SetMail(const SheetMail& sheet) override
    {
        // The lambda keeps its own copy of sheet, so the mail callback does not depend on the
        // caller's object after SetMail returns.
        m_frm.setSendByMail([sheet](const report::PageSource& pages, const report::ReportData& rows) {
            SendSheetByMail(sheet, pages, rows);
        });
    }

    bool Open() override
    {
        m_frm.OpenQueries();
        // The firm's header as the same snapshot holds it: saved on any workstation, printed at once.
        fb::Query firma(m_frm.IBT.database(), m_frm.IBT);
        m_frm.frReport1.programVariables = FirmaPremenne(NacitajFirmu(firma));
        return !m_frm.IsEmpty();
    }

    int ShowModal() override { return ExecModal(m_frm); }

private:
    TfrmTlac m_frm;
};

} // namespace

PrintWindowFactory setPrintWindowFactory(PrintWindowFactory f)
{
    // The old factory is moved out before the new one is stored, so a test can hand it back later
    // to restore the default.
    PrintWindowFactory previous = std::move(factory());
    factory() = std::move(f);
    return previous;
}

std::unique_ptr<PrintWindow> CreatePrintWindow(fb::Database& database, QWidget* parent)
{
    if (factory())
        return factory()(database, parent);
    return std::make_unique<TlacPrintWindow>(database, parent);
}

bool PrintReport(fb::Database& database, QWidget* parent, const QString& title, const QString& fileName,
                 const QStringList& sql, const QList<QPair<QString, QVariant>>& params,
                 const QList<QPair<QString, QVariant>>& variables)
{
    // The lambda ignores the snapshot; variables is captured by reference and is read only during
    // the inner call.
    return PrintReport(database, parent, title, fileName, sql, params,
                       [&variables](fb::Transaction&) { return variables; });
}

bool PrintReport(fb::Database& database, QWidget* parent, const QString& title, const QString& fileName,
                 const QStringList& sql, const QList<QPair<QString, QVariant>>& params,
                 const ReportVariablesIn& variables)
{
    std::unique_ptr<PrintWindow> tlac = CreatePrintWindow(database, parent);
    bool empty = true;
    // KeepOpen leaves the transaction open after the work, for the window shown below.
    const bool opened = core::RunUnitOfWork(tlac->Transaction(), [&] {
        tlac->SetReport(title, fileName);
        tlac->SetVariables(variables(tlac->Transaction()));
        tlac->Query().sql = sql;
        for (const auto& [name, value] : params)
            tlac->Query().setParam(name, value);
        empty = !tlac->Open();
    }, core::UnitEnd::KeepOpen);
    if (!opened)
        return false;
    // An open that gave no row shows the nothing-to-print message instead of the window.
    if (empty) {
        NothingToPrint();
        return false;
    }
    tlac->ShowModal();
    return true;
}

} // namespace framework
