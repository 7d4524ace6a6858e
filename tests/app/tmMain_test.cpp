/*
 * Tests the program's main window by building a subclass whose four page forms are a small test
 * page, then driving it with mouse clicks, keys and triggered actions while checking the shown
 * page, the page history, menus, settings and files on disk. The fixture's start() creates
 * TestTmMain in two phases, runs BouwVyn and can show and activate it; its destructor destroys the
 * window, delivers posted events and restores the results-list hook. CasePage's line edit writes
 * parent 1's name into the global case data, sets DocumentModified and posts a recalculation
 * message, so the save state follows user edits. Settings go through a local ini file under the
 * fixture's root. Message boxes, file dialogs, help and shell are fakes reached through boxes,
 * dialogs, help and shell.
 */
#include "app/dialogs/VynAlmanak.h"
#include "app/feed/AppFeedReader.h"
#include "app/feed/VynUpdate.h"
#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "app/pages/Pages.h"
#include "app/printing/TmPrintDialogs.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/VynSHFolder.h"
#include "base/clock.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "controls/GraphBtn.h"
#include "controls/KolSGrid32.h"
#include "framework/NbTabset.h"
#include "framework/VynFrameworkErrors.h"
#include "framework/VynPalette.h"
#include "framework/VynTreeView.h"
#include "framework/VynZoek.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "platform/VynMessages.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/doubles/FakeFileDialogs.h"
#include "tests/doubles/FakeHelpViewer.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakeShell.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// The Personalia page as far as the main window needs it: its three pages, parent 1's name in a line edit, and
// the case file read and written through LoadCase and SaveCase.
class CasePage final : public TVynSubForm
{
public:
    // Builds one notebook page per name in pages. The line edit is made only on the first page,
    // because edit is still null only on the first pass. An empty pages list leaves edit null.
    CasePage(const TwoPhaseKey& key, QWidget* parent, std::vector<std::string> pages) : TVynSubForm(key, parent)
    {
        auto* notebook = new TVynNb(this);
        for (const std::string& page : pages) {
            QWidget* sheet = notebook->AddPage(page);
            // Only the first sheet gets the edit, e.g. "Personen" for Personalia; later sheets
            // stay empty.
            if (edit == nullptr) {
                edit = new QLineEdit(sheet);
                edit->setObjectName(QStringLiteral("edNaam"));
                edit->setGeometry(10, 10, 200, 22);
                // textEdited fires on user typing and not on setText, so ReadDocument filling the
                // edit does not mark the document modified. The edit is the connection's context,
                // so the connection ends with the edit.
                QObject::connect(edit, &QLineEdit::textEdited, edit, [](const QString& text) {
                    // The case data holds Windows-1252 text, so the Qt string is converted before
                    // it is stored.
                    Str40[str40::NaamOuder1] = Cp1252FromQt(text);
                    DocumentModified = true;
                    // The recalculation is posted, not sent, which is why the tests call
                    // sendPostedEvents before checking the save item.
                    PostVynMessage(TheMainWindow->Window(), UM_RECALC);
                });
            }
        }
    }
    // Loads the window's current document into the case globals, then shows parent 1's name in the
    // edit. When LoadCase throws, the edit keeps its old text.
    void ReadDocument() override
    {
        try {
            LoadCase(WindowData().CurrentDocument(), "", true);
        } catch (const CaseFileError& e) {
            // Rethrows the case-file error as the framework's EOpenFout, keeping its message text,
            // so the window's open path sees the error type it handles.
            throw EOpenFout(e.what());
        }
        edit->setText(QtFromCp1252(Str40[str40::NaamOuder1].str()));
    }
    // Empties the case globals and the edit. The null check covers a form built with no pages,
    // where no edit was made.
    void ResetPage() override
    {
        ClearCase();
        if (edit != nullptr)
            edit->clear();
    }

    // Public so the tests can type into it and read it back; it lives on the form's first sheet.
    QLineEdit* edit = nullptr;
};

// Creates a CasePage in two phases under parent with the given page names.
TVynSubForm* makePage(QWidget* parent, std::vector<std::string> pages)
{
    return CreateTwoPhase<CasePage>(parent, std::move(pages));
}

// The main window with page forms of the test's own, so the tests do not depend on the real pages' contents.
class TestTmMain final : public TfTmMain
{
public:
    // Uses the same printing and document objects as the real window. The command line is cleared
    // so the test binary's own arguments are not taken for a document to open at start.
    explicit TestTmMain(const TwoPhaseKey& key) : TfTmMain(key, ProgramPrinting(), ProgramDocument())
    {
        CommandLineArguments.clear();
    }
    // Registers the same four names, in the same order, as the real window, each hosted in
    // SubFormHost. Page names use underscores while tree paths show them with blanks, e.g. page
    // "Verwachtingen_ouder_2" is node "\Personalia\Verwachtingen ouder 2". Personalia lists ouder
    // 2 before ouder 1, and Scenarios has six pages so that Next can run out.
    void RegisterSubForms() override
    {
        RegisterSubForm(
            "Personalia",
            [](QWidget* p) {
                return makePage(p, {"Personen", "Verwachtingen_ouder_2", "Verwachtingen_ouder_1"});
            },
            SubFormHost());
        RegisterSubForm(
            "Bezit",
            [](QWidget* p) {
                return makePage(p, {"Vermogen_ouder_1", "Vermogen_ouder_2"});
            },
            SubFormHost());
        RegisterSubForm(
            "Testament", [](QWidget* p) { return makePage(p, {"Vormen"}); }, SubFormHost());
        RegisterSubForm(
            "Scenarios",
            [](QWidget* p) {
                return makePage(p, {"S1", "S2", "S3", "S4", "S5", "S6"});
            },
            SubFormHost());
    }
    // The static_cast holds only because the Personalia factory above always makes a CasePage.
    CasePage* Personalia() { return static_cast<CasePage*>(FindCreatedPageForm("Personalia")); }
    // The page on screen as "Form/page", e.g. "Bezit/Vermogen_ouder_1".
    std::string Shown() { return apptest::ShownPage(*this); }
};

class TmMainTest : public apptest::ProgramWindowTest
{
protected:
    // Writes a help contents file into the program folder and empties the case. It then hooks the
    // results list so tests can read the title and lines it would show, keeping the previous hook
    // for the destructor.
    TmMainTest()
    {
        EXPECT_TRUE(WriteFileAtomically(programDir() + "help/Zorpa2022/Inhoud.htm", "<p>Inhoud</p>"));
        ClearCase();
        previousResults = SetResultsListHook([this](const std::string& title, const std::vector<std::string>& lines) {
            resultsTitle = title;
            resultsLines = lines;
        });
    }
    // Destroys the window only if a test has not already done so and set main to null. Posted
    // events are delivered before the hook is restored and the case is cleared, so the next test
    // starts empty.
    ~TmMainTest() override
    {
        if (main != nullptr)
            DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
        SetResultsListHook(previousResults);
        ClearCase();
    }

