// The one face every data-entry control shows the forms: each kind's value in
// and out, emptying, the read-only switch of a viewed form, the required
// state and whether the form's check asks it.
#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/data_control.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/time_edit.h"
#include "controls/validated_edit.h"
#include "tests/controls/form_fixture.h"
#include "tests/support/test_database.h"

#include <QLineEdit>

#include <optional>

using namespace controls_test;
using controls::DataKind;

namespace {

class DataControlTest;

struct KindCase {
    const char* name;
    std::function<QWidget*(DataControlTest&)> make;
    DataKind kind;
    QVariant value;          // a value of the kind
    QVariant cleared;        // the value after Clear
    bool emptyWhenCleared;   // IsEmpty after Clear
    bool readOnlyWhenViewed; // setViewOnly makes it read-only ...
    bool enabledWhenViewed;  // ... and leaves it enabled
    bool requirable;         // Required() follows setRequired
    bool requiredEmptyFails; // IsError of an empty required control
    bool inFormCheck;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

class DataControlTest : public FormFixture, public ::testing::WithParamInterface<KindCase> {
public:
    // The customers a combo box picks from; the database only where a case needs it.
    TIBComboBox* customer()
    {
        if (!m_db) {
            m_db.emplace();
            m_db->exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (7, 'Žilinská a.s.')"));
        }
        auto* c = new TIBComboBox;
        c->Database = &m_db->db();
        c->setSAutoAppend(true);
        c->STableName = QStringLiteral("adresar");
        c->SAppendFromField = QStringLiteral("nazov_uplny");
        c->SKeyField = QStringLiteral("jedin");
        return c;
    }

protected:
    // The control of the case in the form, seen through its data face.
    controls::DataControl* make()
    {
        widget = add(GetParam().make(*this));
        controls::DataControl* c = controls::dataControl(widget);
        EXPECT_NE(c, nullptr) << "every control of the family is a data control";
        return c;
    }

    QWidget* widget = nullptr;

private:
    std::optional<testsupport::TestDatabase> m_db;
};

TEST_P(DataControlTest, ValueAndTextRoundTripAndClearEmpties)
{
    const KindCase& k = GetParam();
    controls::DataControl* c = make();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->dataKind(), k.kind);

    c->setDataValue(k.value);
    EXPECT_EQ(c->dataValue(), k.value);
    EXPECT_FALSE(c->IsEmpty());

    const QString text = c->dataText();
    EXPECT_FALSE(text.isEmpty());
    c->Clear();
    EXPECT_EQ(c->dataValue(), k.cleared);
    EXPECT_EQ(c->IsEmpty(), k.emptyWhenCleared);

    // A column bound by its text gives back what it was given.
    c->setDataText(text);
    EXPECT_EQ(c->dataText(), text);
    if (k.kind != DataKind::Key) {
        EXPECT_EQ(c->dataValue(), k.value);
    }

    c->setDataValue(k.value);
    c->setDataValue(QVariant());
    EXPECT_EQ(c->dataValue(), k.cleared) << "a null value empties the control";
}

TEST_P(DataControlTest, AViewedFormLocksEachKindItsOwnWay)
{
    const KindCase& k = GetParam();
    controls::DataControl* c = make();
    ASSERT_NE(c, nullptr);
    show();
    EXPECT_FALSE(c->ReadOnly());

    c->setViewOnly();
    EXPECT_EQ(c->ReadOnly(), k.readOnlyWhenViewed);
    EXPECT_EQ(widget->isEnabled(), k.enabledWhenViewed);

    // Switched directly, every kind becomes read-only and back.
    c->setReadOnly(true);
    EXPECT_TRUE(c->ReadOnly());
    c->setReadOnly(false);
    EXPECT_FALSE(c->ReadOnly());
    EXPECT_TRUE(widget->isEnabled());
}

TEST_P(DataControlTest, RequiredAndTheFormsCheck)
{
    const KindCase& k = GetParam();
    controls::DataControl* c = make();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->InFormCheck(), k.inFormCheck);
    EXPECT_FALSE(c->Required());
    c->setRequired(true);
    EXPECT_EQ(c->Required(), k.requirable);

    show();
    c->Clear();
    EXPECT_EQ(c->IsError(), k.requiredEmptyFails);
    EXPECT_EQ(presenter.empty(), !k.requiredEmptyFails);
    if (k.requiredEmptyFails) {
        EXPECT_TRUE(widget->hasFocus()) << "a failed check takes the focus";
    }
}

template <class T>
std::function<QWidget*(DataControlTest&)> plain()
{
    return [](DataControlTest&) -> QWidget* { return new T; };
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DataControlTest,
    ::testing::Values(
        KindCase{"TIBEdit", plain<TIBEdit>(), DataKind::Text, QStringLiteral("Žilinská a.s."), QString(), true, true,
                 true, true, true, true},
        KindCase{"TIBMemo", plain<TIBMemo>(), DataKind::Text, QStringLiteral("prvý riadok\ndruhý riadok"), QString(),
                 true, true, true, false, false, false},
        KindCase{"TIBDate", plain<TIBDate>(), DataKind::Date, QDate(2024, 3, 5), QVariant(), true, true, true, true,
                 true, true},
        // Its own checks run on leaving; the form's check does not ask it, and viewing leaves it alone.
        KindCase{"TIBTime", plain<TIBTime>(), DataKind::Time, QTime(10, 30), QVariant(), true, false, true, true, true,
                 false},
        // Required is its colour only; an emptied field holds its lower bound.
        KindCase{"TIBCurrencyEdit", plain<TIBCurrencyEdit>(), DataKind::Number, 1234567.89, 0.0, false, true, true,
                 true, false, true},
        KindCase{"TIBComboBox", [](DataControlTest& t) -> QWidget* { return t.customer(); }, DataKind::Key, 7,
                 QVariant(), true, true, true, true, true, true},
        KindCase{"TIBCheckBox", plain<TIBCheckBox>(), DataKind::Flag, 1, 0, true, true, false, false, false, false}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(DataControlFace, APlainQtWidgetHasNone)
{
    QLineEdit plainEdit;
    EXPECT_EQ(controls::dataControl(&plainEdit), nullptr);
    EXPECT_EQ(controls::dataControl(nullptr), nullptr);
}

TEST(DataControlFace, ACheckBoxTakesABooleanAndTheCurrencyEditEitherSeparator)
{
    TIBCheckBox check;
    check.setDataValue(true);
    EXPECT_EQ(check.dataValue(), QVariant(1));
    TIBCurrencyEdit money;
    money.setDataValue(QStringLiteral("12,5"));
    EXPECT_EQ(money.dataValue(), QVariant(12.5));
    money.setDataValue(QStringLiteral("0.07"));
    EXPECT_EQ(money.dataValue(), QVariant(0.07));
}

} // namespace
