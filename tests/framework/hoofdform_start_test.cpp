/*
 * Drives the main window TVynHoofdForm through start-up, settings, layout, opening and saving
 * documents, command-line hand-over, colour schemes, feed checks and help-desk mail. DocMain
 * builds a central widget with a tree and a page panel, registers two DocPage forms and sets the
 * settings constants. DocPage reads and writes the whole document file as one text. MainStartTest
 * gives each test a temporary root, environment, fixed clock and screen, a help file beside the
 * program, and recorders for message boxes and file dialogs. start() creates the window, sets its
 * arguments and calls BouwVyn, and results are read back from the local settings file through
 * key(), where "<geen>" marks an absent key.
 */
#include "FrameworkTestSupport.h"

#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "base/VynErrors.h"
#include "base/VynSHFolder.h"
#include "base/clock.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "framework/NbTabset.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynPalette.h"
#include "framework/VynTreeView.h"
#include "platform/Fonts.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"
#include "platform/VynMessages.h"
#include "tests/doubles/FakeFileDialogs.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/doubles/FakeShell.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace fwtest;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// A page form that keeps its part of the document as the whole file's text.
class DocPage final : public TVynSubForm
{
public:
    // Gives the page two notebook pages; after a start, the first one, "Een", is the current page.
    DocPage(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent)
    {
        auto* notebook = new TVynNb(this);
        notebook->AddPage("Een");
        notebook->AddPage("Twee");
    }
    // Tries the upper-case extension first and falls back to the lower-case one. Content "kapot"
    // counts as unreadable, so a test makes a damaged document just by writing that text.
    void ReadDocument() override
    {
        std::string file = WindowData().CurrentDocument() + ".S22V";
        if (!FileExists(file))
            file = WindowData().CurrentDocument() + ".s22v";
        if (!ReadWholeFile(file, text) || text == "kapot")
            throw EVynFouten("onleesbaar");
    }
    // The window's document writer hands the save to its page.
    void Write()
    {
        // Throws before the file is touched, so the old file stays on disk; writes counts only
        // completed writes.
        if (failWrite)
            throw EVynFouten("schijf vol");
        // Prefers an existing lower-case file and otherwise writes the upper-case one, so a
        // document found as .s22v is saved back into that same file.
        std::string file = WindowData().CurrentDocument() + ".s22v";
        if (!FileExists(file))
            file = WindowData().CurrentDocument() + ".S22V";
        if (!WriteFileAtomically(file, text))
            throw EVynFouten("niet geschreven");
        ++writes;
    }
    // Run when the case is reset, so no text from the previous document remains.
    void ResetPage() override { text.clear(); }

    std::string text;
    bool failWrite = false;
    int writes = 0;
};

class DocMain final : public TVynHoofdForm
{
public:
    // The tree and the page panel are placed by hand in an 800 by 600 window. ownPanel fills its
    // background with its own colour so a scheme change can be checked to leave it alone.
    explicit DocMain(const TwoPhaseKey& key, IMainPrintSettings* printSettings = nullptr)
        : TVynHoofdForm(key, nullptr, {}, printSettings)
    {
        auto* central = new QWidget(this);
        setCentralWidget(central);
        resize(800, 600);
        tree = new TVynTreeView(central);
        tree->setGeometry(0, 0, 90, 560);
        panel = new QWidget(central);
        panel->setGeometry(100, 30, 660, 426);
        ownPanel = new QWidget(central);
        ownPanel->setAutoFillBackground(true);
        QPalette p = ownPanel->palette();
        p.setColor(QPalette::Window, QColor(1, 2, 3));
        ownPanel->setPalette(p);
        // Cleared here so start() can set each test's arguments before BouwVyn.
        CommandLineArguments.clear();
    }
    void RegisterSubForms() override
    {
        // Both names use DocPage on the same panel; Page() looks up only the "Personalia" one.
        RegisterSubForm<DocPage>("Personalia", panel);
        RegisterSubForm<DocPage>("Bezit", panel);
    }
    void InitIniConst() override
    {
        // ProgramName is set before the base InitIniConst. IniBestand() is used only after it,
        // since that object is refused before it exists. version becomes pc_Versienummer, which
        // AStoredHigherVersionIsWarnedAbout changes per case.
        ProgramName = "Zorpa2022";
        TVynHoofdForm::InitIniConst();
        TKorvadinINI& ini = IniBestand();
        ini.DocExtensie = "S22V";
        ini.KorteNaam = "Quilvaart";
        ini.Toepassing = "Zorpa2022";
        ini.VolledigeNaam = "Quilvaart 2022";
        ini.VorigeToepassing = "Zorpa2021";
        ini.pc_Versienummer = version;
    }
    void StartHetProgramma() override
    {
        // duringStart runs before the base start builds the page forms;
        // AStartKilledWhileBuildingItsPagesIsReportedAtTheNextStart reads the settings file there.
        if (duringStart)
            duringStart();
        TVynHoofdForm::StartHetProgramma();
    }
    void WriteDocumentData() override
    {
        // The document is written only through the "Personalia" page; without that page nothing is
        // written.
        if (DocPage* page = Page())
            page->Write();
    }
    // Counts each request to bring the window forward; the hand-over tests check raised.
    void ForceForeground() override { ++raised; }
    void CalculatorCommand() override {}
    void PrintMainWindowImage() override {}
    void PrintCurrentPageForm() override {}
    void ShowDebugWindow(QWidget*) override {}
    void NotesDialog() override {}

    // The cast holds because both registered page forms are DocPage.
    DocPage* Page() { return static_cast<DocPage*>(FindCreatedPageForm("Personalia")); }

    TVynTreeView* tree;
    QWidget* panel;
    QWidget* ownPanel;
    std::string version = "22.0.3";
    int raised = 0;
    std::function<void()> duringStart;
};

class MainStartTest : public ::testing::Test
{
protected:
    // The clock is fixed at the default test moment, so hand-over and usage times computed from
    // that moment match the window's idea of now.
    MainStartTest() : clock(testsupport::defaultTestMoment())
    {
        // Everything the program reads or writes lives under the temporary root. HOME is
        // /home/tester and localIni() expects the settings file at that path below the root, with
        // the XDG variables unset.
        root = tmp.path().string();
        env.set("ZORPA_ROOT", root);
        env.set("HOME", "/home/tester");
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            env.unset(v);
        fs::create_directories(root + "/opt/zorpa");
        fs::create_directories(docs());
        // The help file sits beside the program file, where
        // TheHelpBesideTheProgramIsUsedAndAMissingOneIsAskedFor expects it to be found.
        EXPECT_TRUE(WriteFileAtomically(root + "/opt/zorpa/Zorpa2022.chm", "help"));
        SetProgramFileName(root + "/opt/zorpa/Zorpa2022");
        // Drops any earlier folder discovery so the new program file and environment take effect.
        ResetDataDirDiscovery();
        // Catches the results list that LogTime produces, keeping the earlier hook to restore
        // later.
        previousResults = SetResultsListHook([this](const std::string& title, const std::vector<std::string>& lines) {
            resultsTitle = title;
            resultsLines = lines;
        });
    }
    ~MainStartTest() override
    {
        // The window goes first, before the hooks and program file it used are restored. Posted
        // events are then delivered so nothing queued for the window is left behind.
        if (main != nullptr)
            DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
        SetResultsListHook(previousResults);
        ResetDataDirDiscovery();
        SetProgramFileName("");
    }

    std::string docs() const { return root + "/docs/"; }
    std::string localIni() const { return root + "/home/tester/.local/share/Korvadin/Instellingen/KorvadinLokaal.ini"; }
    // Reads one key from the program's section of the local file. "<geen>" marks an absent key,
    // which is not the same as one stored empty.
    std::string key(const std::string& name) { return IniFile(localIni()).ReadString("Zorpa2022", name, "<geen>"); }
    // Creates the folder first so a key can be written before any start.
    void setKey(const std::string& name, const std::string& value)
    {
        fs::create_directories(fs::path(localIni()).parent_path());
        IniFile(localIni()).WriteString("Zorpa2022", name, value);
    }
    // Returns the name without its extension, the form in which documents appear in the settings,
    // the recent list and CurrentDocument.
    std::string document(const std::string& name, const std::string& text = "inhoud", const char* ext = ".S22V")
    {
        EXPECT_TRUE(WriteFileAtomically(docs() + name + ext, text));
        return docs() + name;
    }
    // The arguments are set after construction and before BouwVyn, so the start sees them.
    DocMain& start(std::vector<std::string> arguments = {}, IMainPrintSettings* printSettings = nullptr)
    {
        main = CreateTwoPhase<DocMain>(printSettings);
        main->CommandLineArguments = std::move(arguments);
        main->BouwVyn();
        return *main;
    }
    // True when the text of any message box shown so far contains part.
    bool hasBox(const std::string& part) const
    {
        for (const std::string& text : boxes.Texts())
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }

    StateGuard state;
    testsupport::TempDir tmp;
    std::string root;
    testsupport::ScopedEnv env;
    ScopedClock clock;
    ScopedScreenInfo screen{{1280, 1024, 96}};
    FakeMessageBox boxes;
    ScopedFakeFileDialogs dialogs;
    PaletteSaver palette;
    ResultsListHook previousResults;
    std::string resultsTitle;
    std::vector<std::string> resultsLines;
    // Set by start() and destroyed by the fixture; tests that destroy the window themselves set it
    // back to null.
    DocMain* main = nullptr;
};

} // namespace

// --- start-up ---

