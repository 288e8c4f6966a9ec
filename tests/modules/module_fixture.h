#pragma once

// The address book and orders on an embedded database at the supported
// version, driven with the keyboard. Modal windows run through the modal-runner
// seam: each window that opens gets the next scripted action, which works it
// the way a user would and leaves it closed.

#include "framework/grid/data_set.h"
#include "framework/forms/list_window.h"
#include "framework/forms/window_memory.h"
#include "framework/forms/modal_runner.h"
#include "framework/report/print_window.h"
#include "platform/user_store.h"
#include "core/access_rights.h"
#include "core/messages.h"
#include "core/program_config.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/scripted_modal_windows.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace modulestest {

// The widget that has the keyboard focus now.
inline QWidget* focused()
{
    return QApplication::focusWidget();
}

// A key pressed and released where the focus is.
inline void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* w = focused();
    ASSERT_NE(w, nullptr) << "no widget has the focus";
    QTest::keyClick(w, Qt::Key(k), mods);
}

// Characters typed where the focus is, letters beyond Latin-1 included.
inline void type(const QString& text)
{
    for (const QChar ch : text) {
        QWidget* w = focused();
        ASSERT_NE(w, nullptr) << "no widget has the focus";
        if (ch.unicode() < 0x80) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        const int k = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

class ModuleFixture : public ::testing::Test, protected testsupport::ScriptedModalWindows {
protected:

    ModuleFixture()
        : db(testsupport::TestDatabase::Level::Supported)
        , m_rights(PristupovePrava)
        , m_config(ProgramConfig)
    {
        platform::UserStore::setFileName(m_dir.filePath(QStringLiteral("user.ini")));
        NastavPristupy(true);
        ProgramConfig.Reports = m_dir.filePath(QStringLiteral("Reports"));
        ProgramConfig.ReportsLoad = ProgramConfig.Reports;
        m_previousRunner = framework::setModalRunner([this](QDialog& d) { return runModal(d); });
    }

    ~ModuleFixture() override
    {
        framework::setModalRunner(std::move(m_previousRunner));
        PristupovePrava = m_rights;
        ProgramConfig = m_config;
        platform::UserStore::setFileName(QString());
        EXPECT_TRUE(actions.empty()) << actions.size() << " expected windows did not open";
    }

    // A list window shown, its query run, the focus on its grid.
    template <class W>
    std::unique_ptr<W> openList()
    {
        auto w = std::make_unique<W>(db.db());
        activate(w.get());
        w->gr1->setFocus();
        return w;
    }

    void exec(const QString& sql) { db.exec(sql); }
    QVariant scalar(const QString& sql) { return db.scalar(sql); }

    // Contacts jedin 1.. with these names; the generator goes on after them.
    void contacts(const QStringList& names)
    {
        int id = 1;
        for (const QString& n : names) {
            exec(QStringLiteral("insert into adresar (jedin, meno, mesto, nazov_uplny) values (%1, '%2', 'Žilina', '%2, Žilina')")
                     .arg(id++)
                     .arg(n));
        }
        exec(QStringLiteral("set generator adresar_id to 100"));
    }

    // An order; datum as 'YYYY-MM-DD HH:MM:SS' replaces the entry time.
    void order(int jedin, int adresar, int stav, const QString& typ = QStringLiteral("oprava"),
               const QString& datum = {}, const QString& popis = QStringLiteral("popis"),
               const QString& table = QStringLiteral("objednavky"))
    {
        exec(QStringLiteral("insert into %1 (jedin, adresar, stav, typ, popis, computer_name) "
                            "values (%2, %3, %4, '%5', '%6', 'PC-1')")
                 .arg(table)
                 .arg(jedin)
                 .arg(adresar)
                 .arg(stav)
                 .arg(typ, popis));
        if (!datum.isEmpty())
            exec(QStringLiteral("update %1 set datum='%2' where jedin=%3").arg(table, datum).arg(jedin));
    }

    // The JEDIN of every row of a list, in its order.
    static QList<qint64> keys(framework::ListWindow& list)
    {
        QList<qint64> k;
        if (list.ibList->isActive() && !list.ibList->isEmpty())
            list.gr1->WalkDataSet([&] { k << list.CurrentKey().toLongLong(); });
        return k;
    }

    static QString field(framework::ListWindow& list, const QString& name)
    {
        const framework::DataField f = list.ibList->findField(name);
        return f ? f.asString() : QString();
    }

    // Message numbers shown, in order ("Hlásenie #" messages only).
    QList<long> codes() const
    {
        QList<long> c;
        for (const auto& r : presenter.requests)
            if (r.code != 0)
                c << r.code;
        return c;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& r : presenter.requests)
            t << r.text;
        return t;
    }

    QString tempPath(const QString& name) const { return m_dir.filePath(name); }

    // The next print window prepares its report from its template and saves it
    // as the PDF pdf (check looks at the window first), then closes as printed.
    void expectPrintToPdf(const QString& pdf, std::function<void(TfrmTlac&)> check = {})
    {
        expectPrintTo(pdf, report::ExportFormat::Pdf, std::move(check));
    }
    // The same in any format the preview saves.
    void expectPrintTo(const QString& file, report::ExportFormat format, std::function<void(TfrmTlac&)> check = {})
    {
        expect<TfrmTlac>([file, format, check](TfrmTlac& tlac) {
            if (check)
                check(tlac);
            tlac.LoadReport();
            EXPECT_TRUE(tlac.loadError().isEmpty()) << tlac.loadError().toStdString();
            QString error;
            const auto prepared = tlac.frReport1.prepare(&error);
            ASSERT_TRUE(prepared) << error.toStdString();
            EXPECT_TRUE(prepared->exportTo(format, file, &error)) << error.toStdString();
            tlac.accept();
        });
    }
    // A PDF's text as pdftotext lays it out.
    static QString pdfText(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Another workstation, attached on first use.
    testsupport::OtherWorkstation& other()
    {
        if (!m_other)
            m_other = std::make_unique<testsupport::OtherWorkstation>(db);
        return *m_other;
    }
    // A statement committed by another workstation.
    void elsewhere(const QString& sql) { other().exec(sql); }

    testsupport::TestDatabase db;
    testsupport::RecordingPresenter presenter;
private:
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::OtherWorkstation> m_other;
    TPristupovePrava m_rights;
    TProgramConfig m_config;
    framework::ModalRunner m_previousRunner;
};

} // namespace modulestest
