// Every dialog of the menus and of the print road opens centred on its owner and lies within the work area of a
// 1024 x 768 screen (and of a 1280 x 1024 one); screenshots of each go to /tmp/hgeom_<width>_<name>.png.
#include "app/mainwindow/tmMain.h"
#include "base/ScopeGuard.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "controls/Rekmach.h"
#include "framework/VynMainLink.h"
#include "platform/DialogPlacement.h"
#include "platform/ScreenInfo.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class GeometryMain final : public TfTmMain
{
public:
    explicit GeometryMain(const TwoPhaseKey& key) : TfTmMain(key, ProgramPrinting(), ProgramDocument())
    {
        CommandLineArguments.clear();
    }
};

struct Seen
{
    std::string name;
    QRect frame;
    QRect ownerFrame;
};

// Watches for every dialog that comes on screen: records where it lies, does what `inside` says for its name
// (opening the dialogs it leads to), then closes it.
class DialogWatcher
{
public:
    explicit DialogWatcher(int width) : m_width(width)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Look(); });
        m_poll.start();
    }

    std::map<std::string, std::function<void(QWidget*)>> inside;
    std::vector<Seen> seen;

private:
    void Look()
    {
        // A dialog kept for reuse (the bookmark dialog) is seen again on its next showing: left open, it would
        // stay embedded in the window, which then refuses to print.
        std::erase_if(m_handled, [](const QPointer<QDialog>& d) { return d.isNull() || !d->isVisible(); });
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (dialog == nullptr || !dialog->isVisible() ||
                std::find(m_handled.begin(), m_handled.end(), dialog) != m_handled.end())
                continue;
            m_handled.emplace_back(dialog);
            QWidget* owner = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
            const std::string name = dialog->objectName().toStdString();
            seen.push_back({name, dialog->frameGeometry(), owner != nullptr ? owner->frameGeometry() : QRect()});
            dialog->grab().save(QStringLiteral("/tmp/hgeom_%1_%2.png").arg(m_width).arg(dialog->objectName()));
            QPointer<QDialog> guard(dialog);
            // Bound to the watcher's timer: a dialog left when the watcher has gone is not looked at.
            QTimer::singleShot(0, &m_poll, [this, guard, name] {
                if (auto it = inside.find(name); it != inside.end() && guard)
                    it->second(guard);
                Close(guard, 0);
            });
        }
    }

    // A dialog busy drawing refuses to close: it is asked again a little later.
    static void Close(QPointer<QDialog> dialog, int attempt)
    {
        if (!dialog || !dialog->isVisible())
            return;
        dialog->reject();
        if (dialog && dialog->isVisible() && attempt < 200)
            QTimer::singleShot(50, [dialog, attempt] { Close(dialog, attempt + 1); });
    }

    int m_width;
    QTimer m_poll;
    std::vector<QPointer<QDialog>> m_handled;
};

class DialogGeometryTest : public apptest::ProgramWindowTest
{
protected:
    DialogGeometryTest() { ClearCase(); }
    ~DialogGeometryTest() override
    {
        if (main != nullptr)
            DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
        ClearCase();
    }

    void Trigger(const char* action)
    {
        QAction* a = main->Action(action);
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        apptest::settle();
        QTest::qWait(60);
        // What the item opened has gone before the next runs: a dialog left embedded in the window makes it
        // refuse the next command.
        for (int i = 0; i < 250 && DialogShown(); ++i)
            QTest::qWait(20);
        EXPECT_FALSE(DialogShown()) << action;
    }

    static bool DialogShown()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
            return qobject_cast<const QDialog*>(w) != nullptr && w->isVisible();
        });
    }

    // Every dialog seen lies within the work area, centred on its owner unless the work area's edge pushed it
    // aside; the names seen.
    static std::set<std::string> CheckPlaced(const std::vector<Seen>& seen, const QRect& work)
    {
        std::set<std::string> names;
        for (const Seen& s : seen) {
            names.insert(s.name);
            EXPECT_TRUE(work.contains(s.frame)) << s.name << " lies at " << s.frame.x() << "," << s.frame.y() << " "
                                                << s.frame.width() << "x" << s.frame.height();
            if (!s.ownerFrame.isValid() || s.frame.width() >= work.width() || s.frame.height() >= work.height())
                continue;
            const QPoint centre = s.ownerFrame.center();
            const bool pushedX = s.frame.left() == work.left() || s.frame.right() == work.right();
            const bool pushedY = s.frame.top() == work.top() || s.frame.bottom() == work.bottom();
            if (!pushedX) {
                EXPECT_LE(std::abs(s.frame.center().x() - centre.x()), 1) << s.name;
            }
            if (!pushedY) {
                EXPECT_LE(std::abs(s.frame.center().y() - centre.y()), 1) << s.name;
            }
        }
        std::string all;
        for (const std::string& n : names)
            all += n + " ";
        std::printf("%dx%d: %s\n", work.width(), work.height(), all.c_str());
        return names;
    }

    ScopedOverride<ReportOutputFactory> outputs{ProgramPrinting().Host.MakeOutput};
    ScopedOverride<TProgramPrinting::PreviewZoom> zoom{ProgramPrinting().LastPreviewZoom, {}};
    ScopedFakePrinterService printers;
    ScopedOverride<std::string> settingsFolder{ProgramPrintSettings().Folder, tmp.path().string() + "/"};
    GeometryMain* main = nullptr;
};