    // The per-user settings file below the test root that the window reads at start and writes
    // back.
    std::string localIni() const { return root + "/home/tester/.local/share/Korvadin/Instellingen/KorvadinLokaal.ini"; }
    // Reads a key from the Zorpa2022 section and returns "<geen>" when the key is absent, so a
    // test can tell a missing key from an empty one.
    std::string key(const std::string& name) { return IniFile(localIni()).ReadString("Zorpa2022", name, "<geen>"); }
    void setKey(const std::string& name, const std::string& value)
    {
        // The settings folder may not exist yet in a fresh root, so it is created before the
        // write.
        fs::create_directories(fs::path(localIni()).parent_path());
        IniFile(localIni()).WriteString("Zorpa2022", name, value);
    }
    // A case file whose parent 1 is `name`.
    std::string caseFile(const std::string& file, const std::string& name)
    {
        // The case is cleared before and after the save, so the file holds only the given name
        // while the globals are empty when the test goes on. The returned name has no extension,
        // which is the form documents are opened by.
        ClearCase();
        Str40[str40::NaamOuder1] = name;
        SaveCase(docs() + file, "");
        ClearCase();
        return docs() + file;
    }
    // Creates and builds the window and keeps it in main for the destructor. When shown, it waits
    // until the window is active so that key clicks and mouse clicks reach it.
    TestTmMain& start(bool show = true)
    {
        main = CreateTwoPhase<TestTmMain>();
        main->BouwVyn();
        if (show) {
            main->show();
            main->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        }
        return *main;
    }
    template <typename W = QWidget>
    W* control(const char* name)
    {
        // Finds a child of the window by object name, as a W.
        return apptest::FindChild<W>(main, name);
    }
    bool enabled(const char* name) { return control(name)->isEnabled(); }
    // Clicks the tree node at a backslash path such as "\Bezit\Vermogen ouder 1". A failed ASSERT
    // here only leaves this helper; the calling test goes on.
    void clickTreeNode(const std::string& path)
    {
        TVynTreeNode* node = main->TreeView()->Items().FindByPath(path);
        ASSERT_NE(node, nullptr) << path;
        // A collapsed heading is opened first, as a user would.
        if (!main->TreeView()->IsNodeShown(node) && node->Parent != nullptr)
            clickTreeNode("\\" + node->Parent->Caption);
        main->TreeView()->ScrollToNode(node);
        QRect row;
        ASSERT_TRUE(main->TreeView()->GetRowRect(node, row)) << path;
        // Clicks 4 pixels inside the row's right end, at its vertical middle.
        QTest::mouseClick(main->TreeView(), Qt::LeftButton, {}, QPoint(row.right() - 4, row.center().y()));
        // Lets the click's page change and history entry finish before the caller checks them.
        QCoreApplication::processEvents();
    }
    void click(const char* name)
    {
        QTest::mouseClick(control(name), Qt::LeftButton);
        // Processes the events the click caused, so page and button states are up to date on
        // return.
        QCoreApplication::processEvents();
    }

    // The hook that was installed before this fixture, put back in the destructor.
    ResultsListHook previousResults;
    // The title and lines last sent to the results list, filled by the hook the constructor
    // installs.
    std::string resultsTitle;
    std::vector<std::string> resultsLines;
    // The window under test; null before start() and after a test destroys it itself.
    TestTmMain* main = nullptr;
};

} // namespace

// --- start, caption, services ---

TEST_F(TmMainTest, AStartAsksNothingAndShowsPersonenUnnamed)
{
    TestTmMain& m = start();
    // On failure, prints the first box's text to show what was asked.
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Texts().front() : "");
    EXPECT_EQ(m.Shown(), "Personalia/Personen");
    EXPECT_EQ(TmMainOf(TheMainWindow), &m);
    EXPECT_EQ(TheTmMain(), &m);
    // The program folder the window reports is the fixture's program directory.
    EXPECT_EQ(ProgramFolder(), programDir());
    EXPECT_EQ(VersionText(), GetFileVersion());
    // An empty parent-1 name leaves six blanks between the version and the document.
    EXPECT_EQ(m.windowTitle(), QtFromCp1252("Paldrim Desktop Quilvaart 2022 " + VersionText() + "      (naamloos)"));
    EXPECT_EQ(WindowData().HelpFileName(), programDir() + "help/Zorpa2022.chm");
    EXPECT_EQ(m.GetProductKeywords(), "Quilvaart 2022;Zorpa2022;Dolvak2022;");
    EXPECT_EQ(m.UpdateComponent()->ProdIDStr, kProductCode);
    EXPECT_EQ(m.UpdateComponent()->ModuleID, 2);
    EXPECT_EQ(m.UpdateComponent()->ModuleName(), "Quilvaart");
    // The online update check item is visible in this build.
    EXPECT_TRUE(m.Action("Onlineupdatecheck1")->isVisible());
    // Nothing has been edited yet, so "O&pslaan" and both history buttons start disabled.
    EXPECT_FALSE(m.Action("mOpslaan")->isEnabled());
    EXPECT_FALSE(enabled("bUndoBackward1"));
    EXPECT_FALSE(enabled("bUndoForward1"));
    // Destroyed inside the test, then main is nulled so the destructor does not destroy it again;
    // destruction must also clear both global pointers.
    DestroyTwoPhase(main);
    main = nullptr;
    EXPECT_EQ(TmMainOf(TheMainWindow), nullptr);
    EXPECT_EQ(TheTmMain(), nullptr);
}

