#pragma once

// The options all workstations share, rows of table nastavenia, read once
// after connecting into ProgramSettings.

#include <QString>

#include <array>

namespace fb {
class Query;
}

struct TProgramSettings {
    bool OBJEDNAVKY_DESC = false;
    bool VYR_CISLA_DESC = false;
    int VYR_CISLA_POCETDNI = 0;
    int VYR_CISLA_TYPDNI = 0;
    bool REKLAMACIE_DESC = false;
    bool REKLAMACIE_PRENASAT_VC = false;
    int REKLAMACIE_DATUM_PREDPOKLADANY = 0;
    bool REKLAMACIE_VYROBOK_COMBO = false;
    bool REKLAMACIE_TLACIT_DRUHU_STRANU = false;
    bool SERVIS_DESC = false;
    int SERVIS_DATUM_PREDPOKLADANY = 0;
    bool SERVIS_VYROBOK_COMBO = false;
    bool VYKONY_DESC = false;
    bool DENNIK_DESC = false;
    bool POSTA_DESC = false;
    bool POSTA_ZAEVIDOVAL_VISIBLE = false;
    bool POSTA_ZAEVIDOVAL_REQUIRED = false;
    bool POSTA_SPOSOB_ODOSLANIA_VISIBLE = false;
    bool POSTA_SPOSOB_ODOSLANIA_REQUIRED = false;
    bool POSTA_NASE_ODDELENIE_VISIBLE = false;
    bool POSTA_NASE_ODDELENIE_REQUIRED = false;
    bool POSTA_STAV_ODOSLANIA_VISIBLE = false;
    bool POSTA_STAV_ODOSLANIA_REQUIRED = false;
    // Days a complaint may take by law; this default holds while nastavenia has no row.
    int REKLAMACIE_LEHOTA_DNI = 30;

    bool operator==(const TProgramSettings&) const = default;
};

// One settings key: its name in nastavenia and its field. Exactly one of the
// two members is set: booleans are read with NastaveniaBooleanRead, numbers
// with NastaveniaExtendedRead.
struct SettingsKey {
    const char* key;
    bool TProgramSettings::*flag;
    int TProgramSettings::*number;
};

// The keys in the order of reading and of saving. A number without its row
// reads as its field's default in TProgramSettings.
const std::array<SettingsKey, 24>& settingsKeys();

// The program's settings, filled once after connecting (and by the settings window).
extern TProgramSettings ProgramSettings;

// "select cislo from nastavenia where premenna=:PREMENNA" on ibs (whose
// transaction the caller started): true exactly when a row holds 1.
bool NastaveniaBooleanRead(fb::Query& ibs, const QString& key);
// The same query: the row's cislo as a real number, 0 without a row.
double NastaveniaExtendedRead(fb::Query& ibs, const QString& key);
// The same with the value a missing row (or an empty cislo) stands for.
double NastaveniaExtendedRead(fb::Query& ibs, const QString& key, double absent);
// What a number key reads as while nastavenia has no row for it (0 for a flag).
double SettingAbsentValue(const QString& key);

// The reads in order into settings. A read that fails throws and leaves
// the fields not yet read as they were.
void NacitajNastavenia(fb::Query& ibs, TProgramSettings& settings);
