// The calculation tools in the real main window across cases: within one case a tool keeps what the user entered
// between uses; a new case, an opened case and a recent file start every tool as a start of the program does; and
// a tool never shows a figure of another input than the one on screen.
#include "app/tools/TmErfbelasting.h"
#include "app/tools/TmKapitaliseren.h"
#include "app/tools/TmRente.h"
#include "casecalc/ZulKap.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "tests/app/MainWindowKit.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using mainkit::DialogWalker;
using mainkit::DialogWay;

// What a tool shows: each visible cell, figure and list by name.
using ToolView = std::map<std::string, std::string>;

ToolView shownBy(QWidget* dialog)
{
    ToolView shown;
    for (auto* grid : dialog->findChildren<TKolomGrid*>()) {
        if (!grid->isVisible())
            continue;
        // The text without its padding: an empty date is empty however it is laid out.
        std::string cells;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
            std::string cell;
            for (const char c : grid->Cells(0, r))
                if (c != ' ')
                    cell += c;
            cells += (cell.find_first_not_of('/') == std::string::npos ? std::string() : cell) + "|";
        }
        shown[grid->objectName().toStdString()] = cells;
    }
    for (auto* label : dialog->findChildren<TCalcLabel*>())
        if (label->isVisible())
            shown[label->objectName().toStdString()] = label->Caption();
    for (auto* list : dialog->findChildren<QComboBox*>())
        if (list->isVisible())
            shown[list->objectName().toStdString()] = list->currentText().toStdString();
    return shown;
}

// What the view shows under the name; "(niet getoond)" when the control is hidden.
std::string at(const ToolView& view, const std::string& name)
{
    const auto it = view.find(name);
    return it == view.end() ? "(niet getoond)" : it->second;
}

struct Tool
{
    const char* way; // the name of its way in (DialogWays)
    const char* window; // its class
    std::vector<std::pair<const char*, const char*>> typed; // cell, text: in this order, each followed by Tab
    int relationDowns = 0; // Down presses in the relation list after the typing
    const char* kept = nullptr; // a cell whose value the tool keeps between uses within one case
};

const Tool kTools[] = {
    {"Renteberekening",
     "TfRenteEnkelvSameng",
     {{"kgLooptijd", "10"}, {"kgRentePerc", "4"}, {"kgEnkelvSameng", "e"}},
     0,
     "kgRentePerc"},
    {"Kapitalisatie (Alt+K)",
     "TfKapitaliseren",
     {{"kgVruchtgebruikJN", "j"}, {"kgWaardeVerm", "123456"}, {"kgAfhankelijk", "1"}, {"kgLeeftijd", "60"}},
     0,
     "kgWaardeVerm"},
    {"Erfbelasting", "TfErfbelasting", {{"kgBelasteVerkrijging", "100000"}}, 2, nullptr},
};

class ToolsAcrossCasesTest : public mainkit::MainWindowKit
{
protected:
    // Opens the tool the user's way, runs `inside` in it and closes it; what it showed when it came up.
    ToolView Visit(const Tool& tool, const std::function<void(QWidget*)>& inside = {})
    {
        const std::vector<DialogWay> ways = DialogWays(*this);
        const auto way = std::find_if(ways.begin(), ways.end(), [&](const DialogWay& w) { return w.name == tool.way; });
        EXPECT_NE(way, ways.end()) << tool.way;
        if (way == ways.end())
            return {};
        ToolView shown;
        bool reached = false;
        DialogWalker walker;
        walker.inside[tool.window] = [&](QWidget* dialog) {
            reached = true;
            shown = shownBy(dialog);
            if (inside)
                inside(dialog);
        };
        way->open();
        for (int i = 0; i < 250 && mainkit::AnyDialogShown(); ++i)
            QTest::qWait(20);
        // The window system gives the window back its activation when the tool has gone (offscreen does not).
        Main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
        apptest::settle();
        EXPECT_TRUE(reached) << tool.way;
        return shown;
    }

    // Types the tool's values as the user does: a click in each cell, the text, Tab.
    ToolView Enter(const Tool& tool)
    {
        ToolView after;
        Visit(tool, [&](QWidget* dialog) {
            for (const auto& [cell, text] : tool.typed) {
                auto* grid = dialog->findChild<TKolomGrid*>(QString::fromLatin1(cell));
                ASSERT_NE(grid, nullptr) << cell;
                ASSERT_TRUE(grid->isVisible()) << cell;
                ClickCell(grid, 0, 0);
                Type(QString::fromLatin1(text));
                Press(Qt::Key_Tab);
            }
            if (tool.relationDowns > 0) {
                auto* list = dialog->findChild<QComboBox*>(QStringLiteral("cbRelatie"));
                ASSERT_NE(list, nullptr);
                FocusOn(list);
                list->setCurrentIndex(tool.relationDowns);
                Q_EMIT list->activated(tool.relationDowns);
                apptest::settle();
            }
            after = shownBy(dialog);
        });
        return after;
    }
};

} // namespace