TEST_F(MainStartTest, FirstStartShowsTheFirstPageWithoutDocumentOrRecovery)
{
    // A first start with an empty profile shows no message. Entry 0 of the recent list is empty
    // because no document is open, the first page shows its first tab, and Correct_afgesloten
    // stays 0 while the program runs.
    DocMain& m = start();
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Texts().front() : "");
    ASSERT_FALSE(m.RecentFiles().empty());
    EXPECT_EQ(m.RecentFiles().front(), "");
    ASSERT_NE(m.CurrentPageForm(), nullptr);
    EXPECT_EQ(m.CurrentPageForm()->DisplayName(), "Personalia");
    EXPECT_EQ(m.CurrentPageForm()->CurrentPageName(), "Een");
    EXPECT_EQ(key("Correct_afgesloten"), "0");
    EXPECT_TRUE(m.windowTitle().endsWith(QStringLiteral("  (naamloos)")));
    EXPECT_TRUE(m.Started());
    // Autosave is armed as soon as the start completes.
    EXPECT_TRUE(m.AutosaveTimer()->isActive());
    EXPECT_EQ(ProgramVersionText(), "22.0.3");
}

TEST_F(MainStartTest, TheWholeWindowFrameIncludedStartsInsideTheFreeAreaOfTheScreen)
{
    // A panel takes the bottom 40 pixels; the frame is taken as 8 pixels around and a 32 pixel title bar.
    ScopedScreenInfo panel({1280, 1024, 96, 24, 0, 0, 1280, 984});
    const QRect area(0, 0, 1280, 984);
    // Adds the frame to the client rectangle: 8 pixels on each side give 16 more width, and 8
    // below plus the 32 pixel title bar give 40 more height.
    const auto frameOf = [](const QWidget& w) { return QRect(w.pos(), w.size()).adjusted(0, 0, 16, 40); };
    {
        SCOPED_TRACE("empty profile: centred");
        DocMain& m = start();
        const QRect frame = frameOf(m);
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // Centred means the left and right gaps, and the top and bottom gaps, differ by at most
        // one pixel, which leaves room for an odd leftover.
        EXPECT_LE(std::abs(frame.left() - (area.right() - frame.right())), 1);
        EXPECT_LE(std::abs(frame.top() - (area.bottom() - frame.bottom())), 1);
        // The start stores the position it chose.
        EXPECT_EQ(key("PosY"), std::to_string(m.y()));
        DestroyTwoPhase(main);
        main = nullptr;
    }
    {
        SCOPED_TRACE("saved on a larger screen, title bar above this one");
        // A saved position of x 1500, y -30 with a size of 1600 by 1200 lies partly off this 1280
        // by 984 area; the start must still bring the whole frame inside it.
        for (const auto& [name, value] : {std::pair{"WindowsState", "Normaal"},
                                          {"PosX", "1500"},
                                          {"PosY", "-30"},
                                          {"Breedte", "1600"},
                                          {"Hoogte", "1200"}})
            setKey(name, value);
        DocMain& m = start();
        const QRect frame = frameOf(m);
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
}

TEST_F(MainStartTest, AStartWritesTheSettingsFileOnceAndAnUnusableOneCostsOneMessage)
{
    // The folder is watched rather than the file, because the file is counted by the renames that
    // replace it.
    const std::string folder = fs::path(localIni()).parent_path().string();
    fs::create_directories(folder);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    // Counts how often the settings file was renamed into place since the last call, reading every
    // pending event without blocking. Each record is an inotify_event header followed by
    // event->len bytes of name, so p advances by both.
    const auto replacements = [watch] {
        int count = 0;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if ((event->mask & IN_MOVED_TO) != 0 && std::string(event->name) == "KorvadinLokaal.ini")
                    ++count;
                p += sizeof(inotify_event) + event->len;
            }
        return count;
    };
    {
        // As the program starts: the pages left for later are built after the first paint.
        main = CreateTwoPhase<DocMain>();
        // With deferred page forms, as at a real start, the rest of the settings wait for the
        // first paint.
        main->SetDeferredPageForms(true);
        main->BouwVyn();
        DocMain& m = *main;
        // Before the window is up, one write: the marker of an unfinished session with the start's own keys.
        EXPECT_EQ(replacements(), 1);
        EXPECT_EQ(key("Correct_afgesloten"), "0");
        EXPECT_EQ(key("SchermAfmeting"), "1280x1024");
        EXPECT_EQ(key("Kleur"), "<geen>");
        // The rest of the start's settings follow the first paint, in one more write.
        m.show();
        int afterPaint = 0;
        // Waits up to three seconds for the write that follows the paint, then 50 ms more to catch
        // a second one; exactly one may arrive.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (afterPaint += replacements()) > 0; }, 3000));
        QTest::qWait(50);
        EXPECT_EQ(afterPaint + replacements(), 1);
        EXPECT_NE(key("Kleur"), "<geen>");
        // The close writes once more, now with Correct_afgesloten at 1.
        EXPECT_TRUE(m.close());
        EXPECT_EQ(replacements(), 1);
        EXPECT_EQ(key("Correct_afgesloten"), "1");
        DestroyTwoPhase(&m);
        main = nullptr;
    }
    {
        // Closed before it ever painted: what the start held goes to disk with the close.
        fs::remove(localIni());
        // Starting without a settings file, a window closed before it painted still gets
        // everything the start held onto disk, in the single write the close makes.
        main = CreateTwoPhase<DocMain>();
        main->SetDeferredPageForms(true);
        main->BouwVyn();
        DocMain& m = *main;
        EXPECT_EQ(key("Kleur"), "<geen>");
        (void)replacements();
        // The replacement count was drained just before, so only the close's write is counted
        // here.
        EXPECT_TRUE(m.close());
        EXPECT_EQ(replacements(), 1);
        EXPECT_NE(key("Kleur"), "<geen>");
        EXPECT_EQ(key("Correct_afgesloten"), "1");
        DestroyTwoPhase(&m);
        main = nullptr;
    }
    ::close(watch);

    // A FIFO as settings file: one message, the start goes on with the defaults, and so does the close.
    fs::remove(localIni());
    // Puts a FIFO where the settings file goes. The start must go on with defaults and show one
    // message box in total, the option changes and the close add none, and the FIFO is left in
    // place, never replaced.
    ASSERT_EQ(::mkfifo(localIni().c_str(), 0600), 0);
    boxes.Clear();
    DocMain& m = start();
    EXPECT_TRUE(m.Started());
    ASSERT_NE(m.CurrentPageForm(), nullptr);
    m.SetAutomatischeOpslag(true);
    m.SetHints(false);
    m.show();
    EXPECT_TRUE(m.close());
    EXPECT_EQ(boxes.Count(), 1) << (boxes.Count() > 1 ? boxes.Texts()[1] : "");
    EXPECT_EQ(fs::status(localIni()).type(), fs::file_type::fifo);
}

TEST_F(MainStartTest, AStartKilledWhileBuildingItsPagesIsReportedAtTheNextStart)
{
    // The last session ended cleanly with a document open.
    const std::string left = document("Klant");
    setKey("Correct_afgesloten", "1");
    setKey("Huidige_Bestand", left);
    // A start killed while it builds the first page leaves the settings file as it is on disk at that moment.
    std::string leftOnDisk;
    main = CreateTwoPhase<DocMain>();
    // Copies the settings file as it is on disk just before the page forms are built.
    main->duringStart = [&] { EXPECT_TRUE(ReadWholeFile(localIni(), leftOnDisk)); };
    main->BouwVyn();
    DestroyTwoPhase(main);
    main = nullptr;
    // Puts that copy back, as if the process had died at that point. Correct_afgesloten at 0 shows
    // the unfinished-session marker was already on disk before the pages were built.
    ASSERT_TRUE(WriteFileAtomically(localIni(), leftOnDisk));
    EXPECT_EQ(key("Correct_afgesloten"), "0");

    // The next start sees the marker, reports the unclean end once and reopens Huidige_Bestand.
    DocMain& m = start();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_THAT(boxes.Texts()[0], ::testing::StartsWith("Quilvaart 2022 werd niet correct afgesloten."));
    EXPECT_EQ(WindowData().CurrentDocument(), left);
    EXPECT_EQ(m.Page()->text, "inhoud");
}

TEST_F(MainStartTest, AProgramFileOnTheDesktopIsWarnedAbout)
{
    // A program file in the desktop folder makes the first message box a warning about it.
    fs::create_directories(GetDesktopDir());
    SetProgramFileName(IncludeTrailingSlash(GetDesktopDir()) + "Zorpa2022");
    start();
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_THAT(boxes.Texts()[0], ::testing::StartsWith("Het programma-bestand staat op het bureaublad."));
}

TEST_F(MainStartTest, CrashRecoveryReopensTheDocumentLeftOpenUnlessTheCommandLineNamesOne)
{
    const std::string left = document("Klant");
    const std::string other = document("Ander");
    // A marker of 0 with a recorded document makes the start name the document in its message,
    // reopen it and read its text into the page.
    setKey("Correct_afgesloten", "0");
    setKey("Huidige_Bestand", left);
    {
        DocMain& m = start();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Texts()[0], "Quilvaart 2022 werd niet correct afgesloten.\r\nHet desbetreffende bestand wordt "
                                    "nu heropend: \r\n" +
                                        left + "\r\nControleer of er gegevens verloren zijn gegaan.");
        EXPECT_EQ(WindowData().CurrentDocument(), left);
        EXPECT_EQ(m.Page()->text, "inhoud");
        DestroyTwoPhase(&m);
        main = nullptr;
    }
    // The document asked for is opened; the one left open is only named and stays among the recent files.
    boxes.Clear();
    setKey("Correct_afgesloten", "0");
    setKey("Huidige_Bestand", left);
    setKey("Bestandsnaam0", left);
    // A document on the command line takes priority. The one left open is only named, and the
    // recent list holds the new document at 0 and the old one at 1.
    DocMain& m = start({other + ".S22V"});
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts()[0], "Quilvaart 2022 werd niet correct afgesloten.\r\nHet bestand dat toen open was: "
                                "\r\n" +
                                    left +
                                    "\r\nControleer of er gegevens verloren zijn gegaan; het staat bij de recente "
                                    "bestanden.");
    EXPECT_EQ(WindowData().CurrentDocument(), other);
    ASSERT_GE(m.RecentFiles().size(), 2u);
    EXPECT_EQ(m.RecentFiles()[0], other);
    EXPECT_EQ(m.RecentFiles()[1], left);
    DestroyTwoPhase(&m);
    main = nullptr;
    // Nothing was left open: the command line's document opens without a word.
    boxes.Clear();
    setKey("Correct_afgesloten", "0");
    // With no recorded document there is nothing to report, even though the marker says the last
    // session did not end cleanly.
    setKey("Huidige_Bestand", "");
    start({other});
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(WindowData().CurrentDocument(), other);
}

