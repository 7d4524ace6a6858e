// SIGTERM (the desktop logging out) ends the program as a close does, without a question: unsaved work of a named
// case is saved when autosave is on and the end is recorded as normal; work that autosave may not save leaves the
// record of an unclean end, so the next start offers the case again.
#include "app/mainwindow/AppMain.h"
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "base/ScopedOverride.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "framework/VynMainLink.h"
#include "gui/MessageBoxQt.h"
#include "platform/QtText.h"
#include "platform/Termination.h"
#include "tests/app/MainWindowKit.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class SessionEndTest : public mainkit::MainWindowKit
{
protected:
    // Changes the case as an edit does, then sends the signal to the program.
    void EndBySignal(int signal)
    {
        Str40[str40::NaamOuder1] = "Karel";
        DocumentModified = true;
        EndSessionOnTermination(Main());
        ASSERT_EQ(std::raise(signal), 0);
        for (int i = 0; i < 100 && Main().isVisible(); ++i)
            QTest::qWait(20);
    }
    [[nodiscard]] bool EndedNormally() const
    {
        TKorvadinINI& ini = Main().IniBestand();
        return ini.ReadBool(ini.Toepassing, "Correct_afgesloten", false);
    }
    // parent 1's name as the case file holds it
    [[nodiscard]] std::string SavedName() const
    {
        ClearCase();
        LoadCase(CaseFile(), "", true);
        return Str40[str40::NaamOuder1].str();
    }

    // Sends the signal to the program as it is, and waits for the window to go.
    void SendSignal(int signal)
    {
        EndSessionOnTermination(Main());
        ASSERT_EQ(std::raise(signal), 0);
        for (int i = 0; i < 100 && Main().isVisible(); ++i)
            QTest::qWait(20);
    }
    // A name typed into parent 1's name field and not left.
    void TypeNameWithoutLeaving(const QString& name)
    {
        TKolomGrid* field = Grid("kgNaamMan");
        ClickCell(field, 0, 0);
        Type(name);
    }

    ~SessionEndTest() override { RemoveTerminationHandler(); }
};

TEST_F(SessionEndTest, SigtermWithAutosaveSavesTheWorkAndEndsNormallyWithoutAQuestion)
{
    Start();
    Main().SetAutomatischeOpslag(true);
    EndBySignal(SIGTERM);
    EXPECT_FALSE(Main().isVisible());
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    EXPECT_TRUE(EndedNormally());
    EXPECT_EQ(SavedName(), "Karel");
}

TEST_F(SessionEndTest, SighupWithoutAutosaveAsksNothingAndLeavesTheCaseForRecovery)
{
    Start();
    Main().SetAutomatischeOpslag(false);
    EndBySignal(SIGHUP);
    EXPECT_FALSE(Main().isVisible());
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    EXPECT_FALSE(EndedNormally());
    EXPECT_EQ(Main().IniBestand().ReadString(Main().IniBestand().Toepassing, "Huidige_Bestand", ""), CaseFile());
    EXPECT_EQ(SavedName(), "Jan");
}

