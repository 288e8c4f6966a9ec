/*
 * A modal template editor for a Report, with a plain-text editor, a live preview of up to three
 * pages, and trees of fields, variables and functions whose items insert markup at the cursor when
 * activated. Each edit and each resize of the preview restarts a 400 ms single-shot timer, and
 * refreshPreview then prepares a copy of the report with the edited text. m_savedText mirrors what
 * the file holds, so isModified and the star in the caption compare against the disk. done asks
 * about unsaved changes and, once the window closes, leaves the edited text in the caller's
 * report.
 */
#include "framework/report/report_designer.h"

#include "core/messages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Item data roles: the text to insert, where | marks the cursor position, and the description
// shown below the trees.
constexpr int kInsertRole = Qt::UserRole;
constexpr int kDescriptionRole = Qt::UserRole + 1;

QString typeName(const FieldInfo& f)
{
    switch (f.type) {
    case fb::FieldType::SmallInt:
    case fb::FieldType::Integer:
    // Example: an INTEGER with scale 2 is described as a number with two decimal places, and with
    // scale 0 as a whole number.
    case fb::FieldType::BigInt: return f.scale > 0 ? QStringLiteral("číslo, %1 des. miest").arg(f.scale) : QStringLiteral("celé číslo");
    case fb::FieldType::Float:
    case fb::FieldType::Double: return QStringLiteral("číslo");
    case fb::FieldType::Date: return QStringLiteral("dátum");
    case fb::FieldType::Time: return QStringLiteral("čas");
    case fb::FieldType::Timestamp: return QStringLiteral("dátum a čas");
    case fb::FieldType::Boolean: return QStringLiteral("áno/nie");
    case fb::FieldType::TextBlob: return QStringLiteral("dlhý text");
    default: return QStringLiteral("text");
    }
}

// Column 0 holds the name and both roles, column 1 the detail; the description is also used as the
// tooltip.
QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const QString& name, const QString& detail, const QString& insert,
                         const QString& description)
{
    auto* item = new QTreeWidgetItem(parent, {name, detail});
    item->setData(0, kInsertRole, insert);
    item->setData(0, kDescriptionRole, description);
    item->setToolTip(0, description);
    return item;
}

} // namespace