TEST_F(MainStartTest, LogTimeShowsTheStepsWithTheirDurations)
{
    // With LogTime at 1, the start hands its step list titled "Opstartresultaten" to the results
    // hook.
    setKey("LogTime", "1");
    start();
    EXPECT_EQ(resultsTitle, "Opstartresultaten");
    ASSERT_GT(resultsLines.size(), 5u);
    EXPECT_EQ(resultsLines.back(), "");
    // Every line but the last, which is empty, starts with an 8 character column of digits and
    // blanks ending in a digit, then two blanks and the step. For example, 12 is written as six
    // blanks and then "12".
    for (std::size_t i = 0; i + 1 < resultsLines.size(); ++i) {
        const std::string& line = resultsLines[i];
        ASSERT_GT(line.size(), 10u) << line;
        EXPECT_EQ(line.substr(8, 2), "  ") << line;
        EXPECT_NE(line[7], ' ') << line;
        EXPECT_TRUE(std::all_of(line.begin(), line.begin() + 8, [](char c) { return c == ' ' || std::isdigit(c); }));
    }
    EXPECT_THAT(resultsLines[0], HasSubstr("TVynHoofdForm.create"));
}

TEST_F(MainStartTest, ARefusedCloseKeepsTheWindowAndTheCrashRecord)
{
    // With unsaved changes the close asks to save. Cancel keeps the window visible and the marker
    // at 0, and marks neither the window nor the page as closing. No then closes without saving
    // and sets all three.
    DocMain& m = start();
    m.show();
    DocumentModified = true;
    boxes.Answer(mrCancel); // the save question
    EXPECT_FALSE(m.close());
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(key("Correct_afgesloten"), "0");
    EXPECT_FALSE(m.MainClosing);
    EXPECT_FALSE(m.Page()->Closing);
    boxes.Answer(mrNo);
    EXPECT_TRUE(m.close());
    EXPECT_EQ(key("Correct_afgesloten"), "1");
    EXPECT_TRUE(m.MainClosing);
    EXPECT_TRUE(m.Page()->Closing);
}

TEST_F(MainStartTest, TheSettingsObjectIsRefusedBeforeItExists)
{
    // IniBestand throws EVynFouten until BouwVyn has made the settings object.
    main = CreateTwoPhase<DocMain>();
    try {
        (void)main->IniBestand();
        FAIL();
    } catch (const EVynFouten& e) {
        EXPECT_STREQ(e.what(), "Inibestand nog niet gecreeerd");
    }
}

// --- settings ---

TEST_F(MainStartTest, AStoredHigherVersionIsWarnedAbout)
{
    struct Case
    {
        const char* stored;
        const char* current;
        bool warned;
    };
    for (const Case& c : {Case{"2.10", "2.9", true}, Case{"2.9.0.1", "2.9", false}}) {
        setKey("Versie", c.stored);
        boxes.Clear();
        main = CreateTwoPhase<DocMain>();
        main->version = c.current;
        main->BouwVyn();
        EXPECT_EQ(hasBox("Het versienummer is lager"), c.warned) << c.stored;
        EXPECT_EQ(key("Versie"), c.current);
        DestroyTwoPhase(main);
        main = nullptr;
    }
}

TEST_F(MainStartTest, TheNetworkSettingsFileWinsAndIsReadOnlyForADatabaseLogin)
{
    // The settings file beside the program points to a network settings file. That file names a
    // documents folder and a login with ProviderType SQL and dbAuthentication 4. The start takes
    // the network folder over the local one and treats the network file as read-only.
    const std::string net = root + "/srv/net/KorvadinNetwerk.ini";
    fs::create_directories(root + "/srv/net");
    fs::create_directories(root + "/netdocs");
    fs::create_directories(root + "/localdocs");
    IniFile(root + "/opt/zorpa/Zorpa2022.ini").WriteString("Algemeen", "KorvadinNetwerk.ini", net);
    IniFile netIni(net);
    netIni.WriteString("Zorpa2022", "Dir_DitJaar", root + "/netdocs");
    netIni.WriteString("Algemeen", "ProviderType", "SQL");
    netIni.WriteInteger("Algemeen", "dbAuthentication", 4);
    setKey("Dir_DitJaar", root + "/localdocs");
    ResetDataDirDiscovery();
    DocMain& m = start();
    ASSERT_NE(m.NetworkIniFile(), nullptr);
    EXPECT_EQ(DocumentFolder, root + "/netdocs/");
    EXPECT_FALSE(m.NetworkIniWritable());
}

TEST_F(MainStartTest, LayeredSettingsPreferTheNetworkFileAndSpareAReadOnlyOnesKeys)
{
    // ReadLayered looks in the network file first, then the local settings, and otherwise returns
    // the default. WriteLayered writes to both while the network file is writable.
    DocMain& m = start();
    const std::string net = root + "/srv/net/KorvadinNetwerk.ini";
    fs::create_directories(root + "/srv/net");
    IniFile(net).WriteString("Zorpa2022", "Gedeeld", "netwerk");
    m.SetNetworkIniFile(net);
    ASSERT_TRUE(m.NetworkIniWritable());
    setKey("Gedeeld", "lokaal");
    setKey("Alleen", "lokaal");
    EXPECT_EQ(m.ReadLayered("Zorpa2022", "Gedeeld", "x"), "netwerk");
    EXPECT_EQ(m.ReadLayered("Zorpa2022", "Alleen", "x"), "lokaal");
    EXPECT_EQ(m.ReadLayered("Zorpa2022", "Nergens", "x"), "x");

    m.WriteLayered("Zorpa2022", "Gedeeld", "beide");
    EXPECT_EQ(IniFile(net).ReadString("Zorpa2022", "Gedeeld", ""), "beide");
    EXPECT_EQ(key("Gedeeld"), "beide");

    // ProviderType SQL with dbAuthentication 3 makes the file read-only once it is set again.
    IniFile(net).WriteString("Algemeen", "ProviderType", "SQL");
    IniFile(net).WriteInteger("Algemeen", "dbAuthentication", 3);
    m.SetNetworkIniFile(net);
    ASSERT_FALSE(m.NetworkIniWritable());
    m.WriteLayered("Zorpa2022", "Gedeeld", "nieuw"); // held by the read-only file: nowhere
    EXPECT_EQ(IniFile(net).ReadString("Zorpa2022", "Gedeeld", ""), "beide");
    EXPECT_EQ(key("Gedeeld"), "beide");
    m.WriteLayered("Zorpa2022", "Alleen", "nieuw"); // not held there: the settings object
    EXPECT_EQ(key("Alleen"), "nieuw");
    EXPECT_EQ(IniFile(net).ReadString("Zorpa2022", "Alleen", "<geen>"), "<geen>");
}

TEST_F(MainStartTest, TheStoredPrinterIsSelectedOnlyWhenInstalledAndTheSetUpStoresTheChoice)
{
    // Two printers are installed; the stored "Balie" is one of them, so the start selects it.
    ScopedFakePrinterService printers;
    printers.Fake().names = {"Kantoor", "Balie"};
    setKey("HuidigePrinter", "Balie");
    DocMain& m = start();
    EXPECT_EQ(m.HuidigePrinterNaam(), "Balie");

    setKey("HuidigePrinter", "Weg");
    // A stored name that is not installed still succeeds, but it selects the default printer,
    // whose name reads as empty.
    EXPECT_TRUE(m.SelectSavedPrinter());
    EXPECT_EQ(m.HuidigePrinterNaam(), ""); // the default printer

    // Set-up returns cancel until setupAnswer is set, and a cancel changes neither the selection
    // nor the stored key. Both set-ups started from an empty current name.
    EXPECT_FALSE(m.PrinterSetup()); // cancelled
    EXPECT_EQ(key("HuidigePrinter"), "Weg");
    printers.Fake().setupAnswer = "Kantoor";
    EXPECT_TRUE(m.PrinterSetup());
    EXPECT_EQ(m.HuidigePrinterNaam(), "Kantoor");
    EXPECT_EQ(key("HuidigePrinter"), "Kantoor");
    EXPECT_EQ(printers.Fake().setupStarts, (std::vector<std::string>{"", ""}));
}

