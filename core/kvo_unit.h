#pragma once

// The small shared procedures every window uses: the remembered red and grey dialogs, the numbered message
// texts, and a few text and date helpers.

#include <QDate>
#include <QList>
#include <QStringList>
#include <QString>

#include <functional>

class QStatusBar;
class QWidget;

namespace fb {
class Query;
class Transaction;
} // namespace fb

// Dialog types, numbered as the program has always stored them.
enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Dialog buttons (a set) and modal results.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
    mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7,
};
using TMsgDlgButtons = unsigned;
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8 };

// One message as a dialog would show it; the presenter seam below decides how.
struct MessageRequest {
    enum class Style { Plain, Red, Gray };
    Style style = Style::Plain;
    QString text;
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = mbOK;
    int defaultResult = mrOk;
    int helpContext = 0;
    // The message number for ErrorMessage/IBErrorMessage ("Hlásenie #..."), else 0.
    long code = 0;
};

// Shows messages. The program's presenter opens real dialogs; tests install a
// recording one that answers from a script.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual int show(const MessageRequest& request) = 0;
};

// Installs a presenter (nullptr restores the dialogs); returns the previous one.
MessagePresenter* setMessagePresenter(MessagePresenter* presenter);

// --- dialogs ---
int RedMessagedlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int defaultResult);
int GrayMessagedlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int defaultResult);
int ErrorMessage(int code, TMsgDlgType type);
// The same with %1 in the text replaced by argument.
int ErrorMessage(int code, TMsgDlgType type, const QString& argument);
// The same with %1, %2, ... replaced by the arguments in order.
int ErrorMessage(int code, TMsgDlgType type, const QStringList& arguments);
int IBErrorMessage(long code, TMsgDlgType type, const QString& serverText);
void NothingToPrint();
// ERR1050: no mail client took the message (the desktop has none set up).
void NoMailClient();
// A plain information or warning box (no remembered position).
int PlainMessage(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons = mbOK, int defaultResult = mrOk);

// --- texts ---
// The message resource of that name ("ERR1001", "IBERR335544345"); empty when missing.
bool LoadRCDataString(const QString& name, bool quiet, QString& text);
void GetErrorMessageString(int code, QString& text);
void IfHasString(const QString& text, const QString& keyword, const QString& alternative, QString& result,
                 int occurrence = 1);
void UpperCSY(const QString& text, QString& result);
QString UpperCSY(const QString& text);
// Amount in Slovak words.
QString Cislo_Slovom(qint64 number);
bool GetFileVer(const QString& fileName, int& major, int& minor, int& release, int& build, QString& text);

// --- dates ---
// 29 February into a year without it gives 28 February.
QDate AddYear(int years, const QDate& date);
// The value part of Vymen_Datumy: exchanges the two dates when the first is
// later; an empty (null) date on either side leaves both alone. Returns whether
// they were exchanged. The date-edit version lives with the date controls.
bool Vymen_Datumy(QDate& first, QDate& second);

// --- windows ---
void CreateWaitWindow();
void RemoveWaitWindow();
void StatusBarAutoSize(QStatusBar* bar);
void SaveSQL(fb::Query& query, const QString& name);
// The wait window while it exists, else nullptr.
QWidget* WaitWindow();

// The caption of plain dialogs: the application's display name.
QString ApplicationTitle();
