/*
 * Exercises the data-form base VynForm<QWidget, TVynBasisForm> through RecForm, which writes the
 * name of each hook it overrides into log. Each test can then compare the order and count of hook
 * calls with the form's page state, its posted UM_REFOCUS and UM_AFTERUPDATE messages and the
 * focus it places. Forms are made with CreateTwoPhase and ended with DestroyTwoPhase.
 * ProcessPosted delivers what a pass posted, so messages are counted only after it runs.
 * RequestingGrid lets a cell commit ask the form for an update, the way a bound control does.
 * PlainForm keeps the framework's own help and topic steps for the help tests.
 */
#include "FrameworkTestSupport.h"

#include "framework/VynForm.h"

#include "framework/wtAlg32Forms.h"
#include "platform/HelpViewer.h"
#include "platform/TwoPhase.h"
#include "platform/VynMessages.h"
#include "tests/doubles/FakeMessageBox.h"

#include "tests/doubles/FakeHelpViewer.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <vector>

using namespace fwtest;

namespace {

// A data form that records its hooks.
class RecForm : public VynForm<QWidget, TVynBasisForm>
{
public:
    explicit RecForm(const TwoPhaseKey& key) : VynForm(key) { setObjectName(QStringLiteral("RecForm")); }

    void InitVarList() override
    {
        // The entry is logged before the base InitVarList runs;
        // ConstructionOfADataFormRegistersItAndRunsAFullRefresh expects it to be the first entry
        // after construction.
        log.push_back("InitVarList");
        TVynBasisForm::InitVarList();
    }
    void CalcPagina() override
    {
        log.push_back("CalcPagina");
        // With throwInCalc set, the pass fails after CalcPagina is logged. The exception must
        // reach whoever asked for the recalculation and leave neither Recalculating nor Updating
        // set.
        if (throwInCalc)
            throw std::runtime_error("kapot");
        // Each turn is a recalculation request made while one is already running. With
        // nestedRequests at 2, one RecalcAfterCommit logs CalcPagina once now and twice more once
        // ProcessPosted delivers the deferred requests, three in all.
        for (int i = 0; i < nestedRequests; ++i)
            RecalcAfterCommit();
        // Asks for an update from inside the running pass; the form must not start a second pass
        // on top of it, so the log still holds one CalcPagina and one UpdateTekst.
        if (dispatchInCalc)
            UpdateDispatch();
    }
    void SetHelpKeyword() override { log.push_back("SetHelpKeyword"); }
    void SetPageTopicKey() override { log.push_back("SetPageTopicKey"); }
    void UpdateWarnings() override { log.push_back("UpdateWarnings"); }
    void UpdatePageState() override { log.push_back("UpdatePageState"); }
    void AfterUpdateControls() override { log.push_back("AfterUpdateControls"); }
    void UpdateTekst() override
    {
        log.push_back("UpdateTekst");
        // Records DocumentModified as UpdateTekst sees it, so a test can check that an edit had
        // marked the document before the texts were refreshed at the end of the pass.
        modifiedAtTekst = DocumentModified;
    }
    using TVynBasisForm::SetStateForTest;

