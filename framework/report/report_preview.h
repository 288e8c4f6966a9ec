#pragma once

// The print preview: pages of any PageSource (a prepared report, a paginated
// QTextDocument), from which the user prints through the platform print
// dialog or saves the pages as PDF, HTML, XLSX, text or CSV, as the source offers.

#include "framework/report/report_pages.h"

#include <QDialog>

#include <functional>

#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace report {

class PreviewPageView;

class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    explicit PreviewWindow(std::shared_ptr<const PageSource> pages, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    const PageSource& pages() const { return *m_pages; }
    int currentPage() const;  // 0-based
    void showPage(int index);
    // 1.0 is the paper's real size; 0 fits the page width, -1 the whole page.
    void setZoom(double zoom);
    double zoom() const;

    // Through the platform print dialog; false when the user cancelled or nothing printed.
    bool print();
    // Asks for a file name and saves; false when cancelled or failed (the failure is shown).
    bool exportAs(ExportFormat format);

    QToolBar* toolBar() const { return m_toolBar; }
    // One more command on the tool bar, after "Uložiť ako".
    QAction* addCommand(const QString& text, const QString& objectName, std::function<void()> handler);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePageControls();
    void applyZoomChoice(int index);

    std::shared_ptr<const PageSource> m_pages;
    QToolBar* m_toolBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    PreviewPageView* m_view = nullptr;
    QSpinBox* m_page = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoom = nullptr;
    QAction* m_afterSave = nullptr;
};

// The preview, modal (through the UI hooks).
// extend adds the caller's own commands before it is shown.
void showPreview(std::shared_ptr<const PageSource> pages, QWidget* parent = nullptr,
                 const std::function<void(PreviewWindow&)>& extend = {});

// Prints through the platform print dialog (the printer keeps the user's
// choices for the next time); false when cancelled or when the printer failed.
bool printWithDialog(const PageSource& pages, QPrinter& printer, QWidget* parent = nullptr);

} // namespace report
