// The toolbar hints and icons.
#include "framework/forms/toolbar_hints.h"

#include "framework/forms/toolbar_icons.h"
#include "tests/framework/forms/list_window_fixture.h"

#include <QToolButton>

using namespace formstest;

namespace {

// Adds nothing to ListFixture.
class ToolbarHints : public ListFixture {};

// Checks each set and icon number against its standard hint. A hint given to the button is kept
// over it.
TEST_F(ToolbarHints, NastavHintyGivesTheStandardTooltipOfTheIconNumber)
{
    struct Case {
        framework::TImageList set;
        int icon;
        const char* hint;
    };
    // Icon 0 of the large set and icon 5 of the small set share "Pridanie záznamu". Large 19 and
    // small 0 have no hint, and None gives none.
    const Case cases[] = {
        {framework::TImageList::Large, 0, "Pridanie záznamu (P,F2)"},
        {framework::TImageList::Large, 2, "Vymazanie záznamu (DELETE,F8)"},
        {framework::TImageList::Large, 6, "Zmena smeru zotriedenia (A)"},
        {framework::TImageList::Large, 8,
         "Zobraz len označené záznamy alebo zobraz všetky záznamy (neber do úvahy označenie záznamu) (/,*)"},
        {framework::TImageList::Large, 14, "Kópia záznamu (K,F5)"},
        {framework::TImageList::Large, 19, ""},
        {framework::TImageList::Large, 20, "Súčet hodnôt zobrazený v spodnom riadku (S)"},
        {framework::TImageList::Large, 26, "Služby"},
        {framework::TImageList::Small, 3, "Zruš nadefinovaný filter (X)"},
        {framework::TImageList::Small, 5, "Pridanie záznamu (P,F2)"},
        {framework::TImageList::Small, 8, "Vykonaj"},
        {framework::TImageList::Small, 0, ""},
        {framework::TImageList::None, 0, ""},
    };
    for (const Case& c : cases) {
        TKvoToolBar bar;
        bar.setImages(c.set);
        QAction* button = bar.AddButton(QStringLiteral("b"), c.icon);
        // The same icon with a hint of its own. NastavHinty must keep this hint.
        QAction* own = bar.AddButton(QStringLiteral("own"), c.icon, QStringLiteral("Prepne zobrazenie do archívu"));
        NastavHinty(&bar);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint)) << int(c.set) << "/" << c.icon;
        EXPECT_EQ(own->toolTip(), QStringLiteral("Prepne zobrazenie do archívu"));
        // ShowHint is on for both image sets and off for None.
        EXPECT_EQ(bar.ShowHint, c.set != framework::TImageList::None);
    }
}

// Every number in range gives an icon. Small icons are 16 by 16, and one past the large set gives
// a null icon.
TEST_F(ToolbarHints, EveryIconNumberOfBothSetsIsDrawnAndTheToggleRedrawsIt)
{
    for (int i = 0; i < framework::kLargeIconCount; ++i)
        EXPECT_FALSE(framework::toolbarIcon(framework::TImageList::Large, i).isNull()) << i;
    for (int i = 0; i < framework::kSmallIconCount; ++i)
        EXPECT_FALSE(framework::toolbarIcon(framework::TImageList::Small, i).isNull()) << i;
    // The count itself is out of range, so the icon is null.
    EXPECT_TRUE(framework::toolbarIcon(framework::TImageList::Large, framework::kLargeIconCount).isNull());
    EXPECT_EQ(framework::toolbarIcon(framework::TImageList::Small, 0).availableSizes().first(), QSize(16, 16));

    TKvoToolBar bar;
    // Starts on icon 7. The saved cacheKey lets the test see whether the icon was rebuilt.
    QAction* toggle = bar.AddButton(QStringLiteral("btnOznacene"), 7, {}, true);
    const qint64 off = toggle->icon().cacheKey();
    TKvoToolBar::SetImageIndex(toggle, 8);
    EXPECT_EQ(TKvoToolBar::ImageIndex(toggle), 8);
    // A new cacheKey shows that SetImageIndex drew a new icon instead of only storing the number.
    EXPECT_NE(toggle->icon().cacheKey(), off);
}

} // namespace
