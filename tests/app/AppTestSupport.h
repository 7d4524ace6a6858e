#pragma once

#include "app/TmMainLink.h"
#include "app/pages/CaseRecalc.h"
#include "base/FileUtils.h"
#include "base/clock.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/CaseFields.h"
#include "controls/InfoBar.h"
#include "framework/NbTabset.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynPalette.h"
#include "framework/VynSubForm.h"
#include "framework/VynTreeView.h"
#include "platform/ScreenInfo.h"
#include "platform/VynMessages.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCase.h"
#include "tests/doubles/FakeFileDialogs.h"
#include "tests/doubles/FakeHelpViewer.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakeShell.h"
#include "tests/doubles/TestMainWindowBase.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// What the application's tests share: a small main window around page forms, a recording ITmMain, and the
// temporary program environment (program folder, data folders, a fixed clock).
namespace apptest {

// Lets queued work (posted events, timers at 0) run out.
inline void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Processes pending events `rounds` times, without first sending the posted ones.
inline void processEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

// Two parents under community of property, Jan (m, 1-1-1955) and Marie (v, 15-3-1960), the calculation date
// 1-7-2032; `claimInterest` is the kind of interest on the claim (Kar1[kar1::RenteSoort]).
inline void SetTwoParents(const char* claimInterest)
{
    Str40[str40::NaamOuder1] = "Jan";
    Str40[str40::GebDatumOuder1] = "01011955";
    Str40[str40::GeslachtOuder1] = "m";
    Str40[str40::NaamOuder2] = "Marie";
    Str40[str40::GebDatumOuder2] = "15031960";
    Str40[str40::GeslachtOuder2] = "v";
    Str40[str40::Berekeningsdatum] = "01072032";
    Str40[str40::Sterftetafel] = "b";
    Kar1[kar1::Huwelijksregime] = "g";
    Kar1[kar1::WieEerst] = "1";
    Kar1[kar1::PensioenMaximeren] = "n";
    Kar1[kar1::RenteSoort] = claimInterest;
}

// Three joint children Anna (1-1-1985), Bert (1-1-1988) and Carla (1-1-1992), each with `grandchildren`
// children when that is 0 or more.
inline void SetThreeJointChildren(int grandchildren = -1)
{
    const char* names[] = {"Anna", "Bert", "Carla"};
    const char* births[] = {"01011985", "01011988", "01011992"};
    for (int i = 1; i <= 3; ++i) {
        Kinderen[i].ErftVan = 0;
        Kinderen[i].Naam = names[i - 1];
        Kinderen[i].GebDatum = births[i - 1];
        if (grandchildren >= 0)
            Kinderen[i].Kleinkinderen = grandchildren;
    }
}

// The links to the program's main window, recorded; a test main window derives from it to be the program's.
class TmMainRecorder : public ITmMain
{
public:
    explicit TmMainRecorder(std::string caseFile = {}, std::string texts = {})
        : caseFileBaseName(std::move(caseFile)), textsFolder(std::move(texts))
    {}
    void UpdatePageButtons() override { ++pageButtons; }
    [[nodiscard]] std::string CaseFileBaseName() const override { return caseFileBaseName; }
    void OpenCaseFile(const std::string& file) override { openedFiles.push_back(file); }
    void GotoPagePath(const std::string& path) override { paths.push_back(path); }
    [[nodiscard]] std::string TextsFolder() const override { return textsFolder; }
    [[nodiscard]] QWidget* OwnerWindow() override { return owner; }

