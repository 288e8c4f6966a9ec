#include "modules/addresses/lookup.h"

#include "controls/lookup_combo_box.h"
#include "framework/forms/entry_form.h"
#include "modules/addresses/entry_form.h"
#include "modules/addresses/list_window.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace modules {

TIBComboBox* CustomerCombo(fb::Database& db, QWidget* parent, int maxLength)
{
    auto* c = new TIBComboBox(parent);
    c->Database = &db;
    c->setSAutoAppend(true);
    c->STableName = u"adresar"_s;
    c->SAppendFromField = u"nazov_uplny"_s;
    c->SKeyField = u"jedin"_s;
    c->SUseBasicASCIIColumn = true;
    c->SOrderBy = u"nazov_uplny"_s;
    c->setMaxLength(maxLength);
    c->setMinimumWidth(260);
    return c;
}

framework::LookupSource AdresarLookup(fb::Database& db)
{
    framework::LookupSource s;
    s.selectRight = ADRESAR_SELECT;
    s.insertRight = ADRESAR_INSERT;
    s.createList = [&db](QWidget* parent) -> std::unique_ptr<framework::ListWindow> {
        return std::make_unique<TfrmCAdresar>(db, parent);
    };
    s.createForm = [&db](QWidget* parent) -> std::unique_ptr<framework::EntryForm> {
        return std::make_unique<TfrmCAdresarPridaj>(db, parent);
    };
    s.buttonHint = u"Oprav údaje zákazníka"_s;
    return s;
}

CustomerRow AddCustomerRow(framework::EntryForm& form, fb::Database& db, const QString& caption)
{
    CustomerRow row;
    row.combo = CustomerCombo(db, &form, 75);
    row.combo->setObjectName(QStringLiteral("eDBAdresar"));
    row.combo->setRequired(true);
    row.combo->setMinimumWidth(420);
    row.button = form.AddPickButton();
    row.button->setObjectName(QStringLiteral("btnDBAdresar"));
    row.label = form.AddRow(caption, row.combo, row.button);
    row.lookup = form.AddLookup(row.combo, row.button, AdresarLookup(db));
    return row;
}

} // namespace modules
