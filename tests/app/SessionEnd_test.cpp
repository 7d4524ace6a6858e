// SIGTERM (the desktop logging out) ends the program as a close does, without a question: unsaved work of a named
// case is saved when autosave is on and the end is recorded as normal; work that autosave may not save leaves the
// record of an unclean end, so the next start offers the case again.
#include "app/AppMain.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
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

} // namespace
