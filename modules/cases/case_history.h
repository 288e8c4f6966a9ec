#pragma once

// TfrmEHistoriaZmien "História zmien": every recorded change of one complaint
// or service job (state, expected date, forwarding), oldest first, with its
// time and workstation. The database records the changes itself, so what any
// workstation or tool changed is here.

#include "framework/forms/list_window.h"

class QPushButton;

namespace framework {
class EntryForm;
}

namespace modules {

// The history's name of the case tables.
inline const QString kHistoriaReklamacie = QStringLiteral("REKLAMACIE");
inline const QString kHistoriaServis = QStringLiteral("SERVIS");

} // namespace modules

class TfrmEHistoriaZmien : public framework::ListWindow {
    Q_OBJECT

public:
    // table: modules::kHistoriaReklamacie or kHistoriaServis; key: the case's jedin.
    TfrmEHistoriaZmien(fb::Database& db, const QString& table, qint64 key, QWidget* parent = nullptr);

    framework::ListQuery BuildQuery() const override;
    void btnOpravClick() override {}
    void gr1ClickEnter() override {}

private:
    QString m_table;
    qint64 m_key;
};

namespace modules {

// The button "&História zmien (F9)" of a case form, on the row of its state:
// F9 or the button shows the history of the record shown (none while adding).
QPushButton* AddHistoryButton(framework::EntryForm& form, const QString& table);

} // namespace modules