// A save or PDF report killed half-way left its temporary file in the documents folder: the next start removes it
// (one younger than a minute may be another copy's save and stays).
TEST_F(TmMainTest, AStartRemovesTheStaleTemporaryFilesOfTheDocumentsFolder)
{
    // The first start sets DocumentFolder; the window is then destroyed so the second start runs
    // the cleanup on files made after it.
    start(false);
    const std::string folder = IncludeTrailingSlash(DocumentFolder);
    DestroyTwoPhase(main);
    main = nullptr;
    std::filesystem::create_directories(FsPath(folder));
    // Both names follow the temporary-file pattern; only their age differs.
    const std::string stale = folder + ".Jansen WetVerdel.pdf.~zorpa-a1B2c3";
    const std::string fresh = folder + ".Pietersen.S22V.~zorpa-Zz9yY8";
    ASSERT_TRUE(WriteFileAtomically(stale, "half"));
    ASSERT_TRUE(WriteFileAtomically(fresh, "half"));
    // Back-dated one hour, so only this file is past the one-minute limit.
    std::filesystem::last_write_time(FsPath(stale),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    start(false);
    // After the second start the old file is gone and the new one stays.
    EXPECT_FALSE(FileExists(stale));
    EXPECT_TRUE(FileExists(fresh));
}

TEST_F(TmMainTest, TheRealWindowRegistersTheFourPageFormsInOrder)
{
    // The real window with the real page forms; the command line is cleared before BouwVyn for the
    // same reason as in TestTmMain.
    TfTmMain* m = CreateTwoPhase<TfTmMain>(ProgramPrinting(), ProgramDocument());
    m->CommandLineArguments.clear();
    m->BouwVyn();
    ASSERT_EQ(m->RegistryCount(), 4);
    EXPECT_EQ(m->RegistryName(0), "Personalia");
    EXPECT_EQ(m->RegistryName(1), "Bezit");
    EXPECT_EQ(m->RegistryName(2), "Testament");
    EXPECT_EQ(m->RegistryName(3), "Scenarios");
    // Every created form lies in the shared host, at the host's position and at the fixed 660 by
    // 426 size.
    for (const auto& [name, form] : m->CreatedPageForms()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(form->HostControl, m->SubFormHost());
        EXPECT_EQ(form->size(), QSize(660, 426));
        EXPECT_EQ(form->pos(), m->SubFormHost()->pos());
    }
    m->show();
    QCoreApplication::processEvents();
    // Saves an image of the real window under /tmp to look at by hand; nothing is checked on it.
    m->grab().save(QStringLiteral("/tmp/hmain_real.png"));
    DestroyTwoPhase(m);
}

TEST_F(TmMainTest, CreateMainWindowBuildsTheMainWindow)
{
    // CreateMainWindow returns a built window that has started but is not yet shown.
    std::unique_ptr<QMainWindow> window = CreateMainWindow(ProgramPrinting(), ProgramDocument());
    auto* m = qobject_cast<TfTmMain*>(window.get());
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Started());
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(m->windowTitle().startsWith(QStringLiteral("Paldrim Desktop Quilvaart 2022 ")));
    // Resetting the pointer destroys the window, which must clear the global main-window lookup.
    window.reset();
    EXPECT_EQ(TmMainOf(TheMainWindow), nullptr);
    // The test binary's own arguments were taken for a document name: the box says it is missing.
}

TEST_F(TmMainTest, CaseFileBaseNameDropsTheLastExtensionAndItsBlanks)
{
    // Each case sets the current document and reads the base name back. "/d/a.b.c" gives "a.b":
    // only the last extension goes. "/d/Jansen en Co .2022" gives "Jansen en Co": the blank before
    // the dot goes with it. "/d/ Jansen " has no extension and keeps both blanks, and an empty
    // document gives an empty name.
    TestTmMain& m = start(false);
    const struct
    {
        const char* document;
        const char* expected;
    } cases[] = {
        {"/d/Jansen en Co.2022", "Jansen en Co"},
        {"/d/Jansen en Co .2022", "Jansen en Co"},
        {"/d/ Jansen ", " Jansen "},
        {"/d/a.b.c", "a.b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        TheMainWindow->SetCurrentDocument(c.document);
        EXPECT_EQ(m.CaseFileBaseName(), c.expected);
    }
}

TEST_F(TmMainTest, StorageFoldersReplaceAMissingFolderAndKeepAnExistingOne)
{
    // A folder key naming a missing folder gets the default, written and created.
    setKey("Afdrukinstellingen", root + "/weg/");
    setKey("Dir_DitJaar", docs());
    setKey("Dir_Teksten", root + "/teksten");
    {
        TestTmMain& m = start(false);
        EXPECT_EQ(key("Afdrukinstellingen"), docs());
        EXPECT_TRUE(fs::is_directory(docs()));
        // The texts folder comes back with a trailing slash, and the report builder is given the
        // same folder.
        EXPECT_EQ(m.TextsFolder(), root + "/teksten/");
        EXPECT_EQ(ReportBuilder().TextsFolder, root + "/teksten/");
        EXPECT_EQ(m.OfficeFolder(), docs());
        // The window is destroyed so the second start reads the settings afresh.
        DestroyTwoPhase(main);
        main = nullptr;
    }
    // An existing folder is never rewritten.
    fs::create_directories(root + "/kantoor/afdruk");
    setKey("Afdrukinstellingen", root + "/kantoor/afdruk/");
    start(false);
    EXPECT_EQ(key("Afdrukinstellingen"), root + "/kantoor/afdruk/");
    // A missing default is created with its parents.
    EXPECT_EQ(main->GetOpslaggebied("Nieuw", root + "/a/b", "", "c/"), root + "/a/b/c/");
    EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
    EXPECT_EQ(key("Nieuw"), root + "/a/b/c/");
}

// --- page buttons and history ---

TEST_F(TmMainTest, PreviousIsDisabledOnlyOnTheFirstPageAndNextOnlyOnTheSixthScenario)
{
    TestTmMain& m = start();
    // On the first page of the first form, Previous is disabled and Next enabled; the Personalia
    // button shows down.
    EXPECT_FALSE(enabled("spbVorigePagina"));
    EXPECT_TRUE(enabled("spbVolgendePagina"));
    EXPECT_TRUE(control<TSpecBtn>("bPersonalia")->Down());

    click("spbVolgendePagina");
    EXPECT_EQ(m.Shown(), "Personalia/Verwachtingen_ouder_2");
    EXPECT_TRUE(enabled("spbVorigePagina"));

    // A form button switches form, shows that form's first page and moves the down state to its
    // own button.
    click("bBezit");
    EXPECT_EQ(m.Shown(), "Bezit/Vermogen_ouder_1");
    EXPECT_TRUE(enabled("spbVorigePagina"));
    EXPECT_TRUE(enabled("spbVolgendePagina"));
    EXPECT_TRUE(control<TSpecBtn>("bBezit")->Down());
    EXPECT_FALSE(control<TSpecBtn>("bPersonalia")->Down());
    click("spbVolgendePagina");
    EXPECT_EQ(m.Shown(), "Bezit/Vermogen_ouder_2");
    EXPECT_TRUE(enabled("spbVorigePagina"));
    EXPECT_TRUE(enabled("spbVolgendePagina"));

    click("bScenarios");
    // From S1, five presses of Next reach S6, the last page, where Next becomes disabled.
    for (int i = 0; i < 5; ++i)
        click("spbVolgendePagina");
    EXPECT_EQ(m.Shown(), "Scenarios/S6");
    EXPECT_TRUE(enabled("spbVorigePagina"));
    EXPECT_FALSE(enabled("spbVolgendePagina"));
    click("spbVorigePagina");
    EXPECT_EQ(m.Shown(), "Scenarios/S5");
    EXPECT_TRUE(enabled("spbVolgendePagina"));

    // The "Gegevens" items start the page form on its default page.
    m.Action("WelkeTabSetPersonalia")->trigger();
    EXPECT_EQ(m.Shown(), "Personalia/Personen");
    EXPECT_FALSE(enabled("spbVorigePagina"));
}

TEST_F(TmMainTest, AFullHistoryDropsFiftyEntriesAfterTheFirst)
{
    TestTmMain& m = start();
    // The start recorded Personen; 500 more make 501.
    for (int i = 2; i <= 501; ++i)
        m.RecordPageHistory({"\\X\\" + std::to_string(i), std::to_string(i)});
    ASSERT_EQ(m.PageHistory().size(), 501u);
    // A new page on a full list drops fifty entries after the first: 501 - 50 = 451 remain, and
    // the new page makes 452. Entries 2 to 51 go, so index 1 becomes "52", index 450 is "501" and
    // index 451 is the new page, which is where the position stands.
    clickTreeNode("\\Personalia\\Verwachtingen ouder 2");
    EXPECT_EQ(m.Shown(), "Personalia/Verwachtingen_ouder_2");
    const auto& h = m.PageHistory();
    ASSERT_EQ(h.size(), 452u);
    EXPECT_EQ(h[0].Path, "\\Personalia\\Personen");
    EXPECT_EQ(h[1].Caption, "52");
    EXPECT_EQ(h[450].Caption, "501");
    EXPECT_EQ(h[451].Path, "\\Personalia\\Verwachtingen ouder 2");
    EXPECT_EQ(m.HistoryPosition(), 451);
    EXPECT_TRUE(enabled("bUndoBackward1"));
    EXPECT_FALSE(enabled("bUndoForward1"));
}

TEST_F(TmMainTest, TheSameNodeTwiceIsOneEntryAndANewNodeDropsTheEntriesAhead)
{
    TestTmMain& m = start();
    clickTreeNode("\\Personalia\\Verwachtingen ouder 2");
    // Clicking the page already shown adds no second entry, so there are two: Personen and
    // Verwachtingen ouder 2.
    clickTreeNode("\\Personalia\\Verwachtingen ouder 2");
    ASSERT_EQ(m.PageHistory().size(), 2u);
    clickTreeNode("\\Personalia\\Verwachtingen ouder 1");
    click("bBezit");
    ASSERT_EQ(m.PageHistory().size(), 4u);
    EXPECT_EQ(m.PageHistory()[3].Path, "\\Bezit\\Vermogen ouder 1");

    // From position 3 (Bezit), two steps back reach position 1, Verwachtingen ouder 2; both
    // history buttons are then enabled.
    click("bUndoBackward1");
    click("bUndoBackward1");
    EXPECT_EQ(m.Shown(), "Personalia/Verwachtingen_ouder_2");
    EXPECT_EQ(m.HistoryPosition(), 1);
    EXPECT_TRUE(enabled("bUndoBackward1"));
    EXPECT_TRUE(enabled("bUndoForward1"));
    ASSERT_EQ(m.PageHistory().size(), 4u); // walking changes nothing
    click("bUndoForward1");
    EXPECT_EQ(m.Shown(), "Personalia/Verwachtingen_ouder_1");
    EXPECT_EQ(m.HistoryPosition(), 2);

    // A new page at position 2 drops the Bezit entry ahead and appends Personen, so the list is
    // still four long and the position is 3, the end, where Forward is disabled.
    clickTreeNode("\\Personalia\\Personen");
    EXPECT_EQ(m.Shown(), "Personalia/Personen");
    const auto& h = m.PageHistory();
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[2].Path, "\\Personalia\\Verwachtingen ouder 1");
    EXPECT_EQ(h[3].Path, "\\Personalia\\Personen");
    EXPECT_EQ(m.HistoryPosition(), 3);
    EXPECT_FALSE(enabled("bUndoForward1"));
    click("bUndoBackward1");
    EXPECT_EQ(m.Shown(), "Personalia/Verwachtingen_ouder_1");
}

