/*
 * Reads the shared options from table nastavenia into TProgramSettings, one query per key.
 * settingsKeys is the one table of key names and member pointers. NacitajNastavenia walks it and,
 * depending on which pointer is set, reads a flag through NastaveniaBooleanRead or a number
 * through NastaveniaExtendedRead, whose fallback comes from SettingAbsentValue. Both reads share
 * selectKey and leave ibs closed, so one query can serve every key in turn.
 */
#include "core/settings_store.h"

#include "platform/fb/query.h"

#include <cmath>

TProgramSettings ProgramSettings;

const std::array<SettingsKey, 24>& settingsKeys()
{
    using S = TProgramSettings;
    // A function-local static built on the first call and shared after it; the order of its
    // entries is the order NacitajNastavenia reads in.
    static const std::array<SettingsKey, 24> keys{{
        {"OBJEDNAVKY_DESC", &S::OBJEDNAVKY_DESC, nullptr},
        {"VYR_CISLA_DESC", &S::VYR_CISLA_DESC, nullptr},
        {"VYR_CISLA_POCETDNI", nullptr, &S::VYR_CISLA_POCETDNI},
        {"VYR_CISLA_TYPDNI", nullptr, &S::VYR_CISLA_TYPDNI},
        {"REKLAMACIE_DESC", &S::REKLAMACIE_DESC, nullptr},
        {"REKLAMACIE_PRENASAT_VC", &S::REKLAMACIE_PRENASAT_VC, nullptr},
        {"REKLAMACIE_DATUM_PREDPOKLADANY", nullptr, &S::REKLAMACIE_DATUM_PREDPOKLADANY},
        {"REKLAMACIE_VYROBOK_COMBO", &S::REKLAMACIE_VYROBOK_COMBO, nullptr},
        {"REKLAMACIE_TLACIT_DRUHU_STRANU", &S::REKLAMACIE_TLACIT_DRUHU_STRANU, nullptr},
        {"SERVIS_DESC", &S::SERVIS_DESC, nullptr},
        {"SERVIS_DATUM_PREDPOKLADANY", nullptr, &S::SERVIS_DATUM_PREDPOKLADANY},
        {"SERVIS_VYROBOK_COMBO", &S::SERVIS_VYROBOK_COMBO, nullptr},
        {"VYKONY_DESC", &S::VYKONY_DESC, nullptr},
        {"DENNIK_DESC", &S::DENNIK_DESC, nullptr},
        {"POSTA_DESC", &S::POSTA_DESC, nullptr},
        {"POSTA_ZAEVIDOVAL_VISIBLE", &S::POSTA_ZAEVIDOVAL_VISIBLE, nullptr},
        {"POSTA_ZAEVIDOVAL_REQUIRED", &S::POSTA_ZAEVIDOVAL_REQUIRED, nullptr},
        {"POSTA_SPOSOB_ODOSLANIA_VISIBLE", &S::POSTA_SPOSOB_ODOSLANIA_VISIBLE, nullptr},
        {"POSTA_SPOSOB_ODOSLANIA_REQUIRED", &S::POSTA_SPOSOB_ODOSLANIA_REQUIRED, nullptr},
        {"POSTA_NASE_ODDELENIE_VISIBLE", &S::POSTA_NASE_ODDELENIE_VISIBLE, nullptr},
        {"POSTA_NASE_ODDELENIE_REQUIRED", &S::POSTA_NASE_ODDELENIE_REQUIRED, nullptr},
        {"POSTA_STAV_ODOSLANIA_VISIBLE", &S::POSTA_STAV_ODOSLANIA_VISIBLE, nullptr},
        {"POSTA_STAV_ODOSLANIA_REQUIRED", &S::POSTA_STAV_ODOSLANIA_REQUIRED, nullptr},
        {"REKLAMACIE_LEHOTA_DNI", nullptr, &S::REKLAMACIE_LEHOTA_DNI},
    }};
    return keys;
}

namespace {

// Positions ibs on the key's row; false when there is none.
bool selectKey(fb::Query& ibs, const QString& key)
{
    // Closing first lets the same query be reused whatever state the previous read left it in.
    ibs.close();
    ibs.sql = QStringList{QStringLiteral("select cislo from nastavenia where premenna=:PREMENNA")};
    ibs.setParam(QStringLiteral("PREMENNA"), key);
    ibs.execute();
    return !ibs.eof();
}

} // namespace

bool NastaveniaBooleanRead(fb::Query& ibs, const QString& key)
{
    const bool found = selectKey(ibs, key);
    // A missing row, or any value other than 1 (such as 2), reads as false.
    const bool value = found && ibs.field(0).asInt() == 1;
    ibs.close();
    return value;
}

double NastaveniaExtendedRead(fb::Query& ibs, const QString& key)
{
    return NastaveniaExtendedRead(ibs, key, 0.0);
}

double NastaveniaExtendedRead(fb::Query& ibs, const QString& key, double absent)
{
    const bool found = selectKey(ibs, key);
    // An existing row whose cislo is null falls back to absent as well, so it reads the same as a
    // missing row.
    const double value = found && !ibs.field(0).isNull() ? ibs.field(0).asDouble() : absent;
    ibs.close();
    return value;
}

double SettingAbsentValue(const QString& key)
{
    // Default-constructed, so its fields hold the member initialisers, for example 30 for
    // REKLAMACIE_LEHOTA_DNI.
    static const TProgramSettings defaults;
    for (const SettingsKey& k : settingsKeys())
        if (k.number && key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
            return defaults.*k.number;
    // Reached for flag keys and for names not in the table.
    return 0.0;
}

void NacitajNastavenia(fb::Query& ibs, TProgramSettings& settings)
{
    for (const SettingsKey& k : settingsKeys()) {
        const QString key = QLatin1String(k.key);
        // A number is cut toward zero, so a stored 7.9 becomes 7 and -2.5 becomes -2; a missing
        // row gives the field's default.
        if (k.flag)
            settings.*k.flag = NastaveniaBooleanRead(ibs, key);
        else
            settings.*k.number = static_cast<int>(std::trunc(NastaveniaExtendedRead(ibs, key, SettingAbsentValue(key))));
    }
}
