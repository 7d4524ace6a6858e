// SIGTERM (the desktop logging out) ends the program as a close does, without a question: unsaved work of a named
// case is saved when autosave is on and the end is recorded as normal; work that autosave may not save leaves the
// record of an unclean end, so the next start offers the case again.
#include "app/AppMain.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "framework/VynMainLink.h"
#include "platform/Termination.h"
#include "tests/app/MainWindowKit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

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

} // namespace
