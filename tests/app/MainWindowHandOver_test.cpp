// The real main window and its neighbours: hand-overs from a later start, the recent files after a failed open,
// and the end of the program when the main window closes.

#include "app/mainwindow/AppMain.h"
#include "app/mainwindow/VynEnkelInst.h"
#include "app/mainwindow/tmMain.h"
#include "app/pages/TmPersonalia.h"
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "base/ScopedOverride.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "controls/KolSGrid32.h"
#include "platform/HelpViewer.h"
#include "platform/QtText.h"
#include "platform/Termination.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTextBrowser>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

using ::testing::HasSubstr;

namespace {

class RealMainTest : public apptest::ProgramWindowTest
{
protected:
    RealMainTest() { ClearCase(); }
    ~RealMainTest() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents();
        ClearCase();
    }

    TfTmMain& start()
    {
        main.reset(CreateTwoPhase<TfTmMain>(ProgramPrinting(), ProgramDocument()));
        main->CommandLineArguments.clear();
        main->BouwVyn();
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return *main;
    }
    // A case whose parent 1 is `name` (male, born 1-1-1955), as its path without the extension.
    std::string caseFile(const std::string& file, const std::string& name, bool complete = true)
    {
        ClearCase();
        Str40[str40::NaamOuder1] = name;
        if (complete) {
            Str40[str40::GebDatumOuder1] = "01011955";
            Str40[str40::GeslachtOuder1] = "m";
        }
        SaveCase(docs() + file, "");
        ClearCase();
        return docs() + file;
    }
    void trigger(const char* action)
    {
        main->Action(action)->trigger();
        QCoreApplication::processEvents();
    }
    // The recent files the file menu offers.
    std::vector<std::string> recentItems()
    {
        std::vector<std::string> items;
        for (int tag = 1; tag <= 9; ++tag) {
            const QAction* item = main->Action(("mBestand" + std::to_string(tag)).c_str());
            if (item->isVisible())
                items.push_back(Cp1252FromQt(item->text()));
        }
        return items;
    }

    // A private folder (0700, as the desktop's) for the lock and the socket of the program's single copy.
    QString runtimeFolder()
    {
        fs::permissions(runtime.path(), fs::perms::owner_all, fs::perm_options::replace);
        return QString::fromStdString(runtime.path().string());
    }

    TwoPhasePtr<TfTmMain> main;
    testsupport::TempDir runtime;
};

} // namespace

TEST_F(RealMainTest, AHandOverOverANewEmptyCaseOpensTheFile)
{
    const std::string file = caseFile("Jansen", "Jan", false);
    TfTmMain& m = start();
    // A case, then Bestand > Nieuw: an empty case on screen, on the page that asks for parent 1's sex and birth
    // date.
    m.OpenCaseFile(caseFile("Eerder", "Piet"));
    trigger("mNieuw");
    ASSERT_FALSE(DocumentModified);
    boxes.Clear();
    // The double-click road: a later start hands the file over the socket while another window is active.
    const QString folder = runtimeFolder();
    TSingleInstance first(kSingleInstanceName, folder);
    ASSERT_TRUE(first.Check({}));
    ConnectHandOver(first, m);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Long enough after the start that the activation looks at the page again.
    LocalDateTime later = testsupport::defaultTestMoment();
    later.minute += 1;
    ScopedClock laterClock(later);
    // On a thread of its own, so that this loop answers it.
    auto second = std::async(std::launch::async, [&] {
        TSingleInstance start(kSingleInstanceName, folder);
        return start.Check({QString::fromStdString(file + ".S22V")});
    });
    EXPECT_TRUE(QTest::qWaitFor([] { return !WindowData().CurrentDocument().empty(); }, 5000));
    EXPECT_FALSE(second.get());
    QTest::qWait(100);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() > 0 ? boxes.Texts().front() : "");
    EXPECT_EQ(WindowData().CurrentDocument(), file);
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
}