TEST_F(MainStartTest, EditingThePrintSettingsReadsThemShowsTheDialogAndKeepsTheModifiedFlag)
{
    int shown = 0;
    DocMain* window = nullptr;
    // Records what the command does with the print settings. The window is reached through a
    // pointer to a pointer because it exists only after start returns.
    struct Settings final : IMainPrintSettings
    {
        void SetPrintSettingsFile(const std::string& f, const std::string& name) override
        {
            folder = f;
            file = name;
        }
        void ReadPrintSettings() override { ++reads; }
        void EditPrintSettings(QWidget* owner) override
        {
            EXPECT_EQ(owner, *window);
            ++*shown;
            DocumentModified = true; // the dialog's own edits do not mark the document
        }
        int reads = 0;
        std::string folder;
        std::string file;
        DocMain** window;
        int* shown;
    } settings;
    settings.window = &window;
    settings.shown = &shown;
    DocMain& m = start({}, &settings);
    window = &m;
    // What the start did with them is tested above; from here what the command does.
    settings.reads = 0;
    settings.folder.clear();
    settings.file.clear();
    const std::size_t traceLines = m.StartupTraceLines().size();
    DocumentModified = false;
    // The command points the settings at a file named after the program with ".prs" in some
    // folder, reads them once and shows the dialog owned by the window. It puts DocumentModified
    // back to what it was and adds no startup trace lines.
    m.EditPrintSettings();
    EXPECT_EQ(settings.reads, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(settings.file, "Zorpa2022.prs");
    EXPECT_FALSE(settings.folder.empty());
    EXPECT_FALSE(DocumentModified);
    EXPECT_EQ(m.StartupTraceLines().size(), traceLines);
}

TEST_F(MainStartTest, UsageIsCountedOnlyAfterAKeyAndNotAcrossAMonth)
{
    // A clock the test moves by hand.
    class MovingClock final : public Clock
    {
    public:
        [[nodiscard]] LocalDateTime now() const override { return moment; }
        LocalDateTime moment{2022, 3, 10, 10, 0, 0, 0};
    };
    auto owned = std::make_unique<MovingClock>();
    MovingClock& time = *owned;
    ScopedClock moving(std::move(owned));
    DocMain& m = start();
    // The sample is the start of the first interval; UsageClock adds nothing until a counter is
    // attached.
    m.TakeUsageSample();
    std::int32_t counter = 0;
    m.UsageClock();
    EXPECT_EQ(counter, 0); // nothing attached: nothing happens
    m.AttachUsageCounter(&counter);

    // This is 90 seconds and 250 ms after the sample, but no key was pressed, so nothing is added.
    time.moment = {2022, 3, 10, 10, 1, 30, 250};
    m.UsageClock();
    EXPECT_EQ(counter, 0); // no key since the sample
    QTest::keyClick(&m, Qt::Key_A);
    EXPECT_TRUE(m.InputActivity);
    // After a key, the whole interval since the sample is added: 90 * 1000 + 250 = 90250 ms.
    // InputActivity is then cleared.
    m.UsageClock();
    EXPECT_EQ(counter, 90250);
    EXPECT_FALSE(m.InputActivity);

    time.moment = {2022, 3, 11, 9, 0, 0, 0};
    QTest::keyClick(&m, Qt::Key_A);
    m.UsageClock();
    // On the next day at 09:00, the interval since 10:01:30.250 is 82800000 - 90250 = 82709750 ms;
    // added to 90250, it gives 82800000.
    EXPECT_EQ(counter, 90250 + 86400000 - 3600000 - 90250);

    time.moment = {2022, 4, 1, 9, 0, 0, 0};
    QTest::keyClick(&m, Qt::Key_A);
    m.UsageClock();
    // An interval that crosses into another month adds nothing, so the counter stays at 82800000,
    // yet InputActivity is still cleared.
    EXPECT_EQ(counter, 86400000 - 3600000);
    EXPECT_FALSE(m.InputActivity);
}

TEST_F(MainStartTest, ToggleHintsFlipsAndStoresTheSetting)
{
    // Each toggle flips the hint setting and stores it at once as "1" or "0".
    DocMain& m = start();
    const bool before = m.GetHints();
    m.ToggleHints();
    EXPECT_EQ(m.GetHints(), !before);
    EXPECT_EQ(key("Hints"), before ? "0" : "1");
    m.ToggleHints();
    EXPECT_EQ(m.GetHints(), before);
    EXPECT_EQ(key("Hints"), before ? "1" : "0");
}

TEST_F(MainStartTest, ALowColourScreenTakesSchemeGAndSchemeWBordersTheGrids)
{
    {
        // An 8-bit colour depth forces scheme 'G' over the stored 'W', stores 'G' and turns off
        // the frames around input fields. On a normal screen 'W' stays and turns the frames on,
        // even with KadersOmInvulVelden stored as 0.
        ScopedScreenInfo low{{1280, 1024, 96, 8}};
        setKey("Kleur", "W");
        DocMain& m = start();
        EXPECT_EQ(m.ColourScheme(), 'G');
        EXPECT_EQ(key("Kleur"), "G");
        EXPECT_FALSE(m.KadersOmInvulVelden());
        DestroyTwoPhase(&m);
        main = nullptr;
    }
    setKey("Kleur", "W");
    setKey("KadersOmInvulVelden", "0");
    DocMain& m = start();
    EXPECT_EQ(m.ColourScheme(), 'W');
    EXPECT_TRUE(m.KadersOmInvulVelden());
}

TEST_F(MainStartTest, TheHelpBesideTheProgramIsUsedAndAMissingOneIsAskedFor)
{
    {
        start();
        // A help file next to the program file is used without asking.
        EXPECT_EQ(WindowData().HelpFileName(), root + "/opt/zorpa/Zorpa2022.chm");
        DestroyTwoPhase(main);
        main = nullptr;
    }
    fs::remove(root + "/opt/zorpa/Zorpa2022.chm");
    // Answering No to the search question leaves no help file name.
    boxes.Answer(mrNo);
    start();
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts()[0], "Kan het helpbestand niet vinden. \r\nWilt u het helpbestand zelf zoeken? ");
    EXPECT_EQ(WindowData().HelpFileName(), "");
}

TEST_F(MainStartTest, AnOptionSetToItsValueWritesNothing)
{
    DocMain& m = start();
    // Setting an option to the value it already has writes nothing, so its key stays absent; only
    // a real change, overstrike on, writes "1".
    EXPECT_EQ(key("Overstrikemode"), "<geen>");
    m.SetOverstrikeMode(false);
    m.SetAutomatischeOpslag(false);
    m.SetRssMode(m.RssMode());
    EXPECT_EQ(key("Overstrikemode"), "<geen>");
    EXPECT_EQ(key("Automatische_opslag"), "<geen>");
    EXPECT_EQ(key("RSS Productservice mode"), "<geen>");
    m.SetOverstrikeMode(true);
    EXPECT_EQ(key("Overstrikemode"), "1");
}