TEST_F(TmMainTest, TabsAndTheSplitterWorkByMouse)
{
    TestTmMain& m = start();
    TNbTabset* tabs = m.TabSet();
    // Personalia has three pages, so there are three tabs; tab 2 is Verwachtingen_ouder_1.
    ASSERT_EQ(tabs->TabCount(), 3);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->TabRect(2).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(m.Shown(), "Personalia/Verwachtingen_ouder_1");
    // A tab click records the page in the history like a tree click does.
    EXPECT_EQ(m.PageHistory().back().Path, "\\Personalia\\Verwachtingen ouder 1");

    // Dragging the bar between tree and pages widens the tree; the page keeps its size beside it.
    QWidget* splitter = control("Splitter1");
    const int treeBefore = m.TreeView()->width();
    // Presses 2 pixels inside the splitter bar, 50 pixels down.
    const QPoint grab(2, 50);
    QTest::mousePress(splitter, Qt::LeftButton, {}, grab);
    const QPointF to(grab + QPoint(40, 0));
    // The move is built by hand so it carries the left button held, as a drag needs; it lands 40
    // pixels to the right.
    QMouseEvent move(QEvent::MouseMove, to, splitter->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &move);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, grab + QPoint(40, 0));
    QCoreApplication::processEvents();
    // The tree widens by exactly the 40 pixels dragged.
    EXPECT_EQ(m.TreeView()->width(), treeBefore + 40);
    const auto left = [&m](QWidget* w) { return w->mapTo(m.centralWidget(), QPoint()).x(); };
    // The host starts where the tree and the splitter end and keeps its fixed size; the tabs line
    // up with the host.
    EXPECT_EQ(left(m.SubFormHost()), m.TreeView()->width() + splitter->width());
    EXPECT_EQ(m.SubFormHost()->size(), QSize(660, 426));
    EXPECT_EQ(m.Personalia()->pos(), m.SubFormHost()->pos());
    EXPECT_EQ(left(tabs), left(m.SubFormHost()));
}

// --- recent files and documents ---

TEST_F(TmMainTest, OneRecentEntryShowsNoItemsAndFourShowThreeItems)
{
    {
        TestTmMain& m = start(false);
        // At a fresh start the recent list has one entry, and neither the separator nor any of the
        // nine recent items is shown.
        ASSERT_EQ(m.RecentFiles().size(), 1u);
        EXPECT_FALSE(m.findChild<QAction*>(QStringLiteral("mBestandScheiding"))->isVisible());
        for (int n = 1; n <= 9; ++n)
            EXPECT_FALSE(m.Action(("mBestand" + std::to_string(n)).c_str())->isVisible()) << n;
        DestroyTwoPhase(main);
        main = nullptr;
    }
    // Three file-name keys with "Correct_afgesloten" set to 1 give a list of four and three shown
    // items numbered from 1.
    setKey("Correct_afgesloten", "1");
    setKey("Bestandsnaam0", docs() + "Een");
    setKey("Bestandsnaam1", docs() + "Twee & Co");
    setKey("Bestandsnaam2", docs() + "Drie");
    TestTmMain& m = start(false);
    ASSERT_EQ(m.RecentFiles().size(), 4u);
    EXPECT_TRUE(m.findChild<QAction*>(QStringLiteral("mBestandScheiding"))->isVisible());
    EXPECT_EQ(m.Action("mBestand1")->text(), QtFromCp1252("&1. " + docs() + "Een"));
    // The "&" in the file name is doubled so the menu shows it as text and not as a shortcut mark.
    EXPECT_EQ(m.Action("mBestand2")->text(), QtFromCp1252("&2. " + docs() + "Twee && Co"));
    EXPECT_EQ(m.Action("mBestand3")->text(), QtFromCp1252("&3. " + docs() + "Drie"));
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(m.Action(("mBestand" + std::to_string(n)).c_str())->isVisible(), n <= 3) << n;
}