TEST_F(DialogGeometryTest, EveryDialogOpensCentredOnItsOwnerWithinTheWorkArea)
{
    InstallDialogPlacement();
    const ScopeExit removed([] { RemoveDialogPlacement(); });
    for (const QSize screenSize : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(screenSize.width());
        ScopedScreenInfo fixed{{screenSize.width(), screenSize.height(), 96}};
        const QRect work(QPoint(0, 0), screenSize);
        main = CreateTwoPhase<GeometryMain>();
        main->BouwVyn();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        apptest::settle();
        main->grab().save(QStringLiteral("/tmp/hgeom_%1_main.png").arg(screenSize.width()));

        DialogWatcher watcher(screenSize.width());
        // The print road: the print dialog leads to the preview, the print settings and the RTF editor.
        watcher.inside["AfdrukDlg"] = [](QWidget* dialog) {
            for (const char* button : {"spAllesSel", "sbvoorbeeld", "sbOpMaak", "sbBestand"})
                if (auto* b = dialog->findChild<QToolButton*>(QString::fromLatin1(button)))
                    QTest::mouseClick(b, Qt::LeftButton);
        };
        for (const char* action : {"mPrinten", "mAfdrukInstellingen", "Converteren1", "sbFind1", "mZoekenInhoud",
                                   "sbRekenMachine", "sbWaarschuwingen", "sbKapitalisatie", "RenteEnkelvSameng",
                                   "Erfbelasting1", "Addbookmark1", "Editbookmark1", "mVersie"})
            Trigger(action);

        const std::set<std::string> names = CheckPlaced(watcher.seen, work);
        for (const char* expected :
             {"AfdrukDlg", "frmTmSchermAf", "frmPrIns", "RTFEdit", "ConvertDlg", "dlgZoeken", "dlgTmLetOp", "AboutDlg"})
            EXPECT_EQ(names.count(expected), 1u) << expected;
        DestroyTwoPhase(main);
        main = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Ctrl+P, "Alles selecteren", "direct naar printer" on a computer without a printer: one message, and when the
// dialog has gone, nothing of the job is left to say more.
TEST_F(DialogGeometryTest, ThePrinterRoadWithoutAPrinterSaysSoOnceAndEnds)
{
    main = CreateTwoPhase<GeometryMain>();
    main->BouwVyn();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    apptest::settle();
    DialogWatcher watcher(0);
    bool clicked = false;
    watcher.inside["AfdrukDlg"] = [&clicked](QWidget* dialog) {
        for (const char* button : {"spAllesSel", "sbPrinter"})
            if (auto* b = dialog->findChild<QToolButton*>(QString::fromLatin1(button)))
                QTest::mouseClick(b, Qt::LeftButton);
        clicked = true;
    };
    QTest::keyClick(main, Qt::Key_P, Qt::ControlModifier);
    apptest::settle();
    ASSERT_TRUE(clicked);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 5000);
    QTest::qWait(500);
    apptest::settle();
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().back();
    EXPECT_EQ(boxes.Last().text, "Er is geen printer ge\xEFnstalleerd.");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->inherits("TRTFEdit")) << "the editor of the job outlived its dialog";
}

// With a case loaded: the text search, the contents search, the calculator, the three calculation tools, the
// bookmark dialogs, the print dialog and the RTF editor (from its "afdruk naar editor") open centred on their owner
// within the work area, at both sizes. The inheritance-tax tool widens itself as it is shown: it is still centred.
TEST_F(DialogGeometryTest, TheToolsOfACaseOpenCentredWithinTheWorkArea)
{
    InstallDialogPlacement();
    const ScopeExit removed([] { RemoveDialogPlacement(); });
    const CalculatorHook previousCalculator = SetCalculatorHook(RunCalculator);
    const ScopeExit restoreCalculator([previousCalculator] { SetCalculatorHook(previousCalculator); });
    const std::string file = docs() + "Geometrie";
    ClearCase();
    apptest::SetTwoParents("n");
    Bezit[1][5].Waarde = 300000;
    SaveCase(file, "");
    ClearCase();

    for (const QSize screenSize : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(screenSize.width());
        ScopedScreenInfo fixed{{screenSize.width(), screenSize.height(), 96}};
        const QRect work(QPoint(0, 0), screenSize);
        main = CreateTwoPhase<GeometryMain>();
        main->BouwVyn();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        apptest::settle();
        main->OpenCaseFile(file);
        apptest::settle();
        ASSERT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
        boxes.Clear();

        DialogWatcher watcher(screenSize.width());
        // The calculation tools close by their own button, as the user does.
        for (const char* tool : {"fKapitaliseren", "fRenteEnkelvSameng", "fErfbelasting"})
            watcher.inside[tool] = [](QWidget* dialog) {
                if (auto* b = dialog->findChild<QPushButton*>(QStringLiteral("spbTerug")))
                    b->click();
            };
        watcher.inside["AfdrukDlg"] = [](QWidget* dialog) {
            for (const char* button : {"spAllesSel", "sbBestand"})
                if (auto* b = dialog->findChild<QToolButton*>(QString::fromLatin1(button)))
                    QTest::mouseClick(b, Qt::LeftButton);
        };
        for (const char* action : {"sbFind1", "mZoekenInhoud", "sbRekenMachine", "sbKapitalisatie", "RenteEnkelvSameng",
                                   "Erfbelasting1", "Addbookmark1", "Editbookmark1"})
            Trigger(action);
        // Ctrl+P, with the window active again as a window manager makes it when the dialogs have gone.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_P, Qt::ControlModifier);
        apptest::settle();
        QTest::qWait(60);

        const std::set<std::string> names = CheckPlaced(watcher.seen, work);
        for (const char* expected : {"dlgZoeken", "RekenMachine", "fKapitaliseren", "fRenteEnkelvSameng",
                                     "fErfbelasting", "fBookmarkDlg", "AfdrukDlg", "RTFEdit"})
            EXPECT_EQ(names.count(expected), 1u) << expected;
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
        DestroyTwoPhase(main);
        main = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
