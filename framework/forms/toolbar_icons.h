#pragma once

// The toolbars of the list windows and their two icon sets, drawn by the
// program itself. Buttons are known by their icon number: the tooltips of
// NastavHinty and the two toggles (direction 5/6, marked-only 7/8) go by it.
//
// Large set (toolbars), 0..26: 0 add, 1 edit, 2 delete, 3 print, 4 refresh,
// 5 ascending, 6 descending, 7 marked-only off, 8 marked-only on, 9 mark all,
// 10 unmark all, 11 show record, 12 information, 13 repeat, 14 copy, 15 save
// to disk, 16 find, 17 filter, 18 cancel filter, 19 close, 20 sum, 21 calendar,
// 22 archive, 23 mail, 24 lock, 25 settings, 26 services.
// Small set (buttons of panels and forms), 0..13: 0 OK, 1 cancel, 2 next,
// 3 cancel filter, 4 refresh, 5 add, 6 edit, 7 delete, 8 execute, 9 sum,
// 10 marked-only off, 11 marked-only on, 12 mark all, 13 unmark all.

#include <QIcon>
#include <QToolBar>

namespace framework {

enum class TImageList { None, Large, Small };

inline constexpr int kLargeIconCount = 27;
inline constexpr int kSmallIconCount = 14;

// The icon of that number; a null icon outside the set.
QIcon toolbarIcon(TImageList set, int index);
// 24×24 for the large set, 16×16 for the small one.
QSize toolbarIconSize(TImageList set);

} // namespace framework

// A toolbar whose buttons are actions carrying an icon number.
class TKvoToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit TKvoToolBar(QWidget* parent = nullptr);

    framework::TImageList Images() const { return m_images; }
    void setImages(framework::TImageList images);
    // Tooltips on; NastavHinty switches it on.
    bool ShowHint = false;

    // Adds a button named name (its object name) with the icon of that number.
    QAction* AddButton(const QString& name, int imageIndex, const QString& hint = {}, bool toggle = false);
    // The button of that name, or nullptr.
    QAction* Button(const QString& name) const;

    // The icon number of a button (-1 when it has none) and its change, which
    // redraws the button from the set it was given.
    static int ImageIndex(const QAction* button);
    static void SetImageIndex(QAction* button, int index);

private:
    framework::TImageList m_images = framework::TImageList::Large;
};
