#include "modules/orders/combos.h"

#include "controls/lookup_combo_box.h"

using namespace Qt::StringLiterals;

namespace modules::orders {

TIBComboBox* TypCombo(fb::Database& db, QWidget* parent)
{
    auto* c = new TIBComboBox(parent);
    c->Database = &db;
    c->setSAutoAppend(true);
    c->STableName = u"objednavky"_s;
    c->SAppendFromField = u"typ"_s;
    c->SDistinct = true;
    c->SOrderBy = u"typ"_s;
    // A free list: a type nobody used yet is a new type, not an error.
    c->SSearchIfFound = false;
    c->SNotFoundErrorText = 0;
    c->setMaxLength(25);
    return c;
}

TIBComboBox* StavCombo(fb::Database& db, QWidget* parent, bool withFilterCodes)
{
    auto* c = new TIBComboBox(parent);
    c->Database = &db;
    c->setSAutoAppend(true);
    c->STableName = u"ponuky"_s;
    c->SAppendFromField = u"text"_s;
    c->SKeyField = u"cislo"_s;
    c->SWhere = withFilterCodes ? u"zaradenie='stav'"_s : u"zaradenie='stav' and cislo<10"_s;
    c->SOrderBy = u"poradie,text"_s;
    c->setMaxLength(50);
    return c;
}

} // namespace modules::orders