TEST_F(MainStartTest, ColourSchemes)
{
    DocMain& m = start();
    // Setting the scheme already in use does not touch the stored key, as the "X" written under it
    // shows.
    m.SetColourScheme('G');
    setKey("Kleur", "X"); // a rewrite would show
    m.SetColourScheme('G');
    EXPECT_EQ(key("Kleur"), "X");

    QPalette p = m.panel->palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m.panel->setPalette(p);
    m.panel->setAutoFillBackground(true);
    // A scheme change is stored; panels that fill their own background keep their palette colour.
    m.SetColourScheme('W');
    EXPECT_EQ(key("Kleur"), "W");
    EXPECT_EQ(m.panel->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(m.ownPanel->palette().color(QPalette::Window), QColor(1, 2, 3));

    // Scheme 'R' changes PaletteForm but is not stored; ChosenColourScheme still returns the
    // stored 'W', which restores PaletteForm.
    m.SetColourScheme('R');
    EXPECT_EQ(PaletteForm, 0xE8FFE8u);
    EXPECT_EQ(key("Kleur"), "W");
    m.SetColourScheme(m.ChosenColourScheme());
    EXPECT_EQ(m.ColourScheme(), 'W');
    EXPECT_EQ(key("Kleur"), "W");
    EXPECT_EQ(PaletteForm, 0xFFFFFFu);
}

TEST_F(MainStartTest, ASchemeRecoloursTheTabStripAndAChangeableTree)
{
    DocMain& m = start();
    auto* tabs = new TNbTabset(m.centralWidget());
    // The tab strip is made the main tab set so the scheme reaches it; the tree is recoloured only
    // while CanChangeColors is true.
    m.MainTabSet = tabs;
    ASSERT_EQ(m.MainTreeView.data(), m.tree);
    m.tree->CanChangeColors = true;
    m.SetColourScheme('W');
    EXPECT_EQ(tabs->SelectedColor(), 0xFFFFFFu);
    EXPECT_EQ(tabs->SelectedTextcolor(), 0x333333u);
    EXPECT_EQ(tabs->BackgroundColor(), 0x808080u);
    EXPECT_EQ(tabs->UnselectedColor(), 0xC0C0C0u);
    const TVynTreeView& tree = *m.tree;
    EXPECT_EQ(tree.Color, 0x808080u);
    EXPECT_EQ(tree.BackgroundColor, 0xC0C0C0u);
    EXPECT_EQ(tree.MouseOverItemColor, 0xC0C0C0u);
    EXPECT_EQ(tree.MouseOverItemFontColor, 0xFF0000u);
    EXPECT_EQ(tree.ExpandedItemColor, 0xFFFFFFu);
    EXPECT_EQ(tree.SelectedBackgroundColor, 0xFFFFFFu);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(tree.VSBColor(s), 0x808080u) << s;
    EXPECT_EQ(tree.FontColor, 0x333333u);
    EXPECT_EQ(tree.SelectedFontColor, 0x333333u);
    EXPECT_EQ(tree.GrayTextColor, 0xA4A0A0u);

    m.tree->CanChangeColors = false; // the tree keeps its colours, the tab strip follows
    m.SetColourScheme('Z');
    EXPECT_EQ(tree.BackgroundColor, 0xC0C0C0u);
    EXPECT_EQ(tree.FontColor, 0x333333u);
    EXPECT_EQ(tabs->UnselectedColor(), 0x800000u);
    EXPECT_EQ(tabs->SelectedTextcolor(), 0xF6F6F6u);
}

TEST_F(MainStartTest, TheFontComesFromTheSettingsAndTheFontDialogStoresItsChoice)
{
    // Font and FontGrootte from the settings set the window font at start.
    setKey("Font", "Courier New");
    setKey("FontGrootte", "11");
    DocMain& m = start();
    EXPECT_EQ(m.FontName(), "Courier New");
    EXPECT_EQ(m.FontSize(), 11);
    EXPECT_EQ(m.font().pointSize(), 11);

    auto* tabs = new TNbTabset(m.centralWidget());
    QFont bold = tabs->font();
    bold.setBold(true);
    tabs->setFont(bold);
    m.MainTabSet = tabs;

    int asked = 0;
    QFont answer("Arial");
    answer.setPointSize(16); // beyond what the pages are laid out for
    bool accept = false;
    // Installs the font question for this test and puts the earlier hook back when the guard goes
    // out of scope.
    struct HookGuard
    {
        ChooseFontHook previous;
        ~HookGuard() { SetChooseFontHook(std::move(previous)); }
    } guard{SetChooseFontHook([&](QFont& font, QWidget*) {
        ++asked;
        if (accept)
            font = answer;
        return accept;
    })};

    // A cancelled dialog changes neither the stored font nor the size.
    EXPECT_FALSE(m.ChooseFont());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(key("Font"), "Courier New");
    EXPECT_EQ(m.FontSize(), 11);

    accept = true;
    // An accepted 16 point choice is stored and used as 12. The tab strip takes the new family
    // while keeping its bold.
    EXPECT_TRUE(m.ChooseFont());
    EXPECT_EQ(key("Font"), "Arial");
    EXPECT_EQ(key("FontGrootte"), "12");
    EXPECT_EQ(m.FontName(), "Arial");
    EXPECT_EQ(m.FontSize(), 12);
    EXPECT_EQ(m.font().pointSize(), 12);
    EXPECT_EQ(tabs->font().family(), DrawingFamily(QStringLiteral("Arial")));
    EXPECT_TRUE(tabs->font().bold());
}

// --- layout ---

TEST_F(MainStartTest, ThePageAreaTakesUpWhatTheWindowGainsOrLosesAndTheTreeKeepsItsWidth)
{
    // The tree keeps ScreenMetrics.TreeWidth and the page keeps its laid-out size however wide the
    // window is, so the page area takes up what the window gains or loses.
    DocMain& m = start();
    m.show();
    m.resize(900, 600);
    QCoreApplication::processEvents();
    const QSize page = m.Page()->size();
    EXPECT_EQ(m.tree->width(), ScreenMetrics.TreeWidth);
    EXPECT_EQ(m.TreeWidth, ScreenMetrics.TreeWidth);
    m.resize(850, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(m.tree->width(), ScreenMetrics.TreeWidth);
    EXPECT_EQ(m.Page()->size(), page);
    EXPECT_EQ(page, QSize(ScreenMetrics.PageFormWidth, ScreenMetrics.PageFormHeight));
    // Maximised, the extra width is not the tree's either.
    m.showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(m.tree->width(), ScreenMetrics.TreeWidth);
    m.showNormal();
    m.resize(850, 600);
    QCoreApplication::processEvents();

    // Hiding the tree leaves the window as it is.
    m.SetTreeWidth(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.tree->isHidden());
    EXPECT_EQ(m.width(), 850);

    // A wider tree widens a normal window until the page fits beside it, never beyond the screen.
    m.SetTreeWidth(ScreenMetrics.TreeWidth + 200);
    QCoreApplication::processEvents();
    // Widening the tree by 200 widens the window to MinWindowWidth + 200. Asking for 2000 is
    // capped at the 1280 pixel screen, and the tree gets what is left: 1280 - MinWindowWidth +
    // TreeWidth.
    EXPECT_EQ(m.width(), ScreenMetrics.MinWindowWidth + 200);
    m.SetTreeWidth(2000);
    QCoreApplication::processEvents();
    EXPECT_EQ(m.width(), 1280);
    EXPECT_EQ(m.TreeWidth, 1280 - ScreenMetrics.MinWindowWidth + ScreenMetrics.TreeWidth);
    EXPECT_EQ(m.tree->width(), m.TreeWidth);
}

// --- documents ---

TEST_F(MainStartTest, OpenCancelledInTheSaveQuestionOpensNothing)
{
    const std::string a = document("A");
    DocMain& m = start();
    // Cancel in the save question stops the open before the file dialog appears, so the queued
    // answer is never used and the edits stay marked.
    DocumentModified = true;
    boxes.Answer(mrCancel);
    dialogs.Fake().answers.push_back(a + ".S22V");
    EXPECT_FALSE(m.OpenWithDialog());
    EXPECT_TRUE(dialogs.Fake().openRequests.empty());
    EXPECT_EQ(WindowData().CurrentDocument(), "");
    EXPECT_TRUE(DocumentModified);
}

TEST_F(MainStartTest, OpenAnsweredNoThenCancelledKeepsTheEditsMarked)
{
    // No skips the save, but with no answer queued the file dialog cancels; nothing was opened, so
    // the edits stay marked.
    DocMain& m = start();
    DocumentModified = true;
    boxes.Answer(mrNo);
    EXPECT_FALSE(m.OpenWithDialog());
    EXPECT_TRUE(DocumentModified);
}

TEST_F(MainStartTest, OpenCancelledAfterThePreviousFileWasDeletedLeavesNoDocument)
{
    const std::string a = document("A");
    DocMain& m = start();
    ASSERT_TRUE(m.OpenByName(a));
    // The open document's file is removed before the dialog. The open then reports it missing and
    // leaves no current document.
    fs::remove(a + ".S22V");
    EXPECT_FALSE(m.OpenWithDialog());
    EXPECT_EQ(boxes.Texts().back(), "Bestand " + a + ".S22V niet gevonden");
    EXPECT_EQ(WindowData().CurrentDocument(), "");
}

TEST_F(MainStartTest, AnotherExtensionIsRefusedAndTheDialogComesAgain)
{
    const std::string a = document("A");
    DocMain& m = start();
    // A name without the document extension is refused with a message, and the dialog opens again
    // for the second answer.
    dialogs.Fake().answers = {docs() + "A.txt", a + ".S22V"};
    EXPECT_TRUE(m.OpenWithDialog());
    EXPECT_EQ(dialogs.Fake().openRequests.size(), 2u);
    EXPECT_EQ(boxes.Texts().front(), "Bestandsnaam moet eindigen op '.S22V'");
    EXPECT_EQ(WindowData().CurrentDocument(), a);
    EXPECT_EQ(m.Page()->text, "inhoud");
}

TEST_F(MainStartTest, SaveAsProposesNaamloosAndRecordsTheName)
{
    DocMain& m = start();
    // For an unnamed document, SaveAs proposes "Naamloos" with the extension. After saving, that
    // name heads the recent list and is stored as Huidige_Bestand, and the edits are no longer
    // marked.
    DocumentFolder = docs();
    m.Page()->text = "nieuw";
    DocumentModified = true;
    dialogs.Fake().answers.push_back(docs() + "Naamloos.S22V");
    EXPECT_TRUE(m.SaveAs());
    ASSERT_EQ(dialogs.Fake().saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.Fake().saveRequests[0].fileName, "Naamloos.S22V");
    EXPECT_TRUE(FileExists(docs() + "Naamloos.S22V"));
    EXPECT_EQ(m.RecentFiles().front(), docs() + "Naamloos");
    EXPECT_EQ(key("Huidige_Bestand"), docs() + "Naamloos");
    EXPECT_FALSE(DocumentModified);
}

TEST_F(MainStartTest, ACancelledSaveAsKeepsTheEditsUnsaved)
{
    DocMain& m = start();
    m.show();
    DocumentModified = true;
    // With no answer queued the dialog cancels and the edits stay unsaved. Yes to the save
    // question followed by the same cancel makes AskSaveChanges return false, so the close asks
    // again.
    EXPECT_FALSE(m.SaveAs());
    EXPECT_TRUE(DocumentModified);
    boxes.Answer(mrYes); // the save question; the dialog is then cancelled
    EXPECT_FALSE(m.AskSaveChanges());
    EXPECT_TRUE(DocumentModified);
    boxes.Answer(mrCancel);
    EXPECT_FALSE(m.close());
    EXPECT_THAT(boxes.Texts().back(), HasSubstr("U heeft gegevens gewijzigd"));
}

TEST_F(MainStartTest, ANameWithADotIsRefusedAndTheChoiceNotTaken)
{
    DocMain& m = start();
    DocumentFolder = docs();
    // A dot in the base name is refused and the dialog is shown again. A refused name followed by
    // a cancel leaves both the current document and DocumentFolder as they were.
    dialogs.Fake().answers = {docs() + "a.b.S22V", docs() + "ab.S22V"};
    EXPECT_TRUE(m.SaveAs());
    EXPECT_EQ(boxes.Texts().front(), "U kunt geen punten in de bestandsnaam gebruiken");
    EXPECT_EQ(WindowData().CurrentDocument(), docs() + "ab");

    // Rejected and then cancelled: the previous name and folder stay.
    dialogs.Fake().answers = {root + "/elders/x.y.S22V"};
    EXPECT_FALSE(m.SaveAs());
    EXPECT_EQ(WindowData().CurrentDocument(), docs() + "ab");
    EXPECT_EQ(DocumentFolder, docs());
}

TEST_F(MainStartTest, TheSameFileTwiceIsListedOnceAtTheTop)
{
    const std::string a = document("A");
    const std::string b = document("B");
    DocMain& m = start();
    ASSERT_TRUE(m.OpenByName(a));
    ASSERT_TRUE(m.OpenByName(b));
    // With or without its extension, the same file is one entry, and reopening it moves it to the
    // top.
    ASSERT_TRUE(m.OpenByName(a + ".S22V"));
    ASSERT_GE(m.RecentFiles().size(), 2u);
    EXPECT_EQ(m.RecentFiles()[0], a);
    EXPECT_EQ(m.RecentFiles()[1], b);
    EXPECT_EQ(std::count(m.RecentFiles().begin(), m.RecentFiles().end(), a), 1);
    EXPECT_EQ(key("Bestandsnaam0"), a);
    EXPECT_EQ(key("Bestandsnaam1"), b);
    // The list is stored as ten keys, Bestandsnaam0 to Bestandsnaam9, with the unused ones empty.
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(key("Bestandsnaam" + std::to_string(i)), "") << i;
}

TEST_F(MainStartTest, AutosaveOnlyForANamedDocumentWithTheSettingOnAndNeverInsideAnOperation)
{
    const std::string a = document("A");
    DocMain& m = start();
    DocumentModified = true;
    // Autosave needs a named document and Automatische_opslag on; each refused call writes
    // nothing.
    EXPECT_FALSE(m.Autosave()); // unnamed
    DocumentModified = false;
    ASSERT_TRUE(m.OpenByName(a));
    DocumentModified = true;
    EXPECT_FALSE(m.Autosave()); // setting off
    EXPECT_EQ(m.Page()->writes, 0);
    m.SetAutomatischeOpslag(true);
    EXPECT_TRUE(m.Autosave());
    EXPECT_EQ(m.Page()->writes, 1);

    // Delivered inside a save: deferred, then done at the next idle moment.
    DocumentModified = true;
    bool insideResult = true;
    {
        // RecalcRun marks an operation for as long as it lives. An autosave asked for inside it
        // returns false and is done at the next idle moment, which the 250 ms wait reaches.
        const TCaseEdit::RecalcRun run(m.CaseEdit(), m);
        insideResult = m.Autosave();
    }
    EXPECT_FALSE(insideResult);
    EXPECT_EQ(m.Page()->writes, 1);
    QTest::qWait(250);
    EXPECT_EQ(m.Page()->writes, 2);
    EXPECT_FALSE(DocumentModified);
}

TEST_F(MainStartTest, AFailedWriteKeepsTheEditsAndTheOldFile)
{
    const std::string a = document("A", "oud");
    DocMain& m = start();
    ASSERT_TRUE(m.OpenByName(a));
    m.Page()->text = "nieuw";
    DocumentModified = true;
    m.Page()->failWrite = true;
    // The page throws before writing, so Save reports the error with the document name, keeps the
    // edits marked and leaves "oud" in the file.
    EXPECT_FALSE(m.Save());
    EXPECT_THAT(boxes.Texts().back(), HasSubstr("Fout bij het opslaan van " + a));
    EXPECT_TRUE(DocumentModified);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(a + ".S22V", bytes));
    EXPECT_EQ(bytes, "oud");
}

TEST_F(MainStartTest, AnUnreadableFileLeavesNoDocument)
{
    const std::string a = document("A", "kapot");
    DocMain& m = start();
    // The page's read throws on "kapot", so the open fails with a message and leaves no current
    // document.
    EXPECT_FALSE(m.OpenByName(a));
    EXPECT_THAT(boxes.Texts().back(), HasSubstr("Fout bij openen van " + a));
    EXPECT_EQ(WindowData().CurrentDocument(), "");
}

TEST_F(MainStartTest, ALowerCaseExtensionIsFoundAndSavedBackIntoIt)
{
    const std::string a = document("x", "oud", ".s22v");
    DocMain& m = start();
    ASSERT_TRUE(m.OpenByName(a));
    EXPECT_EQ(m.Page()->text, "oud");
    m.Page()->text = "nieuw";
    // The file exists only in lower case, so reading falls back to it and Save writes into it; no
    // upper-case copy appears.
    EXPECT_TRUE(m.Save());
    EXPECT_FALSE(FileExists(a + ".S22V"));
}

TEST_F(MainStartTest, AReadOnlyFileOpensLockedWithItsNotice)
{
    const std::string a = document("A");
    // With all write permissions removed, the open shows a notice, adds " (Vergrendeld)" to the
    // title and reports ReadOnlyDocument; write permission is given back afterwards.
    fs::permissions(a + ".S22V", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    DocMain& m = start();
    ASSERT_TRUE(m.OpenByName(a));
    EXPECT_THAT(boxes.Texts().back(), HasSubstr("Dit is een alleen-lezen bestand."));
    EXPECT_TRUE(m.windowTitle().endsWith(QStringLiteral(" (Vergrendeld)")));
    EXPECT_TRUE(m.ReadOnlyDocument());
    fs::permissions(a + ".S22V", fs::perms::owner_write, fs::perm_options::add);
}

// --- command line and hand-over ---

TEST_F(MainStartTest, TheCommandLineDocumentKeepsItsSlashesAndBlanks)
{
    fs::create_directories(docs() + "met spatie");
    const std::string a = document("met spatie/Klant A");
    // The path arrives split at its blanks. The start joins the arguments with single blanks,
    // keeps the slashes and drops the extension.
    start({docs() + "met", "spatie/Klant", "A.S22V"});
    EXPECT_EQ(WindowData().CurrentDocument(), a);
}

TEST_F(MainStartTest, AHandOverIsTakenOnlyWhenFresh)
{
    const std::string a = document("A");
    struct Case
    {
        int age;
        bool opened;
    };
    // A hand-over written 59 seconds before the start is taken, but one written 61 seconds before
    // is not; dividing by 86400 turns seconds into the day fractions EncodeDateTime counts in.
    // Both hand-over keys are removed either way, and only a taken one raises the window and shows
    // the page named in SubformNaam.
    for (const Case& c : {Case{61, false}, Case{59, true}}) {
        LocalDateTime written = testsupport::defaultTestMoment();
        const double when =
            EncodeDateTime(written.year, written.month, written.day, written.hour, written.minute, written.second, 0) -
            c.age / 86400.0;
        setKey("OpenAangifteBestand", a);
        setKey("OpenAangifteTijd", std::to_string(when));
        setKey("SubformNaam", "Bezit");
        DocMain& m = start({"/s"});
        EXPECT_EQ(key("OpenAangifteBestand"), "<geen>") << c.age;
        EXPECT_EQ(key("OpenAangifteTijd"), "<geen>");
        EXPECT_EQ(WindowData().CurrentDocument() == a, c.opened) << c.age;
        EXPECT_EQ(m.raised, c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(m.CurrentPageForm()->DisplayName(), "Bezit");
        }
        DestroyTwoPhase(&m);
        main = nullptr;
    }
}

TEST_F(MainStartTest, HandOverWithGOnlyRaisesTheWindow)
{
    // "/s" with "/G" only raises the window: no document is opened and no message is shown.
    DocMain& m = start({"/s", "/G"});
    EXPECT_EQ(m.raised, 1);
    EXPECT_EQ(WindowData().CurrentDocument(), "");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(MainStartTest, AFreshHandOverCancelledInTheSaveQuestionOpensNothing)
{
    const std::string a = document("A");
    // Lower-case "/g" is not a hand-over, so the start runs normally.
    DocMain& m = start({"/g"}); // not a hand-over: starts normally
    m.CommandLineArguments = {"/s"};
    DocumentModified = true;
    LocalDateTime now = testsupport::defaultTestMoment();
    setKey("OpenAangifteBestand", a);
    setKey("OpenAangifteTijd",
           std::to_string(EncodeDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second, 0)));
    // A fresh hand-over stopped by Cancel in the save question is still used up: its keys are gone
    // and nothing is opened.
    boxes.Answer(mrCancel);
    EXPECT_FALSE(m.CheckAutoOpenBestand());
    EXPECT_EQ(WindowData().CurrentDocument(), "");
    EXPECT_EQ(key("OpenAangifteBestand"), "<geen>");
}

TEST_F(MainStartTest, AStaleHandOverAtAnActivationOnlyActivatesThePage)
{
    const std::string a = document("A");
    DocMain& m = start({"/s"});
    const std::uint64_t before = m.Page()->PassCount();
    // The clock moves two minutes past the start and the hand-over is dated one minute after it,
    // so it is a minute old, older than the 59 seconds taken above. The activation removes it,
    // opens and raises nothing, and still refreshes the page.
    LocalDateTime later = testsupport::defaultTestMoment();
    later.minute += 2;
    ScopedClock clockLater(later);
    const LocalDateTime t = testsupport::defaultTestMoment();
    setKey("OpenAangifteBestand", a);
    setKey("OpenAangifteTijd", std::to_string(EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute + 1, 0, 0)));
    m.OldApplicationActivate();
    EXPECT_EQ(key("OpenAangifteBestand"), "<geen>");
    EXPECT_EQ(WindowData().CurrentDocument(), "");
    EXPECT_EQ(m.raised, 0);
    EXPECT_GT(m.Page()->PassCount(), before) << "the page is refreshed";
}

TEST_F(MainStartTest, ActivationsWithinTenSecondsDoNothing)
{
    // An activation 11 seconds after the start refreshes the page; another one 5 seconds later
    // does nothing.
    LocalDateTime moment = testsupport::defaultTestMoment();
    DocMain& m = start();
    const std::uint64_t before = m.Page()->PassCount();
    moment.second += 11;
    {
        ScopedClock later(moment);
        m.OldApplicationActivate();
        const std::uint64_t refreshed = m.Page()->PassCount();
        EXPECT_GT(refreshed, before) << "the page is refreshed";
        moment.second += 5;
        ScopedClock later2(moment);
        m.OldApplicationActivate();
        EXPECT_EQ(m.Page()->PassCount(), refreshed);
    }
}

// --- commands ---

TEST_F(MainStartTest, CopyGoesToTheEditorThatHasTheFocus)
{
    DocMain& m = start();
    m.show();
    QApplication::setActiveWindow(&m);
    // An editor inside a child widget of the page, as a grid cell would hold it; CopyCommand must
    // copy the focused editor's selected text.
    auto* gridCell = new QWidget(m.Page());
    auto* editor = new QLineEdit(gridCell);
    editor->setText("1.234");
    gridCell->show();
    editor->setFocus();
    editor->selectAll();
    QApplication::clipboard()->clear();
    m.CopyCommand();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1.234"));
}

TEST_F(MainStartTest, HelpWithoutAHelpFileAndAFolderChoice)
{
    DocMain& m = start();
    // With no help file name, ShowHelp says so in a message box.
    m.SetHelpFileName({});
    m.ShowHelp();
    EXPECT_EQ(boxes.Texts().back(), "Geen help beschikbaar");

    std::string folder = docs();
    // A cancelled folder question returns false and stores nothing. An accepted one writes the
    // normalised folder back into the argument and stores the key.
    const VraagDirHook previous = SetVraagDirHook([](std::string&, const std::string&, const std::string&) {
        return false; // cancelled
    });
    EXPECT_FALSE(m.ChooseFolder(folder, "Dir_Kantoor", "Kies"));
    EXPECT_EQ(key("Dir_Kantoor"), "<geen>");
    fs::create_directories(root + "/kantoor");
    SetVraagDirHook([&](std::string& f, const std::string& caption, const std::string&) {
        EXPECT_EQ(caption, "Kies");
        f = root + "/kantoor";
        return true;
    });
    EXPECT_TRUE(m.ChooseFolder(folder, "Dir_Kantoor", "Kies"));
    SetVraagDirHook(previous);
    EXPECT_EQ(folder, NormalizeDirPath(root + "/kantoor"));
    EXPECT_NE(key("Dir_Kantoor"), "<geen>");
}

// --- feed and help-desk mail ---

namespace {

// Shared record of what the feed reader was asked: each start with its arguments, how many times
// items were shown, and the answer IsNewestVersion gives.
struct FeedLog
{
    struct Start
    {
        int mode;
        bool onlyNew;
        std::string keywords;
        std::string lastTitle;
    };
    std::vector<Start> starts;
    int shown = 0;
    bool newest = true;
};

// Every start succeeds at once and no worker ever runs, so results arrive only when a test calls
// FeedResult.
class RecordingFeed final : public IFeedReader
{
public:
    explicit RecordingFeed(FeedLog& log) : m_log(log) {}
    bool StartForProgram(int mode, bool onlyNew, const std::string&, const std::string& keywords,
                         const std::string& lastTitle) override
    {
        m_log.starts.push_back({mode, onlyNew, keywords, lastTitle});
        return true;
    }
    [[nodiscard]] bool IsNewestVersion(const std::string&) const override { return m_log.newest; }
    [[nodiscard]] bool WorkerRunning() const override { return false; }
    void ShowItems(QWidget*, const std::string&) override { ++m_log.shown; }

private:
    FeedLog& m_log;
};

class MainFeedTest : public MainStartTest
{
protected:
    MainFeedTest()
    {
        // Installed before any window starts, so the window's reader comes from this factory and
        // writes into log.
        previous = SetFeedReaderFactory(
            [this](std::function<void(const std::string&, int)>) { return std::make_unique<RecordingFeed>(log); });
    }
    // The window goes first, because its reader refers to log, which is destroyed before the base
    // destructor runs.
    ~MainFeedTest() override
    {
        if (main != nullptr)
            DestroyTwoPhase(main);
        main = nullptr;
        SetFeedReaderFactory(previous);
    }
    FeedLog log;
    FeedReaderFactory previous;
    ScopedFakeShell shell;
};

} // namespace

TEST_F(MainFeedTest, FeedModeZeroChecksNothingAtStartButTheMenuShowsEverything)
{
    // Mode 0 starts no check after the window shows. The menu command starts one asking for every
    // item, without the new-only filter or keywords.
    setKey("RSS Productservice mode", "0");
    DocMain& m = start();
    m.show();
    QTest::qWait(200);
    EXPECT_TRUE(log.starts.empty());
    m.ShowRSSProductService(true, false);
    ASSERT_EQ(log.starts.size(), 1u);
    EXPECT_FALSE(log.starts[0].onlyNew);
    EXPECT_EQ(log.starts[0].keywords, "");
}

TEST_F(MainFeedTest, AStartCheckReportsOnlyNewItemsFilteredByTheProduct)
{
    setKey("RSS Titel", "Oud bericht");
    DocMain& m = start();
    // The download program waits until the window is up, so it takes nothing from the start.
    EXPECT_TRUE(log.starts.empty());
    m.show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !log.starts.empty(); }, 5000));
    QTest::qWait(50);
    ASSERT_EQ(log.starts.size(), 1u);
    // The start's check asks only for new items, passes the last title seen, and filters on
    // keywords that hold the program name between semicolons.
    EXPECT_TRUE(log.starts[0].onlyNew);
    EXPECT_EQ(log.starts[0].lastTitle, "Oud bericht");
    EXPECT_THAT(log.starts[0].keywords, HasSubstr(";Zorpa2022;"));

    // The newest matching item was seen before: the reader reports 0; nothing shown or written.
    m.FeedResult("Oud bericht", 0);
    QTest::qWait(250);
    EXPECT_EQ(log.shown, 0);
    EXPECT_EQ(key("RSS Titel"), "Oud bericht");
}