// Any modified case at the system's end, named or not, with autosave on or off when it cannot save, leaves the
// mark; the next start says plainly that the changes of the last session were not saved, and which case.
TEST_F(SessionEndTest, ChangesNoSaveReachedAreNamedAtTheNextStart)
{
    const struct
    {
        const char* name;
        bool named;
        bool autosave;
    } cases[] = {{"unnamed, autosave on", false, true}, {"unnamed", false, false}, {"named", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        if (!c.named)
            Press(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(WindowData().CurrentDocument().empty(), !c.named);
        Main().SetAutomatischeOpslag(c.autosave);
        EndBySignal(c.name[0] == 'n' ? SIGHUP : SIGTERM);
        EXPECT_FALSE(EndedNormally());
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();

        Launch();
        ASSERT_EQ(boxes.Count(), 1) << "one message";
        const std::string text = boxes.Texts().front();
        EXPECT_NE(text.find("de wijzigingen van de vorige sessie zijn niet opgeslagen"), std::string::npos) << text;
        EXPECT_EQ(text.find(CaseFile()) != std::string::npos, c.named) << text;
        EXPECT_EQ(WindowData().CurrentDocument(), c.named ? CaseFile() : std::string());
        // Said once: a normal end and start say nothing.
        boxes.Clear();
        Main().close();
        Launch();
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
        boxes.Clear();
        Main().close();
    }
}

// A document left open by an unclean end that cannot be opened again is no longer recorded as open: the next
// unclean end, of a session without a document, does not bring the recovery back.
TEST_F(SessionEndTest, AFailedReopenAfterAnUncleanEndClearsTheCrashRecord)
{
    Launch();
    Main().close();
    TKorvadinINI& ini = Main().IniBestand();
    ini.WriteBool(ini.Toepassing, "Correct_afgesloten", false);
    ini.WriteString(ini.Toepassing, "Huidige_Bestand", docs() + "Weg");
    boxes.Clear();
    Launch();
    ASSERT_EQ(boxes.Count(), 2) << "the recovery message and the missing file";
    EXPECT_NE(boxes.Texts()[1].find("niet gevonden"), std::string::npos) << boxes.Texts()[1];
    EXPECT_TRUE(WindowData().CurrentDocument().empty());
    TKorvadinINI& after = Main().IniBestand();
    EXPECT_EQ(after.ReadString(after.Toepassing, "Huidige_Bestand", ""), "");
    // The session ends uncleanly again, with no document: the next start says nothing.
    boxes.Clear();
    Main().hide();
    Launch();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

// A name typed into a field and not left (no Tab) is part of the work when the system ends the program: saved
// with autosave on, named as not saved at the next start with autosave off.
TEST_F(SessionEndTest, InputTypedAndNotLeftIsTakenAtTheSystemsEnd)
{
    for (const bool autosave : {true, false}) {
        SCOPED_TRACE(autosave ? "autosave on" : "autosave off");
        Start();
        Main().SetAutomatischeOpslag(autosave);
        TypeNameWithoutLeaving(QStringLiteral("Karel"));
        ASSERT_FALSE(DocumentModified) << "not yet taken";
        SendSignal(autosave ? SIGTERM : SIGHUP);
        EXPECT_FALSE(Main().isVisible());
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
        EXPECT_EQ(EndedNormally(), autosave);
        EXPECT_EQ(SavedName().find("Karel") != std::string::npos, autosave) << SavedName();
        Launch();
        ASSERT_EQ(boxes.Count(), autosave ? 0 : 1) << (boxes.Count() > 0 ? boxes.Texts().front() : "");
        if (!autosave) {
            EXPECT_NE(boxes.Texts().front().find("de wijzigingen van de vorige sessie zijn niet opgeslagen"),
                      std::string::npos)
                << boxes.Texts().front();
        }
        boxes.Clear();
        Main().close();
    }
}

// The autosave at the system's end fails and says so in a box: the mark of the lost changes is on disk before the
// box is up, so a logout that kills the program meanwhile still leaves it.
TEST_F(SessionEndTest, TheLostChangesMarkIsOnDiskBeforeAnyBox)
{
    Start();
    Main().SetAutomatischeOpslag(true);
    const std::string iniFile = Main().IniBestand().FileName();
    const std::string section = Main().IniBestand().Toepassing;
    // The case file's name is taken by a folder: the save cannot replace it.
    const std::filesystem::path caseFile = FsPath(CaseFile() + ".S22V");
    std::filesystem::remove(caseFile);
    std::filesystem::create_directories(caseFile / "bezet");
    std::vector<std::pair<bool, bool>> onDisk; // the end recorded as normal, the changes as lost
    const ScopedOverride<MessageBoxHandler> watch(SetMessageBoxHandler, [&](const MessageBoxRequest& request) {
        IniFile ini(iniFile);
        onDisk.emplace_back(ini.ReadBool(section, "Correct_afgesloten", true),
                            ini.ReadBool(section, "Wijzigingen_niet_opgeslagen", false));
        return DefaultModalResult(request.buttons);
    });
    EndBySignal(SIGTERM);
    ASSERT_FALSE(onDisk.empty()) << "the failed save is reported";
    EXPECT_EQ(onDisk.front(), std::make_pair(false, true));
    EXPECT_FALSE(EndedNormally());
    IniFile ini(iniFile);
    EXPECT_TRUE(ini.ReadBool(section, "Wijzigingen_niet_opgeslagen", false));
}

// The system's end waits for no one: a value the field refuses, typed and not left, with a menu open (Alt+I), and the
// program's real boxes. Any box that comes up is closed after a moment and counted.
TEST_F(SessionEndTest, NoBoxHoldsTheSystemsEnd)
{
    Start();
    Main().SetAutomatischeOpslag(true);
    ClickCell(Grid("kgGebDatMan"), 0, 0);
    Type(QStringLiteral("31022020"));
    Press(Qt::Key_I, Qt::AltModifier);
    const ScopedOverride<MessageBoxHandler> real(SetMessageBoxHandler, &ShowQtMessageBox);
    std::vector<std::string> shown;
    QTimer closer;
    closer.setInterval(300);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown.push_back(Cp1252FromQt(box->text()));
            box->reject();
        }
    });
    closer.start();
    SendSignal(SIGTERM);
    EXPECT_FALSE(Main().isVisible());
    EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
    EXPECT_TRUE(TerminationRequested());
}

// After the system ended a session with an unnamed new case, the next start still offers the recent files.
TEST_F(SessionEndTest, TheRecentFilesSurviveAnEndByTheSystem)
{
    Start();
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(WindowData().CurrentDocument().empty());
    Main().SetAutomatischeOpslag(true);
    EndBySignal(SIGTERM);
    Launch();
    ASSERT_EQ(boxes.Count(), 1) << "the lost changes";
    const QAction* first = Main().Action("mBestand1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_NE(Cp1252FromQt(first->text()).find(CaseFile()), std::string::npos) << Cp1252FromQt(first->text());
}

// A save killed with the program (kill -9) leaves its temporary beside the case, younger than a minute: the next
// start that reopens the case clears it. A temporary of another file stays.
TEST_F(SessionEndTest, TheTemporaryOfASaveKilledWithTheProgramIsClearedAtTheNextStart)
{
    Start();
    Main().close();
    TKorvadinINI& ini = Main().IniBestand();
    ini.WriteBool(ini.Toepassing, "Correct_afgesloten", false);
    ini.WriteString(ini.Toepassing, "Huidige_Bestand", CaseFile());
    const std::string left = docs() + ".Kit.S22V.~zorpa-a1B2c3";
    const std::string other = docs() + ".Ander.S22V.~zorpa-a1B2c3";
    for (const std::string& file : {left, other})
        std::ofstream(FsPath(file)) << "half";
    boxes.Clear();
    Launch();
    ASSERT_EQ(boxes.Count(), 1) << "the unclean end";
    EXPECT_EQ(WindowData().CurrentDocument(), CaseFile());
    EXPECT_FALSE(std::filesystem::exists(FsPath(left)));
    EXPECT_TRUE(std::filesystem::exists(FsPath(other)));
}

} // namespace