TEST_F(TmMainTest, EditingEnablesSaveAndCtrlSSavesThroughTheSaveDialog)
{
    TestTmMain& m = start();
    QLineEdit* edit = m.Personalia()->edit;
    edit->setFocus();
    // Typing fires textEdited, which marks the document modified and posts the recalculation;
    // sendPostedEvents delivers it so the save item can be enabled.
    QTest::keyClicks(edit, QStringLiteral("Jan"));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(DocumentModified);
    EXPECT_TRUE(m.Action("mOpslaan")->isEnabled());

    // The fake save dialog will answer with this file name.
    dialogs.Fake().answers.push_back(docs() + "Jansen.S22V");
    // With no current document, Ctrl+S asks for a name through the save dialog. The document is
    // kept without its ".S22V" extension, and the title holds the version, three blanks, the name
    // "Jan", three blanks and the document.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(dialogs.Fake().saveRequests.size(), 1u);
    EXPECT_FALSE(DocumentModified);
    EXPECT_FALSE(m.Action("mOpslaan")->isEnabled());
    EXPECT_EQ(WindowData().CurrentDocument(), docs() + "Jansen");
    EXPECT_TRUE(FileExists(docs() + "Jansen.S22V"));
    EXPECT_EQ(m.windowTitle(),
              QtFromCp1252("Paldrim Desktop Quilvaart 2022 " + VersionText() + "   Jan   " + docs() + "Jansen"));
    EXPECT_EQ(m.CaseFileBaseName(), "Jansen");

    // A change that ran no recalculation is still saved by Ctrl+S.
    DocumentModified = true;
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(DocumentModified);
    EXPECT_EQ(dialogs.Fake().saveRequests.size(), 1u);

    // "&Nieuw" empties the pages; the recent file reopens the case.
    m.Action("mNieuw")->trigger();
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "");
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(WindowData().CurrentDocument(), "");
    ASSERT_GE(m.RecentFiles().size(), 2u);
    EXPECT_TRUE(m.Action("mBestand1")->isVisible());
    m.Action("mBestand1")->trigger();
    EXPECT_EQ(WindowData().CurrentDocument(), docs() + "Jansen");
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
    EXPECT_EQ(edit->text(), QStringLiteral("Jan"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(TmMainTest, TheRealPersonaliaPageEnablesSaveOnAnEditAndCtrlSSavesTheCase)
{
    TwoPhasePtr<TfTmMain> m(CreateTwoPhase<TfTmMain>(ProgramPrinting(), ProgramDocument()));
    m->CommandLineArguments.clear();
    m->BouwVyn();
    m->show();
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
    EXPECT_FALSE(m->Action("mOpslaan")->isEnabled());
    // The real Personalia page keeps parent 1's name in the grid "kgNaamMan".
    auto* grid = m->findChild<TKolomGrid*>(QStringLiteral("kgNaamMan"));
    ASSERT_NE(grid, nullptr);
    // Focus with the tab reason opens the grid's in-place editor, which the typing goes to.
    grid->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("Jan"));
    // Tab commits the typed text to the case data before the save item is checked.
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Tab);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
    EXPECT_TRUE(m->Action("mOpslaan")->isEnabled());

    dialogs.Fake().answers.push_back(docs() + "Jan.S22V");
    // Ctrl+S is sent to whatever has focus, as a user's key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Fake().saveRequests.size(), 1u);
    EXPECT_TRUE(FileExists(docs() + "Jan.S22V"));
    EXPECT_FALSE(m->Action("mOpslaan")->isEnabled());
    EXPECT_EQ(m->windowTitle(),
              QtFromCp1252("Paldrim Desktop Quilvaart 2022 " + VersionText() + "   Jan   " + docs() + "Jan"));
}

TEST_F(TmMainTest, ARecentFileWithCancelInTheSaveQuestionStillShowsPersonen)
{
    // The first recent file is a saved case named "Klaas".
    setKey("Bestandsnaam0", caseFile("Klant", "Klaas"));
    TestTmMain& m = start();
    click("bBezit");
    click("spbVolgendePagina");
    ASSERT_EQ(m.Shown(), "Bezit/Vermogen_ouder_2");
    DocumentModified = true;
    // The next box, the save question, will be answered with Cancel.
    boxes.Answer(mrCancel);
    // Through the menu, by keys: Alt+B opens "&Bestand", "1" chooses the first recent file.
    QTest::keyClick(&m, Qt::Key_B, Qt::AltModifier);
    auto* fileMenu = m.findChild<QMenu*>(QStringLiteral("mBestand"));
    // The menu pops up asynchronously, so the test waits until it is visible.
    QTRY_VERIFY(fileMenu->isVisible());
    QTest::keyClick(fileMenu, Qt::Key_1);
    QCoreApplication::processEvents();
    // One box asks whether to save. After Cancel, no document is open and the edit mark stays, yet
    // the window shows Personen.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_THAT(boxes.Texts()[0], HasSubstr("Wilt u het bestand opslaan?"));
    EXPECT_EQ(m.Shown(), "Personalia/Personen");
    EXPECT_EQ(WindowData().CurrentDocument(), "");
    EXPECT_TRUE(DocumentModified);
}