TEST_F(MainFeedTest, AResultDuringAModalDialogIsShownAfterItCloses)
{
    DocMain& m = start();
    QDialog dialog(&m);
    dialog.setModal(true);
    dialog.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    // The result comes from another thread while a modal dialog is open. Its title is stored at
    // once, but the items are shown only after the dialog closes, and the feed timer then stops.
    std::thread worker([&m] { m.FeedResult("Nieuw bericht", 3); });
    worker.join();
    QTest::qWait(300);
    EXPECT_EQ(log.shown, 0);
    EXPECT_EQ(key("RSS Titel"), "Nieuw bericht");
    dialog.hide();
    QTest::qWait(300);
    EXPECT_EQ(log.shown, 1);
    EXPECT_FALSE(m.FeedTimer()->isActive());
}

TEST_F(MainFeedTest, TheMailNamesTheCommunicationModule)
{
    DocMain& m = start();
    std::vector<std::string> lines;
    // With no communication module set up there are no lines. Once its folders are set but its ini
    // file is missing, the lines name the missing file and the data folder.
    m.CommunicationModuleLines(lines);
    EXPECT_TRUE(lines.empty()); // no module set up

    const std::string prog = root + "/tqx/";
    const std::string data = root + "/tqxdata/";
    fs::create_directories(prog);
    fs::create_directories(data);
    IniFile(localIni()).WriteString("Bapi", "Bapi_DIR_PROG", prog);
    IniFile(localIni()).WriteString("Bapi", "Bapi_DIR", data);
    m.CommunicationModuleLines(lines);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Tqx.INI niet gevonden in " + prog, "Opslaggebied gegevens Tqx: " + data}));

    struct Case
    {
        const char* mode;
        const char* version;
        bool program;
        std::string line;
    };
    const Case cases[] = {
        {"", "2.1", false, "Tqx (2.1) - Tqxmodus niet in Tqx.INI"},
        {"Net", "93.4", false, "Tqx Net (3.4) - programmabestand niet gevonden"},
        {"Net", "9.4", true, "Tqx Net (9.4): " + prog + "TqxNet.exe"},
    };
    // Each case rewrites the mode and version in the module's ini file; the first line reports
    // them and whether the program file was found.
    for (const Case& c : cases) {
        IniFile ini(prog + "Tqx.INI");
        ini.WriteString("Tqx", "TqxMode", c.mode);
        ini.WriteString("Tqx", "Versie", c.version);
        if (c.program) {
            ASSERT_TRUE(WriteFileAtomically(prog + "TqxNet.exe", "x"));
        }
        lines.clear();
        m.CommunicationModuleLines(lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.line);
    }

    // The module lines go into the mail body, where they appear URL-encoded in the opened link.
    EXPECT_TRUE(m.MailHelpDesk({}));
    EXPECT_NE(shell.Fake().opened.back().find("Opslaggebied%20gegevens%20Tqx"), std::string::npos);
}

