#pragma once

// TfrmUpdate: the window that brings the database to the supported version.

#include "db/xml_dataset.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace fb {
class Database;
}

namespace shell {

class UpgradeRun;

class TfrmUpdate : public QDialog {
    Q_OBJECT
public:
    // catalogue replaces the one carried in the program (tests).
    explicit TfrmUpdate(fb::Database& IBD, const db::MemoryTable* catalogue = nullptr, QWidget* parent = nullptr);
    ~TfrmUpdate() override;

    // Shows the window modally, unless its creation found too few scripts for
    // the supported version: then it closes at once and the version check
    // that follows ends the program.
    void showModally();
    bool endProgram() const { return m_endProgram; }

    // Appends a line to the log, selects it and repaints at once.
    void AddItem(const QString& text);
    int ZistiVerziu();
    bool UpdateDatabase(int version);

    QLabel* Label1 = nullptr;
    QListWidget* lb = nullptr;
    QPushButton* btnGo = nullptr;
    db::MemoryTable md;

public slots:
    void btnGoClick();

private:
    void FormCreate(const db::MemoryTable* catalogue);

    std::unique_ptr<UpgradeRun> m_run;
    int m_supportedVersion = 0;
    bool m_endProgram = false;
};

} // namespace shell