// A recent file that has gone is named once as not found and leaves the list (menu and settings); the others stay.
TEST_F(TmMainTest, ARecentFileThatIsGoneLeavesTheListAfterNotFound)
{
    // "Weg" and "Open" have no file on disk; "Blijft" is a saved case.
    setKey("Correct_afgesloten", "1");
    setKey("Bestandsnaam0", docs() + "Open");
    setKey("Bestandsnaam1", docs() + "Weg");
    setKey("Bestandsnaam2", caseFile("Blijft", "Klaas"));
    TestTmMain& m = start(false);
    QAction* gone = nullptr;
    // Finds the visible recent item whose text ends in "Weg", wherever the list put it.
    for (int n = 1; n <= 9 && gone == nullptr; ++n) {
        QAction* item = m.Action(("mBestand" + std::to_string(n)).c_str());
        if (item->isVisible() && item->text().endsWith(QStringLiteral("Weg")))
            gone = item;
    }
    ASSERT_NE(gone, nullptr);
    gone->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Count(), 1);
    // The message names the file with the ".S22V" extension added.
    EXPECT_THAT(boxes.Texts()[0], HasSubstr("Weg.S22V niet gevonden"));
    // The gone file is dropped from the list, from the shown items and from all ten settings keys,
    // while "Blijft" stays.
    for (const std::string& entry : m.RecentFiles())
        EXPECT_EQ(entry.find("Weg"), std::string::npos) << entry;
    for (int n = 1; n <= 9; ++n) {
        const QAction* item = m.Action(("mBestand" + std::to_string(n)).c_str());
        EXPECT_FALSE(item->isVisible() && item->text().contains(QStringLiteral("Weg"))) << n;
    }
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(key("Bestandsnaam" + std::to_string(n)).find("Weg"), std::string::npos) << n;
    EXPECT_NE(std::find(m.RecentFiles().begin(), m.RecentFiles().end(), docs() + "Blijft"), m.RecentFiles().end());
    // Chosen again, the file that stayed opens.
    boxes.Clear();
    for (int n = 1; n <= 9; ++n) {
        QAction* item = m.Action(("mBestand" + std::to_string(n)).c_str());
        if (item->isVisible() && item->text().endsWith(QStringLiteral("Blijft"))) {
            item->trigger();
            break;
        }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(WindowData().CurrentDocument(), docs() + "Blijft");
}

TEST_F(TmMainTest, AnUnreadableCaseFileIsReportedAndNothingStaysOpen)
{
    // A file far too short to be a case file.
    ASSERT_TRUE(WriteFileAtomically(docs() + "Kapot.S22V", "kort"));
    TestTmMain& m = start(false);
    m.OpenCaseFile(docs() + "Kapot");
    ASSERT_GE(boxes.Count(), 1);
    // The last box names the document without its extension. No document stays open and Personen
    // is shown.
    EXPECT_THAT(boxes.Texts().back(), HasSubstr("Fout bij openen van " + docs() + "Kapot"));
    EXPECT_EQ(WindowData().CurrentDocument(), "");
    EXPECT_EQ(m.Shown(), "Personalia/Personen");
}

TEST_F(TmMainTest, OpenCaseFileSkipsTheSaveQuestionAndShowsPersonen)
{
    const std::string file = caseFile("Omgezet", "Piet");
    TestTmMain& m = start(false);
    clickTreeNode("\\Bezit\\Vermogen ouder 1");
    // An unsaved edit and a set chart flag before opening directly.
    DocumentModified = true;
    ReportBuilder().ChartInConclusionsFlag = true;
    // Opening by name asks no save question, loads the name, clears the chart flag and shows
    // Personen.
    m.OpenCaseFile(file);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(WindowData().CurrentDocument(), file);
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Piet");
    EXPECT_FALSE(ReportBuilder().ChartInConclusionsFlag);
    EXPECT_EQ(m.Shown(), "Personalia/Personen");
}

TEST_F(TmMainTest, ClosingWithUnsavedEditsAsksAndCancelKeepsTheWindow)
{
    TestTmMain& m = start();
    DocumentModified = true;
    // Cancel in the save question keeps the window open; the second try answers No, and the window
    // closes without saving.
    boxes.Answer(mrCancel);
    m.Action("mAfsluiten")->trigger();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(boxes.Count(), 1);
    boxes.Answer(mrNo);
    m.Action("mAfsluiten")->trigger();
    EXPECT_FALSE(m.isVisible());
}

// --- keys, menus and commands ---

TEST_F(TmMainTest, APageKeyActsOnceWhereverTheFocusIs)
{
    TestTmMain& m = start();
    // F12 is the page form's "save as": once from the page, once from the tree (the window previews it).
    m.Personalia()->edit->setFocus();
    QTest::keyClick(m.Personalia()->edit, Qt::Key_F12);
    EXPECT_EQ(dialogs.Fake().saveRequests.size(), 1u);
    // The tree is given strong focus so it can take focus for the second key.
    m.TreeView()->setFocusPolicy(Qt::StrongFocus);
    m.TreeView()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), m.TreeView());
    QTest::keyClick(m.TreeView(), Qt::Key_F12);
    EXPECT_EQ(dialogs.Fake().saveRequests.size(), 2u);
    // F3 is the window's text search, from the page as from the tree.
    m.Personalia()->edit->setFocus();
    QTest::keyClick(m.Personalia()->edit, Qt::Key_F3);
    // F3 opens the search dialog held in the global ZoekDlgExt1, parented inside this window.
    ASSERT_NE(ZoekDlgExt1, nullptr);
    EXPECT_TRUE(ZoekDlgExt1->isVisible());
    EXPECT_EQ(ZoekDlgExt1->parentWidget()->window(), &m);
    ZoekDlgExt1->hide();
    // The menu only shows the page keys.
    EXPECT_EQ(m.Action("sbFind1")->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(m.Action("sbFind1")->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_EQ(m.Action("mNieuw")->shortcutContext(), Qt::WindowShortcut);
}

TEST_F(TmMainTest, EditItemsRunTheFocusedControlsSlot)
{
    TestTmMain& m = start();
    QLineEdit* edit = m.Personalia()->edit;
    // Each edit item acts on the focused control. Copy puts "Kopie" on the clipboard, cut empties
    // the edit, paste brings "Kopie" back and undo takes the paste back, leaving it empty.
    edit->setFocus();
    edit->setText(QStringLiteral("Kopie"));
    edit->selectAll();
    m.Action("mKopieren")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Kopie"));
    m.Action("mKnippen")->trigger();
    EXPECT_EQ(edit->text(), QString());
    m.Action("mPlakken")->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("Kopie"));
    m.Action("mHerstel")->trigger();
    EXPECT_EQ(edit->text(), QString());
}

TEST_F(TmMainTest, HelpJumpsToThePageFormsKeyword)
{
    TestTmMain& m = start();
    // The help button gives the keyword "Quilvaart__" plus the current form, first Personalia and
    // then Bezit through the F1 item.
    click("sbHelp");
    click("bBezit");
    m.Action("mHelpditscherm")->trigger();
    EXPECT_THAT(help.Fake().calls, ::testing::ElementsAre("keyword:Quilvaart__Personalia", "keyword:Quilvaart__Bezit"));
    EXPECT_EQ(WindowData().CurrentHelpKeyword(), "Quilvaart__Bezit");
}

TEST_F(TmMainTest, TheReadmeIsShownFromTheProgramFolderOrMissed)
{
    TestTmMain& m = start(false);
    // With no readme the box names the missing file.
    m.Action("Leesmij1")->trigger();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts()[0], "Leesmij.txt is niet aanwezig in de programma map (-directory) van Zorpa2022");
    // A text readme goes to the results list, split at its CRLF line ends.
    ASSERT_TRUE(WriteFileAtomically(programDir() + "Leesmij.txt", "Regel 1\r\nRegel 2\r\n"));
    m.Action("Leesmij1")->trigger();
    EXPECT_EQ(resultsTitle, "Leesmij");
    EXPECT_THAT(resultsLines, ::testing::ElementsAre("Regel 1", "Regel 2"));
    // Once an HTML readme exists it is opened through the shell, even though the text one is still
    // there.
    ASSERT_TRUE(WriteFileAtomically(programDir() + "Leesmij.htm", "<p>x</p>"));
    m.Action("Leesmij1")->trigger();
    EXPECT_THAT(shell.Fake().opened, ::testing::ElementsAre(programDir() + "Leesmij.htm"));
}

