/*
 * Holds this workstation's rights table, maps each right to its pristupy column, and loads the
 * table after connecting. pravoColumn and pravaColumnOrder together fix the column list, so
 * NacitajPristupy can read result field i straight into rights[order[i]].
 */
#include "core/access_rights.h"

#include "platform/computer_name.h"
#include "platform/fb/query.h"

#include <QStringList>

// Starts with every right granted, so code run before the after-connect read is not blocked.
TPristupovePrava PristupovePrava = [] {
    TPristupovePrava rights;
    rights.fill(true);
    return rights;
}();

void NastavPristupy(TPristupovePrava& rights, bool value)
{
    rights.fill(value);
}

void NastavPristupy(bool value)
{
    NastavPristupy(PristupovePrava, value);
}

QString pravoColumn(TPravo pravo)
{
    static const char* const modules[] = {"OBJEDNAVKY", "VYROBNE_CISLA", "REKLAMACIE", "SERVIS",
                                          "VYKONY", "DENNIK", "DENNIK_CLENENIE", "DRUHY_DOKLADOV",
                                          "POSTA_ZNACKY", "POSTA", "ADRESAR", "PRISTUPY", "NASTAVENIA"};
    static const char* const kinds[] = {"_SELECT", "_INSERT", "_UPDATE", "_DELETE"};
    // NASTAVENIA has only SELECT and UPDATE: UPDATE is index 49, and 49 % 4 = 1 would give
    // "_INSERT", so it is named directly. Others follow the arithmetic, e.g. ADRESAR_DELETE = 43
    // gives modules[10] and kinds[3].
    if (pravo == NASTAVENIA_UPDATE)
        return QStringLiteral("NASTAVENIA_UPDATE");
    return QLatin1String(modules[pravo / 4]) + QLatin1String(kinds[pravo % 4]);
}

const std::array<TPravo, kPocetPrav>& pravaColumnOrder()
{
    static const std::array<TPravo, kPocetPrav> order = [] {
        std::array<TPravo, kPocetPrav> o{};
        int n = 0;
        o[n++] = NASTAVENIA_SELECT;
        o[n++] = NASTAVENIA_UPDATE;
        // Each module's four rights are consecutive in TPravo, so first + k for k = 0..3 yields
        // SELECT, INSERT, UPDATE, DELETE; 2 + 12 × 4 fills all 50 slots.
        for (TPravo first : {PRISTUPY_SELECT, ADRESAR_SELECT, OBJEDNAVKY_SELECT, VYROBNE_CISLA_SELECT,
                             REKLAMACIE_SELECT, SERVIS_SELECT, VYKONY_SELECT, DENNIK_SELECT, DENNIK_CLENENIE_SELECT,
                             DRUHY_DOKLADOV_SELECT, POSTA_SELECT, POSTA_ZNACKY_SELECT}) {
            for (int k = 0; k < 4; ++k)
                o[n++] = static_cast<TPravo>(first + k);
        }
        return o;
    }();
    return order;
}

void NacitajPristupy(fb::Query& ibs, const QString& computerName, TPristupovePrava& rights)
{
    ibs.close();
    ibs.sql = QStringList{QStringLiteral("select count(*) from pristupy")};
    ibs.execute();
    // An empty result counts as no rows.
    const int count = ibs.eof() ? 0 : ibs.field(0).asInt();
    ibs.close();
    // A database nobody has set rights up in works for everyone.
    if (count == 0)
        return;

    QStringList columns;
    for (TPravo p : pravaColumnOrder())
        columns << pravoColumn(p);
    // Longest name first, so when rows exist under both names only the one under the full name is
    // read.
    ibs.sql = QStringList{QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')),
                          QStringLiteral("FROM PRISTUPY WHERE COMPUTER_NAME=:COMPUTER_NAME OR COMPUTER_NAME=:FORMER_NAME"),
                          QStringLiteral("ORDER BY CHAR_LENGTH(COMPUTER_NAME) DESC")};
    // The whole name first; a row kept under the name's former cut still counts.
    const QStringList names = platform::rightsRowNames(computerName);
    ibs.setParam(QStringLiteral("COMPUTER_NAME"), names.first());
    ibs.setParam(QStringLiteral("FORMER_NAME"), names.last());
    ibs.execute();
    // No row for either name: every right is revoked.
    if (ibs.eof()) {
        NastavPristupy(rights, false);
    } else {
        const auto& order = pravaColumnOrder();
        // A null or any value other than 1 counts as denied.
        for (int i = 0; i < kPocetPrav; ++i)
            rights[order[i]] = !ibs.field(i).isNull() && ibs.field(i).asInt() == 1;
    }
    ibs.close();
}
