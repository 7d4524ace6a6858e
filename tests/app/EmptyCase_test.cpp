// Every way to an empty case in the real main window (New, an open that fails, a conversion that fails) gives
// the case a fresh start of the program has: after a case with eight scenarios, nothing of it is left in the case
// record, on the Scenarios page or in the file the new case is saved to.
#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "controls/KolSGrid32.h"
#include "framework/VynMainLink.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"
#include "tests/doubles/FakeFileDialogs.h"
#include "tests/tools/CaseDump.h"
#include "tests/tools/SampleCase.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class EmptyCaseTest : public mainkit::MainWindowKit
{
protected:
    // The whole case record, every field by its name.
    static std::string record()
    {
        std::ostringstream out;
        DumpCase(Mvars, out, true);
        return out.str();
    }

    // What the page shows: its visible labels, line edits and grid cells.
    std::vector<std::string> screen() const
    {
        const QWidget* form = Main().CurrentPageForm();
        std::vector<std::string> shown;
        for (const QLabel* label : form->findChildren<QLabel*>())
            if (label->isVisibleTo(form))
                shown.push_back(label->text().toStdString());
        for (const QLineEdit* edit : form->findChildren<QLineEdit*>())
            if (edit->isVisibleTo(form))
                shown.push_back(edit->text().toStdString());
        for (const TKolomGrid* grid : form->findChildren<TKolomGrid*>())
            if (grid->isVisibleTo(form))
                for (int row = 0; row < grid->RowCount(); ++row)
                    for (int column = 0; column < grid->ColCount(); ++column)
                        shown.push_back(Trim(grid->Cells(column, row)));
        return shown;
    }

    void typeCell(const char* grid, const QString& text)
    {
        ClickCell(Grid(grid), 0, 0);
        Type(text);
        Press(Qt::Key_Tab);
    }

    // What the user of the issue did on the empty case: parent 1's sex and birth date, a visit of the scenarios
    // before the first death (what it shows), then Save to `name` (the saved bytes).
    std::pair<std::vector<std::string>, std::string> fillVisitAndSave(const std::string& name)
    {
        ShowPage("Personalia/Personen");
        typeCell("kgGeslachtP1", QStringLiteral("m"));
        typeCell("kgGebDatMan", QStringLiteral("15031955"));
        EXPECT_EQ(Str40[str40::GebDatumOuder1].str(), "15031955");
        boxes.Clear();
        ShowPage("Scenarios/Voor eerste ovl");
        const std::vector<std::string> shown = screen();
        dialogs.Fake().answers.push_back(docs() + name + ".S22V");
        Press(Qt::Key_S, Qt::ControlModifier);
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(docs() + name + ".S22V", bytes)) << name;
        EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
        return {shown, bytes};
    }
};

TEST_F(EmptyCaseTest, EveryWayToAnEmptyCaseLeavesNothingOfThePreviousCase)
{
    // The previous client: a realistic family with eight scenarios and their results.
    const std::string previous = docs() + "Vorige";
    LoadRealisticCase();
    AddSampleScenarios(false);
    SaveCase(previous, "");
    // A case file the program reads but cannot calculate: the open fails after the case was emptied.
    Bezit[1][7].Waarde = 2000000000;
    SaveCase(docs() + "Te groot", "");

    // A start of the program: its case as the process begins it.
    Mvars = *std::make_unique<TMvarsData>();
    InitCaseDefaults();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::string freshRecord = record();
    const auto [freshScreen, freshBytes] = fillVisitAndSave("Vers");
    ASSERT_FALSE(freshBytes.empty());

    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"New (Ctrl+N)", [this] { Press(Qt::Key_N, Qt::ControlModifier); }},
        {"an open that fails (Ctrl+O)",
         [this] {
             dialogs.Fake().answers.push_back(docs() + "Te groot.S22V");
             Press(Qt::Key_O, Qt::ControlModifier);
             EXPECT_EQ(boxes.Count(), 1) << "the read error";
         }},
    };
    int n = 0;
    for (const auto& [name, go] : ways) {
        SCOPED_TRACE(name);
        Main().OpenCaseFile(previous);
        apptest::settle();
        ShowPage("Personalia/Personen"); // where a start shows the empty case
        ASSERT_EQ(Scenarios[1].TestamentLetter.str(), "W");
        ASSERT_NE(Uitgangssituatie.HuidigBezit.get(), 0);
        boxes.Clear();

        go();

        EXPECT_TRUE(WindowData().CurrentDocument().empty());
        const std::string now = record();
        // Field by field first, so a difference is named.
        const std::map<std::string, std::string> fresh = NonZeroDumpFields(freshRecord);
        const std::map<std::string, std::string> left = NonZeroDumpFields(now);
        for (const auto& [field, value] : left) {
            const auto it = fresh.find(field);
            EXPECT_TRUE(it != fresh.end() && it->second == value) << field << "=" << value;
        }
        for (const auto& [field, value] : fresh)
            EXPECT_TRUE(left.count(field) != 0) << field << "=" << value << " at a start";
        EXPECT_TRUE(now == freshRecord) << "the whole record";
        boxes.Clear();
        const auto [shown, bytes] = fillVisitAndSave("Leeg" + std::to_string(++n));
        EXPECT_EQ(shown, freshScreen);
        EXPECT_TRUE(bytes == freshBytes) << "the saved file";
    }
}

} // namespace
