#pragma once

// The main window: the launcher of every module, the owner of the program's
// one database connection.

#include "platform/fb/database.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "shell/after_connect.h"
#include "shell/module_windows.h"

#include <QLabel>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <vector>

namespace framework {
struct KeyHelpRow;
}

class QPushButton;
class QFrame;
class TKvoBtn;

namespace shell {
class TOverdueLine;

// A label that opens something when clicked, like a link on a web page.
class THotLink : public QLabel {
    Q_OBJECT
public:
    explicit THotLink(const QString& caption, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A main-window button reached by its object name. The buttons are made
// from the module table; these names are for code that calls one by name.
class ButtonByName {
public:
    ButtonByName(const QWidget* window, const char* name)
        : m_window(window)
        , m_name(name)
    {
    }
    TKvoBtn* get() const;
    TKvoBtn* operator->() const { return get(); }
    operator TKvoBtn*() const { return get(); }

private:
    const QWidget* m_window;
    const char* m_name;
};

// What the main window reaches outside itself; tests replace parts of it.
struct MainWindowEnvironment {
    QString programPath;  // the ini file goes beside it; empty: this program
    std::vector<shell::ModuleWindow> modules = shell::moduleWindows();
    // The lists opened from the overdue line, showing only the overdue cases.
    std::vector<shell::ModuleWindow> overdueModules = shell::overdueWindows();
    // IBDAfterConnect; unset: the program's own step.
    std::function<shell::AfterConnectResult(shell::AfterConnectContext&)> afterConnect;
    // Shows a module window modally until it closes; unset: the window's own loop.
    std::function<void(QWidget*)> runModal;
    // The modifier keys held at this moment.
    std::function<Qt::KeyboardModifiers()> keyboardModifiers;
    // Hands a link to the desktop.
    std::function<bool(const QUrl&)> openUrl;
};

} // namespace shell

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    using Environment = shell::MainWindowEnvironment;

    // Creating the window runs FormCreate: rights, configuration, connection.
    // An error there goes to the exception report and the window stays usable.
    TfrmMain();
    explicit TfrmMain(Environment environment);
    ~TfrmMain() override;

    fb::Database IBD;
    fb::Transaction IBDT;
    fb::Query ibs;

    QFrame* pnlProgramName;
    QLabel* JvHotLinkApplicationName;
    shell::THotLink* JvHotLinkWeb;
    shell::THotLink* JvHotLinkeMail;
    shell::TOverdueLine* lblPoTermine;
    shell::ButtonByName btnObjednavky{this, "btnObjednavky"};
    shell::ButtonByName btnVyrobneCisla{this, "btnVyrobneCisla"};
    shell::ButtonByName btnReklamacie{this, "btnReklamacie"};
    shell::ButtonByName btnServis{this, "btnServis"};
    shell::ButtonByName btnVykony{this, "btnVykony"};
    shell::ButtonByName btnFinancie{this, "btnFinancie"};
    shell::ButtonByName btnPosta{this, "btnPosta"};
    shell::ButtonByName btnAdresar{this, "btnAdresar"};
    shell::ButtonByName btnDruhyDokladov{this, "btnDruhyDokladov"};
    shell::ButtonByName btnDennikClenenie{this, "btnDennikClenenie"};
    shell::ButtonByName btnPostaZnacky{this, "btnPostaZnacky"};
    shell::ButtonByName btnPristupovePrava{this, "btnPristupovePrava"};
    shell::ButtonByName btnNastavenia{this, "btnNastavenia"};
    shell::ButtonByName btnZalohovanie{this, "btnZalohovanie"};
    shell::ButtonByName btnPrehlad{this, "btnPrehlad"};

    void NastavPristupy(bool value);
    bool NastaveniaBooleanRead(const QString& key);
    double NastaveniaExtendedRead(const QString& key);

    // Opens IBD: login, a new database on a first start, connect, after-connect.
    // The backup window reopens the connection through it. A database that
    // cannot be opened is reported in the program's words: false.
    bool OpenConnection();
    // Ends the main query's work and detaches IBD (the backup window's operations).
    void CloseConnection();
    // A connection that was lost: dropped and opened again; true when open.
    bool Reconnect();

    // The after-connect step found a database or server library it cannot work with.
    bool endProgram() const { return m_endProgram; }

    // The session ends: the program agrees (1) and ends, whatever ShiftForClose says.
    int WMQueryEndSession();

    TKvoBtn* button(const QString& name) const;
    // What F1 shows: the buttons' letters, the overdue counts' keys, Esc.
    QList<framework::KeyHelpRow> KeyHelp() const;

public slots:
    void JvHotLinkWebClick();
    void JvHotLinkeMailClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void IBDAfterConnect();
    void offerNewDatabase();
    // overdueOnly: the window of the overdue line instead of the button's own.
    void openModule(const QString& buttonName, bool overdueOnly = false);
    const shell::ModuleWindow* moduleFor(const QString& buttonName, bool overdueOnly = false) const;
    void buildWindow();

    Environment m_env;
    bool m_endProgram = false;
    bool m_sessionEnding = false;
    // This start wrote the configuration file: the very first start.
    bool m_firstStart = false;
};

// The main window while it exists.
extern TfrmMain* frmMain;