    std::string caseFileBaseName;
    std::string textsFolder;
    QWidget* owner = nullptr;
    int pageButtons = 0;
    std::vector<std::string> paths;
    std::vector<std::string> openedFiles;
};

// The program's main window for tests without a window of their own: install it with ScopedMainWindow.
class RecordingTmMain final : public TestMainWindowBase, public TmMainRecorder
{
public:
    using TmMainRecorder::TmMainRecorder;
    [[nodiscard]] QWidget* Window() override { return owner; }
    [[nodiscard]] IDataForm* DataForm() override { return nullptr; }
};

// Where the small main window puts its parts.
struct PageWindowLayout
{
    QSize size{820, 500};
    QRect tree{0, 0, 150, 460};
    QRect tabs{150, 0, 660, 24};
    QRect panel{150, 30, 660, 426};
    QRect infoBar{0, 470, 820, 20};
    QString panelName = QStringLiteral("PagePanel"); // empty: no name
    int treeItemHeight = -1; // -1: the tree's own
};

struct PageEntry
{
    std::string name;
    PageFormFactory create;
};

struct PageWindowOptions
{
    std::vector<PageEntry> pages;
    PageWindowLayout layout{};
};

// The child of `parent` named `name`; a missing one fails the test.
template <typename W = QWidget>
W* FindChild(const QObject* parent, const char* name)
{
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The page form shown, as "<page form>/<page>"; "-" for none.
inline std::string ShownPage(TVynHoofdForm& window)
{
    TVynSubForm* f = window.CurrentPageForm();
    return f == nullptr ? std::string("-") : f->DisplayName() + "/" + f->CurrentPageName();
}

// The program's main window in small: tree, tab strip, the page panel of the page-form size (660 x 426), status
// bar, the page forms of the options; the framework's own commands.
class PageWindow : public TVynHoofdForm
{
public:
    // The edits run in the document's transaction and recalculate as the program's do.
    PageWindow(const TwoPhaseKey& key, PageWindowOptions options)
        : TVynHoofdForm(
              key, nullptr, [] { return BeginCaseEditTransaction(ProgramDocument()); }, nullptr,
              [](TEditLanding& landing) { RecalcCaseForEdit(ProgramDocument(), landing); }),
          m_options(std::move(options))
    {
        // The test wrote the case it starts on itself: the document is told.
        ProgramDocument().InputsWritten();
        ProgramDocument().ScenariosWritten();
        const PageWindowLayout& l = m_options.layout;
        auto* central = new QWidget(this);
        setCentralWidget(central);
        resize(l.size);
        tree = new TVynTreeView(central);
        tree->setGeometry(l.tree);
        if (l.treeItemHeight >= 0)
            tree->ItemHeight = l.treeItemHeight;
        tabs = new TNbTabset(central);
        tabs->setGeometry(l.tabs);
        panel = new QWidget(central);
        if (!l.panelName.isEmpty())
            panel->setObjectName(l.panelName);
        panel->setGeometry(l.panel);
        infoBar = new TInfoBar(central);
        infoBar->setGeometry(l.infoBar);
    }
    void RegisterSubForms() override
    {
        for (const PageEntry& page : m_options.pages)
            RegisterSubForm(page.name, page.create, panel);
    }
    // The document's life cycle as the program's main window has it, on the test program's document.
    void ClearDocumentData() override { ProgramDocument().Clear(); }
    void ReadDocumentData() override { ReadDocumentCase(ProgramDocument(), CurrentDocument()); }
    void WriteDocumentData() override
    {
        WriteDocumentCase(ProgramDocument(), CurrentDocument(), CurrentDocumentFile());
    }

    void NotesDialog() override {}

    TVynTreeView* tree;
    TNbTabset* tabs;
    QWidget* panel;
    TInfoBar* infoBar;

private:
    PageWindowOptions m_options;
};

// The small main window whose commands that open windows or save do nothing, colour scheme 'A', no borders.
// It is the program's main window as well, recording the links (owner: none unless a test sets it).
class PageTestWindow final : public PageWindow, public TmMainRecorder
{
public:
    PageTestWindow(const TwoPhaseKey& key, PageWindowOptions options) : PageWindow(key, std::move(options)) {}
    void SaveCommand() override {}
    void SaveAsCommand() override {}
    void OpenCommand() override {}
    void CalculatorCommand() override {}
    void PrintMainWindowImage() override {}
    void PrintCurrentPageForm() override {}
    void ShowDebugWindow(QWidget*) override {}
    [[nodiscard]] char ChosenColourScheme() const override { return 'A'; }
    [[nodiscard]] char ColourScheme() const override { return 'A'; }
    void ApplyColourScheme(char) override {}
    [[nodiscard]] bool KadersOmInvulVelden() const override { return false; }
};

// A main window as the program names itself (ProgramName "Zorpa2022", its ini fields), one page form on a page
// panel of 660 x 426, no document from the command line; the commands that open windows do nothing.
class ProgramTestWindow : public TVynHoofdForm
{
public:
    template <typename Form>
    static PageEntry Page(std::string name)
    {
        return {std::move(name), [](QWidget* parent) -> TVynSubForm* { return CreateTwoPhase<Form>(parent); }};
    }

    ProgramTestWindow(const TwoPhaseKey& key, PageEntry page)
        : TVynHoofdForm(key, nullptr, {}, nullptr,
                        [](TEditLanding& landing) { RecalcCaseForEdit(ProgramDocument(), landing); }),
          m_page(std::move(page))
    {
        auto* central = new QWidget(this);
        setCentralWidget(central);
        panel = new QWidget(central);
        panel->setGeometry(0, 0, 660, 426);
        CommandLineArguments.clear();
    }
    void RegisterSubForms() override { RegisterSubForm(m_page.name, m_page.create, panel); }

    void InitIniConst() override
    {
        ProgramName = "Zorpa2022";
        TVynHoofdForm::InitIniConst();
        TKorvadinINI& ini = IniBestand();
        ini.DocExtensie = "S22V";
        ini.Toepassing = "Zorpa2022";
        ini.pc_Versienummer = "22.0.0";
    }
    void CalculatorCommand() override {}
    void PrintMainWindowImage() override {}
    void PrintCurrentPageForm() override {}
    void ShowDebugWindow(QWidget*) override {}
    void NotesDialog() override {}

    QWidget* panel;

private:
    PageEntry m_page;
};

// Creates the window's page forms and shows it as the active window; false when it did not become active.
inline bool BuildAndShowActive(TVynHoofdForm& window)
{
    window.BuildPageForms();
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

struct ProgramEnvOptions
{
    bool unsetDocumentsDir = false; // XDG_DOCUMENTS_DIR too
    bool helpFile = true; // the program's help file Zorpa2022.chm
};

// A program installed in a temporary root: ZORPA_ROOT there, HOME a fixed name, no XDG data or config folders,
// the program file <root>/opt/zorpa/Zorpa2022, data folders found anew, a fixed clock.
class ProgramEnvTest : public ::testing::Test
{
protected:
    explicit ProgramEnvTest(ProgramEnvOptions options = {}) : clock(testsupport::defaultTestMoment())
    {
        root = tmp.path().string();
        env.set("ZORPA_ROOT", root);
        env.set("HOME", "/home/tester");
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            env.unset(v);
        if (options.unsetDocumentsDir)
            env.unset("XDG_DOCUMENTS_DIR");
        std::filesystem::create_directories(programDir());
        if (options.helpFile) {
            EXPECT_TRUE(WriteFileAtomically(programDir() + "Zorpa2022.chm", "help"));
        }
        SetProgramFileName(programDir() + "Zorpa2022");
        ResetDataDirDiscovery();
    }
    ~ProgramEnvTest() override
    {
        ResetDataDirDiscovery();
        SetProgramFileName("");
    }

    [[nodiscard]] std::string programDir() const { return root + "/opt/zorpa/"; }

    testsupport::TempDir tmp;
    std::string root;
    testsupport::ScopedEnv env;
    ScopedClock clock;
};

// The program's own main window in a temporary program environment with its help folder and a documents
// folder: the program-wide state and the report builder restored, the screen fixed, the message boxes, file
// dialogs, help viewer and shell faked, the palette restored.
class ProgramWindowTest : public ProgramEnvTest
{
protected:
    ProgramWindowTest() : ProgramEnvTest({.unsetDocumentsDir = true})
    {
        std::filesystem::create_directories(programDir() + "help/Zorpa2022");
        std::filesystem::create_directories(docs());
    }

    [[nodiscard]] std::string docs() const { return root + "/docs/"; }

    fwtest::StateGuard state;
    ScopedOverride<TReportBuilderState> report{ReportBuilder()};
    ScopedScreenInfo screen{{1280, 1024, 96}};
    FakeMessageBox boxes;
    ScopedFakeFileDialogs dialogs;
    ScopedFakeHelpViewer help;
    ScopedFakeShell shell;
    PaletteSaver palette;
};

} // namespace apptest