// A case handed over while the close's save question is open is refused: the later start opens it in a copy of
// its own, and the program, answered "Nee", ends without a word about it. A start after that runs on its own.
TEST_F(RealMainTest, ACaseHandedOverWhileTheProgramAsksToCloseIsRefused)
{
    const std::string file = caseFile("Jansen", "Jan");
    TfTmMain& m = start();
    const QString folder = runtimeFolder();
    TSingleInstance first(kSingleInstanceName, folder);
    ASSERT_TRUE(first.Check({}));
    ConnectHandOver(first, m);
    // A later start, on a thread of its own so that this loop answers it: whether it gave way.
    const auto laterStart = [&] {
        auto later = std::async(std::launch::async, [&] {
            TSingleInstance start(kSingleInstanceName, folder);
            return start.Check({QString::fromStdString(file + ".S22V")});
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
        return !later.get();
    };
    DocumentModified = true;
    std::vector<std::string> texts;
    bool tookIt = false;
    const ScopedOverride<MessageBoxHandler> questions(SetMessageBoxHandler, [&](const MessageBoxRequest& request) {
        texts.push_back(request.text);
        if (texts.size() > 1)
            return DefaultModalResult(request.buttons);
        // The save question is modal, as the real box is.
        QDialog question(&m);
        question.setModal(true);
        question.show();
        tookIt = laterStart();
        QTest::qWait(300);
        return mrNo;
    });
    m.close();
    QCoreApplication::processEvents();

    EXPECT_FALSE(tookIt);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0], HasSubstr("Wilt u het bestand opslaan?"));
    EXPECT_TRUE(WindowData().CurrentDocument().empty());
    EXPECT_FALSE(laterStart());
}

#ifdef ZORPA_PROGRAM
namespace {

// The real program with its own root and the given runtime folder, offscreen.
void startReal(QProcess& program, const std::string& root, const QString& runtime, const QStringList& arguments)
{
    std::filesystem::create_directories(root);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("ZORPA_ROOT"), QString::fromStdString(root));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZORPA_PROGRAM), arguments);
    EXPECT_TRUE(program.waitForStarted(5000));
}

// The files under `folder` whose text holds `text`.
std::vector<fs::path> filesHolding(const std::string& folder, const std::string& text)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, ec)) {
        std::string bytes;
        if (entry.is_regular_file() && ReadWholeFile(entry.path().string(), bytes) &&
            bytes.find(text) != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

} // namespace

// The real program started while the close's save question is open: the running copy refuses the case, and the
// later start opens it in a copy of its own (ended by the system, it keeps the case among its recent files).
TEST_F(RealMainTest, ACaseHandedOverDuringTheCloseQuestionOpensInACopyOfItsOwn)
{
    const std::string file = caseFile("Jansen", "Jan");
    TfTmMain& m = start();
    const QString folder = runtimeFolder();
    TSingleInstance first(kSingleInstanceName, folder);
    ASSERT_TRUE(first.Check({}));
    ConnectHandOver(first, m);
    DocumentModified = true;
    QProcess program;
    std::vector<std::string> texts;
    const ScopedOverride<MessageBoxHandler> questions(SetMessageBoxHandler, [&](const MessageBoxRequest& request) {
        texts.push_back(request.text);
        QDialog question(&m);
        question.setModal(true);
        question.show();
        startReal(program, root + "/later", folder, {QString::fromStdString(file + ".S22V")});
        QTest::qWait(3000);
        return mrNo;
    });
    m.close();
    QCoreApplication::processEvents();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0], HasSubstr("Wilt u het bestand opslaan?"));
    EXPECT_EQ(program.state(), QProcess::Running) << "the later start did not end as if the case were taken";
    QTest::qWait(1000);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_FALSE(filesHolding(root + "/later", file).empty()) << "the later copy opened the case";
}

// A copy that runs beside the one holding the lock (its hand-over refused) leaves that copy's record of an unclean
// end alone: it neither takes it for its own nor records its case or a normal end there, so a crash of the first
// copy is still reported at the next start.
TEST_F(RealMainTest, ACopyBesideTheFirstLeavesItsCrashRecordAlone)
{
    const QString folder = runtimeFolder();
    const std::string real = root + "/real";
    const std::string file = caseFile("Jansen", "Jan");
    // A first run makes the settings file.
    {
        QProcess program;
        startReal(program, real, folder, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !filesHolding(real, "Correct_afgesloten").empty(); }, 10000));
        QTest::qWait(500);
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000));
    }
    const std::vector<fs::path> settings = filesHolding(real, "Correct_afgesloten");
    ASSERT_EQ(settings.size(), 1u);
    const std::string iniFile = settings.front().string();
    std::string section;
    {
        TfTmMain& m = start();
        section = m.IniBestand().Toepassing;
    }
    main.reset();
    const auto record = [&] {
        IniFile ini(iniFile);
        return std::make_pair(ini.ReadBool(section, "Correct_afgesloten", true),
                              ini.ReadString(section, "Huidige_Bestand", ""));
    };
    {
        // As the first copy writes it at its start: running, no case open yet.
        IniFile ini(iniFile);
        ini.WriteBool(section, "Correct_afgesloten", false);
        ini.WriteString(section, "Huidige_Bestand", "");
    }
    TSingleInstance first(kSingleInstanceName, folder);
    ASSERT_TRUE(first.Check({}));
    first.TakingHandOvers = [] { return false; };
    QProcess beside;
    startReal(beside, real, folder, {QString::fromStdString(file + ".S22V")});
    QTest::qWait(3000);
    ASSERT_EQ(beside.state(), QProcess::Running);
    beside.terminate();
    ASSERT_TRUE(beside.waitForFinished(10000));
    EXPECT_EQ(record(), std::make_pair(false, std::string()));
    // Its own case still went to the recent files.
    EXPECT_FALSE(filesHolding(real, file).empty());
}
#endif

