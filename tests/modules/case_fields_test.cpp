// The fields the customer-case forms share: the day count with an empty
// date, the complaints' variant hidden without an expected date, the return
// date stored only while ticked, and the product field without its list.
#include "controls/check_box.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "modules/cases/case_fields.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The cases trace the count as whole days from the first date to the second. 28 Feb to 7 Mar 2011
// gives 7, since 2011 has no 29 February. Equal dates give 0, and a second date before the first
// gives a negative count. An empty date on either side leaves the place of %d blank instead of
// printing a number.
TEST(CaseFields, TheDayCountIsTheWholeDaysAndNothingWhileADateIsEmpty)
{
    QWidget form;
    auto* from = new TIBDate(&form);
    auto* to = new TIBDate(&form);
    auto* label = new QLabel(&form);
    // The last argument, false, picks the variant that keeps the label shown whatever the dates
    // are.
    modules::DayCountLabel count(label, from, to, u"Predpokladaný počet dní opravy: %d"_s, false, &form);
    struct Case {
        QDate from, to;
        QString text;
    } cases[] = {
        {QDate(2011, 2, 28), QDate(2011, 3, 7), u"Predpokladaný počet dní opravy: 7"_s},
        {QDate(2024, 3, 5), QDate(2024, 3, 5), u"Predpokladaný počet dní opravy: 0"_s},
        {QDate(2024, 3, 5), QDate(2024, 3, 1), u"Predpokladaný počet dní opravy: -4"_s},
        {QDate(2024, 3, 5), QDate(), u"Predpokladaný počet dní opravy: "_s},
        {QDate(), QDate(2024, 3, 5), u"Predpokladaný počet dní opravy: "_s},
    };
    for (const Case& c : cases) {
        from->setDate(c.from);
        to->setDate(c.to);
        count.Update();
        // The two dates go into the failure message, so a failing row of the table can be told
        // apart.
        EXPECT_EQ(label->text(), c.text) << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
        EXPECT_FALSE(label->isHidden()) << "this variant always shows";
    }
}

TEST(CaseFields, TheHidingVariantShowsOnlyWithAnExpectedDate)
{
    QWidget form;
    auto* from = new TIBDate(&form);
    auto* to = new TIBDate(&form);
    auto* label = new QLabel(&form);
    // With true, the label hides while the second date, the expected one, is empty.
    modules::DayCountLabel count(label, from, to, u"Predpokladaný počet dní reklamácie: %d"_s, true, &form);
    from->setDate(QDate(2024, 5, 3));
    to->setDate(QDate(2024, 5, 17));
    count.Update();
    // 3 May to 17 May 2024 is 14 days.
    EXPECT_EQ(label->text(), u"Predpokladaný počet dní reklamácie: 14"_s);
    EXPECT_FALSE(label->isHidden());
    to->Clear();
    count.Update();
    // Clearing only the expected date is enough to hide the label, even though the start date is
    // still set.
    EXPECT_TRUE(label->isHidden());
}

TEST(CaseFields, TheReturnDateShowsAndIsStoredOnlyWhileTicked)
{
    QWidget form;
    auto* box = new TIBCheckBox(&form);
    auto* label = new QLabel(&form);
    auto* date = new TIBDate(&form);
    modules::ReturnedToCustomer returned(box, label, date, &form);
    date->setDate(QDate(2024, 3, 20));
    // Sync is called by hand for the unticked start. The ticked checks below follow setChecked
    // with no Sync, so the tick itself must show the fields.
    returned.Sync();
    EXPECT_TRUE(date->isHidden());
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(returned.StoredDate().isNull()) << "a date behind an unticked box";

    box->setChecked(true);
    EXPECT_FALSE(date->isHidden());
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(returned.StoredDate().toDate(), QDate(2024, 3, 20));
    date->Clear();
    // StoredDate gives a null value both while unticked and while ticked with an empty date, so
    // only a ticked box with a date stores anything.
    EXPECT_TRUE(returned.StoredDate().isNull()) << "ticked without a date";
}

// Each row starts from a ticked box with an old date and calls Reset, so no row sees what the
// previous one left behind.
TEST(CaseFields, AReadTakesTheReturnDateOnlyForAReturnedCase)
{
    QWidget form;
    auto* box = new TIBCheckBox(&form);
    auto* date = new TIBDate(&form);
    // No label is given here, and the class is used with a null label.
    modules::ReturnedToCustomer returned(box, nullptr, date, &form);
    struct Case {
        const char* name;
        int flag;
        QVariant stored;
        QDate shown;
    } cases[] = {
        {"returned", 1, QDate(2024, 5, 20), QDate(2024, 5, 20)},
        {"returned without a date", 1, QVariant(), QDate()},
        {"not returned keeps the cleared date", 0, QDate(2024, 5, 20), QDate::currentDate()},
    };
    for (const Case& c : cases) {
        date->setDate(QDate(2020, 1, 1));
        box->setChecked(true);
        returned.Reset();
        EXPECT_FALSE(box->isChecked()) << c.name;
        EXPECT_TRUE(date->isHidden()) << c.name;
        box->setCheckedValue(c.flag);
        returned.Load(c.flag, c.stored);
        // For flag 0 the test expects today's date, neither the stored date nor the 2020 date set
        // before Reset.
        EXPECT_EQ(date->Date().toDate(), c.shown) << c.name;
        EXPECT_EQ(date->isHidden(), c.flag != 1) << c.name;
    }
}

TEST(CaseFields, TheProductFieldWithoutEarlierValuesIsPlainText)
{
    // With false the combo has no drop-down list, does not append what is typed, and showPopup
    // opens nothing. With true the first two are switched on.
    TIBComboBox combo;
    modules::OfferEarlierValues(&combo, false);
    EXPECT_FALSE(combo.DropDownList);
    EXPECT_FALSE(combo.SAutoAppend());
    combo.showPopup();
    EXPECT_FALSE(combo.popupOpen());
    modules::OfferEarlierValues(&combo, true);
    EXPECT_TRUE(combo.DropDownList);
    EXPECT_TRUE(combo.SAutoAppend());
}

} // namespace