DesignerWindow::DesignerWindow(Report& report, QWidget* parent)
    : QDialog(parent)
    , m_report(report)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops are two space widths wide in the fixed-pitch font.
    m_editor->setTabStopDistance(m_editor->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2);
    m_editor->setPlainText(report.templateText);
    // What the file holds; a template not yet in a file counts as changed.
    m_savedText = QStringLiteral("\x01");
    // The file is read through a separate Report, so the caller's text stays as it is, and a file
    // that fails to load also counts as changed.
    if (QFileInfo::exists(report.fileName)) {
        Report onDisk;
        onDisk.fileName = report.fileName;
        m_savedText = onDisk.loadTemplate() ? onDisk.templateText : QStringLiteral("\x01");
    }

    m_preview = new QLabel(this);
    m_preview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_previewArea = new QScrollArea(this);
    m_previewArea->setBackgroundRole(QPalette::Dark);
    m_previewArea->setWidget(m_preview);
    m_previewArea->setWidgetResizable(true);


    // Each tree inserts its item's text on activation and shows the current item's description;
    // m_description already exists by the time fillLists adds items.
    auto makeTree = [this](const QString& name, const QStringList& headers) {
        auto* tree = new QTreeWidget(this);
        tree->setObjectName(name);
        tree->setHeaderLabels(headers);
        tree->setRootIsDecorated(true);
        tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        connect(tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { itemActivated(item); });
        connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
            m_description->setText(item ? item->data(0, kDescriptionRole).toString() : QString());
        });
        return tree;
    };
    m_fields = makeTree(QStringLiteral("fields"), {QStringLiteral("Pole"), QStringLiteral("Typ")});
    m_variables = makeTree(QStringLiteral("variables"), {QStringLiteral("Premenná"), QStringLiteral("Hodnota")});
    m_functions = makeTree(QStringLiteral("functions"), {QStringLiteral("Funkcia"), QStringLiteral("Popis")});
    auto* tabs = new QTabWidget(this);
    tabs->addTab(m_fields, QStringLiteral("Polia"));
    tabs->addTab(m_variables, QStringLiteral("Premenné"));
    tabs->addTab(m_functions, QStringLiteral("Funkcie"));
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(60);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(tabs);
    rightLayout->addWidget(new QLabel(QStringLiteral("Dvojklik vloží značku na miesto kurzora."), right));
    rightLayout->addWidget(m_description);

    // The text, the pages it makes, and what can go into it, side by side.
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_editor);
    split->addWidget(m_previewArea);
    split->addWidget(right);
    split->setSizes({520, 420, 260});

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setObjectName(QStringLiteral("status"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* saveButton = buttons->addButton(QStringLiteral("&Uložiť"), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("btnUloz"));
    saveButton->setShortcut(QKeySequence::Save);
    QPushButton* close = buttons->addButton(QStringLiteral("&Zavrieť"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnZavri"));
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(400);
    connect(m_timer, &QTimer::timeout, this, [this] { refreshPreview(); });
    // Typing restarts the timer, so the preview is rebuilt 400 ms after the last keystroke instead
    // of on each one.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_timer->start();
        updateCaption();
    });

    fillLists();
    updateCaption();
    resize(1200, 850);
    // The first preview is built at once; after the filter is installed, a resize only restarts
    // the timer.
    refreshPreview();
    // The pages are drawn to the preview's width, again when it changes.
    m_previewArea->viewport()->installEventFilter(this);
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_previewArea->viewport() && event->type() == QEvent::Resize)
        m_timer->start();
    // The event is passed on to QDialog, so the viewport still receives its resize.
    return QDialog::eventFilter(watched, event);
}

DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::updateCaption()
{
    setWindowTitle(QStringLiteral("Editovanie zostavy – %1%2")
                       .arg(QDir::toNativeSeparators(m_report.fileName), isModified() ? QStringLiteral(" *") : QString()));
}

bool DesignerWindow::isModified() const
{
    // A plain text comparison: undoing back to the saved text removes the star.
    return m_editor->toPlainText() != m_savedText;
}

