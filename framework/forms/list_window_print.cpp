#include "framework/forms/list_window_print.h"

#include "framework/forms/list_window_support.h"
#include "framework/report/print_window.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/program_config.h"

#include <QDir>

namespace framework {
namespace {

PrintWindowFactory& factory()
{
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
        m_frm.frReport1.fileName = QDir(ProgramConfig.Reports).filePath(fileName);
        m_frm.ReportsLoad = ProgramConfig.ReportsLoad;
    }

    void SetVariables(const QList<QPair<QString, QVariant>>& variables) override
    {
        m_frm.frReport1.variables = variables;
    }

    bool Open() override
    {
        m_frm.OpenQueries();
        return !m_frm.IsEmpty();
    }

    int ShowModal() override { return ExecModal(m_frm); }

private:
    TfrmTlac m_frm;
};

} // namespace

PrintWindowFactory setPrintWindowFactory(PrintWindowFactory f)
{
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

} // namespace framework
