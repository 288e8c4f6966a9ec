// Text the database cannot hold never gets into a control, and pasted line
// breaks never get into a single-line field.
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/text_input.h"
#include "controls/validated_edit.h"
#include "tests/controls/form_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

// Each input goes through both cleaners. The single-line result turns CR LF, a tab and the two LFs
// in "a\tb\n\nc" each into one space, giving "a b c". The multi-line result keeps tabs and blank
// lines and turns CR LF into a plain LF. A BEL character is dropped by both. In the last case the
// emoji and both Chinese letters are removed, so "Mesto 😀 中文" leaves "Mesto  " with its two
// spaces.
TEST(TextInput, SingleLineAndMemoCleaning)
{
    // refused holds only the first character a cleaner dropped. It is empty when nothing was
    // dropped, so the last case reports "😀" even though the Chinese letters went too.
    struct Case {
        QString in;
        QString single;
        QString multi;
        QString refused;
    } cases[] = {
        {u"Mesto € Ł ň"_s, u"Mesto € Ł ň"_s, u"Mesto € Ł ň"_s, {}},
        {u"0905\r\n123"_s, u"0905 123"_s, u"0905\n123"_s, {}},
        {u"a\tb\n\nc"_s, u"a b c"_s, u"a\tb\n\nc"_s, {}},
        {u"bell\x07 end"_s, u"bell end"_s, u"bell end"_s, {}},
        {u"Mesto 😀 中文"_s, u"Mesto  "_s, u"Mesto  "_s, u"😀"_s},
    };
    for (const Case& c : cases) {
        const controls::CleanedText s = controls::CleanSingleLine(c.in);
        EXPECT_EQ(s.text, c.single) << c.in.toStdString();
        EXPECT_EQ(s.refused, c.refused) << c.in.toStdString();
        EXPECT_EQ(controls::CleanMultiLine(c.in).text, c.multi) << c.in.toStdString();
    }
}

class TextControls : public controls_test::FormFixture {};

// The same typed and pasted checks run over a plain edit, a memo and the combo's line edit, so
// every kind of text control must refuse in the same way.
TEST_F(TextControls, AnUnencodableCharacterIsRefusedWithTheMessageAndTheFocusStays)
{
    auto* edit = add(new TIBEdit);
    auto* memo = add(new TIBMemo);
    // The lookup combo box of the forms, and one that only offers typed values.
    auto* combo = add(new TIBComboBox);
    combo->setObjectName(u"eDBTyp"_s);
    combo->setAutoComplete(true);
    combo->addItems({u"oprava"_s, u"objednávka"_s});
    show();
    struct Target {
        QWidget* widget;
        std::function<QString()> text;
        std::function<void()> paste;
    } targets[] = {
        {edit, [edit] { return edit->text(); }, [edit] { edit->paste(); }},
        {memo, [memo] { return memo->toPlainText(); }, [memo] { memo->paste(); }},
        {combo, [combo] { return combo->currentText(); }, [combo] { combo->lineEdit()->paste(); }},
    };
    for (const Target& t : targets) {
        const std::string name = t.widget->metaObject()->className();
        // Typed at the keyboard.
        presenter.clear();
        focus(t.widget);
        controls_test::typeText(t.widget, u"ňa"_s);
        // A key event whose text is a character the code page cannot hold. The control must keep
        // "ňa" unchanged and show exactly one message, 1045, that quotes the character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, u"😀"_s);
        QApplication::sendEvent(t.widget, &press);
        QApplication::processEvents();
        EXPECT_EQ(t.text(), u"ňa"_s) << name;
        ASSERT_EQ(codes(), std::vector<long>{1045}) << name;
        EXPECT_TRUE(lastText().contains(u"😀"_s)) << name << " " << lastText().toStdString();
        EXPECT_TRUE(t.widget->hasFocus()) << name;

        // Pasted: the letters the code page holds stay, the rest is named.
        presenter.clear();
        // The clipboard mixes characters the code page holds (the spaces and Ł) with ones it
        // cannot hold. The paste keeps " Ł ", so the text becomes "ňa Ł ", and the single 1045
        // message names 中, the first refused letter.
        QGuiApplication::clipboard()->setText(u" Ł 中文"_s);
        t.paste();
        QApplication::processEvents();
        EXPECT_EQ(t.text(), u"ňa Ł "_s) << name;
        ASSERT_EQ(codes(), std::vector<long>{1045}) << name;
        EXPECT_TRUE(lastText().contains(u"中"_s)) << name << " " << lastText().toStdString();
        EXPECT_TRUE(t.widget->hasFocus()) << name;
    }
}

TEST_F(TextControls, PastedLinesBecomeOneLineInAFieldAndStayInAMemo)
{
    auto* edit = add(new TIBEdit);
    auto* memo = add(new TIBMemo);
    show();
    // For "0905 123\r\n456\tx", the edit turns CR LF and the tab each into one space, giving "0905
    // 123 456 x". The memo only turns CR LF into LF and keeps the tab. Nothing is refused, so no
    // message is shown.
    QGuiApplication::clipboard()->setText(u"0905 123\r\n456\tx"_s);
    focus(edit);
    edit->paste();
    EXPECT_EQ(edit->text(), u"0905 123 456 x"_s);
    focus(memo);
    memo->paste();
    EXPECT_EQ(memo->toPlainText(), u"0905 123\n456\tx"_s);
    EXPECT_TRUE(presenter.empty());
}

} // namespace