#ifdef ZORPA_PROGRAM
// The system ends the session (SIGTERM) while a box of the start is up, here the note about the case an unclean end
// left open: the program is not killed by the signal's default action but ends as a close does, and the end is
// recorded as normal.
TEST_F(RealMainTest, AnEndByTheSystemDuringTheStartsBoxEndsTheSessionAsACloseDoes)
{
    const QString folder = runtimeFolder();
    const std::string real = root + "/real";
    {
        QProcess program;
        startReal(program, real, folder, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !filesHolding(real, "Correct_afgesloten").empty(); }, 10000));
        QTest::qWait(500);
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000));
    }
    const std::vector<fs::path> settings = filesHolding(real, "Correct_afgesloten");
    ASSERT_EQ(settings.size(), 1u);
    const std::string iniFile = settings.front().string();
    std::string section;
    {
        TfTmMain& m = start();
        section = m.IniBestand().Toepassing;
    }
    main.reset();
    {
        IniFile ini(iniFile);
        ini.WriteBool(section, "Correct_afgesloten", false);
        ini.WriteString(section, "Huidige_Bestand", real + "/Weg");
    }
    QProcess program;
    startReal(program, real, folder, {});
    QTest::qWait(3000);
    ASSERT_EQ(program.state(), QProcess::Running);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    IniFile ini(iniFile);
    EXPECT_TRUE(ini.ReadBool(section, "Correct_afgesloten", false));
}
#endif

#ifdef ZORPA_PROGRAM
// Cases handed over by later starts of the real program are opened in the order they came, once the window can
// take them: one that came during the start's questions (after an unclean end, with the case left open gone) after
// those questions, one that came while a dialog was open after the dialog.
TEST_F(RealMainTest, CasesHandedOverDuringTheStartOrADialogAreOpenedAfterwards)
{
    const std::string jansen = caseFile("Jansen", "Jan");
    const std::string pieters = caseFile("Pieters", "Piet");
    std::string iniFile;
    std::string section;
    {
        TfTmMain& m = start();
        iniFile = m.IniBestand().FileName();
        section = m.IniBestand().Toepassing;
    }
    main.reset();
    {
        IniFile ini(iniFile);
        ini.WriteBool(section, "Correct_afgesloten", false);
        ini.WriteString(section, "Huidige_Bestand", docs() + "Weg");
    }
    const QString folder = runtimeFolder();
    TSingleInstance first(kSingleInstanceName, folder);
    ASSERT_TRUE(first.Check({}));
    fs::create_directories(root + "/later");
    // A later start of the program, as a double click on a case file makes it; waits until it has ended.
    const auto startProgram = [&](const std::string& caseFile) {
        QProcess program;
        QProcessEnvironment later = QProcessEnvironment::systemEnvironment();
        later.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        later.insert(QStringLiteral("ZORPA_ROOT"), QString::fromStdString(root + "/later"));
        later.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(later);
        program.start(QStringLiteral(ZORPA_PROGRAM), {QString::fromStdString(caseFile + ".S22V")});
        EXPECT_TRUE(program.waitForStarted(5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
        EXPECT_EQ(program.exitCode(), 0);
    };
    std::vector<std::string> texts;
    const ScopedOverride<MessageBoxHandler> questions(SetMessageBoxHandler, [&](const MessageBoxRequest& request) {
        texts.push_back(request.text);
        // The first question of the start (the unclean end) is up while the later start hands its case over.
        if (texts.size() == 1)
            startProgram(jansen);
        return DefaultModalResult(request.buttons);
    });
    main.reset(CreateTwoPhase<TfTmMain>(ProgramPrinting(), ProgramDocument()));
    main->SetDeferredPageForms(true);
    main->CommandLineArguments.clear();
    main->BouwVyn();
    ConnectHandOver(first, *main);
    main->show();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_THAT(texts[0], HasSubstr(docs() + "Weg"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !WindowData().CurrentDocument().empty(); }, 5000));
    EXPECT_EQ(WindowData().CurrentDocument(), jansen);
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
    EXPECT_THAT(Cp1252FromQt(main->windowTitle()), HasSubstr("Jansen"));

    // A dialog is open: the case waits for it, and opens when it has closed.
    const std::size_t shown = texts.size();
    QDialog dialog(main.get());
    dialog.setModal(true);
    dialog.show();
    startProgram(pieters);
    QTest::qWait(300);
    EXPECT_EQ(WindowData().CurrentDocument(), jansen);
    dialog.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowData().CurrentDocument() == pieters; }, 5000));
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Piet");
    EXPECT_EQ(texts.size(), shown) << texts.back();
}
#endif

