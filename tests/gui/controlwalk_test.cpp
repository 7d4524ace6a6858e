/*
 * Tests the walkers that go down a form's widget tree. Each test builds the same small form of
 * real Qt widgets mixed with fake grids, runs one walker from the form and checks which controls
 * it reached. The walkers differ in which containers they enter, so the tree holds one of each
 * kind (panel, group box, notebook page, scroll box and card box) with a grid or check box inside.
 * The doubles record what reached them in public fields. The read-only walk also logs grid names
 * through g_log, which shows the order of visits.
 */
#include "base/cp1252.h"
#include "gui/ControlWalk.h"
#include "tests/doubles/FakeKolomGrid.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Null except during the first test's read-only walk. While it is set, each TestGrid appends its
// name when the switch reaches it, giving the order of visits.
std::vector<std::string>* g_log = nullptr;

// A real child widget that is also a fake grid. The walk finds it among the widgets, and its
// effects land in the fake's fields.
class TestGrid final : public QWidget, public FakeKolomGrid
{
public:
    TestGrid(QWidget* parent, std::string name)
        : QWidget(parent), FakeKolomGrid({valTekst, valInt}), m_name(std::move(name))
    {}
    void SetFormReadOnly(bool on) override
    {
        // Forwards first, so the fake's fields change exactly as they would without the log.
        FakeKolomGrid::SetFormReadOnly(on);
        if (g_log)
            g_log->push_back(m_name);
    }

private:
    std::string m_name;
};

// A check box with the form-wide switch, as the program's own check box has.
class TestCheckBox final : public QCheckBox, public IFormReadOnly
{
public:
    using QCheckBox::QCheckBox;
    void SetFormReadOnly(bool on) override { readOnly = on; }
    bool readOnly = false;
};

// A card box: its grid is not a child widget the walk sees.
class TestCardBox final : public QWidget, public IWalkKind, public IWalkGridHolder, public IFormReadOnly
{
public:
    explicit TestCardBox(QWidget* parent) : QWidget(parent) {}
    WalkKind ControlWalkKind() const override { return WalkKind::CardBox; }
    // Hands the walk a grid that has no widget of its own. Only walks that ask for WalkGrid can
    // reach it.
    IKolomGrid* WalkGrid() override { return &grid; }
    void SetFormReadOnly(bool on) override { readOnly = on; }
    FakeKolomGrid grid;
    bool readOnly = false;
};

// Exposes each line as a separate expandable text. at() makes an index past the end throw instead
// of reading out of range.
class TestMultiLineLabel final : public QWidget, public IWalkKind, public IMacroTexts
{
public:
    explicit TestMultiLineLabel(QWidget* parent) : QWidget(parent) {}
    WalkKind ControlWalkKind() const override { return WalkKind::MultiLineLabel; }
    std::size_t MacroTextCount() const override { return lines.size(); }
    std::string MacroTextAt(std::size_t i) const override { return lines.at(i); }
    void SetMacroTextAt(std::size_t i, std::string_view text) override { lines.at(i) = std::string(text); }
    std::vector<std::string> lines;
};

class TestForm final : public QWidget, public IMacroTextSource
{
public:
    std::string MacroText(char letter) const override
    {
        // 'N' is the only letter this form fills. Any other letter comes back as the unchanged
        // placeholder, so it stays in the text.
        return letter == 'N' ? std::string("Quilvaart") : std::string("###") + letter;
    }
};

// form
//   panel1 (QWidget)
//     gridA, check1, group (QGroupBox) { check2, gridInGroup }
//   tabs (QTabWidget) { page1 { gridB } }
//   scroll (QScrollArea) { content { gridC } }
//   cardBox
//   gridD
struct Tree
{
    // Only form is owned here. Every other widget gets a parent (page1 and content get theirs
    // through addTab and setWidget), so deleting form frees the whole tree.
    Tree()
    {
        form = std::make_unique<TestForm>();
        panel1 = new QWidget(form.get());
        gridA = new TestGrid(panel1, "A");
        check1 = new TestCheckBox(panel1);
        group = new QGroupBox(panel1);
        check2 = new TestCheckBox(group);
        gridInGroup = new TestGrid(group, "G");
        tabs = new QTabWidget(form.get());
        auto* page1 = new QWidget;
        gridB = new TestGrid(page1, "B");
        tabs->addTab(page1, QStringLiteral("Een"));
        scroll = new QScrollArea(form.get());
        auto* content = new QWidget;
        gridC = new TestGrid(content, "C");
        scroll->setWidget(content);
        cardBox = new TestCardBox(form.get());
        gridD = new TestGrid(form.get(), "D");
    }
    std::unique_ptr<TestForm> form;
    QWidget* panel1;
    TestGrid* gridA;
    TestCheckBox* check1;
    QGroupBox* group;
    TestCheckBox* check2;
    TestGrid* gridInGroup;
    QTabWidget* tabs;
    TestGrid* gridB;
    QScrollArea* scroll;
    TestGrid* gridC;
    TestCardBox* cardBox;
    TestGrid* gridD;
};

} // namespace