    // Hook names in call order; tests clear it just before the step they check.
    std::vector<std::string> log;
    bool throwInCalc = false;
    int nestedRequests = 0;
    bool dispatchInCalc = false;
    bool modifiedAtTekst = false;
};

// A grid whose commit of its cell asks its form for a recalculation, as a bound control's commit does.
class RequestingGrid final : public TestGrid
{
public:
    RequestingGrid(QWidget* parent, TVynBasisForm& form) : TestGrid(parent), m_form(form) {}
    // The request is made before TestGrid::CommitCell, so the form sees it while
    // ValidateActiveInput is still committing this grid; the commit's own result is passed back
    // unchanged.
    bool CommitCell() override
    {
        if (requestInCommit)
            m_form.UpdateDispatch();
        return TestGrid::CommitCell();
    }
    bool requestInCommit = false;

private:
    TVynBasisForm& m_form;
};

// Counts exact matches of one hook name, so two CalcPagina entries give 2.
int count(const std::vector<std::string>& log, const std::string& what)
{
    return static_cast<int>(std::count(log.begin(), log.end(), what));
}

class FormsTest : public ::testing::Test
{
protected:
    StateGuard state;
};

TEST_F(FormsTest, ConstructionOfADataFormRegistersItAndRunsAFullRefresh)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    // Construction makes the dummy button that takes the focus when no bound control can.
    ASSERT_NE(form->DummyButton(), nullptr);
    EXPECT_EQ(form->DummyButton()->objectName(), QStringLiteral("Dummyknop"));
    EXPECT_EQ(form->log.front(), "InitVarList");
    form->log.clear();
    // Once the construction's first pass has run, a request on the idle form runs exactly one
    // whole pass, so UpdateTekst appears once.
    form->UpdateDispatch();
    EXPECT_EQ(count(form->log, "UpdateTekst"), 1) << "after its first pass a request runs a pass";
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, UpdatePassRunsTheHooksInOrderAndPostsItsMessages)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    // Delivers what construction posted, so the counter below sees only this refresh's messages.
    ProcessPosted();
    form->log.clear();
    MessageCounter messages(form);
    // A full refresh runs InitVarList and then the seven pass hooks in a fixed order, ending with
    // UpdateTekst. Its messages are posted, so they are counted only after ProcessPosted.
    form->FullRefresh();
    EXPECT_EQ(form->log,
              (std::vector<std::string>{"InitVarList", "CalcPagina", "SetHelpKeyword", "SetPageTopicKey",
                                        "UpdateWarnings", "UpdatePageState", "AfterUpdateControls", "UpdateTekst"}));
    ProcessPosted();
    EXPECT_EQ(messages.Count(UM_REFOCUS), 1);
    EXPECT_EQ(messages.Count(UM_AFTERUPDATE), 1);
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, UpdateDispatchActsByWhatTheFormIsDoing)
{
    // One row per situation the form can be in when an update is asked for, with what must then
    // run: a whole pass, only CalcPagina, or nothing.
    struct Case
    {
        const char* name;
        bool updated; // the first pass ran
        bool inputTaken;
        bool inCommit; // asked while ValidateActiveInput commits
        bool inCalc; // asked from inside a pass
        bool pass; // a whole update pass ran (once)
        bool calcOnly; // only CalcPagina ran
    };
    const Case cases[] = {
        {"idle", true, false, false, false, true, false},
        {"its input taken", true, true, false, false, true, false},
        {"validating the focused input", true, false, true, false, false, true},
        {"before the first pass", false, false, false, false, false, false},
        {"inside a pass", true, false, false, true, true, false},
    };
    RecForm* form = CreateTwoPhase<RecForm>();
    // The focused input: its commit asks for the recalculation in the validating case.
    auto* grid = new RequestingGrid(form, *form);
    // The grid is a child of the form and is destroyed with it. The form is shown so the grid can
    // hold the focus that ValidateActiveInput commits.
    form->show();
    ProcessPosted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setFocus();
        form->log.clear();
        MessageCounter messages(form);
        // Maps the row to a page state: no first pass gives NotShown, input already taken gives
        // Stale, and anything else gives Idle. For example, the validating row starts Idle, and
        // only the commit's request gives the form work.
        form->SetStateForTest(!c.updated ? TPageState::NotShown : c.inputTaken ? TPageState::Stale : TPageState::Idle);
        grid->requestInCommit = c.inCommit;
        form->dispatchInCalc = c.inCalc;
        const int commits = grid->commitCalls;
        // Picks how the request arrives: through the grid's commit, from inside a pass started
        // with TPassFocus::Stay, or as a plain UpdateDispatch.
        if (c.inCommit)
            EXPECT_TRUE(form->ValidateActiveInput());
        else if (c.inCalc)
            form->UpdatePass(TPassFocus::Stay);
        else
            form->UpdateDispatch();
        // Only the validating row commits the grid, and it does so exactly once.
        EXPECT_EQ(grid->commitCalls - commits, c.inCommit ? 1 : 0);
        grid->requestInCommit = false;
        form->dispatchInCalc = false;
        EXPECT_EQ(count(form->log, "UpdateTekst"), c.pass ? 1 : 0);
        // CalcPagina runs in every whole pass and also on its own while validating. Before the
        // first pass neither hook runs.
        EXPECT_EQ(count(form->log, "CalcPagina"), c.pass || c.calcOnly ? 1 : 0);
        if (c.pass) {
            EXPECT_NE(form->State(), TPageState::Stale);
        }
        // Whatever the row, the form ends outside its update.
        EXPECT_FALSE(form->Updating());
        ProcessPosted();
        // A pass after a recalculation request leaves the focus alone.
        EXPECT_EQ(messages.Count(UM_REFOCUS), 0);
        EXPECT_EQ(messages.Count(UM_AFTERUPDATE), c.pass ? 1 : 0);
    }
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, RefocusIsPostedUnlessThePassLeavesTheFocusAlone)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    ProcessPosted();
    // Each focus mode runs a pass from a Stale form. Every mode posts one UM_AFTERUPDATE, and all
    // but Stay also post one UM_REFOCUS.
    for (TPassFocus focus : {TPassFocus::First, TPassFocus::Active, TPassFocus::Target, TPassFocus::Stay}) {
        SCOPED_TRACE(static_cast<int>(focus));
        MessageCounter messages(form);
        form->MarkStale();
        form->UpdatePass(focus);
        EXPECT_NE(form->State(), TPageState::Stale);
        ProcessPosted();
        EXPECT_EQ(messages.Count(UM_REFOCUS), focus == TPassFocus::Stay ? 0 : 1);
        EXPECT_EQ(messages.Count(UM_AFTERUPDATE), 1);
    }
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, ClosingFormUpdatesNothingAndPostsNothing)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    ProcessPosted();
    // A form marked Closing ignores a pass: no hook runs, Updating stays false and nothing is
    // posted, not even UM_AFTERUPDATE.
    form->Closing = true;
    form->log.clear();
    MessageCounter messages(form);
    form->UpdatePass(TPassFocus::First);
    ProcessPosted();
    EXPECT_TRUE(form->log.empty());
    EXPECT_FALSE(form->Updating());
    EXPECT_TRUE(messages.counts.empty());
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, TwoRequestsDuringOneRecalculationRunTwiceLater)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    ProcessPosted();
    form->nestedRequests = 2;
    form->log.clear();
    form->RecalcAfterCommit();
    EXPECT_EQ(count(form->log, "CalcPagina"), 1);
    // The outer recalculation has ended by the time RecalcAfterCommit returns, while its nested
    // requests are still waiting.
    EXPECT_FALSE(form->Recalculating());
    // This is cleared before ProcessPosted so the deferred requests ask for nothing more. The two
    // requests then give two later CalcPagina runs rather than one merged run: three with the
    // first.
    form->nestedRequests = 0;
    ProcessPosted();
    EXPECT_EQ(count(form->log, "CalcPagina"), 3);
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, TheRecalculationEndsAfterAnExceptionAndTheStatusIdle)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    ProcessPosted();
    form->throwInCalc = true;
    MessageCounter messages(form);
    try {
        // The exception thrown in CalcPagina comes back to the caller of RecalcAfterCommit.
        form->RecalcAfterCommit();
        FAIL() << "the recalculation's exception must reach the requester";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "kapot");
    }
    // Neither flag may stay set, or every later request would be taken as nested. The failed pass
    // posts no UM_AFTERUPDATE either.
    EXPECT_FALSE(form->Recalculating());
    EXPECT_FALSE(form->Updating());
    ProcessPosted();
    EXPECT_EQ(messages.Count(UM_AFTERUPDATE), 0);
    form->throwInCalc = false;
    form->log.clear();
    form->RecalcAfterCommit();
    EXPECT_EQ(count(form->log, "UpdateTekst"), 1) << "the next request runs its pass";
    DestroyTwoPhase(form);
}

