/*
 * Gathers the program's shared helpers: message boxes, message texts from the resources, text
 * folding, Slovak number words, file versions, date helpers, the wait window and status bar
 * sizing. Each dialog call builds a MessageRequest in present and hands it to the presenter
 * installed by setMessagePresenter, or to a DialogPresenter kept for the whole run when none is
 * installed. The wait window is held in a guarded pointer, so WaitWindow reports nullptr once the
 * window is gone, whoever deleted it.
 */
#include "core/kvo_unit.h"

#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/text_codec.h"
#include "platform/fb/transaction.h"
#include "core/file_version.h"
#include "core/message_dialog.h"
#include "core/wait_window.h"
#include "udf/fold_tables.h"
#include "udf/num_in_words_svk.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>


namespace {

core::DialogPresenter& dialogPresenter()
{
    // Built on the first message and kept until the program ends, so the dialogs need no setup
    // call.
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
    // A presenter installed by a test takes every message; nullptr falls back to the real dialogs.
    MessagePresenter* p = currentPresenter();
    return p ? p->show(r) : dialogPresenter().show(r);
}

QPointer<QWidget>& waitWindow()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

MessagePresenter* setMessagePresenter(MessagePresenter* presenter)
{
    // The caller keeps the returned presenter so it can put it back afterwards.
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
    // A missing resource leaves body empty, so the box still shows the heading with its number.
    const QString text = QStringLiteral("Hlásenie #%1\r\n\r\n").arg(code) + body;
    return present(MessageRequest::Style::Plain, text, type, mbOK, 0, mrOk, code);
}

int ErrorMessage(int code, TMsgDlgType type, const QString& argument)
{
    QString body;
    GetErrorMessageString(code, body);
    // Every "%1" in the text is replaced by the one argument.
    const QString text = QStringLiteral("Hlásenie #%1\r\n\r\n").arg(code) + body.replace(QLatin1String("%1"), argument);
    return present(MessageRequest::Style::Plain, text, type, mbOK, 0, mrOk, code);
}

int ErrorMessage(int code, TMsgDlgType type, const QStringList& arguments)
{
    // QStringLiteral("%%1").arg(i) builds the placeholder itself: for i = 3 it yields "%3", which
    // is replaced by arguments[2].
    QString body;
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
    // The server text is appended directly after the resource text; an unknown code leaves only
    // the heading and the server text.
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

int PlainMessage(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultResult)
{
    return present(MessageRequest::Style::Plain, text, type, buttons, 0, defaultResult);
}

QString ApplicationTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Vovezaduva") : name;
}

// --- texts ---

bool LoadRCDataString(const QString& name, bool /*quiet*/, QString& text)
{
    // The texts are Windows-1250 with CR LF, as the database speaks.
    text.clear();
    // Read from the compiled-in Qt resources under ":/rcdata/"; the quiet flag changes nothing,
    // and a missing name returns false with text left empty.
    QFile f(QStringLiteral(":/rcdata/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    text = fb::fromWin1250(f.readAll());
    return true;
}

void GetErrorMessageString(int code, QString& text)
{
    LoadRCDataString(QStringLiteral("ERR%1").arg(code), true, text);
}

void IfHasString(const QString& text, const QString& keyword, const QString& alternative, QString& result,
                 int occurrence)
{
    // Matching ignores case and the keyword's surrounding blanks, and counts non-overlapping
    // occurrences anywhere, inside words too. Example: text "a or b or c", keyword " or ",
    // occurrence 2: "OR" is found twice, so result is the alternative, trimmed, between two
    // blanks.
    const QString needle = keyword.trimmed().toUpper();
    const QString hay = text.toUpper();
    int found = 0;
    if (!needle.isEmpty()) {
        for (qsizetype at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + needle.size()))
            ++found;
    }
    // An empty keyword never picks the alternative; the result is then two blanks.
    const QString& word = (!needle.isEmpty() && found >= occurrence) ? alternative : keyword;
    result = QLatin1Char(' ') + word.trimmed() + QLatin1Char(' ');
}

QString UpperCSY(const QString& text)
{
    // The server's UpperKvo2 table, applied to the Windows-1250 letters;
    // a character outside the code page passes unchanged.
    QString result = text;
    for (QChar& c : result) {
        if (c.unicode() < 0x80) {
            c = QChar(vermo::fold::searchKey(static_cast<unsigned char>(c.unicode())));
            continue;
        }
        const QByteArray byte = fb::toWin1250Lossy(QString(c));
        // Lossy encoding yields "?" for a character outside the code page, and no non-ASCII
        // character encodes to that ASCII byte, so "?" marks one to leave alone.
        if (byte == "?")
            continue;
        const auto key = static_cast<char>(vermo::fold::searchKey(static_cast<unsigned char>(byte[0])));
        // Only a changed byte is decoded back, so a character the table keeps is left exactly as
        // it was.
        if (key != byte[0])
            c = fb::fromWin1250(QByteArray(1, key)).at(0);
    }
    return result;
}

void UpperCSY(const QString& text, QString& result)
{
    result = UpperCSY(text);
}

QString Cislo_Slovom(qint64 number)
{
    const std::string words = vermo::NumInWordSVK(number);
    // The words come back as Windows-1250 bytes and are decoded to Unicode here.
    return fb::fromWin1250(QByteArray(words.data(), qsizetype(words.size())));
}

bool GetFileVer(const QString& fileName, int& major, int& minor, int& release, int& build, QString& text)
{
    const core::FileVersionInfo info = core::readFileVersion(fileName);
    major = info.major;
    minor = info.minor;
    release = info.release;
    build = info.build;
    text = info.valid ? QString::asprintf("%d.%d.%d.%d", major, minor, release, build) : QString();
    return info.valid;
}

// --- dates ---

QDate AddYear(int years, const QDate& date)
{
    // An invalid date is returned as it came, with no years added.
    if (!date.isValid())
        return date;
    const QDate result(date.year() + years, date.month(), date.day());
    if (result.isValid())
        return result;
    // Only 29 February lands here: keep the month, take its last day.
    return QDate(date.year() + years, date.month(), 28);
}

bool Vymen_Datumy(QDate& first, QDate& second)
{
    // Equal dates count as in order and are not exchanged.
    if (first.isNull() || second.isNull() || first <= second)
        return false;
    std::swap(first, second);
    return true;
}

// --- windows ---

void CreateWaitWindow()
{
    // A second call replaces the reference; the earlier window is not lost but closed.
    if (QWidget* old = waitWindow().data())
        old->deleteLater();
    // deleteLater removes the earlier window only when control returns to the event loop, so both
    // may be on screen until then.
    auto* w = new core::WaitWindow;
    waitWindow() = w;
    w->showCentered();
}

void RemoveWaitWindow()
{
    if (QWidget* w = waitWindow().data()) {
        // The pointer is cleared before delete, so code running during the window's destruction
        // already sees WaitWindow() as nullptr.
        waitWindow() = nullptr;
        delete w;
    }
}

QWidget* WaitWindow()
{
    return waitWindow().data();
}

void StatusBarAutoSize(QStatusBar* bar)
{
    if (!bar)
        return;
    bar->setSizeGripEnabled(false);
    // Each label gets its text's width in the bar's font plus 6 pixels: a text 40 pixels wide
    // gives a 46-pixel panel; a later text change does not resize it.
    const QFontMetrics fm(bar->font());
    // The bar's panels are its labels, in the order they were added.
    for (QLabel* panel : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        panel->setFixedWidth(fm.horizontalAdvance(panel->text()) + 6);
}

void SaveSQL(fb::Query& /*query*/, const QString& /*name*/)
{
}
