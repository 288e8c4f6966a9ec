#pragma once

// The program's message boxes: the remembered red and grey dialogs, the
// numbered messages and their texts (resources ERR followed by a number,
// IBERR followed by a server error code), and the seam through which tests
// answer them.

#include <QStringList>
#include <QString>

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
// "Nemáte oprávnenie prístupu, alebo použitie tejto funkcie." as a red error.
void PristupZamietnuty();
// A plain information or warning box (no remembered position).
int PlainMessage(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons = mbOK, int defaultResult = mrOk);

// The caption of plain dialogs: the application's display name.
QString ApplicationTitle();

// --- texts ---
// The message resource of that name ("ERR1001", "IBERR335544345"); empty when missing.
bool LoadRCDataString(const QString& name, bool quiet, QString& text);
void GetErrorMessageString(int code, QString& text);
