#pragma once

// Rights are granted per workstation: the row of table pristupy whose
// computer_name is this computer's, read once after connecting.

#include <QString>

#include <array>

namespace fb {
class Query;
}

// Indexes into PristupovePrava: four per module (SELECT, INSERT, UPDATE, DELETE),
// two for the settings.
enum TPravo {
    OBJEDNAVKY_SELECT, OBJEDNAVKY_INSERT, OBJEDNAVKY_UPDATE, OBJEDNAVKY_DELETE,
    VYROBNE_CISLA_SELECT, VYROBNE_CISLA_INSERT, VYROBNE_CISLA_UPDATE, VYROBNE_CISLA_DELETE,
    REKLAMACIE_SELECT, REKLAMACIE_INSERT, REKLAMACIE_UPDATE, REKLAMACIE_DELETE,
    SERVIS_SELECT, SERVIS_INSERT, SERVIS_UPDATE, SERVIS_DELETE,
    VYKONY_SELECT, VYKONY_INSERT, VYKONY_UPDATE, VYKONY_DELETE,
    DENNIK_SELECT, DENNIK_INSERT, DENNIK_UPDATE, DENNIK_DELETE,
    DENNIK_CLENENIE_SELECT, DENNIK_CLENENIE_INSERT, DENNIK_CLENENIE_UPDATE, DENNIK_CLENENIE_DELETE,
    DRUHY_DOKLADOV_SELECT, DRUHY_DOKLADOV_INSERT, DRUHY_DOKLADOV_UPDATE, DRUHY_DOKLADOV_DELETE,
    POSTA_ZNACKY_SELECT, POSTA_ZNACKY_INSERT, POSTA_ZNACKY_UPDATE, POSTA_ZNACKY_DELETE,
    POSTA_SELECT, POSTA_INSERT, POSTA_UPDATE, POSTA_DELETE,
    ADRESAR_SELECT, ADRESAR_INSERT, ADRESAR_UPDATE, ADRESAR_DELETE,
    PRISTUPY_SELECT, PRISTUPY_INSERT, PRISTUPY_UPDATE, PRISTUPY_DELETE,
    NASTAVENIA_SELECT, NASTAVENIA_UPDATE,
};

inline constexpr int kPocetPrav = 50;
using TPristupovePrava = std::array<bool, kPocetPrav>;

// This workstation's rights: all granted from start-up until the after-connect step.
extern TPristupovePrava PristupovePrava;

// Sets every right to value.
void NastavPristupy(bool value);
void NastavPristupy(TPristupovePrava& rights, bool value);

// The pristupy column of a right (e.g. "ADRESAR_DELETE").
QString pravoColumn(TPravo pravo);

// The 50 right columns in the order the table is read and written:
// NASTAVENIA (2), PRISTUPY, ADRESAR, OBJEDNAVKY, VYROBNE_CISLA, REKLAMACIE,
// SERVIS, VYKONY, DENNIK, DENNIK_CLENENIE, DRUHY_DOKLADOV, POSTA, POSTA_ZNACKY.
const std::array<TPravo, kPocetPrav>& pravaColumnOrder();

// The after-connect read on ibs (whose transaction the caller started), for
// the computer named computerName. An empty table leaves rights as they are
// (all granted); a table without this computer's row takes every right away.
void NacitajPristupy(fb::Query& ibs, const QString& computerName, TPristupovePrava& rights);