// A dialog's edit goes the way of every edit: its own calculation, its bindings written by the edit, and its texts
// once the edit has landed.
TEST_F(FormsTest, AnEditOfTheFormsBindingCalculatesWritesAndThenFollowsTheLanding)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    ProcessPosted();
    std::int32_t chosen = 0;
    // A check box bound to chosen through KoppelCheckBoxInt; setting its value and committing it
    // is the path a user's edit takes.
    auto* box = new TestBindable(form, TBindKind::CheckBox, valInt);
    KoppelCheckBoxInt(box, chosen);
    form->log.clear();
    MessageCounter messages(form);
    box->value = TWaardeRec::OfInt(valInt, 1);
    ASSERT_EQ(CommitControl(box), TEditResult::Landed);
    EXPECT_EQ(chosen, 1);
    // An edit runs the pass hooks without InitVarList, unlike FullRefresh.
    EXPECT_EQ(form->log, (std::vector<std::string>{"CalcPagina", "SetHelpKeyword", "SetPageTopicKey", "UpdateWarnings",
                                                   "UpdatePageState", "AfterUpdateControls", "UpdateTekst"}));
    EXPECT_EQ(box->sets, 1) << "the edit wrote the form's bindings once";
    EXPECT_TRUE(form->modifiedAtTekst) << "its texts follow the landed edit";
    EXPECT_FALSE(form->Recalculating());
    ProcessPosted();
    EXPECT_EQ(messages.Count(UM_AFTERUPDATE), 1);
    // The edit leaves the focus where the user put it, so no UM_REFOCUS is posted.
    EXPECT_EQ(messages.Count(UM_REFOCUS), 0);
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, PostedRecalculationThatFailsIsReportedNotThrown)
{
    FakeMessageBox boxes;
    RecForm* form = CreateTwoPhase<RecForm>();
    ProcessPosted();
    form->throwInCalc = true;
    // A recalculation delivered as a posted UM_RECALC has no caller to catch its exception. The
    // failure becomes one message box holding the exception text after a fixed prefix and a line
    // break.
    PostVynMessage(form, UM_RECALC);
    ProcessPosted();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Er is een fout opgetreden:\r\nkapot");
    EXPECT_FALSE(form->Recalculating());
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, ValidateActiveInputIgnoresAStaleRefusal)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    // With the form Idle and no focused grid there is no input to refuse. ValidateActiveInput
    // accepts and leaves the form Stale for its next pass.
    form->SetStateForTest(TPageState::Idle);
    EXPECT_TRUE(form->ValidateActiveInput());
    EXPECT_EQ(form->State(), TPageState::Stale);
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, ValidateActiveInputCommitsTheFocusedGrid)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    auto* grid = new TestGrid(form);
    form->show();
    grid->setFocus();
    // A validateResult of 3 is a refusal and 0 an acceptance, and each call commits the focused
    // grid once. An acceptance makes the form Stale, and a later refusal takes it out of Stale
    // again.
    grid->validateResult = 3;
    EXPECT_FALSE(form->ValidateActiveInput());
    EXPECT_EQ(grid->commitCalls, 1);
    EXPECT_NE(form->State(), TPageState::Stale);
    grid->validateResult = 0;
    EXPECT_TRUE(form->ValidateActiveInput());
    EXPECT_EQ(form->State(), TPageState::Stale);
    grid->validateResult = 3;
    EXPECT_FALSE(form->ValidateActiveInput());
    EXPECT_NE(form->State(), TPageState::Stale) << "a refusal takes back the earlier acceptance";
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, FocusGoesToTheFirstBoundGridAtItsFirstCellOrElseToTheDummyButton)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    form->show();
    ProcessPosted();
    // With nothing bound, the dummy button is enabled and is the FocusTarget.
    EXPECT_TRUE(form->DummyButton()->isEnabled()) << "no bound control: the dummy button is the target";
    EXPECT_EQ(form->FocusTarget.data(), form->DummyButton());

    auto* grid = new TestGrid(form);
    grid->show();
    // The bindings are reset so the grid is the only bound control. FocusPending with a null
    // FocusTarget makes PlaceFocus choose again.
    form->Bindings().Reset();
    KoppelControl(grid);
    form->FocusPending = true;
    form->FocusTarget = nullptr;
    form->PlaceFocus();
    EXPECT_EQ(form->FocusTarget.data(), grid);
    // Once a bound grid takes the focus, the dummy button is disabled and the grid is sent to row
    // 0, column 0.
    EXPECT_FALSE(form->DummyButton()->isEnabled());
    ASSERT_FALSE(grid->gotoCalls.empty());
    EXPECT_EQ(grid->gotoCalls.back(), std::make_pair(0, 0));
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, GridEditorCountsAsItsGridSoARefreshKeepingTheFocusReentersTheGrid)
{
    RecForm* form = CreateTwoPhase<RecForm>();
    auto* grid = new TestGrid(form);
    auto* editor = new QLineEdit(grid); // the grid's cell editor
    form->show();
    ProcessPosted();
    editor->setFocus();
    // ActiveControl reports the grid when its child editor has the focus. A pass with
    // TPassFocus::Active therefore aims the focus at the grid and not at the editor.
    EXPECT_EQ(form->ActiveControl(), grid);
    form->FocusTarget = nullptr;
    form->UpdatePass(TPassFocus::Active);
    EXPECT_EQ(form->FocusTarget.data(), grid);
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, BroadcastReachesNestedControlsAndStopsAtAnAnswer)
{
    // Answers UM_FORMSHOWN with its own value and counts each delivery; other events go on to
    // QWidget.
    struct Answering : QWidget
    {
        explicit Answering(QWidget* parent, qintptr a) : QWidget(parent), answer(a) {}
        bool event(QEvent* e) override
        {
            if (TVynMessage* m = AsVynMessage(e, UM_FORMSHOWN)) {
                ++seen;
                m->SetResult(answer);
                return true;
            }
            return QWidget::event(e);
        }
        qintptr answer;
        int seen = 0;
    };
    QWidget form;
    auto* panel = new QWidget(&form);
    auto* inner = new Answering(panel, 0);
    auto* stopper = new Answering(&form, 7);
    auto* after = new Answering(&form, 0);
    // Broadcast walks the children in creation order and goes into nested ones. inner, inside
    // panel, answers 0 and the walk goes on. stopper answers 7, which ends the walk and is
    // returned, so after never sees the message.
    EXPECT_EQ(Broadcast(&form, UM_FORMSHOWN), 7);
    EXPECT_EQ(inner->seen, 1);
    EXPECT_EQ(stopper->seen, 1);
    EXPECT_EQ(after->seen, 0);
}

