/*
 * Creates TIBComboBox boxes for two kinds of lookup source. Each sets the database pointer, the
 * source table, the field shown and appended, the row filter and the order. IndexedValuesCombo
 * reuses DistinctValuesCombo and passes a procedure call where the table name goes. Each box is a
 * child of parent, or ownerless when parent is null.
 */
#include "framework/forms/value_combos.h"

#include "controls/lookup_combo_box.h"

namespace framework {

TIBComboBox* ValueListCombo(fb::Database& db, const QString& zaradenie, const QString& condition, int maxLength,
                            QWidget* parent)
{
    auto* c = new TIBComboBox(parent);
    c->Database = &db;
    c->setSAutoAppend(true);
    c->STableName = QStringLiteral("ponuky");
    c->SAppendFromField = QStringLiteral("text");
    c->SKeyField = QStringLiteral("cislo");
    QString quoted = zaradenie;
    // Doubling single quotes keeps zaradenie inside the SQL literal. O'K becomes 'O''K'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    c->SWhere = QStringLiteral("zaradenie='%1'").arg(quoted);
    if (!condition.isEmpty())
        c->SWhere += QStringLiteral(" and ") + condition;
    c->SOrderBy = QStringLiteral("poradie,text");
    c->setMaxLength(maxLength);
    return c;
}

TIBComboBox* DistinctValuesCombo(fb::Database& db, const QString& table, const QString& column, int maxLength,
                                 const QString& condition, QWidget* parent)
{
    auto* c = new TIBComboBox(parent);
    c->Database = &db;
    c->setSAutoAppend(true);
    c->STableName = table;
    c->SAppendFromField = column;
    // distinct and ordering by the column itself give each typed value once, in sorted order.
    // cislo and poradie play no part here.
    c->SDistinct = true;
    c->SOrderBy = column;
    c->SWhere = condition;
    c->SSearchIfFound = false;
    c->SNotFoundErrorText = 0;
    c->setMaxLength(maxLength);
    return c;
}

TIBComboBox* IndexedValuesCombo(fb::Database& db, const QString& table, const QString& column, int maxLength,
                                QWidget* parent)
{
    // The procedure steps in byte order; distinct then merges what the
    // column's own collation holds equal, on a handful of rows.
    return DistinctValuesCombo(db, QStringLiteral("hodnoty_stlpca('%1','%2')").arg(table, column),
                               QStringLiteral("hodnota"), maxLength, {}, parent);
}

} // namespace framework