TEST(ControlWalkers, ReadOnlyWalkSkipsGroupBoxesAndGoesDepthFirst)
{
    Tree t;
    std::vector<std::string> order;
    g_log = &order;
    // "G" is absent from the expected order because the walk does not enter the group box.
    SetReadOnlyInTree(t.form.get(), true);
    g_log = nullptr;
    // The grid nested in the earlier panel comes before the later siblings; tab pages and scroll boxes are entered.
    EXPECT_THAT(order, ::testing::ElementsAre("A", "B", "C", "D"));
    EXPECT_TRUE(t.check1->readOnly); // inside a panel
    EXPECT_FALSE(t.check2->readOnly); // inside a group box
    EXPECT_FALSE(t.gridInGroup->formReadOnly);
    EXPECT_TRUE(t.cardBox->readOnly);
    EXPECT_TRUE(t.gridC->formReadOnly);

    // With negeerAlleenLezen set, gridD is expected to keep its earlier true, while gridA follows
    // the switch to false.
    t.gridD->negeerAlleenLezen = true;
    SetReadOnlyInTree(t.form.get(), false);
    EXPECT_FALSE(t.gridA->formReadOnly);
    EXPECT_TRUE(t.gridD->formReadOnly); // it ignores the switch
}

TEST(ControlWalkers, BorderStyleEntersGroupBoxesNotScrollBoxes)
{
    Tree t;
    SetGridBorderStyleInTree(t.form.get(), TGridBorderStyle::bsNone);
    EXPECT_EQ(t.gridA->borderStyle, TGridBorderStyle::bsNone);
    EXPECT_EQ(t.gridInGroup->borderStyle, TGridBorderStyle::bsNone);
    EXPECT_EQ(t.gridB->borderStyle, TGridBorderStyle::bsNone);
    EXPECT_EQ(t.cardBox->grid.borderStyle, TGridBorderStyle::bsNone);
    // gridC keeping bsSingle shows that this walk skips scroll boxes and that bsSingle is the
    // value the grids start with.
    EXPECT_EQ(t.gridC->borderStyle, TGridBorderStyle::bsSingle);
}

TEST(ControlWalkers, OverwriteModeEntersScrollBoxesNotGroupBoxes)
{
    Tree t;
    SetOverwriteModeInTree(t.form.get(), 1);
    EXPECT_EQ(t.gridA->overwriteMode, 1);
    EXPECT_EQ(t.gridC->overwriteMode, 1);
    EXPECT_EQ(t.cardBox->grid.overwriteMode, 1);
    // 0 is the untouched value, because this grid sits inside a group box.
    EXPECT_EQ(t.gridInGroup->overwriteMode, 0);
}

TEST(ControlWalkers, ExpandControlMacrosUsesTheFormOfTheControl)
{
    Tree t;
    // The é checks that non-ASCII text around a placeholder survives the expansion unchanged.
    auto* label = new QLabel(QString::fromUtf8("Tarieven ###+ café"), t.panel1);
    auto* grouped = new QLabel(QStringLiteral("###+"), t.group);
    auto* multi = new TestMultiLineLabel(t.panel1);
    // A line of just "###" has no letter after it and stays as it is. "###N" is filled by the
    // TestForm the label sits in.
    multi->lines = {"Editie ###+", "Programma ###N", "###"};
    // Only header row 0 gets a placeholder; row 1 shows that an empty row stays empty.
    t.gridA->SetKopRegel(0, "Bedrag ###-");
    ExpandControlMacros(t.form.get());
    EXPECT_EQ(label->text(), QString::fromUtf8("Tarieven 2022 café"));
    EXPECT_EQ(grouped->text(), QStringLiteral("###+")); // group boxes are not entered
    EXPECT_THAT(multi->lines, ::testing::ElementsAre("Editie 2022", "Programma Quilvaart", "###"));
    EXPECT_EQ(t.gridA->KopRegel(0), "Bedrag 2020");
    EXPECT_EQ(t.gridA->KopRegel(1), "");
}

TEST(ControlWalkers, KindsAndChildrenOfPlainWidgets)
{
    Tree t;
    EXPECT_EQ(WalkKindOf(t.form.get()), WalkKind::Form);
    // panel1 and the notebook page are both plain QWidgets, yet they get different kinds, so the
    // kind depends on where a widget sits and not only on its class.
    EXPECT_EQ(WalkKindOf(t.panel1), WalkKind::Panel);
    EXPECT_EQ(WalkKindOf(t.group), WalkKind::GroupBox);
    EXPECT_EQ(WalkKindOf(t.tabs), WalkKind::Notebook);
    EXPECT_EQ(WalkKindOf(t.tabs->widget(0)), WalkKind::NotebookPage);
    EXPECT_EQ(WalkKindOf(t.scroll), WalkKind::ScrollBox);
    EXPECT_EQ(WalkKindOf(t.gridA), WalkKind::Grid);
    EXPECT_EQ(WalkKindOf(t.cardBox), WalkKind::CardBox);
    EXPECT_EQ(WalkKindOf(t.check1), WalkKind::CheckBox);
    // The notebook yields only its one page, and the scroll box yields exactly its content widget.
    EXPECT_EQ(WalkChildrenOf(t.tabs).size(), 1);
    EXPECT_EQ(WalkChildrenOf(t.scroll), QList<QWidget*>{t.scroll->widget()});

    auto* a = new QLabel(t.panel1);
    auto* b = new QLabel(t.panel1);
    // The null entry is skipped, and both real labels are hidden.
    ShowLabels(false, {a, nullptr, b});
    EXPECT_TRUE(a->isHidden());
    EXPECT_TRUE(b->isHidden());
    ShowLabels(true, {a, b});
    EXPECT_FALSE(a->isHidden());
}
