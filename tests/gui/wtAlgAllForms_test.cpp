/*
 * Exercises the form helpers: delivery of a control-entered message to a form, a nested update
 * lock held by one window, the focus test, a depth-first search for a control of a class, and the
 * screen size state. RecordingForm stands in for a form by keeping each control it is told of.
 * TestGrid puts a fake grid into the widget tree, so the helpers meet it as both a widget and a
 * grid.
 */
#include "gui/ProgramState.h"
#include "gui/wtAlgAllForms.h"
#include "tests/doubles/FakeKolomGrid.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

class RecordingForm final : public QWidget, public IDataForm
{
public:
    explicit RecordingForm(QWidget* parent = nullptr) : QWidget(parent) {}
    ~RecordingForm() override = default;
    void ControlEnteredMessage(QWidget* control) override { entered.push_back(control); }

    std::vector<QWidget*> entered;
};

class TestGrid final : public QWidget, public FakeKolomGrid
{
public:
    explicit TestGrid(QWidget* parent) : QWidget(parent), FakeKolomGrid({valInt}, 3) {}
};

TEST(SendControlEntered, ReachesTheNearestFormOfTheControl)
{
    QWidget loose;
    SendControlEntered(&loose); // on no form: nothing happens
    RecordingForm outer;
    RecordingForm inner(&outer);
    auto* onOuter = new QWidget(&outer);
    auto* panel = new QWidget(&inner);
    auto* onInner = new QWidget(panel);
    SendControlEntered(onOuter);
    // onInner sits in a panel of inner, which is itself a child of outer, and only the nearest
    // form gets the message.
    SendControlEntered(onInner);
    EXPECT_EQ(outer.entered, (std::vector<QWidget*>{onOuter}));
    EXPECT_EQ(inner.entered, (std::vector<QWidget*>{onInner}));
}

TEST(FormUpdate, NestedLockOfOneWindow)
{
    QWidget first;
    QWidget second;
    BeginFormUpdate(&first);
    BeginFormUpdate(&first);
    EXPECT_FALSE(first.updatesEnabled());
    // The count stays 2, because a Begin or End on a window other than the locked one changes
    // nothing.
    BeginFormUpdate(&second); // another window while one is locked: ignored
    EXPECT_TRUE(second.updatesEnabled());
    EndFormUpdate(&second);
    EXPECT_EQ(FormUpdateCount(), 2);
    EndFormUpdate(&first);
    EXPECT_FALSE(first.updatesEnabled());
    EndFormUpdate(&first);
    EXPECT_TRUE(first.updatesEnabled());
    EXPECT_EQ(FormUpdateLockedWindow(), nullptr);
    // A surplus End leaves the count at 0 rather than below it.
    EndFormUpdate(&first); // unbalanced: nothing
    EXPECT_EQ(FormUpdateCount(), 0);
}

TEST(FormUpdate, DestroyedWindowFreesTheLock)
{
    {
        QWidget gone;
        BeginFormUpdate(&gone);
    }
    // Destroying the locked widget releases the lock, so another window can take it.
    EXPECT_EQ(FormUpdateCount(), 0);
    QWidget next;
    BeginFormUpdate(&next);
    EXPECT_EQ(FormUpdateLockedWindow(), &next);
    EndFormUpdate(&next);
}

TEST(CanTakeFocus, GridsAnswerThemselves)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* label = new QLabel(QStringLiteral("Naam"), &form);
    auto* disabled = new QLineEdit(&form);
    disabled->setEnabled(false);
    auto* hidden = new QLineEdit(&form);
    hidden->hide();
    auto* grid = new TestGrid(&form);
    grid->setFocusPolicy(Qt::NoFocus); // the grid's own test decides, not the widget's

    // Starts as label so the test sees it overwritten: a true result stores the control, and a
    // false one stores null. An edit on a form never shown passes, but an explicitly hidden one
    // does not.
    QWidget* focusable = label;
    EXPECT_TRUE(CanTakeFocus(edit, focusable)); // before the form is shown
    EXPECT_EQ(focusable, edit);
    EXPECT_FALSE(CanTakeFocus(label, focusable));
    EXPECT_EQ(focusable, nullptr);
    EXPECT_FALSE(CanTakeFocus(disabled, focusable));
    EXPECT_FALSE(CanTakeFocus(hidden, focusable));
    EXPECT_FALSE(CanTakeFocus(nullptr, focusable));
    EXPECT_TRUE(CanTakeFocus(grid, focusable));
    EXPECT_EQ(focusable, grid);
    grid->canEnter = false;
    EXPECT_FALSE(CanTakeFocus(grid, focusable));
}

TEST(FindControlOfClass, DepthFirstInChildOrder)
{
    QWidget form;
    auto* panel = new QFrame(&form);
    auto* inner = new QFrame(panel);
    auto* deepEdit = new QLineEdit(inner);
    auto* laterEdit = new QLineEdit(&form);
    auto* grid = new TestGrid(&form);
    new QCheckBox(&form);

    // A control inside a panel comes before a later sibling of that panel.
    EXPECT_EQ(FindControlOfClass<QLineEdit>(&form), deepEdit);
    // panel comes before its child inner, so each widget is tested before its children.
    EXPECT_EQ(FindControlOfClass<QFrame>(&form), panel);
    // A grid is found through its interface, not only through a widget class.
    EXPECT_EQ(FindControlOfClass<IKolomGrid>(&form), static_cast<IKolomGrid*>(grid));
    EXPECT_EQ(FindControlOfClass<QPushButton>(&form), nullptr);
    EXPECT_EQ(FindControlOfClass<QLineEdit>(nullptr), nullptr);
    delete panel;
    EXPECT_EQ(FindControlOfClass<QLineEdit>(&form), laterEdit);
}

TEST(ScreenState, SizeTextAndClass)
{
    ProgramStateSaver saver;
    const QString size = ScreenSizeText();
    ASSERT_FALSE(size.isEmpty());
    EXPECT_TRUE(IsSameScreenSize(size));
    EXPECT_FALSE(IsSameScreenSize(QStringLiteral("1x1")));
    EXPECT_FALSE(IsSameScreenSize(QString()));
    const QStringList parts = size.split(QLatin1Char('x'));
    ASSERT_EQ(parts.size(), 2);
    InitScreenClass();
    // InitScreenClass derives the global ScreenClass from the same width and height that the size
    // text holds as "WxH".
    EXPECT_EQ(ScreenClass, ScreenClassFor(parts[0].toInt(), parts[1].toInt()));
    EXPECT_GT(FrameWidth, 0);
}

} // namespace