// An open that fails, by the menu or handed over by a later start, leaves the open case open and unchanged: the
// save question first, then the new file is read whole before anything closes.
TEST_F(RealMainTest, AnOpenThatFailsLeavesTheOpenCaseOpenAndUnchanged)
{
    const std::string file = caseFile("Jansen", "Jan");
    ASSERT_TRUE(WriteFileAtomically(docs() + "Kapot.S22V", "kort"));
    ASSERT_TRUE(WriteFileAtomically(docs() + "Groot.S22V", std::string(70000, 'x')));
    ASSERT_EQ(::mkfifo(FsPath(docs() + "Pijp.S22V").c_str(), 0600), 0);
    struct Bad
    {
        const char* name;
        const char* says;
    };
    const Bad bad[] = {
        {"Kapot",
         "Dit is geen leesbaar Quilvaart-bestand.\r\nHet bestand is beschadigd: tekst 1 van blok 1 is te lang."},
        {"Groot", "Dit is geen leesbaar Quilvaart-bestand.\r\nHet bestand is te groot voor een dossier."},
        {"Pijp", "Het bestand kon niet worden gelezen: Dit is geen gewoon bestand"},
    };
    TfTmMain& m = start();
    m.OpenCaseFile(file);
    ASSERT_EQ(WindowData().CurrentDocument(), file);
    for (const bool handedOver : {false, true}) {
        for (const Bad& b : bad) {
            SCOPED_TRACE(std::string(b.name) + (handedOver ? " handed over" : " by the menu"));
            Str40[str40::NaamOuder1] = "Jan bewerkt";
            DocumentModified = true;
            boxes.Clear();
            boxes.Answer(mrNo);
            const std::string target = docs() + b.name + ".S22V";
            if (handedOver) {
                TakeHandOver(m, {target});
            } else {
                dialogs.Fake().answers.push_back(target);
                trigger("mOpenen");
            }
            const std::vector<std::string> texts = boxes.Texts();
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_THAT(texts[0], HasSubstr("Wilt u het bestand opslaan?"));
            EXPECT_THAT(texts[1], HasSubstr("Fout bij openen van " + target + "\r\n" + b.says));
            EXPECT_EQ(WindowData().CurrentDocument(), file);
            EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Jan bewerkt");
            EXPECT_TRUE(DocumentModified);
            EXPECT_EQ(Cp1252FromQt(m.windowTitle()).find("(naamloos)"), std::string::npos);
        }
    }
}

TEST_F(RealMainTest, AfsluitenWithTheHelpOpenEndsTheProgram)
{
    // The real help window, a top-level window of its own.
    ASSERT_TRUE(WriteFileAtomically(programDir() + "help/Zorpa2022/Inhoud.htm", "<p>Inhoud</p>"));
    std::unique_ptr<HelpViewer> fake = SetHelpViewer(std::make_unique<HelpBrowserViewer>());
    TfTmMain& m = start();
    int ended = 0;
    EndProgramWithWindow(m, [&ended] { ++ended; });
    CurrentHelpViewer().ShowKeyword(WindowData().HelpFileName(), "Inhoud");
    QWidget* helpWindow = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &m && w->isVisible() && w->findChild<QTextBrowser*>() != nullptr)
            helpWindow = w;
    ASSERT_NE(helpWindow, nullptr);

    // A close that is refused ends nothing.
    DocumentModified = true;
    boxes.Answer(mrCancel);
    trigger("mAfsluiten");
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(ended, 0);

    DocumentModified = false;
    trigger("mAfsluiten");
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(ended, 1);
    main.reset();
    SetHelpViewer(std::move(fake));
}

