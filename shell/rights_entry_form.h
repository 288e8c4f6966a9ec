#pragma once

// TfrmNPristupyPridaj: the rights of one workstation added, corrected or
// viewed: its computer name and one box per right in thirteen groups.

#include "core/access_rights.h"
#include "framework/forms/entry_form.h"

#include <array>
#include <functional>
#include <vector>

namespace shell {

// A group of boxes: its title and its rights, SELECT first.
struct RightsGroup {
    const char* title;
    TPravo first;
    int count;  // 4; 2 for the settings (SELECT, UPDATE)
};

// The thirteen groups in tab order.
const std::vector<RightsGroup>& rightsGroups();

// A pristupy row as the lock-out check sees it.
struct RightsRow {
    qint64 jedin = 0;
    QString computerName;
    bool pristupyUpdate = false;
};

// Whether the workstation computerName may change rights with these rows, by
// the rule the program starts with: no rows grant everything, else its own row
// decides and without one it has nothing.
bool MayChangeRights(const std::vector<RightsRow>& rows, const QString& computerName);

// Whether writing row over rows (a new row when its key is not among them)
// takes the right to change rights from computerName, or from every workstation.
bool LocksOut(const std::vector<RightsRow>& rows, const RightsRow& row, const QString& computerName);
// The same for deleting the rows with these keys.
bool DeleteLocksOut(const std::vector<RightsRow>& rows, const QList<qint64>& keys, const QString& computerName);

// The rows as stored now; false when reading them failed (reported).
bool ReadRightsRows(fb::Database& database, std::vector<RightsRow>& rows);

// Asks before this computer locks itself out (No the default); true on Yes.
bool ConfirmLockOut();

} // namespace shell

class TfrmNPristupyPridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmNPristupyPridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBEdit* eComputerName;
    TKvoBtn* btnOznacVsetkyS;
    TKvoBtn* btnOdznacVsetky;
    std::array<TIBCheckBox*, kPocetPrav> boxes{};

    TIBCheckBox* box(TPravo pravo) const { return boxes[size_t(pravo)]; }

    // This computer's name; tests give another.
    std::function<QString()> ThisComputer;

    // This computer's name as start-up matches it, upper-cased, selected.
    void eComputerNameButtonClick();
    void btnOznacVsetkySClick();
    void btnOdznacVsetkyClick();

protected:
    bool CheckControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkAll(bool on);
};
