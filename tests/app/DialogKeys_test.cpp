// Every dialog and window the user can open from the main window, by its own way in (key, menu item, button):
// F1 asks for its own help page, Escape closes it, and it opens centred over its owner within a 1024 x 768
// screen. The help window opened from a modal dialog takes clicks while the dialog stays open, and lies beside
// the field asked about; message boxes shown while no window is active still open over the main window. The RTF
// editor's save question and its file dialogs come on screen painted and take a typed path.
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "controls/Rekmach.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynMainLink.h"
#include "gui/MessageBoxQt.h"
#include "gui/ProgramState.h"
#include "platform/DialogPlacement.h"
#include "platform/FileDialogs.h"
#include "platform/HelpViewer.h"
#include "platform/ScreenInfo.h"
#include "printing/ReportHostQt.h"
#include "printing/WinPrInsDlg.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"
#include "tests/app/MainWindowKit.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/support/PrintRunWatch.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using mainkit::DialogWalker;
using mainkit::DialogWay;

std::string Rect(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Centred on the owner's frame (within a pixel) unless the work area's edge pushed it aside; inside the work area.
void ExpectCentredOn(const QRect& frame, const QRect& owner, const QRect& work, const std::string& what)
{
    EXPECT_TRUE(work.contains(frame)) << what << " lies at " << frame.x() << "," << frame.y() << " " << frame.width()
                                      << "x" << frame.height();
    // A window that fills most of the screen (the preview fits itself to it) is placed by the screen instead.
    const bool pushedX =
        frame.left() == work.left() || frame.right() == work.right() || frame.width() * 10 >= work.width() * 9;
    const bool pushedY =
        frame.top() == work.top() || frame.bottom() == work.bottom() || frame.height() * 10 >= work.height() * 9;
    if (!pushedX) {
        EXPECT_LE(std::abs(frame.center().x() - owner.center().x()), 1)
            << what << ": centre " << frame.center().x() << ", owner's " << owner.center().x();
    }
    if (!pushedY) {
        EXPECT_LE(std::abs(frame.center().y() - owner.center().y()), 1)
            << what << ": centre " << frame.center().y() << ", owner's " << owner.center().y();
    }
}

class DialogKeysTest : public mainkit::MainWindowKit
{
protected:
    DialogKeysTest()
    {
        InstallDialogPlacement();
        previousCalculator = SetCalculatorHook(RunCalculator);
    }
    ~DialogKeysTest() override
    {
        SetCalculatorHook(previousCalculator);
        RemoveDialogPlacement();
    }

    // Waits until every dialog the way opened has gone.
    static void WaitForNoDialog()
    {
        for (int i = 0; i < 250 && mainkit::AnyDialogShown(); ++i)
            QTest::qWait(20);
    }

    // The real help viewer over the program's own pages.
    void UseRealHelp()
    {
        const std::string folder = programDir() + "help/Zorpa2022";
        for (const auto& page : std::filesystem::directory_iterator(std::string(ZORPA_SOURCE_ROOT) + "/app/help"))
            if (page.path().extension() == ".htm")
                std::filesystem::copy_file(page.path(), folder + "/" + page.path().filename().string(),
                                           std::filesystem::copy_options::overwrite_existing);
        Main().SetHelpFileName(programDir() + "help/Zorpa2022.chm");
        realHelp = new HelpBrowserViewer;
        previousHelp = SetHelpViewer(std::unique_ptr<HelpViewer>(realHelp));
    }
    void DropRealHelp()
    {
        if (realHelp != nullptr)
            SetHelpViewer(std::move(previousHelp));
        realHelp = nullptr;
    }

    // The program's services that reach the print dialogs, as its start installs them.
    ScopedOverride<ReportHost> reportHost{SetReportHost, QtReportHost(ProgramPrinting().PdfWriter())};
    ScopedScreenInfo smallScreen{{1024, 768, 96}};
    ScopedOverride<ReportOutputFactory> outputs{ProgramPrinting().Host.MakeOutput};
    PrintRunWatch runs{ProgramPrinting().Host.MakeOutput};
    ScopedOverride<TProgramPrinting::PreviewZoom> zoom{ProgramPrinting().LastPreviewZoom, {}};
    ScopedFakePrinterService printers;
    ScopedOverride<std::string> settingsFolder{ProgramPrintSettings().Folder, tmp.path().string() + "/"};
    CalculatorHook previousCalculator;
    HelpBrowserViewer* realHelp = nullptr;
    std::unique_ptr<HelpViewer> previousHelp;
};

TEST_F(DialogKeysTest, EveryDialogTakesF1AndEscapeAndOpensCentredOverItsOwner)
{
    Start();
    const QRect work(0, 0, 1024, 768);
    Main().setGeometry(0, 0, 760, 586);
    apptest::settle();
    for (const DialogWay& way : DialogWays(*this)) {
        SCOPED_TRACE(way.name);
        struct Reached
        {
            bool reached = false;
            std::vector<std::string> help;
            bool closedByEscape = false;
            QRect frame;
            QRect owner;
        } r;
        DialogWalker walker;
        // A window that runs a report as it opens (the preview) takes keys when the run is done.
        walker.ready = [this] { return runs.RunInProgress() == nullptr; };
        for (const auto& step : way.through) {
            walker.inside[step.first] = [buttons = step.second](QWidget* dialog) {
                for (const std::string& name : buttons) {
                    auto* b = dialog->findChild<QAbstractButton*>(QString::fromStdString(name));
                    ASSERT_NE(b, nullptr) << name;
                    QTest::mouseClick(b, Qt::LeftButton);
                }
            };
        }
        walker.inside[way.window] = [this, &r](QWidget* window) {
            r.reached = true;
            r.frame = window->frameGeometry();
            const QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window() : &Main();
            r.owner = owner->frameGeometry();
            window->grab().save(QStringLiteral("/tmp/hkeys_%1.png").arg(window->metaObject()->className()));
            help.Fake().calls.clear();
            const auto target = [window] {
                QWidget* focus = QApplication::focusWidget();
                return focus != nullptr && window->isAncestorOf(focus) ? focus : window;
            };
            QTest::keyClick(target(), Qt::Key_F1);
            apptest::settle();
            r.help = help.Fake().calls;
            QPointer<QWidget> guard(window);
            QTest::keyClick(target(), Qt::Key_Escape);
            apptest::settle();
            for (int i = 0; i < 100 && guard && guard->isVisible(); ++i)
                QTest::qWait(20);
            r.closedByEscape = !guard || !guard->isVisible();
        };
        way.open();
        apptest::settle();
        QTest::qWait(60);
        WaitForNoDialog();
        EXPECT_FALSE(mainkit::AnyDialogShown());
        EXPECT_TRUE(r.reached) << "seen: " << [&] {
            std::string all;
            for (const std::string& s : walker.seen)
                all += s + " ";
            return all;
        }();
        if (!r.reached)
            continue;
        EXPECT_EQ(r.help, std::vector<std::string>{way.help});
        EXPECT_TRUE(r.closedByEscape);
        if (way.ownWindow)
            ExpectCentredOn(r.frame, r.owner, work, way.name);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
        boxes.Clear();
    }
}

// Bestand > Converteren, F1: the help opens beside the dialog or over it without covering the field asked about,
// and its buttons and links take clicks while the dialog stays open; so from the main window, never at 0,0.
TEST_F(DialogKeysTest, HelpFromAModalDialogTakesClicksWhileTheDialogStaysOpen)
{
    Start();
    UseRealHelp();
    const ScopeExit drop([this] { DropRealHelp(); });
    const QRect work(0, 0, 1024, 768);

    // From the main window: the field with the focus stays in sight.
    ShowPage("Personalia/Personen");
    QWidget* field = Control("kgNaamMan");
    ASSERT_NE(field, nullptr);
    FocusOn(field);
    const QRect fieldRect(Focus()->mapToGlobal(QPoint(0, 0)), Focus()->size());
    Press(Qt::Key_F1);
    QWidget* helpWindow = realHelp->Window();
    ASSERT_NE(helpWindow, nullptr);
    ASSERT_TRUE(helpWindow->isVisible());
    EXPECT_FALSE(helpWindow->frameGeometry().intersects(fieldRect))
        << Rect(helpWindow->frameGeometry()) << " over " << Rect(fieldRect);
    EXPECT_TRUE(work.contains(helpWindow->frameGeometry()));
    EXPECT_NE(helpWindow->frameGeometry().topLeft(), QPoint(0, 0));
    QTest::mouseClick(helpWindow->findChild<QPushButton*>(QStringLiteral("HelpClose")), Qt::LeftButton);
    EXPECT_FALSE(helpWindow->isVisible());

    bool inside = false;
    DialogWalker walker;
    walker.inside["TConvertDlg"] = [&](QWidget* dialog) {
        inside = true;
        QWidget* focus = QApplication::focusWidget();
        QWidget* asked = focus != nullptr && dialog->isAncestorOf(focus) ? focus : dialog;
        QTest::keyClick(asked, Qt::Key_F1);
        apptest::settle();
        QWidget* shown = realHelp->Window();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        if (asked != dialog) {
            EXPECT_FALSE(shown->frameGeometry().intersects(QRect(asked->mapToGlobal(QPoint(0, 0)), asked->size())));
        }
        EXPECT_TRUE(work.contains(shown->frameGeometry()))
            << Rect(shown->frameGeometry()) << " dialog " << Rect(dialog->frameGeometry());
        EXPECT_NE(shown->frameGeometry().topLeft(), QPoint(0, 0));
        EXPECT_TRUE(realHelp->Browser()->source().toString().endsWith(QStringLiteral("Converteren.htm")));
        // A real click (the platform drops clicks on a window a modal dialog blocks): "Inhoud", then "Sluiten".
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("HelpContents")), Qt::LeftButton);
        apptest::settle();
        EXPECT_TRUE(realHelp->Browser()->source().toString().endsWith(QStringLiteral("Inhoud.htm")));
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("HelpClose")), Qt::LeftButton);
        apptest::settle();
        EXPECT_FALSE(shown->isVisible());
        EXPECT_TRUE(dialog->isVisible());
        // Asked again from the dialog and left open: it stays when the dialog closes.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        asked->setFocus();
        QTest::keyClick(asked, Qt::Key_F1);
        apptest::settle();
        EXPECT_TRUE(realHelp->Window()->isVisible());
    };
    RunMenu("Converteren1");
    WaitForNoDialog();
    ASSERT_TRUE(inside);
    ASSERT_NE(realHelp->Window(), nullptr);
    EXPECT_TRUE(realHelp->Window()->isVisible());
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