TEST_F(RealMainTest, NieuwNeverAsksForParent1AndTheEmptyCaseNeverBlocksAnOpen)
{
    const std::string complete = caseFile("Eerder", "Piet");
    const std::string incomplete = caseFile("Jansen", "Jan", false);
    TfTmMain& m = start();
    auto* form = dynamic_cast<TfPersonalia*>(m.FindCreatedPageForm("Personalia"));
    ASSERT_NE(form, nullptr);
    auto* name = m.findChild<TKolomGrid*>(QStringLiteral("kgNaamMan"));
    ASSERT_NE(name, nullptr);
    // The road is repeated with the focus, the timing and the case before it varied.
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        boxes.Clear();
        m.OpenCaseFile(round % 2 == 0 ? complete : incomplete);
        if (round % 4 >= 2) {
            name->setFocus(Qt::MouseFocusReason);
            apptest::processEvents(2);
        }
        QTest::qWait(round % 3 * 5);
        trigger("mNieuw");
        apptest::processEvents(4);
        EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() > 0 ? boxes.Texts().front() : "");
        EXPECT_EQ(WindowData().CurrentDocument(), "");
        EXPECT_FALSE(DocumentModified);
        EXPECT_TRUE(Str40[str40::NaamOuder1].empty());
        EXPECT_EQ(m.CurrentPageForm(), form);
        EXPECT_EQ(form->PagNr, TfPersonalia::kPersonen);
        // The recent file opens over the empty case, without a word.
        trigger("mBestand1");
        apptest::processEvents(4);
        EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() > 0 ? boxes.Texts().front() : "");
        EXPECT_EQ(WindowData().CurrentDocument(), round % 2 == 0 ? complete : incomplete);
    }

    // A user who has typed something may still not leave Personen without parent 1's sex and birth date.
    trigger("mNieuw");
    name->setFocus(Qt::TabFocusReason);
    apptest::processEvents(4);
    QWidget* editor = name->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Kees"));
    QTest::keyClick(editor, Qt::Key_Tab);
    apptest::processEvents(4);
    ASSERT_TRUE(DocumentModified);
    boxes.Clear();
    form->NextPage();
    apptest::processEvents(4);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Vul geslacht \xE9n geboortedatum ouder1 in!"});
    EXPECT_EQ(form->PagNr, TfPersonalia::kPersonen);
    // Nieuw over those edits asks only whether to save them.
    boxes.Clear();
    boxes.Answer(mrNo);
    trigger("mNieuw");
    apptest::processEvents(4);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_THAT(boxes.Texts().front(), HasSubstr("U heeft gegevens gewijzigd"));
    EXPECT_FALSE(DocumentModified);
    EXPECT_TRUE(Str40[str40::NaamOuder1].empty());
}

#ifdef ZORPA_CHANGING_COPY
// A copy running beside the one holding the lock (its hand-over refused), with a change typed and autosave off, is
// ended by the system (SIGTERM): it leaves a record of its own, which the next start holding the lock reports in
// the words it uses for its own record, naming the case, and removes; the start after that says nothing.
TEST_F(RealMainTest, TheLostChangesOfACopyBesideTheFirstAreNamedAtTheNextStart)
{
    const std::string file = caseFile("Jansen", "Jan");
    std::string settingsFolder;
    {
        TfTmMain& m = start();
        settingsFolder = ExtractDirPart(m.IniBestand().FileName());
    }
    main.reset();
    const QString folder = runtimeFolder();
    {
        TSingleInstance first(kSingleInstanceName, folder);
        ASSERT_TRUE(first.Check({}));
        first.TakingHandOvers = [] { return false; };
        QProcess beside;
        QProcessEnvironment besideEnv = QProcessEnvironment::systemEnvironment();
        besideEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        besideEnv.insert(QStringLiteral("ZORPA_ROOT"), QString::fromStdString(root));
        besideEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        beside.setProcessEnvironment(besideEnv);
        beside.start(QStringLiteral(ZORPA_CHANGING_COPY), {QString::fromStdString(file + ".S22V")});
        ASSERT_TRUE(beside.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.readAllStandardOutput().contains("gewijzigd"); }, 20000));
        beside.terminate();
        ASSERT_TRUE(beside.waitForFinished(10000));
        EXPECT_EQ(beside.exitStatus(), QProcess::NormalExit);
    }
    ClearCase();
    LoadCase(file, "", true);
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Jan") << "the change was not saved";
    const auto records = [&] {
        int count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(FsPath(settingsFolder)))
            count += entry.path().filename().string().starts_with("Naastkopie-") ? 1 : 0;
        return count;
    };
    EXPECT_EQ(records(), 1);

    boxes.Clear();
    start();
    ASSERT_EQ(boxes.Count(), 1) << "one message";
    const std::string text = boxes.Texts().front();
    EXPECT_THAT(text, HasSubstr("de wijzigingen van de vorige sessie zijn niet opgeslagen"));
    EXPECT_THAT(text, HasSubstr("Het bestand: \r\n" + file));
    EXPECT_EQ(records(), 0);
    main->close();
    main.reset();
    boxes.Clear();
    start();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}
