// TIBMemo, TIBCheckBox, TKvoBtn and TZvetsovaciPanel, and the colours and
// font the validated controls share.
#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/resizable_panel.h"
#include "controls/validated_edit.h"
#include "tests/controls/form_fixture.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>

using namespace controls_test;

namespace {

// --- the shared state colours ---

struct ColourCase {
    // One control type under test: a factory plus adapters for its required and read-only setters.
    // focusColourWhenReadOnly says whether a read-only control still takes the focus colour.
    const char* name;
    std::function<QWidget*()> make;
    std::function<void(QWidget*, bool)> setRequired;
    std::function<void(QWidget*, bool)> setReadOnly;
    bool focusColourWhenReadOnly;
};

class StateColours : public FormFixture, public ::testing::WithParamInterface<ColourCase> {};

// Three controls of one type are built: plain, required and read-only. Each state colour is
// checked before and during focus, along with the shared Courier 10 font.
TEST_P(StateColours, ByStateAndFocus)
{
    const ColourCase& c = GetParam();
    QWidget* normal = add(c.make());
    QWidget* required = add(c.make());
    QWidget* readOnly = add(c.make());
    c.setRequired(required, true);
    c.setReadOnly(readOnly, true);
    show();
    EXPECT_EQ(base(normal), controls::windowColor());
    EXPECT_EQ(base(required), controls::kRequiredColor);
    EXPECT_EQ(base(readOnly), controls::buttonFaceColor());
    EXPECT_EQ(normal->font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(normal->font().pointSize(), 10);

    // The cancel button between the steps spares the empty required fields their checks.
    focus(normal);
    EXPECT_EQ(base(normal), controls::kFocusColor);
    focus(required);
    EXPECT_EQ(base(required), controls::kFocusRequiredColor);
    // The plain control loses its focus colour as soon as the focus moves on.
    EXPECT_EQ(base(normal), controls::windowColor());
    focus(btnNezapis);
    EXPECT_EQ(base(required), controls::kRequiredColor);
    focus(readOnly);
    // The edit and the date take the focus colour even when read-only. The combo and the number
    // edit keep the button-face colour.
    EXPECT_EQ(base(readOnly), c.focusColourWhenReadOnly ? controls::kFocusColor : controls::buttonFaceColor());
    focus(other);
    EXPECT_EQ(base(readOnly), controls::buttonFaceColor());

    // Switched by the form while the control has the focus.
    focus(normal);
    // The states are switched while the control is focused or just left, to check that the colour
    // is recomputed at once.
    c.setRequired(normal, true);
    EXPECT_EQ(base(normal), controls::kFocusRequiredColor);
    focus(btnNezapis);
    EXPECT_EQ(base(normal), controls::kRequiredColor);
    c.setReadOnly(normal, true);
    EXPECT_EQ(base(normal), controls::buttonFaceColor());
    // Going read-only also drops the control to ClickFocus, so Tab skips it.
    EXPECT_EQ(normal->focusPolicy(), Qt::ClickFocus) << "read-only leaves the tab order";
}

// Builds a case for a type T. Each adapter casts the QWidget back to T to reach its own setter.
// The lambdas capture nothing, so the case can be copied freely.
template <class T>
ColourCase colourCase(const char* name, bool focusWhenReadOnly)
{
    return ColourCase{name, [] { return new T; },
                      [](QWidget* w, bool on) { static_cast<T*>(w)->setRequired(on); },
                      [](QWidget* w, bool on) { static_cast<T*>(w)->setReadOnly(on); }, focusWhenReadOnly};
}

// The name generator uses each case's name so failures show the control type.
INSTANTIATE_TEST_SUITE_P(Controls, StateColours,
                         ::testing::Values(colourCase<TIBEdit>("edit", true), colourCase<TIBComboBox>("combo", false),
                                           colourCase<TIBCurrencyEdit>("number", false),
                                           colourCase<TIBDate>("date", true)),
                         [](const auto& info) { return std::string(info.param.name); });

// --- memo ---

class SmallControls : public FormFixture {};

TEST_F(SmallControls, EnterInAMemoMovesOnWithoutANewLine)
{
    auto* memo = add(new TIBMemo);
    int exits = 0;
    memo->OnExit = [&](QObject*) { ++exits; };
    show();
    focus(memo);
    EXPECT_EQ(base(memo), controls::kFocusColor);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    // Return leaves the memo like the other controls: the focus moves on, OnExit fires once, and
    // no newline is inserted.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ab"));
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(base(memo), controls::windowColor());

    focus(memo);
    memo->moveCursor(QTextCursor::End);
    // Ctrl+Return is the way to insert a line break.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("cd"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ab\ncd"));
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    // Qt reports the selection's line break as U+2029, the paragraph separator, not "\n".
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("ab\u2029cd"));
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(SmallControls, AReadOnlyMemoKeepsItsColourAndCanBeCopied)
{
    auto* memo = add(new TIBMemo);
    memo->setPlainText(QStringLiteral("poznámka"));
    memo->setReadOnly(true);
    show();
    EXPECT_EQ(base(memo), controls::buttonFaceColor());
    focus(memo);
    EXPECT_EQ(base(memo), controls::buttonFaceColor());
    // Typing changes nothing, but keyboard selection stays on so the text can be copied.
    QTest::keyClicks(memo, QStringLiteral("x"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("poznámka"));
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

// --- check box ---

TEST_F(SmallControls, KeypadDigitsToggleTheCheckBoxAndEnterFiresExitOnce)
{
    auto* box = add(new TIBCheckBox(QStringLiteral("Pridanie:")));
    int exits = 0;
    box->OnExit = [&](QObject*) { ++exits; };
    show();
    // Right-to-left layout puts the caption on the left of the indicator.
    EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft) << "the caption stands left of the box";
    focus(box);
    EXPECT_EQ(controls::backgroundOf(box, QPalette::Window), controls::kFocusColor);

    // Only keypad digits act on the box: 5 checks it and 0 clears it. The main keyboard's 5 does
    // nothing.
    QTest::keyClick(box, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(box->CheckedValue(), 1);
    QTest::keyClick(box, Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(box->CheckedValue(), 0);
    QTest::keyClick(box, Qt::Key_5);  // the main keyboard's digit
    EXPECT_EQ(box->CheckedValue(), 0);

    // Return fires OnExit once, moves the focus on and drops the focus colour.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_NE(controls::backgroundOf(box, QPalette::Window), controls::kFocusColor);

    box->setCheckedValue(1);
    EXPECT_TRUE(box->isChecked());
    // The click point comes from the style's clickable rectangle, so the click lands on the
    // indicator under any style. The click takes the value from 1 back to 0.
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.text = box->text();
    const QRect clickable = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, clickable.center());
    EXPECT_EQ(box->CheckedValue(), 0);
}

// --- button ---

TEST_F(SmallControls, TheButtonIsBoldWideAndAquaWhileFocused)
{
    int clicks = 0;
    auto* b = add(new TKvoBtn(QStringLiteral("Znovu načítaj")));
    QObject::connect(b, &QPushButton::clicked, [&] { ++clicks; });
    show();
    EXPECT_TRUE(b->font().bold());
    // The button is at least 97 pixels wide and bold.
    EXPECT_GE(b->width(), 97);
    const QColor before = controls::backgroundOf(b, QPalette::Button);
    focus(b);
    EXPECT_EQ(controls::backgroundOf(b, QPalette::Button), controls::kFocusColor);
    // Return clicks the focused button once. Leaving restores the colour it had before.
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    focus(other);
    EXPECT_EQ(controls::backgroundOf(b, QPalette::Button), before);
}

// --- resizable panel ---

class PanelTest : public FormFixture {
protected:
    // The list sits above a 60-pixel panel aligned to the bottom, with a 2-pixel drag strip. A
    // memo fills the panel through a layout. `events` records the start and end callbacks in
    // order.
    void SetUp() override
    {
        list = add(new QListWidget);
        panel = add(new TZvetsovaciPanel);
        panel->setAlign(TZvetsovaciPanel::alBottom);
        panel->setDragStripWidth(2);
        panel->setDragStripColor(Qt::red);
        panel->ResizeEnabled = true;
        panel->setFixedHeight(60);
        memo = new TIBMemo(panel);
        auto* l = new QVBoxLayout(panel);
        l->addWidget(memo);
        panel->OnStartResize = [this](QObject*) { events << QStringLiteral("start"); };
        panel->OnEndResize = [this](QObject*) { events << QStringLiteral("end"); };
        show();
    }

    void send(QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
    {
        const QPointF global = panel->mapToGlobal(QPointF(local));
        // The button is set only for press and release, as Qt mouse events expect. The event is
        // sent straight to the panel.
        QMouseEvent e(type, QPointF(local), global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(panel, &e);
    }

    // Drags the strip by dy pixels.
    void drag(int dy)
    {
        // The drag starts at the strip's vertical centre, in the middle of the panel's width.
        const QPoint start(panel->width() / 2, panel->dragStripRect().center().y());
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, start + QPoint(0, dy), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(0, dy), Qt::NoButton);
    }

    QListWidget* list = nullptr;
    TZvetsovaciPanel* panel = nullptr;
    TIBMemo* memo = nullptr;
    QStringList events;
};

TEST_F(PanelTest, DraggingTheStripUpEnlargesThePanelAndShrinksTheList)
{
    const int listHeight = list->height();
    // The strip lies inside the 1-pixel bevel on the top edge: it starts at (1, 1) and spans the
    // width minus 2.
    EXPECT_EQ(panel->dragStripRect(), QRect(1, 1, panel->width() - 2, 2)) << "inside the bevel, on the top edge";
    EXPECT_FALSE(memo->geometry().intersects(panel->dragStripRect())) << "children stay off the strip";

    // Dragging up by 40 pixels makes the panel 60 + 40 = 100. The list loses the same 40, and
    // start and end each fire once.
    drag(-40);
    EXPECT_EQ(panel->height(), 100);
    EXPECT_EQ(list->height(), listHeight - 40);
    EXPECT_EQ(events, (QStringList{QStringLiteral("start"), QStringLiteral("end")}));

    drag(-1000);
    EXPECT_EQ(panel->height(), 100) << "beyond the top of the window nothing happens";
    // Dragging down by 96 would leave 4 pixels, which is twice the bevel plus the strip (1 + 1 +
    // 2), and is refused. A drag of 95 leaves 5 and is accepted.
    drag(96);
    EXPECT_EQ(panel->height(), 100) << "nor to twice the bevel plus the strip";
    drag(95);
    EXPECT_EQ(panel->height(), 5);
}

TEST_F(PanelTest, TheFormMayChangeTheNewSizeAndTheCursorMarksTheStrip)
{
    // OnPanelResize gets the new size by reference and may change it. Here the 100 the drag asks
    // for is capped to 80.
    panel->OnPanelResize = [](QObject*, int& size) { size = qMin(size, 80); };
    drag(-40);
    EXPECT_EQ(panel->height(), 80);

    // Moving over the strip without a button shows the vertical split cursor. Moving elsewhere in
    // the panel shows the arrow.
    send(QEvent::MouseMove, QPoint(10, panel->dragStripRect().center().y()), Qt::NoButton);
    EXPECT_EQ(panel->cursor().shape(), Qt::SplitVCursor);
    send(QEvent::MouseMove, QPoint(10, 30), Qt::NoButton);
    EXPECT_EQ(panel->cursor().shape(), Qt::ArrowCursor);

    // With ResizeEnabled off, dragging leaves the height at 80.
    panel->ResizeEnabled = false;
    drag(-10);
    EXPECT_EQ(panel->height(), 80);
}

} // namespace