TEST_F(MainFeedTest, TheMailHoldsTheNewestLogEntriesThatFitAndEndsWithAWholeLine)
{
    DocMain& m = start();
    // The mail is a mailto link whose subject holds the program name and version, with the given
    // lines in the body. Without a log file there is no FOUTMELDINGEN section.
    EXPECT_TRUE(m.MailHelpDesk({"Opslaggebied teksten: /x"}));
    ASSERT_EQ(shell.Fake().opened.size(), 1u);
    EXPECT_THAT(shell.Fake().opened[0],
                ::testing::StartsWith("mailto:servicedesk@korvadin.nl?subject=Zorpa2022%2022%2E0%2E3&body="));
    EXPECT_EQ(shell.Fake().opened[0].find("FOUTMELDINGEN"), std::string::npos);

    // The address may come from a shared settings file: only a bare address goes into the link.
    for (const char* address : {"x@y.nl?cc=ander@z.nl", "x@y.nl&body=a", "x@y.nl,ander@z.nl", "x y@z.nl", "x@y%2Enl"}) {
        // Each address holds a character that would change the link, so the default address is
        // used instead; a bare address is taken as set.
        SCOPED_TRACE(address);
        m.IniBestand().WriteString(m.Section(), "Helpdesk_email", address);
        EXPECT_TRUE(m.MailHelpDesk({}));
        EXPECT_THAT(shell.Fake().opened.back(), ::testing::StartsWith("mailto:servicedesk@korvadin.nl?subject="));
    }
    m.IniBestand().WriteString(m.Section(), "Helpdesk_email", "hulp.desk@kantoor-x.nl");
    EXPECT_TRUE(m.MailHelpDesk({}));
    EXPECT_THAT(shell.Fake().opened.back(), ::testing::StartsWith("mailto:hulp.desk@kantoor-x.nl?subject="));

    std::string logText;
    // Forty log entries of three lines each are more than fit. The link stays between 1900 and
    // 2000 characters, ends on an encoded line break, and lists the newest entry first. It drops
    // the oldest, "nummer 1 ", whose trailing %20 keeps 10 to 19 from matching.
    for (int i = 1; i <= 40; ++i)
        logText +=
            "12-12-2022 10:" + std::to_string(i) + "\r\nFout nummer " + std::to_string(i) + " in berekening\r\n\r\n";
    fs::create_directories(fs::path(GetLogFileName()).parent_path());
    ASSERT_TRUE(WriteFileAtomically(GetLogFileName(), logText));
    EXPECT_TRUE(m.MailHelpDesk({}));
    const std::string& mail = shell.Fake().opened.back();
    EXPECT_LE(mail.size(), 2000u);
    EXPECT_GT(mail.size(), 1900u);
    EXPECT_TRUE(mail.ends_with("%0D%0A"));
    EXPECT_NE(mail.find("FOUTMELDINGEN"), std::string::npos);
    EXPECT_LT(mail.find("nummer%2040"), mail.find("nummer%2039"));
    EXPECT_EQ(mail.find("nummer%201%20"), std::string::npos);
}

