/*
 * Supplies the doubles the framework tests share: bindable controls and a host that owns their
 * bindings, a guard that restores program-wide state, an event counter, and a recording tab strip
 * and main window. FakeMainWindow builds on TestMainWindowBase and overrides the navigation and
 * command calls to record them in public fields. ProcessPosted flushes queued Qt events, so posted
 * work runs before a test checks its results.
 */
#pragma once

#include "framework/FormMetrics.h"
#include "framework/VynMainLink.h"
#include "framework/VynSubForm.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllForms.h"
#include "tests/doubles/TestGrid.h"
#include "tests/doubles/TestMainWindowBase.h"

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// Doubles and helpers shared by the framework tests.
namespace fwtest {

// A bindable control of any kind that keeps its value.
class TestBindable final : public QWidget, public IBindable
{
public:
    TestBindable(QWidget* parent, TBindKind kind, TvalType type = valTekst)
        : QWidget(parent), m_kind(kind), m_type(type)
    {
        // A CalcLabel never takes focus; every other kind takes it by tab and by click.
        setFocusPolicy(kind == TBindKind::CalcLabel ? Qt::NoFocus : Qt::StrongFocus);
        // The value starts out with the control's type, so GetWaarde before any SetWaarde already
        // reports that type.
        value.ValType = type;
    }
    [[nodiscard]] TBindKind BindKind() const override { return m_kind; }
    void SetWaarde(const TWaardeRec& v) override
    {
        value = v;
        ++sets;
        // With reportWhileSet the control commits itself from inside SetWaarde, so a set also
        // starts a commit.
        if (reportWhileSet)
            CommitControl(this);
    }
    void GetWaarde(TWaardeRec& v) override { v = value; }
    void SetItemNr(std::int32_t item) override { m_item = item; }
    [[nodiscard]] std::int32_t ItemNr() const override { return m_item; }
    [[nodiscard]] TvalType HetType() const override { return m_type; }

    TWaardeRec value;
    int sets = 0;
    bool reportWhileSet = false;

private:
    TBindKind m_kind;
    TvalType m_type;
    std::int32_t m_item = 0;
};

// A plain widget that owns bindings as a form does: counts the recalculations its commits run, and runs
// `onRecalc` in each (a test throws from it).
class BindingHost : public QWidget, public IBindingOwner
{
public:
    explicit BindingHost(QWidget* parent = nullptr) : QWidget(parent) {}
    TVarList& Bindings() override { return bindings; }
    void CalcAfterEdit() override
    {
        // recalcs grows before onRecalc runs, so a recalculation that throws is still counted.
        ++recalcs;
        if (onRecalc)
            onRecalc();
    }
    // The :: reaches the free function, which this member of the same name would otherwise hide.
    void VarsNaarControls() { ::VarsNaarControls(bindings); }

    TVarList bindings{this};
    int recalcs = 0;
    std::function<void()> onRecalc;
};

// Puts every program-wide value a test touches back.
class StateGuard
{
public:
    StateGuard() = default;
    // The destructor body runs before the members are destroyed, so events posted during the test
    // are delivered while the overrides below still hold.
    ~StateGuard() { QCoreApplication::sendPostedEvents(); }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    ProgramStateSaver m_saver;
    // During a test automatic recalculation is on and the document counts as unmodified; both go
    // back when the guard is destroyed.
    ScopedOverride<bool> m_autoRecalc{AutoRecalc, true};
    ScopedOverride<bool> m_documentModified{DocumentModified, false};
    ScopedOverride<TScreenMetrics> m_screenMetrics{ScreenMetrics};
    ScopedOverride<IVynMainWindow*> m_mainWindow{TheMainWindow};
};

// Counts the program's messages delivered to an object.
class MessageCounter final : public QObject
{
public:
    explicit MessageCounter(QObject* target) : m_target(target) { target->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only events to the watched object whose type is at or above QEvent::User count, keyed by
        // their distance from it; an event of type QEvent::User + 1 lands in counts[1].
        if (watched == m_target && event->type() >= QEvent::User)
            ++counts[event->type() - QEvent::User];
        // Returning false lets every event go on to its target.
        return false;
    }
    int Count(int message) const
    {
        // Looks up the message number minus 1024, so Count(1025) reads counts[1].
        const auto it = counts.find(message - 1024);
        return it == counts.end() ? 0 : it->second;
    }
    std::map<int, int> counts;

private:
    QObject* m_target;
};

// A tab strip that records.
class FakeTabStrip final : public ITabStrip
{
public:
    void ClearTabs() override { tabs.clear(); }
    void AddTab(const std::string& caption) override { tabs.push_back(caption); }
    [[nodiscard]] int TabCount() const override { return static_cast<int>(tabs.size()); }
    // at() throws for an index outside the recorded tabs.
    [[nodiscard]] std::string TabText(int i) const override { return tabs.at(static_cast<std::size_t>(i)); }
    [[nodiscard]] int TabIndex() const override { return index; }
    void SetTabIndex(int i) override { index = i; }
    void SetVisible(bool v) override { visible = v; }
    [[nodiscard]] bool IsVisible() const override { return visible; }
    void SetHint(const std::string& h) override { hint = h; }
    void Repaint() override {}