// A box shown while no window is active (the window's own close button, a check as the focus leaves, the end of
// the print dialog without a printer) opens centred over the main window, not at the centre of the screen.
// F1 in a tool dialog: the help stands beside (or above or below) the dialog where the screen has room for it,
// moving the dialog aside where it must, so that none of the dialog's fields is covered; never over the field
// asked about.
TEST_F(DialogKeysTest, HelpFromAToolDialogLeavesItsFieldsInSight)
{
    Start();
    UseRealHelp();
    const ScopeExit drop([this] { DropRealHelp(); });
    const QRect work(0, 0, 1024, 768);
    const std::vector<std::string> tools = {"Kapitalisatie (Alt+K)", "Erfbelasting", "Afdrukken (Ctrl+P)",
                                            "Afdrukinstellingen", "Info (Shift+Ctrl+F1)"};
    int reached = 0;
    for (const DialogWay& way : DialogWays(*this)) {
        if (std::find(tools.begin(), tools.end(), way.name) == tools.end())
            continue;
        SCOPED_TRACE(way.name);
        DialogWalker walker;
        walker.inside[way.window] = [&](QWidget* dialog) {
            ++reached;
            QWidget* focus = QApplication::focusWidget();
            QWidget* asked = focus != nullptr && dialog->isAncestorOf(focus) ? focus : dialog;
            QTest::keyClick(asked, Qt::Key_F1);
            apptest::settle();
            QWidget* shown = realHelp->Window();
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(shown->isVisible());
            const QRect helpFrame = shown->frameGeometry();
            EXPECT_TRUE(work.contains(helpFrame)) << Rect(helpFrame) << " beside " << Rect(dialog->frameGeometry());
            EXPECT_TRUE(work.contains(dialog->frameGeometry())) << Rect(dialog->frameGeometry());
            if (asked != dialog) {
                EXPECT_FALSE(helpFrame.intersects(QRect(asked->mapToGlobal(QPoint(0, 0)), asked->size())));
            }
            // Room for the help beside, above or below the dialog: none of its fields is covered.
            if (work.width() - dialog->frameGeometry().width() >= 380 ||
                work.height() - dialog->frameGeometry().height() >= 260) {
                EXPECT_FALSE(helpFrame.intersects(dialog->frameGeometry()))
                    << Rect(helpFrame) << " over " << Rect(dialog->frameGeometry());
                for (QWidget* field : dialog->findChildren<QWidget*>()) {
                    if (field->window() != dialog || !field->isVisible() || (field->focusPolicy() & Qt::TabFocus) == 0)
                        continue;
                    const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
                    EXPECT_FALSE(helpFrame.intersects(at)) << field->objectName().toStdString() << " at " << Rect(at)
                                                           << " under the help at " << Rect(helpFrame);
                }
            }
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("HelpClose")), Qt::LeftButton);
            apptest::settle();
        };
        way.open();
        apptest::settle();
        WaitForNoDialog();
    }
    EXPECT_EQ(reached, static_cast<int>(tools.size()));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