TEST_F(MainFeedTest, ANewerVersionAsksFirstAndNoSendsNothing)
{
    DocMain& m = start();
    // When the feed reports that this is not the newest version, the mail asks first, and No sends
    // nothing.
    log.newest = false;
    boxes.Answer(mrNo);
    EXPECT_FALSE(m.MailHelpDesk({}));
    EXPECT_THAT(boxes.Texts().back(), HasSubstr("is NIET de nieuwste versie"));
    EXPECT_TRUE(shell.Fake().opened.empty());
}

// --- relative names, a hand-over of a missing file, failed opens, the reset ---

TEST_F(MainStartTest, ARelativeCommandLineDocumentIsKeptAsAFullPath)
{
    const std::string a = document("Klant A");
    const fs::path before = fs::current_path();
    // Relative arguments are resolved against the working directory, here the documents folder.
    // They are kept as full paths in CurrentDocument, Huidige_Bestand and the recent list.
    fs::current_path(docs());
    {
        DocMain& m = start({"Klant", "A.S22V"});
        EXPECT_EQ(WindowData().CurrentDocument(), a);
        EXPECT_EQ(key("Huidige_Bestand"), a);
        EXPECT_EQ(key("Bestandsnaam0"), a);
        EXPECT_EQ(m.RecentFiles().front(), a);
        DestroyTwoPhase(&m);
        main = nullptr;
    }
    // After "/s" the second argument names the document.
    fs::create_directories(docs() + "sub");
    const std::string b = document("sub/B");
    // After "/s" the second argument is the document, and "sub/../sub" is normalised away.
    start({"/s", "sub/../sub/B.S22V"});
    fs::current_path(before);
    EXPECT_EQ(WindowData().CurrentDocument(), b);
    EXPECT_EQ(key("Huidige_Bestand"), b);
}

TEST_F(MainStartTest, AHandOverOfAMissingFileKeepsTheOpenDocument)
{
    const std::string a = document("A");
    DocMain& m = start({a});
    ASSERT_EQ(WindowData().CurrentDocument(), a);
    // A hand-over naming a missing file reports it and keeps the open document and its text,
    // without raising the window.
    m.CommandLineArguments = {"/s", docs() + "Weg.S22V"};
    EXPECT_FALSE(m.CheckAutoOpenBestand());
    EXPECT_EQ(WindowData().CurrentDocument(), a);
    EXPECT_EQ(m.Page()->text, "inhoud");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts()[0], "Bestand " + docs() + "Weg.S22V niet gevonden");
    EXPECT_EQ(m.raised, 0);
}

TEST_F(MainStartTest, AFailedOpenLeavesTheOpenOrClosedDocumentVisibleAmongTheRecentFiles)
{
    const std::string a = document("A");
    const std::string broken = document("Kapot", "kapot");
    DocMain& m = start({a});
    ASSERT_EQ(m.RecentFiles().front(), a);
    // A missing file is found missing before anything closes.
    DocumentModified = true;
    // No is queued for the save question, but the missing file is found before anything closes, so
    // the open document and its marked edits stay.
    boxes.Answer(mrNo);
    EXPECT_FALSE(m.OpenByName(docs() + "Weg"));
    EXPECT_TRUE(hasBox("niet gevonden"));
    EXPECT_EQ(WindowData().CurrentDocument(), a);
    EXPECT_TRUE(DocumentModified);
    EXPECT_EQ(m.RecentFiles()[0], a);
    DocumentModified = false;
    // A damaged one this window cannot tell before it reads it (it has no DocumentFileError): the case is closed.
    {
        ASSERT_TRUE(m.OpenByName(a));
        DocumentModified = true;
        boxes.Clear();
        boxes.Answer(mrNo);
        // The damaged file fails only when it is read, after the case has closed. Nothing is
        // current, entry 0 is empty, and the closed case moves to entry 1, both in memory and in
        // the stored keys.
        EXPECT_FALSE(m.OpenByName(broken));
        EXPECT_TRUE(hasBox("Fout bij openen van "));
        EXPECT_EQ(WindowData().CurrentDocument(), "");
        // Entry 0 is the open document, never shown: an empty line, with the closed case right below it.
        ASSERT_GE(m.RecentFiles().size(), 2u);
        EXPECT_EQ(m.RecentFiles()[0], "");
        EXPECT_EQ(m.RecentFiles()[1], a);
        EXPECT_EQ(key("Bestandsnaam0"), "");
        EXPECT_EQ(key("Bestandsnaam1"), a);
        EXPECT_EQ(key("Huidige_Bestand"), "");
    }
    // Opening it again puts it back at the top, once.
    ASSERT_TRUE(m.OpenByName(a));
    EXPECT_EQ(m.RecentFiles()[0], a);
    EXPECT_EQ(std::count(m.RecentFiles().begin(), m.RecentFiles().end(), a), 1);
}

TEST_F(MainStartTest, TheResetClearsTheWarningsTheirLevelsAndThePersistentOnes)
{
    const std::string a = document("A");
    DocMain& m = start({a});
    // NewDocument clears both warning lists and sets the warning levels of the contents entries
    // back from 3 to 0.
    ASSERT_GT(m.Toc().TocList.Count(), 0);
    m.TocWarnings().PersistentWarnings.AddWarning(3, "aantekening", 0, "", 0, false, "");
    m.TocWarnings().CurrentWarnings.AddWarning(2, "let op", 0, "", 0, false, "");
    m.Toc().TocList[0].WarningLevel = 3;
    m.Toc().TocList[0].PersistentWarningLevel = 3;
    ASSERT_TRUE(m.NewDocument());
    EXPECT_EQ(m.TocWarnings().PersistentWarnings.Count(), 0);
    EXPECT_EQ(m.TocWarnings().CurrentWarnings.Count(), 0);
    EXPECT_EQ(m.Toc().TocList[0].WarningLevel, 0);
    EXPECT_EQ(m.Toc().TocList[0].PersistentWarningLevel, 0);
}

namespace {

// The feed address comes from the main window's settings at every check.
class AddressFeed final : public IFeedReader
{
public:
    // Records "start:" followed by the address last given through SetFeedAddress; "none" would
    // show that no address was ever given.
    explicit AddressFeed(std::vector<std::string>& addresses) : m_addresses(addresses) {}
    bool StartForProgram(int, bool, const std::string&, const std::string&, const std::string&) override
    {
        m_addresses.push_back("start:" + m_address);
        return true;
    }
    [[nodiscard]] bool IsNewestVersion(const std::string&) const override { return true; }
    [[nodiscard]] bool WorkerRunning() const override { return false; }
    void ShowItems(QWidget*, const std::string&) override {}
    void SetFeedAddress(const std::string& address) override { m_address = address; }

private:
    std::vector<std::string>& m_addresses;
    std::string m_address = "none";
};

class FeedAddressTest : public MainStartTest
{
protected:
    FeedAddressTest()
    {
        // Installed before the window starts, as in MainFeedTest, so each check's address lands in
        // starts.
        previous = SetFeedReaderFactory(
            [this](std::function<void(const std::string&, int)>) { return std::make_unique<AddressFeed>(starts); });
    }
    ~FeedAddressTest() override
    {
        if (main != nullptr)
            DestroyTwoPhase(main);
        main = nullptr;
        SetFeedReaderFactory(previous);
    }
    std::vector<std::string> starts;
    FeedReaderFactory previous;
    ScopedFakeShell shell;
};

} // namespace

TEST_F(FeedAddressTest, TheSettingChoosesTheFeedAndItsAbsenceTheMakersFeed)
{
    // With no RSSFeed key the window still sets an address before each check, an empty one; once
    // the key is set, both menu commands pass it on.
    DocMain& m = start();
    m.ShowRSSProductService(true, false);
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.back(), "start:") << "no setting: the reader's own default";
    setKey("RSSFeed", "https://voorbeeld.nl/nieuws.xml");
    m.ShowRSSProductService(true, false);
    EXPECT_EQ(starts.back(), "start:https://voorbeeld.nl/nieuws.xml");
    m.ShowRSSProductServicePlus(true, false, "Ander");
    EXPECT_EQ(starts.back(), "start:https://voorbeeld.nl/nieuws.xml");
}