void DesignerWindow::fillLists()
{
    // Fields of every data set under the name the template uses.
    for (const DataSource& s : m_report.dataSources) {
        if (!s.data)
            continue;
        const QString alias = m_report.aliasOf(s.name);
        // MASTER is matched without regard to case.
        const bool master = alias.compare(QLatin1String("MASTER"), Qt::CaseInsensitive) == 0;
        auto* top = new QTreeWidgetItem(m_fields, {alias, master ? QStringLiteral("údaje zostavy") : QStringLiteral("ďalšie údaje")});
        // Activating a data-set item inserts an opening and a closing section tag, with the cursor
        // on the empty line between them.
        top->setData(0, kInsertRole, QStringLiteral("{{#%1}}\n|\n{{/%1}}").arg(alias));
        top->setData(0, kDescriptionRole,
                     master ? QStringLiteral("{{#MASTER}}…{{/MASTER}} sa opakuje pre každý riadok údajov.")
                            : QStringLiteral("{{#%1}}…{{/%1}} sa opakuje pre každý riadok týchto údajov.").arg(alias));
        for (const FieldInfo& f : s.data->fields())
            addItem(top, f.name, typeName(f), QStringLiteral("{{%1}}").arg(f.name),
                    QStringLiteral("{{%1}}: pole %2 (%3)").arg(f.name, f.name, typeName(f)));
        top->setExpanded(true);
    }

    auto* builtins = new QTreeWidgetItem(m_variables, {QStringLiteral("Zostava"), QString()});
    const QList<QPair<QString, QString>> system{
        {QStringLiteral("TITLE"), QStringLiteral("názov zostavy")},
        {QStringLiteral("DATE"), QStringLiteral("dátum tlače")},
        {QStringLiteral("TIME"), QStringLiteral("čas tlače")},
        {QStringLiteral("PAGE"), QStringLiteral("číslo strany (hlavička a päta strany)")},
        {QStringLiteral("PAGES"), QStringLiteral("počet strán")},
        {QStringLiteral("COUNT"), QStringLiteral("počet riadkov MASTER")},
        {QStringLiteral("LINE"), QStringLiteral("poradové číslo riadku v MASTER")},
    };
    for (const auto& [name, what] : system)
        addItem(builtins, name, what, QStringLiteral("{{%1}}").arg(name), QStringLiteral("{{%1}}: %2").arg(name, what));
    builtins->setExpanded(true);
    QTreeWidgetItem* group = nullptr;
    // Program variables come before the report's own. A name that starts with a space opens a
    // group titled with the trimmed name, and variables before any such name go to a default
    // group.
    for (const auto& [name, value] : m_report.programVariables + m_report.variables) {
        if (name.startsWith(u' ')) {
            group = new QTreeWidgetItem(m_variables, {name.trimmed(), QString()});
            group->setExpanded(true);
            continue;
        }
        if (!group) {
            group = new QTreeWidgetItem(m_variables, {QStringLiteral("Premenné"), QString()});
            group->setExpanded(true);
        }
        addItem(group, name, displayText(value), QStringLiteral("{{%1}}").arg(name),
                QStringLiteral("{{%1}}: premenná zostavy, teraz „%2“").arg(name, displayText(value)));
    }

    // Functions by category, the program's own first.
    QList<FunctionLibrary::Description> all;
    // Functions from registered libraries come before the built-in ones. Categories appear in the
    // order first met, and a category name shared across sources becomes a single node.
    for (FunctionLibrary* l : registeredFunctionLibraries())
        all += l->descriptions;
    all += builtinFunctionDescriptions();
    QHash<QString, QTreeWidgetItem*> categories;
    for (const FunctionLibrary::Description& d : all) {
        QTreeWidgetItem*& cat = categories[d.category];
        if (!cat) {
            cat = new QTreeWidgetItem(m_functions, {d.category, QString()});
            cat->setExpanded(true);
        }
        // A description reads "signature/text": the part before the first slash is the signature,
        // and everything after it, later slashes included, is the text.
        const QString text = d.description.section(u'/', 1);
        const QString signature = d.description.section(u'/', 0, 0);
        // Inserts "{{name()}}" with the cursor between the brackets.
        addItem(cat, d.name, text, QStringLiteral("{{%1(|)}}").arg(d.name), signature + QStringLiteral("\n") + text);
    }
    m_functions->header()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void DesignerWindow::itemActivated(QTreeWidgetItem* item)
{
    const QString text = item ? item->data(0, kInsertRole).toString() : QString();
    if (!text.isEmpty())
        insertAtCursor(text);
}

void DesignerWindow::insertAtCursor(const QString& text)
{
    QTextCursor cursor = m_editor->textCursor();
    // Only the first | marks the cursor. It is removed before insertion and the cursor goes to its
    // offset; a text without one leaves the cursor after the inserted text.
    const qsizetype mark = text.indexOf(u'|');
    QString plain = text;
    if (mark >= 0)
        plain.remove(mark, 1);
    const int start = cursor.position();
    cursor.insertText(plain);
    if (mark >= 0)
        cursor.setPosition(start + int(mark));
    m_editor->setTextCursor(cursor);
    m_editor->setFocus();
}

void DesignerWindow::refreshPreview()
{
    m_timer->stop();
    // A copy is prepared, so the caller's report text stays as it is while the preview runs.
    Report trial = m_report;
    trial.templateText = m_editor->toPlainText();
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only the first kPreviewRows master rows are laid out.
    const auto prepared = trial.prepare(&error, kPreviewRows);
    QApplication::restoreOverrideCursor();
    m_previewError = error;
    // On error the previous image stays, and the status line shows the message in red.
    if (!prepared) {
        m_status->setText(error);
        m_status->setStyleSheet(QStringLiteral("color: #c00000;"));
        return;
    }
    m_previewPages = prepared->pageCount();
    const int shown = qMin(m_previewPages, 3);
    // The pages as wide as the preview leaves room for.
    const double room = m_previewArea->viewport()->width() - 40;
    const double inches = prepared->pageLayout().fullRect(QPageLayout::Inch).width();
    // Example: a 700-pixel viewport leaves 660 pixels, and a page 8.27 inches wide gives about 80
    // dpi. With less than 100 pixels of room the value is 60; otherwise it is held between 30 and
    // 110.
    const double dpi = room > 100 ? qBound(30.0, room / inches, 110.0) : 60.0;
    QList<QImage> pages;
    int width = 0, height = 0;
    for (int i = 0; i < shown; ++i) {
        pages.append(pageImage(*prepared, i, dpi));
        width = qMax(width, int(pages.last().width()));
        height += pages.last().height() + 10;
    }
    // Pages are stacked on a grey background with 10-pixel margins and gaps; the painter lives in
    // its own scope, so it ends before the image is used.
    QImage all(width + 20, height + 10, QImage::Format_RGB32);
    all.fill(QColor(128, 128, 128));
    {
        QPainter p(&all);
        int y = 10;
        for (const QImage& img : pages) {
            p.drawImage(10, y, img);
            y += img.height() + 10;
        }
    }
    m_previewImage = all;
    m_preview->setPixmap(QPixmap::fromImage(all));
    // The counts come from the caller's full data. With 250 rows and a limit of 100, the status
    // reads the first 100 of 250. The word for pages has one form for 1, another for other counts
    // below 5, and a third for 5 and above.
    const int masterRows = m_report.masterData() ? m_report.masterData()->rowCount() : 0;
    m_status->setText(QStringLiteral("Náhľad prvých %1 z %2 riadkov: %3 %4.")
                          .arg(qMin(masterRows, int(kPreviewRows)))
                          .arg(masterRows)
                          .arg(m_previewPages)
                          .arg(m_previewPages == 1 ? QStringLiteral("strana") : m_previewPages < 5 ? QStringLiteral("strany") : QStringLiteral("strán")));
    m_status->setStyleSheet(QString());
}

bool DesignerWindow::save()
{
    // The editor text is put into the report for saveTemplate and the old text is restored on
    // failure, so a failed save leaves the report unchanged.
    const QString previous = m_report.templateText;
    m_report.templateText = m_editor->toPlainText();
    QString error;
    if (!m_report.saveTemplate(&error)) {
        m_report.templateText = previous;
        PlainMessage(error, mtError);
        return false;
    }
    // The new saved text removes the star from the caption.
    m_savedText = m_report.templateText;
    updateCaption();
    return true;
}

void DesignerWindow::done(int result)
{
    // Every way of closing goes through done. Cancel keeps the window open, Yes saves and stays
    // open if saving fails, and No closes without writing the file.
    if (isModified()) {
        const int answer =
            GrayMessagedlg(QStringLiteral("Zostava bola zmenená.\r\nUložiť zmeny do súboru %1?")
                               .arg(QDir::toNativeSeparators(m_report.fileName)),
                           mtConfirmation, mbYes | mbNo | mbCancel, 0, mrYes);
        if (answer == mrCancel)
            return;
        if (answer == mrYes && !save())
            return;
    }
    // The report keeps what was designed, saved or not, for this print request.
    m_report.templateText = m_editor->toPlainText();
    QDialog::done(result);
}

} // namespace report