TEST_F(DialogKeysTest, MessageBoxesOpenOverTheMainWindowAlsoWhenNoWindowIsActive)
{
    Start();
    const QRect work(0, 0, 1024, 768);
    Main().setGeometry(0, 0, 760, 586);
    apptest::settle();
    std::vector<std::pair<std::string, QRect>> shown;
    const MessageBoxHandler previous = SetMessageBoxHandler([&shown](const MessageBoxRequest& request) {
        QTimer::singleShot(0, [&shown, text = request.text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<QMessageBox*>(w); b != nullptr && b->isVisible())
                        box = b;
            }
            ASSERT_NE(box, nullptr) << text;
            shown.emplace_back(text, box->frameGeometry());
            box->reject();
        });
        return ShowQtMessageBox(request);
    });
    const ScopeExit restore([previous] { SetMessageBoxHandler(previous); });
    const QRect mainFrame = Main().frameGeometry();

    // A check as the focus leaves, with no window active.
    QApplication::setActiveWindow(nullptr);
    ShowMessageBox("Het getal moet kleiner zijn dan 2,1 miljard", TMsgDlgType::mtWarning, mbOK, 0);
    // The window's own close button, with changes: the save question; Cancel keeps the window.
    DocumentModified = true;
    QApplication::setActiveWindow(nullptr);
    Main().close();
    apptest::settle();
    EXPECT_TRUE(Main().isVisible());
    DocumentModified = false;
    // "direct naar printer" without a printer: the box comes as the print dialog goes.
    DialogWalker walker;
    walker.inside["TAfdrukDlg"] = [](QWidget* dialog) {
        for (const char* name : {"spAllesSel", "sbPrinter"})
            QTest::mouseClick(dialog->findChild<QToolButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    };
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    Press(Qt::Key_P, Qt::ControlModifier);
    WaitForNoDialog();
    QTest::qWait(300);
    apptest::settle();

    ASSERT_EQ(shown.size(), 3u) << [&] {
        std::string all;
        for (const auto& s : shown)
            all += s.first + " | ";
        return all;
    }();
    for (const auto& [text, frame] : shown)
        ExpectCentredOn(frame, mainFrame, work, text);
    EXPECT_EQ(shown.back().first, "Er is geen printer ge\xEFnstalleerd.");
}