TEST_F(TmMainTest, OptionItemsFollowTheSettings)
{
    TestTmMain& m = start(false);
    // Cream is the starting colour. Choosing blue stores 'B' under "Kleur", and the colour items
    // are exclusive.
    EXPECT_TRUE(m.Action("mKleurCreme")->isChecked());
    m.Action("mKleurBlauw")->trigger();
    EXPECT_EQ(m.ColourScheme(), 'B');
    EXPECT_EQ(key("Kleur"), "B");
    EXPECT_TRUE(m.Action("mKleurBlauw")->isChecked());
    EXPECT_FALSE(m.Action("mKleurCreme")->isChecked());

    EXPECT_TRUE(m.Action("mHints")->isChecked());
    // Triggering toggles the item: hints go off and automatic saving goes on.
    m.Action("mHints")->trigger();
    EXPECT_FALSE(m.GetHints());
    EXPECT_FALSE(m.Action("mHints")->isChecked());
    m.Action("mAutoOpslag")->trigger();
    EXPECT_TRUE(m.AutomatischeOpslag());
    EXPECT_TRUE(m.Action("mAutoOpslag")->isChecked());

    // The RSS mode is stored as text under its own key.
    m.Action("mRSSberichten0")->trigger();
    EXPECT_EQ(m.RssMode(), 0);
    EXPECT_EQ(key("RSS Productservice mode"), "0");
    // The mode is set without the menu; showing the options menu syncs the check marks to it.
    m.SetRssMode(2);
    Q_EMIT m.findChild<QMenu*>(QStringLiteral("mOpties"))->aboutToShow();
    EXPECT_TRUE(m.Action("mRSSberichten2")->isChecked());
    EXPECT_FALSE(m.Action("mRSSberichten0")->isChecked());
}

TEST_F(TmMainTest, DialogsAndToolsOpenFromTheirItemsAndButtons)
{
    TestTmMain& m = start(false);
    m.show();
    struct Case
    {
        const char* item;
        const char* dialog; // the class of the modal window the item opens
    };
    const Case cases[] = {
        {"Converteren1", "TConvertDlg"},
        {"sbKapitalisatie", "TfKapitaliseren"},
        {"RenteEnkelvSameng", "TfRenteEnkelvSameng"},
        {"Erfbelasting1", "TfErfbelasting"},
        {"mPrinten", "TAfdrukDlg"},
        {"mAfdrukInstellingen", "TfrmPrIns"},
    };
    // Before each trigger a zero timer is queued. It fires inside the dialog's modal loop, records
    // the modal window's class and closes it on a second zero timer. If no modal window opened,
    // "-" stays and the comparison fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_NE(m.Action(c.item), nullptr);
        EXPECT_TRUE(m.Action(c.item)->isEnabled());
        std::string opened = "-";
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            opened = modal->metaObject()->className();
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
        });
        m.Action(c.item)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, c.dialog);
    }
    // "In&fo": the about box, not modal.
    m.Action("mVersie")->trigger();
    QWidget* about = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (std::string(w->metaObject()->className()) == "TAboutDlg" && w->isVisible())
            about = w;
    ASSERT_NE(about, nullptr);
    about->close();
    // The tool-bar buttons run their items.
    EXPECT_TRUE(enabled("sbPrinter"));
    EXPECT_TRUE(enabled("sbKapitalisatie"));

    // Bookmarks: the dialog in add mode for the page on screen; the menu keeps its three fixed items first.
    m.Action("Addbookmark1")->trigger();
    ASSERT_NE(m.BookmarkDialog(), nullptr);
    EXPECT_TRUE(m.BookmarkDialog()->isVisible());
    EXPECT_EQ(m.BookmarkDialog()->windowTitle(), QStringLiteral("Toevoegen bladwijzer"));
    m.BookmarkDialog()->hide();
    auto* menu = m.findChild<QMenu*>(QStringLiteral("Bookmark1"));
    m.BookmarkMenuShow(menu);
    EXPECT_GE(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Toevoegen bladwijzer"));
    ASSERT_NE(m.Almanak(), nullptr);
    // The almanac exists with no links yet.
    EXPECT_EQ(m.Almanak()->LinkCount(), 0);
}

TEST_F(TmMainTest, TheMenusCarryTheirCaptionsInOrder)
{
    TestTmMain& m = start(false);
    QStringList tops;
    // The top-level menus in menu-bar order, with their shortcut marks.
    for (QAction* a : m.menuBar()->actions())
        tops << a->text();
    EXPECT_EQ(tops, (QStringList{QStringLiteral("&Bestand"), QStringLiteral("Be&werken"), QStringLiteral("&Gegevens"),
                                 QStringLiteral("&Instellingen"), QStringLiteral("E&xtra"),
                                 QStringLiteral("B&ladwijzer"), QStringLiteral("&Help")}));
    QStringList file;
    // The file menu's visible items only, so separators and hidden recent items are left out.
    for (QAction* a : m.findChild<QMenu*>(QStringLiteral("mBestand"))->actions())
        if (!a->isSeparator() && a->isVisible())
            file << a->text();
    EXPECT_EQ(file, (QStringList{QStringLiteral("&Nieuw"), QStringLiteral("&Openen..."), QStringLiteral("O&pslaan"),
                                 QStringLiteral("Ops&laan als..."), QStringLiteral("&Converteren..."),
                                 QStringLiteral("Printerinstellingen..."), QStringLiteral("Afdrukinstellingen..."),
                                 QStringLiteral("Af&drukken..."), QStringLiteral("&Schermafdruk"),
                                 QStringLiteral("&Afsluiten")}));
    // Captions with accents are compared as UTF-8 text.
    EXPECT_EQ(m.Action("mKopieren")->text(), QString::fromUtf8("&Kopiëren"));
    EXPECT_EQ(m.Action("mKleurCreme")->text(), QString::fromUtf8("&Crème"));
    EXPECT_EQ(m.Action("mPrintScreen")->shortcut(), QKeySequence(QStringLiteral("Alt+F12")));
    EXPECT_EQ(m.Action("mVersie")->shortcut(), QKeySequence(QStringLiteral("Shift+Ctrl+F1")));
    // The tool tips give each key in parentheses after the caption.
    EXPECT_EQ(control("sbRekenMachine")->toolTip(), QStringLiteral("Rekenmachine  (F5)"));
    EXPECT_EQ(control("spbVorigePagina")->toolTip(), QStringLiteral("Vorige pagina (PgUp)"));
    EXPECT_EQ(control<QToolButton>("spbVolgendePagina")->text(), QStringLiteral("Volgende"));
}

