#pragma once

// The lookup fields of the entry forms: a TIBComboBox over another list (the
// address book, postal marks, document types, the journal breakdown) with its
// "..." button. Pick opens that list as a chooser; a typed value the list
// does not hold offers to add it through the list's own entry form.
//
// The looked-up module publishes a LookupSource; a form wires a field with
// EntryForm::AddLookup(combo, button, source).

#include "controls/lookup_combo_box.h"
#include "core/access_rights.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace framework {

class EntryForm;
class ListWindow;

struct LookupSource {
    // The right that lets the user open the list, and the one to add to it
    // (for customers ADRESAR_SELECT and ADRESAR_INSERT); none: not tested.
    std::optional<TPravo> selectRight;
    std::optional<TPravo> insertRight;
    // The list window, created (its query run) but not shown.
    std::function<std::unique_ptr<ListWindow>(QWidget* parent)> createList;
    // The list's entry form; null when the list cannot be added to from here.
    std::function<std::unique_ptr<EntryForm>(QWidget* parent)> createForm;
    // Tooltip of the "..." button (for customers "Oprav údaje zákazníka").
    QString buttonHint;
};

class LookupField : public QObject {
    Q_OBJECT
public:
    // Wires the button's click, a double-click in the combo box and its
    // Ctrl+Enter to Pick, and its not-found event to NotFound.
    LookupField(TIBComboBox* combo, QAbstractButton* button, LookupSource source, QObject* parent = nullptr);

    TIBComboBox* combo() const { return m_combo; }
    QAbstractButton* button() const { return m_button; }
    const LookupSource& source() const { return m_source; }

    // btnDBAdresarClick: the list as a chooser, positioned on the field's row;
    // on OK the field takes the chosen row. Nothing while the button is hidden.
    void Pick();
    // eDBAdresarNotFound: ERR1013, then the list's entry form in add mode with
    // the typed text as the new name; on OK the field takes the new row.
    void NotFound();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The field takes the row of key, and its change event runs.
    void choose(const QVariant& key);
    QPointer<TIBComboBox> m_combo;
    QPointer<QAbstractButton> m_button;
    LookupSource m_source;
};

} // namespace framework