// What a modal dialog shows the user while its loop runs: on screen, exposed, the modal window, holding the focus,
// and painted (what reached the screen, not only what it would paint).
struct OnScreen
{
    std::string title;
    bool visible = false;
    bool exposed = false;
    bool modal = false;
    bool focused = false;
    bool painted = false;
};

bool OneColour(const QImage& image)
{
    if (image.isNull())
        return true;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != first)
                return false;
    return true;
}

OnScreen LookAt(QWidget* dialog)
{
    OnScreen seen;
    seen.title = dialog->windowTitle().toStdString();
    seen.visible = dialog->isVisible();
    seen.exposed = QTest::qWaitForWindowExposed(dialog) && dialog->windowHandle()->isExposed();
    seen.modal = QApplication::activeModalWidget() == dialog;
    seen.focused = QTest::qWaitForWindowActive(dialog) && QApplication::focusWidget() != nullptr &&
                   dialog->isAncestorOf(QApplication::focusWidget());
    // The screen's copy of the window: what was painted and flushed, which its own grab() would not show.
    for (int i = 0; i < 100 && !seen.painted; ++i) {
        apptest::settle();
        const QImage shot = dialog->screen()->grabWindow(dialog->winId()).toImage();
        seen.painted = shot.size() == dialog->size() && !OneColour(shot) && !OneColour(dialog->grab().toImage());
        if (!seen.painted)
            QTest::qWait(20);
    }
    return seen;
}

void ExpectOnScreen(const OnScreen& seen, const std::string& title)
{
    EXPECT_EQ(seen.title, title);
    EXPECT_TRUE(seen.visible) << title;
    EXPECT_TRUE(seen.exposed) << title;
    EXPECT_TRUE(seen.modal) << title;
    EXPECT_TRUE(seen.focused) << title;
    EXPECT_TRUE(seen.painted) << title;
}