TEST_F(ToolsAcrossCasesTest, NewAndOpenStartEveryToolAfreshWhileOneCaseKeepsItsValues)
{
    Start();
    std::map<std::string, ToolView> fresh;
    for (const Tool& tool : kTools)
        fresh[tool.way] = Visit(tool);

    const auto enterAll = [&] {
        for (const Tool& tool : kTools) {
            SCOPED_TRACE(tool.way);
            const ToolView entered = Enter(tool);
            EXPECT_NE(entered, fresh[tool.way]);
            if (tool.kept != nullptr) {
                const ToolView again = Visit(tool);
                EXPECT_EQ(at(again, tool.kept), at(entered, tool.kept)) << "kept within the case";
                EXPECT_NE(at(again, tool.kept), at(fresh[tool.way], tool.kept));
            }
        }
    };
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Open",
         [this] {
             Main().OpenCaseFile(CaseFile());
             apptest::settle();
         }},
        {"New (Ctrl+N)",
         [this] {
             boxes.Answer(mrNo); // not saved
             Press(Qt::Key_N, Qt::ControlModifier);
             EXPECT_EQ(Main().CurrentDocument(), "") << (boxes.Count() > 0 ? boxes.Last().text : "");
         }},
    };
    for (const auto& [name, start] : ways) {
        SCOPED_TRACE(name);
        enterAll();
        start();
        // What each tool works with is what a start of the program gives it.
        EXPECT_EQ(TfRenteEnkelvSameng::Waarden().Perc, 0);
        EXPECT_EQ(TfRenteEnkelvSameng::Waarden().Looptijd, 0);
        EXPECT_EQ(TfRenteEnkelvSameng::Waarden().Resultaat, 0);
        EXPECT_EQ(KapWaarden().KapWaarde, 0);
        EXPECT_EQ(KapWaarden().KapKapitalisatie, 0);
        EXPECT_TRUE(KapWaarden().KapVruchtgebruik.empty());
        EXPECT_EQ(ErfbelastingTool.Verkrijging, 0);
        EXPECT_EQ(ErfbelastingTool.Vrijstelling, 0);
        // An empty case's first page asks for the first parent before anything else; an opened case shows each
        // tool as it was at the start.
        if (std::string(name) == "Open")
            for (const Tool& tool : kTools) {
                SCOPED_TRACE(tool.way);
                EXPECT_EQ(Visit(tool), fresh[tool.way]);
            }
    }
}

// The inheritance-tax tool with its acquisition emptied shows no exemption or taxable acquisition of the amount
// that was there before.
TEST_F(ToolsAcrossCasesTest, InheritanceTaxShowsNoFigureOfAnEmptiedAcquisition)
{
    Start();
    const Tool& tool = kTools[2];
    Visit(tool, [&](QWidget* dialog) {
        auto* list = dialog->findChild<QComboBox*>(QStringLiteral("cbRelatie"));
        FocusOn(list);
        // "kind (ook pleeg-, stief-)", as a choice in the list gives it.
        list->setCurrentIndex(2);
        Q_EMIT list->activated(2);
        apptest::settle();
        auto* acquisition = dialog->findChild<TKolomGrid*>(QStringLiteral("kgBelasteVerkrijging"));
        ClickCell(acquisition, 0, 0);
        Type(QStringLiteral("100000"));
        Press(Qt::Key_Tab);
        const ToolView computed = shownBy(dialog);
        EXPECT_EQ(at(computed, "cbRelatie"), "kind (ook pleeg-, stief-)");
        EXPECT_NE(at(computed, "clVrijstelling").find_first_of("123456789"), std::string::npos);
        EXPECT_NE(at(computed, "clBelastbareVerkrijging").find_first_of("123456789"), std::string::npos);
        ClickCell(acquisition, 0, 0);
        Press(Qt::Key_Delete);
        Press(Qt::Key_Tab);
        const ToolView emptied = shownBy(dialog);
        for (const char* figure : {"clVrijstelling", "clBelastbareVerkrijging", "clBelastingTotaal"}) {
            const std::string text = at(emptied, figure);
            EXPECT_TRUE(text.find_first_of("123456789") == std::string::npos) << figure << ": " << text;
        }
        EXPECT_EQ(ErfbelastingTool.Vrijstelling, 0);
        EXPECT_EQ(ErfbelastingTool.BelastbareVerkrijging, 0);
    });
}