// A form with the framework's own help and topic steps.
class PlainForm final : public VynForm<QWidget, TVynBasisForm>
{
public:
    explicit PlainForm(const TwoPhaseKey& key) : VynForm(key) {}
};

TEST_F(FormsTest, HelpKeywordAndTopicBelongToTheInstalledMainWindow)
{
    ScopedFakeHelpViewer help;
    // Without a main window the update pass and F1 run and keep nothing.
    PlainForm* form = CreateTwoPhase<PlainForm>();
    form->FullRefresh();
    form->ShowHelp();
    EXPECT_EQ(WindowData().CurrentHelpKeyword(), "");
    EXPECT_TRUE(help.Fake().calls.empty());

    FakeMainWindow first;
    FakeMainWindow second;
    first.helpKeyword = "Converteren";
    first.pageTopicKey = "Varianten";
    second.helpKeyword = "Personalia#kinderen";
    second.pageTopicKey = "Varianten";
    {
        // The pass clears only the window installed through ScopedMainWindow; first was never
        // installed and keeps its values.
        ScopedMainWindow installed(&second);
        form->ShowHelp();
        form->FullRefresh(); // clears the keyword and the topic of the window it is on only
        EXPECT_EQ(second.helpKeyword, "");
        EXPECT_EQ(second.pageTopicKey, "");
    }
    EXPECT_EQ(first.helpKeyword, "Converteren");
    EXPECT_EQ(first.pageTopicKey, "Varianten");
    // The keyword holds a '#' anchor, so ShowHelp opened it as a topic; this was the viewer's only
    // call, since the earlier ShowHelp without a main window reached nothing.
    EXPECT_EQ(help.Fake().calls, std::vector<std::string>{"topic:Personalia#kinderen"});
    DestroyTwoPhase(form);
}

TEST_F(FormsTest, HelpKeywordWithAnchorOpensTheTopicElseTheKeyword)
{
    ScopedFakeHelpViewer help;
    FakeMainWindow main;
    ScopedMainWindow installed(&main);
    RecForm* form = CreateTwoPhase<RecForm>();
    TheMainWindow->SetCurrentHelpKeyword("Personalia#kinderen");
    form->ShowHelp();
    TheMainWindow->SetCurrentHelpKeyword("Converteren");
    form->ShowHelp();
    // A keyword with '#' is opened as a topic, and one without as a keyword.
    EXPECT_EQ(help.Fake().calls, (std::vector<std::string>{"topic:Personalia#kinderen", "keyword:Converteren"}));
    DestroyTwoPhase(form);
}

} // namespace