// Ctrl+P, one section "afdruk naar editor", an edit, "Openen" with a typed path, "Sluiten" on the opened document,
// "Sluiten" on the edited one: the save question, then "Ja" and a typed name. The real boxes and file dialogs,
// each on screen and painted while it waits, and each answer typed into it reaches the editor.
TEST_F(DialogKeysTest, TheEditorsSaveQuestionAndFileDialogsComeOnScreenPaintedAndTakeATypedPath)
{
    Start();
    const MessageBoxHandler previousBoxes = SetMessageBoxHandler(&ShowQtMessageBox);
    std::unique_ptr<FileDialogs> fakeDialogs = SetFileDialogs(std::make_unique<QtFileDialogs>());
    const ScopeExit restore([&] {
        SetMessageBoxHandler(previousBoxes);
        SetFileDialogs(std::move(fakeDialogs));
    });
    const std::string opened = docs() + "brief.rtf";
    {
        std::ofstream out(opened, std::ios::binary);
        out << "{\\rtf1\\ansi Een brief aan de notaris.\\par}";
    }
    const std::string saved = docs() + "bewaard.rtf";

    std::vector<OnScreen> seen;
    std::vector<std::string> questions;
    std::vector<QString> tabsAfterOpen;
    bool editorReached = false;
    DialogWalker walker;
    walker.ready = [this] { return runs.RunInProgress() == nullptr; };
    // A check box takes a click on its box.
    const auto tick = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };
    walker.inside["TAfdrukDlg"] = [&tick](QWidget* dialog) {
        tick(dialog->findChild<QCheckBox*>(QStringLiteral("cbSel1")));
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbBestand")), Qt::LeftButton);
    };
    walker.inside["QMessageBox"] = [&](QWidget* box) {
        seen.push_back(LookAt(box));
        questions.push_back(qobject_cast<QMessageBox*>(box)->text().toStdString());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // The path typed into the name field, then Enter.
    walker.inside["QFileDialog"] = [&](QWidget* dialog) {
        seen.push_back(LookAt(dialog));
        const bool save = qobject_cast<QFileDialog*>(dialog)->acceptMode() == QFileDialog::AcceptSave;
        // The program asks before a file is replaced, naming where a link leads; the dialog does not.
        EXPECT_EQ(qobject_cast<QFileDialog*>(dialog)->testOption(QFileDialog::DontConfirmOverwrite), save);
        QWidget* field = QApplication::focusWidget();
        ASSERT_TRUE(field != nullptr && dialog->isAncestorOf(field));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromStdString(save ? saved : opened));
        QTest::keyClick(field, Qt::Key_Return);
    };
    walker.inside["TRTFEdit"] = [&](QWidget* editor) {
        editorReached = true;
        const auto click = [editor](const char* name) {
            auto* button = editor->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            QTest::mouseClick(button, Qt::LeftButton);
            apptest::settle();
        };
        tick(editor->findChild<QCheckBox*>(QStringLiteral("cbAleenLezen")));
        QWidget* text = editor->findChild<QStackedWidget*>(QStringLiteral("Editors"))->currentWidget();
        QTest::mouseClick(qobject_cast<QTextEdit*>(text)->viewport(), Qt::LeftButton);
        QTest::keyClicks(text, QStringLiteral("Zorgvuldig"));
        click("OpenDoc1");
        auto* tabs = editor->findChild<QTabBar*>(QStringLiteral("TabSet1"));
        for (int i = 0; i < tabs->count(); ++i)
            tabsAfterOpen.push_back(tabs->tabText(i));
        click("CloseDoc1");
        click("CloseDoc1");
    };
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    Press(Qt::Key_P, Qt::ControlModifier);
    WaitForNoDialog();
    apptest::settle();

    ASSERT_TRUE(editorReached) << [&] {
        std::string all;
        for (const std::string& s : walker.seen)
            all += s + " ";
        for (const std::string& s : questions)
            all += "| " + s;
        return all;
    }();
    ASSERT_EQ(seen.size(), 3u);
    ExpectOnScreen(seen[0], "Openen");
    ExpectOnScreen(seen[1], "Bevestiging");
    ExpectOnScreen(seen[2], "Opslaan tekst bestand WetVerdel als:");
    EXPECT_EQ(tabsAfterOpen.size(), 2u);
    EXPECT_EQ(tabsAfterOpen.back(), QStringLiteral("brief.rtf"));
    EXPECT_EQ(questions, std::vector<std::string>{"Editor-bestand WetVerdel is gewijzigd. Eerst opslaan?"});
    std::ifstream in(saved, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.rfind("{\\rtf", 0), 0u) << written.substr(0, 40);
    EXPECT_NE(written.find("Zorgvuldig"), std::string::npos);
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
