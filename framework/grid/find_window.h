#pragma once

// TfrmDBGridKvoFind: the incremental search of a record grid, on the active
// column. Typing moves the grid to the first matching row; the box is aqua while
// something matches and turns red (with a sound) when nothing does.

#include <QDate>
#include <QDialog>
#include <QPointer>

class QDateEdit;
class QLineEdit;
class QStackedWidget;
class TDbGridKvo;

namespace framework {
// "<program folder>/Sounds/Oops.wav" (an installed copy: in its shared files):
// played when a search finds nothing.
QString oopsSoundPath();
} // namespace framework

class TfrmDBGridKvoFind : public QDialog {
    Q_OBJECT

public:
    enum Page { TextPage, DatePage };

    // field: the data-set field searched.
    TfrmDBGridKvoFind(TDbGridKvo* grid, int field, Page page, const QString& findBy);
    ~TfrmDBGridKvoFind() override;

    Page page() const { return m_page; }
    bool found() const { return m_found; }
    // The colour the search box shows now (aqua or red).
    QColor boxColor() const { return m_boxColor; }

    // The text typed so far: one for the whole program, emptied whenever a find
    // window opens.
    static QString rememberedText();
    // "Software\Vermo\TfrmDBGridKvoFind"
    static QString geometryKey();

    QLineEdit* eHladaj = nullptr;
    QDateEdit* eDatum = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void eHladajChange(const QString& text);
    void eDatumChange(const QDate& date);
    int searchText(int from, const QString& text) const;
    void showResult(bool found, bool blank);
    void setBoxColor(const QColor& color);
    bool handleKey(QKeyEvent* event);

    QPointer<TDbGridKvo> m_grid;
    int m_field;
    Page m_page;
    QStackedWidget* m_pages = nullptr;
    bool m_found = false;
    QColor m_boxColor;
};
