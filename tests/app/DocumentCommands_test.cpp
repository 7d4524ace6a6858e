// New and Open from a page with a value typed and not left, autosave on: the value is saved with the case, and the
// page the command shows is the only one it refreshes; the page it leaves is refreshed when it is entered again.
#include "app/mainwindow/tmMain.h"
#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "controls/KolSGrid32.h"
#include "framework/VynSubForm.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace {

class DocumentCommandsTest : public mainkit::MainWindowKit
{
protected:
    TKolomGrid* assets() const { return Grid("kgWaardeGez"); }
    TVynSubForm& form(const char* name) const { return *Main().FindCreatedPageForm(name); }

    // Row 4's 300.000 replaced by 4.000, typed and not left.
    void typeWithoutLeaving()
    {
        ShowPage("Bezit/Gezamenlijk vermogen");
        ClickCell(assets(), 0, 4);
        assets()->InplaceEditor()->selectAll();
        Type(QStringLiteral("4000"));
        ASSERT_EQ(Bezit[1][5].Waarde.get(), 300000) << "not yet taken";
    }

    // Row 4 of the joint assets as the page shows it.
    std::string shownRow4() const { return Trim(assets()->Cells(0, 4 + assets()->FixedRows())); }

    std::int32_t savedRow4() const
    {
        ClearCase();
        LoadCase(CaseFile(), "", true);
        return Bezit[1][5].Waarde.get();
    }
};

TEST_F(DocumentCommandsTest, NewAndOpenSaveTheTypedValueAndRefreshOnlyThePageTheyShow)
{
    const struct
    {
        const char* name;
        std::function<void(TfTmMain&, const std::string&)> command;
        const char* row4After; // on Bezit, entered again; none: the new case's Personalia may not be left yet
    } ways[] = {
        {"New (Ctrl+N)", [this](TfTmMain&, const std::string&) { Press(Qt::Key_N, Qt::ControlModifier); }, nullptr},
        {"Open of the case", [](TfTmMain& main, const std::string& file) { main.OpenCaseFile(file); }, "4.000"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Start();
        Main().SetAutomatischeOpslag(true);
        typeWithoutLeaving();
        const std::uint64_t bezitPasses = form("Bezit").PassCount();
        const std::uint64_t personaliaPasses = form("Personalia").PassCount();

        way.command(Main(), CaseFile());
        apptest::settle();

        EXPECT_EQ(Shown(), "Personalia/Personen");
        EXPECT_EQ(form("Bezit").PassCount(), bezitPasses) << "the page left is not refreshed";
        EXPECT_EQ(form("Personalia").PassCount(), personaliaPasses + 1);
        EXPECT_FALSE(DocumentModified);
        if (way.row4After != nullptr) {
            ShowPage("Bezit/Gezamenlijk vermogen");
            EXPECT_EQ(shownRow4(), way.row4After);
        }
        EXPECT_EQ(savedRow4(), 4000);
        Main().close();
        apptest::settle();
    }
}

// A New whose save fails keeps the page, refreshed with the value typed, and the case still unsaved.
TEST_F(DocumentCommandsTest, ANewWhoseSaveFailsKeepsThePageRefreshed)
{
    Start();
    Main().SetAutomatischeOpslag(true);
    // The case file's name is taken by a folder: the save cannot replace it.
    const std::filesystem::path caseFile = FsPath(CaseFile() + ".S22V");
    std::filesystem::remove(caseFile);
    std::filesystem::create_directories(caseFile / "bezet");
    typeWithoutLeaving();
    const std::uint64_t passes = form("Bezit").PassCount();

    Press(Qt::Key_N, Qt::ControlModifier);

    EXPECT_EQ(Shown(), "Bezit/Gezamenlijk vermogen");
    EXPECT_GT(form("Bezit").PassCount(), passes);
    EXPECT_EQ(Bezit[1][5].Waarde.get(), 4000);
    EXPECT_EQ(shownRow4(), "4000");
    EXPECT_TRUE(DocumentModified);
    EXPECT_NE(form("Bezit").State(), TPageState::Stale);
    boxes.Clear();
    DocumentModified = false;
    std::filesystem::remove_all(caseFile);
    Main().close();
    apptest::settle();
}

} // namespace