#endif

// A report killed half-way leaves its temporary beside the target, younger than a minute: the next start removes it
// whatever its age when no other copy runs, and keeps it while a copy beside the first (its record locked) runs. A
// case's young temporary is left to the age rule.
TEST_F(RealMainTest, AKilledReportsTemporaryGoesAtTheNextStartWhenNoOtherCopyRuns)
{
    std::string settingsFolder;
    std::string texts;
    {
        TfTmMain& m = start();
        settingsFolder = ExtractDirPart(m.IniBestand().FileName());
        texts = NormalizeDirPath(m.TextsFolder());
    }
    main->close();
    main.reset();
    const std::string pdfTemp = texts + ".Jansen WetVerdel.pdf.~zorpa-a1B2c3";
    const std::string writers = pdfTemp + ".Xy12Zq";
    const std::string caseTemp = texts + ".Jansen.S22V.~zorpa-d4E5f6";
    const auto plant = [&] {
        for (const std::string& path : {pdfTemp, writers, caseTemp})
            std::ofstream(FsPath(path), std::ios::binary) << "half";
    };
    plant();
    // Another copy runs: its record is locked.
    const fs::path record = FsPath(settingsFolder + "Naastkopie-4242.ini");
    std::ofstream(record) << "";
    const int held = ::open(record.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    start();
    EXPECT_TRUE(fs::exists(FsPath(pdfTemp)));
    EXPECT_TRUE(fs::exists(FsPath(writers)));
    main->close();
    main.reset();
    ::close(held);
    fs::remove(record);

    start();
    EXPECT_FALSE(fs::exists(FsPath(pdfTemp)));
    EXPECT_FALSE(fs::exists(FsPath(writers)));
    EXPECT_TRUE(fs::exists(FsPath(caseTemp)));
}

// Cases handed over while a box was open, and still waiting when the system ends the session, are named at the next
// start as a normal close names them, once.
TEST_F(RealMainTest, CasesHandedOverAndDroppedByTheSystemsEndAreNamedAtTheNextStart)
{
    const std::string jansen = caseFile("Jansen", "Jan");
    const std::string pieters = caseFile("Pieters", "Piet");
    TfTmMain& m = start();
    const QString folder = runtimeFolder();
    TSingleInstance first(kSingleInstanceName, folder);
    ASSERT_TRUE(first.Check({}));
    ConnectHandOver(first, m);
    // The main window owns the dialog: it goes with the window.
    auto* dialog = new QDialog(&m);
    dialog->setModal(true);
    dialog->show();
    for (const std::string& file : {jansen, pieters}) {
        auto later = std::async(std::launch::async, [&] {
            TSingleInstance start(kSingleInstanceName, folder);
            return start.Check({QString::fromStdString(file + ".S22V")});
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
        EXPECT_FALSE(later.get()) << "handed over";
    }
    boxes.Clear();
    EndSessionOnTermination(m);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.isVisible(); }, 5000));
    RemoveTerminationHandler();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    main.reset();

    start();
    ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    TSingleInstance next(kSingleInstanceName, runtimeFolder());
    ConnectHandOver(next, *main);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts().front(), "Het programma is afgesloten voordat deze bestanden konden worden geopend:\r\n" +
                                         jansen + ".S22V\r\n" + pieters + ".S22V");
    main->close();
    main.reset();
    boxes.Clear();
    start();
    TSingleInstance last(kSingleInstanceName, runtimeFolder());
    ConnectHandOver(last, *main);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}
