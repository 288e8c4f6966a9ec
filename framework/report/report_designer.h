#pragma once

// The report designer: the template's text beside the fields of the data sets,
// the variables and the functions with their descriptions (a double-click puts
// the tag at the cursor), and a live preview of the report over the first rows.
// It edits the report's template in memory; "Uložiť" writes it to the report's
// file in the reports folder.

#include "framework/report/report_engine.h"
#include "framework/report/report_functions.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class DesignerWindow : public QDialog {
    Q_OBJECT

public:
    // Rows the live preview shows.
    static constexpr int kPreviewRows = 30;

    explicit DesignerWindow(Report& report, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    QPlainTextEdit* editor() const { return m_editor; }
    QTreeWidget* fieldList() const { return m_fields; }
    QTreeWidget* functionList() const { return m_functions; }
    QTreeWidget* variableList() const { return m_variables; }

    bool isModified() const;
    // Writes the text to the report's file; false (with a message) when it cannot.
    bool save();
    // Lays the preview out now (it follows the typing after a short pause).
    void refreshPreview();
    QString previewError() const { return m_previewError; }
    int previewPageCount() const { return m_previewPages; }
    QImage previewImage() const { return m_previewImage; }

    // Puts text at the cursor; a "|" in it marks where the cursor goes.
    void insertAtCursor(const QString& text);

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();
    void itemActivated(QTreeWidgetItem* item);
    void updateCaption();

    Report& m_report;
    KvoFunctionsRegistration m_kvoFunctions;
    QPlainTextEdit* m_editor = nullptr;
    QTreeWidget* m_fields = nullptr;
    QTreeWidget* m_functions = nullptr;
    QTreeWidget* m_variables = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_preview = nullptr;
    QScrollArea* m_previewArea = nullptr;
    QTimer* m_timer = nullptr;
    QString m_savedText;
    QString m_previewError;
    int m_previewPages = 0;
    QImage m_previewImage;
};

} // namespace report