TEST_F(TmMainTest, EveryMenuItemCarriesItsKeyAndStartingState)
{
    TestTmMain& m = start(false);
    // The keys as a user reads them; a page form's key is only shown by its item (the page acts on it).
    const struct
    {
        const char* name;
        const char* key;
        Qt::ShortcutContext context;
    } keys[] = {
        {"mNieuw", "Ctrl+N", Qt::WindowShortcut},          {"mOpenen", "Ctrl+O", Qt::WindowShortcut},
        {"mOpslaan", "Ctrl+S", Qt::WindowShortcut},        {"mPrinten", "Ctrl+P", Qt::WindowShortcut},
        {"mPrintScreen", "Alt+F12", Qt::WidgetShortcut},   {"mHerstel", "Ctrl+Z", Qt::WindowShortcut},
        {"mKnippen", "Ctrl+X", Qt::WindowShortcut},        {"mKopieren", "Ctrl+C", Qt::WindowShortcut},
        {"mPlakken", "Ctrl+V", Qt::WindowShortcut},        {"sbFind1", "F3", Qt::WidgetShortcut},
        {"mZoekenInhoud", "Shift+F3", Qt::WindowShortcut}, {"sbRekenMachine", "F5", Qt::WidgetShortcut},
        {"sbWaarschuwingen", "F7", Qt::WidgetShortcut},    {"sbKapitalisatie", "Alt+K", Qt::WindowShortcut},
        {"mHelpditscherm", "F1", Qt::WidgetShortcut},      {"mVersie", "Shift+Ctrl+F1", Qt::WindowShortcut},
    };
    std::map<QString, QString> withKey;
    // Collects every action with a key, by object name. Comparing with the exact map shows that no
    // other action carries a key, and toString levels the spelling of both sides.
    for (const QAction* action : m.findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            withKey[action->objectName()] = action->shortcut().toString();
    std::map<QString, QString> expected;
    for (const auto& k : keys) {
        expected[QString::fromLatin1(k.name)] = QKeySequence(QString::fromLatin1(k.key)).toString();
        EXPECT_EQ(m.Action(k.name)->shortcutContext(), k.context) << k.name;
    }
    EXPECT_EQ(withKey, expected);

    // Checkable items and their start; every item is enabled and shown but "O&pslaan", which waits for an edit.
    const std::set<std::string> checkable{"mKleurCreme", "mKleurGrijs",    "mKleurBlauw",    "mKleurZwart",
                                          "mKleurWit",   "mKleurAqua",     "mKleurZeegroen", "mHints",
                                          "mAutoOpslag", "mRSSberichten0", "mRSSberichten2", "mRSSberichten1"};
    // Walks every item of every menu under the menu bar, skipping separators and submenu entries.
    for (QMenu* menu : m.menuBar()->findChildren<QMenu*>())
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator() || action->menu() != nullptr)
                continue;
            const std::string name = action->objectName().toStdString();
            // The recent items share the "mBestand" prefix and start hidden and disabled.
            const bool recent = name.starts_with("mBestand");
            EXPECT_EQ(action->isCheckable(), checkable.contains(name)) << name;
            // The recent files' items wait hidden (and so disabled) for a file.
            EXPECT_EQ(action->isVisible(), !recent) << name;
            EXPECT_EQ(action->isEnabled(), !recent && name != "mOpslaan") << name;
        }
    // The middle RSS mode is checked at start, and all colour items share one exclusive group.
    EXPECT_TRUE(m.Action("mRSSberichten1")->isChecked());
    EXPECT_EQ(m.Action("mKleurCreme")->actionGroup(), m.Action("mKleurZeegroen")->actionGroup());
    EXPECT_TRUE(m.Action("mKleurCreme")->actionGroup()->isExclusive());
}

// --- feed and update check ---

TEST_F(TmMainTest, TheFeedReaderIsTheApplicationsAndSaysWhenTheDownloadProgramIsMissing)
{
    // Installed before start so the window takes the application's reader. Clearing the factory
    // afterwards leaves the reader the window already holds.
    InstallAppFeedReader();
    TestTmMain& m = start(false);
    SetFeedReaderFactory({});
    ASSERT_NE(dynamic_cast<AppFeedReader*>(m.FeedReader()), nullptr);
    // The start-up check stayed silent.
    EXPECT_EQ(boxes.Count(), 0);
    m.Action("mRSSProductservice")->trigger();
    // The box comes asynchronously, so the test waits for it. It names the download program's full
    // path in the program folder.
    QTRY_COMPARE(boxes.Count(), 1);
    EXPECT_THAT(boxes.Texts()[0], HasSubstr("QvsRssReader (" + programDir() + "QvsRssReader) niet gevonden"));
}

TEST_F(TmMainTest, TheWebItemsOpenTheMakersSites)
{
    TestTmMain& m = start(false);
    // Both web items open their sites through the shell, in this order.
    m.Action("mWebsite")->trigger();
    m.Action("mKavrolunt")->trigger();
    EXPECT_THAT(shell.Fake().opened,
                ::testing::ElementsAre(std::string(kMakerWebsite), std::string(kProfessionalSite)));
}

// --- look ---

TEST_F(TmMainTest, Screenshot)
{
    TestTmMain& m = start();
    // A fixed size and the first Bezit page make the saved image comparable between runs.
    m.resize(900, 620);
    clickTreeNode("\\Bezit\\Vermogen ouder 1");
    QCoreApplication::processEvents();
    const QImage image = m.grab().toImage();
    image.save(QStringLiteral("/tmp/hmain_main.png"));
    // The page lies wholly inside the window, right of the tree, above the bottom bar.
    const auto inClient = [&m](QWidget* w) { return QRect(w->mapTo(m.centralWidget(), QPoint()), w->size()); };
    const QRect page = inClient(m.Personalia());
    const QRect host = inClient(m.SubFormHost());
    EXPECT_EQ(host.size(), QSize(660, 426));
    EXPECT_GE(host.left(), m.TreeView()->geometry().right());
    EXPECT_LE(host.bottom(), control("pOnder")->geometry().top());
    EXPECT_LE(control("pOnder")->geometry().bottom(), control("StatusBalk")->geometry().top());
    EXPECT_LE(control("StatusBalk")->geometry().bottom(), m.centralWidget()->height());
    // The Personalia form is not on screen, yet it sits at the host's corner; all forms share the
    // host's position.
    EXPECT_EQ(page.topLeft(), host.topLeft());
    // The right part of the tool bar starts after the print button.
    EXPECT_GE(control("pToolBarRechts")->geometry().left(), control("sbPrinter")->geometry().right());
}