    std::vector<std::string> tabs;
    // -1 until SetTabIndex chooses a tab.
    int index = -1;
    bool visible = false;
    std::string hint;
};

// A main window that records navigation and the edits committed.
class FakeMainWindow final : public TestMainWindowBase, public IDataForm
{
public:
    FakeMainWindow()
    {
        window.setObjectName(QStringLiteral("fTmMain"));
        // Each Landed signal of the case edit counts as one committed edit; with the window as
        // context object, the connection ends when the window is destroyed.
        QObject::connect(&CaseEdit(), &TCaseEdit::Landed, &window, [this] { ++recalcs; });
    }
    ~FakeMainWindow() override = default;

    QWidget* Window() override { return &window; }
    IDataForm* DataForm() override { return this; }
    ITabStrip* TabStrip() override { return &tabStrip; }
    TVynSubForm* CurrentPageForm() override { return current; }
    bool NextPageForm(TVynSubForm&) override
    {
        ++nextFormCalls;
        return hasNextForm;
    }
    bool PreviousPageForm(TVynSubForm&) override
    {
        ++previousFormCalls;
        return hasPreviousForm;
    }
    int TocCount() const override { return toc.Count(); }
    // Indexes outside the list give nullptr rather than throwing.
    const TTocRec* TocEntry(int i) const override { return i >= 0 && i < toc.Count() ? &toc[i] : nullptr; }
    int TocNr() const override { return tocNr; }
    // Records the index only; tocNr does not follow it.
    void GotoTocRec(int i) override { gotoToc.push_back(i); }
    void HistoryBack() override { commands.push_back("HistoryBack"); }
    void HistoryForward() override { commands.push_back("HistoryForward"); }
    void SaveCommand() override { commands.push_back("Save"); }
    void SaveAsCommand() override { commands.push_back("SaveAs"); }
    void OpenCommand() override { commands.push_back("Open"); }
    void PrintMainWindowImage() override { commands.push_back("PrintMainWindowImage"); }
    void PrintCurrentPageForm() override { commands.push_back("PrintCurrentPageForm"); }
    void ShowDebugWindow(QWidget*) override { commands.push_back("ShowDebugWindow"); }
    void NotesDialog() override { commands.push_back("NotesDialog"); }
    void SetActieveDialoog(TVynDlgForm* d) override { activeDialog = d; }
    void ActivateFromDialog() override { ++activations; }

    void ControlEnteredMessage(QWidget*) override {}

    QWidget window;
    FakeTabStrip tabStrip;
    TVynSubForm* current = nullptr;
    TTocList toc;
    int tocNr = -1;
    std::vector<int> gotoToc;
    bool hasNextForm = false;
    bool hasPreviousForm = false;
    int nextFormCalls = 0;
    int previousFormCalls = 0;
    int recalcs = 0; // edits committed
    std::vector<std::string> commands; // the main window's commands, in order
    int activations = 0;
    TVynDlgForm* activeDialog = nullptr;
};

inline void ProcessPosted()
{
    // A second pass delivers any events still queued after the first, such as ones posted while it
    // ran.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace fwtest
