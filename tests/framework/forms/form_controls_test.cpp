// The form check and the read-only switch.
#include "framework/forms/form_controls.h"

#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/time_edit.h"
#include "tests/framework/forms/list_window_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace formstest;

namespace {

// An empty subclass that runs these tests under the FormControls name on top of ListFixture.
class FormControls : public ListFixture {};

// --- HasError ---

class CheckForm : public QWidget {};

// HasError reports one error with code 1001 and focuses the first failing control. It skips hidden
// and time controls, and an explicit list order overrides the form's child order.
TEST_F(FormControls, HasErrorStopsAtTheFirstFailingControlInCreationOrder)
{
    CheckForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* time = new TIBTime;
    time->setRequired(true);  // not asked
    auto* second = new TIBEdit;
    auto* first = new TIBEdit;
    // Created second-then-first, laid out the other way round: creation order counts.
    second->setParent(&form);
    // Second gets its parent before first, so it comes first among the form's children even though
    // first is laid out above it.
    first->setParent(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(time);
    // This hidden required edit stays empty, and the second HasError call shows that it never
    // counts.
    auto* hidden = new TIBEdit(&form);
    hidden->setRequired(true);
    hidden->hide();
    second->setRequired(true);
    first->setRequired(true);
    activate(&form);

    EXPECT_TRUE(HasError(&form));
    // Two fields fail, yet only one message appears, because the check stops at the first failing
    // control.
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().code, 1001);
    // Focus goes to second because it joined the form first, not because of its place in the
    // layout.
    EXPECT_EQ(QApplication::focusWidget(), second);

    second->setText(QStringLiteral("x"));
    first->setText(QStringLiteral("y"));
    // Cleared here so the next check proves that no message is presented at all.
    presenter.clear();
    EXPECT_FALSE(HasError(&form)) << "hidden and time controls are not asked";
    EXPECT_TRUE(presenter.empty());

    // A given order wins over the creation order.
    auto* plain = new QLineEdit(&form);
    layout->addWidget(plain);
    plain->show();
    // Focus moves to an unrelated edit, so the next focus check shows that HasError itself moved
    // it.
    plain->setFocus();
    first->clear();
    second->clear();
    // In this explicit list, first is checked before second, which reverses the form's child
    // order.
    EXPECT_TRUE(HasError(QList<QWidget*>{first, second}));
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// Each control type is tested alone in a fresh form. A message is expected only for the types that
// HasError asks.
TEST_F(FormControls, HasErrorAsksTheDateComboCurrencyAndTextFieldsOnly)
{
    // Each alone in a form, empty and required (the currency edit refusing 0).
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        bool asked;
    };
    const Case cases[] = {
        {"TIBEdit", [] { auto* e = new TIBEdit; e->setRequired(true); return static_cast<QWidget*>(e); }, true},
        {"TIBComboBox", [] { auto* c = new TIBComboBox; c->setRequired(true); return static_cast<QWidget*>(c); }, true},
        {"TIBDate",
         [] {
             auto* d = new TIBDate;
             d->setRequired(true);
             d->Clear();
             return static_cast<QWidget*>(d);
         },
         true},
        {"TIBCurrencyEdit",
         [] {
             auto* m = new TIBCurrencyEdit;
             // There is no required flag here: the currency edit fails because it refuses a zero
             // value.
             m->AllowZero = false;
             return static_cast<QWidget*>(m);
         },
         true},
        {"TIBTime",
         [] {
             auto* t = new TIBTime;
             t->setRequired(true);
             t->Clear();
             return static_cast<QWidget*>(t);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckForm form;
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(c.make());
        activate(&form);
        // Cleared after activate, so only messages from HasError are counted.
        presenter.clear();
        EXPECT_EQ(HasError(&form), c.asked);
        // A message must appear exactly when the control is asked.
        EXPECT_EQ(presenter.empty(), !c.asked);
    }
}

// --- CompSetReadOnly ---

TEST_F(FormControls, CompSetReadOnlyLocksTheControlsButNotTheClosingButtons)
{
    // CompSetReadOnly locks each kind of control in its own way. Some become read-only, some are
    // disabled and some are hidden, while named closing buttons are handled separately.
    CheckForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new TIBEdit;
    edit->setButtonVisible(true);
    auto* combo = new TIBComboBox;
    auto* money = new TIBCurrencyEdit;
    auto* date = new TIBDate;
    auto* memo = new TIBMemo;
    auto* plainMemo = new QPlainTextEdit;
    auto* check = new TIBCheckBox(QStringLiteral("Príznak:"));
    auto* time = new TIBTime;
    auto* pick = new QToolButton;
    auto* other = new TKvoBtn(QStringLiteral("Iné"));
    QList<TKvoBtn*> closing;
    // Only TKvoBtn objects with these names count as closing buttons, while the unnamed one
    // labelled "Iné" is disabled like any other.
    for (const char* name : {"btnDalsi", "btnZapis", "btnNezapis"}) {
        closing << new TKvoBtn;
        closing.last()->setObjectName(QString::fromLatin1(name));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edit, combo, money, date, memo, plainMemo, check, time, pick, other})
        layout->addWidget(w);
    for (TKvoBtn* b : closing)
        layout->addWidget(b);
    activate(&form);

    CompSetReadOnly(&form);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_TRUE(edit->button()->isHidden()) << "the edit's own button follows its read-only state";
    EXPECT_TRUE(combo->ReadOnly());
    EXPECT_TRUE(money->ReadOnly());
    EXPECT_TRUE(date->ReadOnly());
    EXPECT_TRUE(memo->ReadOnly());
    // The plain text edit is locked by disabling it, not through a read-only state.
    EXPECT_FALSE(plainMemo->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(time->ReadOnly()) << "time edits are left as they are";
    // The tool button is hidden instead of disabled.
    EXPECT_TRUE(pick->isHidden());
    EXPECT_FALSE(other->isEnabled());
    // btnDalsi stays enabled and btnZapis stays enabled and visible, but btnNezapis is hidden.
    EXPECT_TRUE(closing[0]->isEnabled());
    EXPECT_TRUE(closing[1]->isEnabled());
    EXPECT_FALSE(closing[1]->isHidden());
    EXPECT_TRUE(closing[2]->isHidden());
}

} // namespace
