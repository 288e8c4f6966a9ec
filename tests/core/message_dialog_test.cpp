// The real dialogs behind the presenter: remembered position, colours, buttons.
#include "core/message_dialog.h"

#include "platform/user_store.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Each test gets its own UserStore file in a fresh temporary folder, so a dialog position stored
// by one test is not seen by the next.
class RealDialogs : public ::testing::Test {
protected:
    void SetUp() override { platform::UserStore::setFileName(dir.filePath(QStringLiteral("user.ini"))); }
    void TearDown() override { platform::UserStore::setFileName(QString()); }

    // Shows a message; while it is open, `whileOpen` gets the dialog and closes it.
    int showAndHandle(MessageRequest::Style style, const std::function<void(QMessageBox*)>& whileOpen)
    {
        // The zero-delay timer fires only once presenter.show is running the dialog's event loop,
        // so the callback finds the box as the active modal widget. The test relies on the
        // callback to close it so that show can return.
        QTimer::singleShot(0, [whileOpen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            whileOpen(box);
        });
        core::DialogPresenter presenter;
        MessageRequest r;
        r.style = style;
        // The text uses \r\n line ends. The colour test expects the box to display them as a plain
        // \n.
        r.text = QStringLiteral("Naozaj?\r\nDruhý riadok");
        r.type = mtConfirmation;
        r.buttons = mbYes | mbNo;
        r.defaultResult = mrNo;
        return presenter.show(r);
    }

    // Matches the caption exactly, including the & mnemonic marker, and returns nullptr when no
    // button has that caption.
    static QPushButton* button(QMessageBox* box, const QString& caption)
    {
        for (QAbstractButton* b : box->buttons())
            if (b->text() == caption)
                return qobject_cast<QPushButton*>(b);
        return nullptr;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(RealDialogs, RedDialogReopensWhereItWasMoved)
{
    // The store key under which the red dialog keeps Left and Top. A fresh store starts without
    // it.
    const QString key = QStringLiteral("Software\\Vermo\\TRedMessageDlg");
    EXPECT_FALSE(platform::UserStore::contains(key, QStringLiteral("Left")));
    const int result = showAndHandle(MessageRequest::Style::Red, [](QMessageBox* box) {
        // Moving the box before clicking Yes means the position saved on close is the moved one,
        // 123 and 77.
        box->move(123, 77);
        button(box, QStringLiteral("Án&o"))->click();
    });
    EXPECT_EQ(result, mrYes);
    EXPECT_EQ(platform::UserStore::value(key, QStringLiteral("Left")).toInt(), 123);
    EXPECT_EQ(platform::UserStore::value(key, QStringLiteral("Top")).toInt(), 77);

    QPoint reopenedAt;
    // The second red dialog on the same store should open at the saved point. reject closes it
    // without choosing a button.
    showAndHandle(MessageRequest::Style::Red, [&](QMessageBox* box) {
        reopenedAt = box->pos();
        box->reject();
    });
    EXPECT_EQ(reopenedAt, QPoint(123, 77));
    // The grey dialog keeps a place of its own.
    EXPECT_FALSE(platform::UserStore::contains(QStringLiteral("Software\\Vermo\\TGrayMessageDlg"), QStringLiteral("Left")));
}

TEST_F(RealDialogs, RedIsRedWithBlackTextAndTheDefaultResultIsTheDefaultButton)
{
    int escapeResult = 0;
    escapeResult = showAndHandle(MessageRequest::Style::Red, [](QMessageBox* box) {
        EXPECT_EQ(box->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_EQ(box->palette().color(QPalette::WindowText), QColor(Qt::black));
        // The request's \r\n has arrived as \n in the box text.
        EXPECT_EQ(box->text(), QStringLiteral("Naozaj?\nDruhý riadok"));
        QPushButton* no = button(box, QStringLiteral("&Nie"));
        QPushButton* yes = button(box, QStringLiteral("Án&o"));
        ASSERT_TRUE(no && yes);
        EXPECT_TRUE(no->isDefault());
        EXPECT_FALSE(yes->isDefault());
        // The Escape result equals the request's defaultResult, mrNo, and the No button is also
        // the box's default button.
        box->reject();  // Escape
    });
    EXPECT_EQ(escapeResult, mrNo);
}

TEST_F(RealDialogs, GreyDialogKeepsStandardColours)
{
    showAndHandle(MessageRequest::Style::Gray, [](QMessageBox* box) {
        EXPECT_NE(box->palette().color(QPalette::Window), QColor(255, 0, 0));
        box->reject();
    });
    // The grey dialog writes its position under its own key, which the red test found absent.
    EXPECT_TRUE(platform::UserStore::contains(QStringLiteral("Software\\Vermo\\TGrayMessageDlg"), QStringLiteral("Top")));
}
