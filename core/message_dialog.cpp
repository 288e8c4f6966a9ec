/*
 * Builds and runs the real message boxes behind MessageRequest. createDialog maps the type to a
 * caption and icon, adds the requested buttons from kButtons with each one's modal result stored
 * in a "modalResult" property, marks the default and escape buttons, paints red boxes red and
 * moves remembered boxes to their stored place. show runs the box modally, reads the answer back
 * from that property and stores the position again for the next red or grey box.
 */
#include "core/message_dialog.h"

#include "platform/user_store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace core {
namespace {

// One possible button: its flag in the set, the modal result it returns, its caption with & before
// the shortcut letter, and the role QMessageBox lays it out by.
struct ButtonInfo {
    TMsgDlgBtn button;
    int result;
    const char* caption;
    QMessageBox::ButtonRole role;
};

// In the order the buttons stand in the dialog.
const ButtonInfo kButtons[] = {
    {mbYes, mrYes, "Án&o", QMessageBox::YesRole},
    {mbNo, mrNo, "&Nie", QMessageBox::NoRole},
    {mbOK, mrOk, "OK", QMessageBox::AcceptRole},
    {mbCancel, mrCancel, "Zrušiť", QMessageBox::RejectRole},
    {mbAbort, mrAbort, "&Prerušiť", QMessageBox::RejectRole},
    {mbRetry, mrRetry, "&Opakovať", QMessageBox::AcceptRole},
    {mbIgnore, mrIgnore, "&Ignorovať", QMessageBox::AcceptRole},
    {mbAll, mrAll, "&Všetko", QMessageBox::AcceptRole},
};

QString captionOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Upozornenie");
    case mtError: return QStringLiteral("Chyba");
    case mtInformation: return QStringLiteral("Informácia");
    case mtConfirmation: return QStringLiteral("Potvrdenie");
    case mtCustom: break;
    }
    // mtCustom and any number outside the enum take the application title as caption.
    return ApplicationTitle();
}

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString DialogPresenter::storeKey(MessageRequest::Style style)
{
    switch (style) {
    case MessageRequest::Style::Red: return QStringLiteral("Software\\Vermo\\TRedMessageDlg");
    case MessageRequest::Style::Gray: return QStringLiteral("Software\\Vermo\\TGrayMessageDlg");
    case MessageRequest::Style::Plain: break;
    }
    // Plain boxes have no key, so they are neither moved nor remembered.
    return {};
}

QMessageBox* DialogPresenter::createDialog(const MessageRequest& request)
{
    // Parented to the active window, or to none when no window is active.
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(captionOf(request.type));
    box->setIcon(iconOf(request.type));
    box->setTextFormat(Qt::PlainText);
    // The texts carry CR LF; a label wants LF alone.
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box->setText(text);

    // An empty button set still gets OK, so the box can always be closed by a button.
    TMsgDlgButtons buttons = request.buttons ? request.buttons : TMsgDlgButtons(mbOK);
    QPushButton* defaultButton = nullptr;
    for (const ButtonInfo& info : kButtons) {
        if (!(buttons & info.button))
            continue;
        QPushButton* b = box->addButton(QString::fromUtf8(info.caption), info.role);
        b->setProperty("modalResult", info.result);
        // A default result that no requested button returns leaves no default button, e.g. mrYes
        // with only mbOK.
        if (info.result == request.defaultResult)
            defaultButton = b;
    }
    // Only the button of the default result is the default one.
    for (QAbstractButton* b : box->buttons()) {
        if (auto* pb = qobject_cast<QPushButton*>(b))
            pb->setDefault(pb == defaultButton);
    }
    if (defaultButton) {
        box->setDefaultButton(defaultButton);
        defaultButton->setFocus();
    }
    // Escape gives Cancel or No when there is one, like the old dialogs.
    for (QAbstractButton* b : box->buttons()) {
        const int r = b->property("modalResult").toInt();
        // With Yes, No and Cancel, Escape gives Cancel; with Yes and No alone it gives No; Abort,
        // Retry and Ignore never qualify, so such a box gets an escape button only when it has a
        // single button.
        if (r == mrCancel || (r == mrNo && !(buttons & mbCancel)))
            box->setEscapeButton(b);
    }
    if (!box->escapeButton() && box->buttons().size() == 1)
        box->setEscapeButton(box->buttons().first());

    if (request.style == MessageRequest::Style::Red) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, QColor(255, 0, 0));
        pal.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(pal);
        box->setAutoFillBackground(true);
    }
    box->setProperty("helpContext", request.helpContext);

    const QString key = storeKey(request.style);
    if (!key.isEmpty()) {
        // Each edge is taken on its own, whichever of the two is stored.
        bool leftOk = false;
        bool topOk = false;
        const int left = platform::UserStore::value(key, QStringLiteral("Left")).toInt(&leftOk);
        const int top = platform::UserStore::value(key, QStringLiteral("Top")).toInt(&topOk);
        if (leftOk || topOk) {
            // The box is sized before it is moved; a stored edge replaces one coordinate of the
            // current position and the other keeps its value.
            box->adjustSize();
            QPoint p = box->pos();
            if (leftOk)
                p.setX(left);
            if (topOk)
                p.setY(top);
            box->move(p);
        }
    }
    return box;
}

int DialogPresenter::show(const MessageRequest& request)
{
    QMessageBox* box = createDialog(request);
    box->exec();
    // mrCancel is the answer only when the box closes with neither a clicked button nor an escape
    // button.
    int result = mrCancel;
    if (QAbstractButton* clicked = box->clickedButton())
        result = clicked->property("modalResult").toInt();
    else if (QAbstractButton* esc = box->escapeButton())
        result = esc->property("modalResult").toInt();
    const QString key = storeKey(request.style);
    if (!key.isEmpty()) {
        // The position is saved after every close, however the box was closed, so the next box of
        // the same style opens there.
        platform::UserStore::setValue(key, QStringLiteral("Left"), box->pos().x());
        platform::UserStore::setValue(key, QStringLiteral("Top"), box->pos().y());
    }
    // Deleted at once rather than left to its parent window, so one box per message does not
    // accumulate.
    delete box;
    return result;
}

} // namespace core
