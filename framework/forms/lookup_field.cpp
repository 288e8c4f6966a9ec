/*
 * Binds a lookup combo box and its optional "..." button to a LookupSource. The button's click, a
 * double-click in the box and Ctrl+Enter open the source's list as a modal chooser. The box's
 * not-found event offers to add the typed text through the source's entry form. Both paths end in
 * choose. The combo and button are held by QPointer, so each entry point first checks that the
 * combo still exists.
 */
#include "framework/forms/lookup_field.h"

#include "controls/kvo_button.h"
#include "controls/lookup_combo_box.h"
#include "framework/forms/entry_form.h"
#include "framework/forms/list_window.h"
#include "framework/forms/modal_runner.h"
#include "framework/forms/focus_order.h"
#include "core/messages.h"
#include "core/database_error_report.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>

namespace framework {
namespace {

bool granted(const std::optional<TPravo>& right)
{
    // With no right given nothing is tested; otherwise the right's value indexes PristupovePrava.
    return !right || PristupovePrava[std::size_t(*right)];
}

} // namespace

LookupField::LookupField(TIBComboBox* combo, QAbstractButton* button, LookupSource source, QObject* parent)
    : QObject(parent)
    , m_combo(combo)
    , m_button(button)
    , m_source(std::move(source))
{
    // The form asks its own question instead of the "not in the list" message.
    combo->SNotFoundErrorText = 0;
    combo->OnCtrlEnter = [this](QObject*) { Pick(); };
    combo->OnNotFound = [this](QObject*) { NotFound(); };
    // The filter goes on both the line edit and the box itself, so a double-click on either part
    // reaches eventFilter.
    if (QLineEdit* edit = combo->lineEdit())
        edit->installEventFilter(this);
    combo->installEventFilter(this);
    if (button)
        connect(button, &QAbstractButton::clicked, this, &LookupField::Pick);
}

bool LookupField::eventFilter(QObject* watched, QEvent* event)
{
    // Every double-click on a watched object opens the chooser and is consumed, so it never
    // reaches the line edit.
    if (event->type() == QEvent::MouseButtonDblClick) {
        Pick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LookupField::Pick()
{
    // View mode hides the button, and with it the pick.
    if (!m_combo || (m_button && m_button->isHidden()) || m_combo->ReadOnly() || !m_source.createList)
        return;
    if (!granted(m_source.selectRight)) {
        PristupZamietnuty();
        return;
    }
    // Read before the modal list takes the focus; only a field that had it passes it on after OK.
    const bool hadFocus = m_combo->hasFocus();
    const QVariant key = m_combo->GetSKeyValue();
    std::unique_ptr<ListWindow> list = m_source.createList(m_combo->window());
    list->Tag = 1;
    list->Refresh();
    // An empty field has no key to locate, so the list stays where Refresh left it.
    if (!key.isNull())
        list->Locate(key);
    if (ExecModal(*list) == mrOk) {
        choose(list->CurrentKey());
        if (hadFocus)
            FocusNextControl(m_combo);
    } else {
        m_combo->setFocus();
    }
}

void LookupField::choose(const QVariant& key)
{
    m_combo->FindIt(key);
    // A row chosen here is a change like one typed: what the form derives
    // from the field follows at once.
    if (m_combo->OnChange)
        m_combo->OnChange(m_combo);
}

void LookupField::NotFound()
{
    if (!m_combo || !m_source.createForm)
        return;
    QString question;
    LoadRCDataString(QStringLiteral("ERR1013"), false, question);
    // Yes is the default answer; the insert right is tested only after the user agrees.
    if (GrayMessagedlg(question, mtConfirmation, mbYes | mbNo, 0, mrYes) != mrYes)
        return;
    if (!granted(m_source.insertRight)) {
        PristupZamietnuty();
        return;
    }
    const QString typed = m_combo->currentText();
    std::unique_ptr<EntryForm> form = m_source.createForm(m_combo->window());
    form->ClearAll();
    form->Tag = emAdd;
    form->SetNewName(typed);
    form->btnDalsi->hide();
    if (ExecModal(*form) == mrOk) {
        choose(form->RecordId);
        // The new name is selected, so further typing replaces it.
        if (QLineEdit* edit = m_combo->lineEdit())
            edit->selectAll();
    } else {
        m_combo->setFocus();
    }
}

} // namespace framework
