#pragma once

// TfrmNNastavenia "Nastavenia programu...": the shared settings on seven tabs.
// Shown from nastavenia when it opens; saved in one transaction, after which
// this workstation's ProgramSettings follow the saved values.

#include "framework/forms/application_keys.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QTabWidget;
class TFirmaTab;
class TKvoBtn;

namespace fb {
class Database;
}

namespace shell {

// One settings control: the key it shows, where it stands and how it looks.
// A setting added to the store gets its row here.
struct SettingControl {
    enum Kind { Check, Number };
    const char* key;
    const char* name;  // the control's object name
    int tab;           // index into settingTabs()
    Kind kind;
    const char* caption;  // a check box's caption; the text before a number
    const char* after = "";   // the text after a number
    const char* hint = "";    // a note under a number
    int maxValue = 0;         // a number's upper bound (0: none)
    int maxLength = 0;        // a number's digits (0: any)
    int initial = 0;          // a number before the stored value is loaded
    const char* shownBy = nullptr;  // a REQUIRED box: the key of its VISIBLE box
};

const std::vector<SettingControl>& settingControls();
const QStringList& settingTabs();

} // namespace shell

class TfrmNNastavenia : public QDialog {
    Q_OBJECT

public:
    explicit TfrmNNastavenia(fb::Database& database, QWidget* parent = nullptr);
    ~TfrmNNastavenia() override;

    QTabWidget* pc1;
    // The firm's header on every printed sheet (its own tab, after the seven).
    TFirmaTab* tsFirma;
    TKvoBtn* btnZapis;
    TKvoBtn* btnNezapis;

    // The control of a settings key; null for an unknown key.
    QWidget* control(const QString& key) const;

    // Loads one setting into one control (in the running transaction).
    void Nacitaj(const QString& key, QWidget* control);
    // Writes one setting (in the running transaction).
    void Nastav(const QString& key, const QString& text, double number);

    void FormShow();
    void btnZapisClick();
    void btnNezapisClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTabs();
    void showRequired(const char* visibleKey, bool visible);
    // The control's value as stored: 1/0 for a box, the number for an edit.
    double valueOf(const shell::SettingControl& row) const;
    // ERR1066, then the window closes without writing anything.
    void closeUnread();

    fb::Database& m_database;
    fb::Transaction m_transaction;
    fb::Query m_query;
    framework::ApplicationKeys m_appKeys;
    // Every setting was read into its control; only then may OK write them.
    bool m_loaded = false;
};
