/*
 * Maps icon numbers to standard tooltip texts and puts them on toolbar buttons. StandardHint
 * chooses its table by set, because the same number means a different icon in the large and small
 * sets. NastavHinty reads each action's icon number through TKvoToolBar::ImageIndex and fills only
 * empty tooltips. A hint given to AddButton therefore stays.
 */
#include "framework/forms/toolbar_hints.h"

#include "framework/forms/toolbar_icons.h"

#include <QAction>

QString StandardHint(bool smallSet, int imageIndex)
{
    const QString add = QStringLiteral("Pridanie záznamu (P,F2)");
    const QString edit = QStringLiteral("Oprava záznamu (O,F4)");
    const QString del = QStringLiteral("Vymazanie záznamu (DELETE,F8)");
    const QString refresh = QStringLiteral("Obnovenie zobrazenia (R)");
    const QString markedOnly =
        QStringLiteral("Zobraz len označené záznamy alebo zobraz všetky záznamy (neber do úvahy označenie záznamu) (/,*)");
    const QString markAll = QStringLiteral("Označ všetky záznamy (+)");
    const QString unmarkAll = QStringLiteral("Odznač všetky záznamy (-)");
    const QString cancelFilter = QStringLiteral("Zruš nadefinovaný filter (X)");
    const QString sum = QStringLiteral("Súčet hodnôt zobrazený v spodnom riadku (S)");
    // The small set numbers its icons differently. Small 5 is add, while large 5 is ascending.
    // Small 0 to 2 (OK, cancel, next) have no hint and get the default empty text.
    if (smallSet) {
        switch (imageIndex) {
        case 3: return cancelFilter;
        case 4: return refresh;
        case 5: return add;
        case 6: return edit;
        case 7: return del;
        case 8: return QStringLiteral("Vykonaj");
        case 9: return sum;
        // Both states of the marked-only toggle share one hint, since the button switches between
        // the two icons. Large 5/6 and 7/8 do the same.
        case 10:
        case 11: return markedOnly;
        case 12: return markAll;
        case 13: return unmarkAll;
        default: return {};
        }
    }
    switch (imageIndex) {
    case 0: return add;
    case 1: return edit;
    case 2: return del;
    case 3: return QStringLiteral("Tlač (T)");
    case 4: return refresh;
    case 5:
    case 6: return QStringLiteral("Zmena smeru zotriedenia (A)");
    case 7:
    case 8: return markedOnly;
    case 9: return markAll;
    case 10: return unmarkAll;
    case 11: return QStringLiteral("Ukáž záznam");
    case 12: return QStringLiteral("Informácie (I)");
    case 13: return QStringLiteral("Opakuj");
    case 14: return QStringLiteral("Kópia záznamu (K,F5)");
    case 15: return QStringLiteral("Ulož na disk");
    case 16: return QStringLiteral("Hľadaj v aktuálnom stĺpci (V)");
    case 17: return QStringLiteral("Filtrovanie záznamov (F)");
    case 18: return cancelFilter;
    // Large 19 and 21 to 25 fall through to the default and get no tooltip.
    case 20: return sum;
    case 26: return QStringLiteral("Služby");
    default: return {};
    }
}

void NastavHinty(TKvoToolBar* toolbar)
{
    // A toolbar without icons is left untouched, including ShowHint.
    if (toolbar->Images() == framework::TImageList::None)
        return;
    const bool smallSet = toolbar->Images() == framework::TImageList::Small;
    toolbar->ShowHint = true;
    for (QAction* a : toolbar->actions()) {
        // A tooltip of only spaces counts as empty and is replaced.
        if (a->isSeparator() || !a->toolTip().trimmed().isEmpty())
            continue;
        // An action without an icon number gets -1 here, falls to the default case and keeps its
        // empty tooltip.
        const QString hint = StandardHint(smallSet, TKvoToolBar::ImageIndex(a));
        if (!hint.isEmpty())
            a->setToolTip(hint);
    }
}
