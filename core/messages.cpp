/*
 * Turns every message call of the program into a MessageRequest and shows it through one
 * presenter: the one a test installed with setMessagePresenter or, when none is, a DialogPresenter
 * kept for the whole run. Numbered messages take their texts from the compiled-in resources named
 * ERR or IBERR plus the number, decoded from Windows-1250, and head them with "Hlásenie #" and the
 * number, which also travels in the request's code so a recording presenter can check it.
 */
#include "core/messages.h"

#include "platform/fb/text_codec.h"
#include "core/message_dialog.h"

#include <QFile>
#include <QGuiApplication>

namespace {

core::DialogPresenter& dialogPresenter()
{
    static core::DialogPresenter presenter;
    return presenter;
}

MessagePresenter*& currentPresenter()
{
    static MessagePresenter* presenter = nullptr;
    return presenter;
}

int present(MessageRequest::Style style, const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
            int helpContext, int defaultResult, long code = 0)
{
    MessageRequest r;
    r.style = style;
    r.text = text;
    r.type = type;
    r.buttons = buttons;
    r.helpContext = helpContext;
    r.defaultResult = defaultResult;
    r.code = code;
    MessagePresenter* p = currentPresenter();
    // The returned int is the presenter's modal result, one of TModalResult.
    return p ? p->show(r) : dialogPresenter().show(r);
}

} // namespace

MessagePresenter* setMessagePresenter(MessagePresenter* presenter)
{
    MessagePresenter* previous = currentPresenter();
    currentPresenter() = presenter;
    return previous;
}

// --- dialogs ---

int RedMessagedlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int defaultResult)
{
    return present(MessageRequest::Style::Red, text, type, buttons, helpContext, defaultResult);
}

int GrayMessagedlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int defaultResult)
{
    return present(MessageRequest::Style::Gray, text, type, buttons, helpContext, defaultResult);
}

int ErrorMessage(int code, TMsgDlgType type)
{
    QString body;
    GetErrorMessageString(code, body);
    // The blank line separates heading and body; the CR LF matches the resource texts and is
    // turned into LF by the dialog.
    const QString text = QStringLiteral("Hlásenie #%1\r\n\r\n").arg(code) + body;
    return present(MessageRequest::Style::Plain, text, type, mbOK, 0, mrOk, code);
}

int ErrorMessage(int code, TMsgDlgType type, const QString& argument)
{
    QString body;
    GetErrorMessageString(code, body);
    const QString text = QStringLiteral("Hlásenie #%1\r\n\r\n").arg(code) + body.replace(QLatin1String("%1"), argument);
    return present(MessageRequest::Style::Plain, text, type, mbOK, 0, mrOk, code);
}

int ErrorMessage(int code, TMsgDlgType type, const QStringList& arguments)
{
    QString body;
    // Each placeholder is built as QStringLiteral("%%1").arg(i), so i = 2 gives "%2"; with ten
    // arguments "%10" is replaced before "%1".
    GetErrorMessageString(code, body);
    // From the last, so that %1 does not eat the start of %10.
    for (qsizetype i = arguments.size(); i > 0; --i)
        body.replace(QStringLiteral("%%1").arg(i), arguments.at(i - 1));
    const QString text = QStringLiteral("Hlásenie #%1\r\n\r\n").arg(code) + body;
    return present(MessageRequest::Style::Plain, text, type, mbOK, 0, mrOk, code);
}

int IBErrorMessage(long code, TMsgDlgType type, const QString& serverText)
{
    QString body;
    LoadRCDataString(QStringLiteral("IBERR%1").arg(code), true, body);
    const QString text = QStringLiteral("Hlásenie #%1\r\n\r\n").arg(code) + body + serverText;
    return present(MessageRequest::Style::Plain, text, type, mbOK, 0, mrOk, code);
}

void NothingToPrint()
{
    GrayMessagedlg(QStringLiteral("Nie sú údaje pre tlač."), mtInformation, mbOK, 0, mrOk);
}

void NoMailClient()
{
    ErrorMessage(1050, mtWarning);
}

void PristupZamietnuty()
{
    // Red style, so the dialog reopens where the user last left a red one.
    RedMessagedlg(QStringLiteral("Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."), mtError, mbOK, 0,
                  mrOk);
}

int PlainMessage(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultResult)
{
    return present(MessageRequest::Style::Plain, text, type, buttons, 0, defaultResult);
}

QString ApplicationTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    // Used when no display name was set on the application.
    return name.isEmpty() ? QStringLiteral("Vovezaduva") : name;
}

// --- texts ---

bool LoadRCDataString(const QString& name, bool /*quiet*/, QString& text)
{
    // The texts are Windows-1250 with CR LF, as the database speaks.
    text.clear();
    // Read from the compiled-in Qt resources; the quiet flag changes nothing, and a missing name
    // returns false with text left empty.
    QFile f(QStringLiteral(":/rcdata/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    text = fb::fromWin1250(f.readAll());
    return true;
}

void GetErrorMessageString(int code, QString& text)
{
    // A missing resource leaves text empty; whether the load succeeded is not passed on.
    LoadRCDataString(QStringLiteral("ERR%1").arg(code), true, text);
}
