#include "framework/CaseEdit.h"

#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "casecalc/CalcError.h"
#include "framework/VynMainLink.h"
#include "framework/VynSubForm.h"
#include "gui/ProgramState.h"
#include "platform/EventGuard.h"

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The bytes a variable occupies, so a failed recalculation can put them back.
std::size_t storageSize(const TVarAddress& var)
{
    switch (var.Storage) {
    case TVarStorage::ShortString:
        return static_cast<std::size_t>(var.Capacity) + 1;
    case TVarStorage::Int32:
        return 4;
    case TVarStorage::Extended10:
        return 10;
    case TVarStorage::ExtNative:
        return sizeof(Ext);
    case TVarStorage::Int64:
        return 8;
    case TVarStorage::None:
        break;
    }
    return 0;
}

// A bound variable the case transaction does not cover (a tool dialog's own field), saved on its own.
struct SavedVariable
{
    void* Address;
    std::vector<unsigned char> Bytes;
};

void reportFailure()
{
    try {
        throw;
    } catch (const CalcLimitError&) {
        ShowMessageBox(kCalcOverflowMessage, TMsgDlgType::mtError, mbOK, 0);
    } catch (const CalcError& error) {
        ShowMessageBox(error.what(), TMsgDlgType::mtError, mbOK, 0);
    } catch (const std::exception& error) {
        ShowMessageBox(std::string("Programmafout bij het herberekenen; de invoer is niet overgenomen.\r\n") +
                           error.what(),
                       TMsgDlgType::mtError, mbOK, 0);
    }
}

} // namespace

// A commit that arrived while a recalculation ran, kept by control and cell so that it finds its binding again
// when it runs (the list may have been set up anew meanwhile).
struct TCaseEdit::Queued
{
    QPointer<QWidget> Control;
    const TVarList* List = nullptr; // compared only: the control must still bind through the same list
    std::int32_t Column = 0;
    std::int32_t Row = 0;
    bool Cell = false;
    TWaardeRec Value;
};

TCaseEdit::TCaseEdit(IVynMainWindow* window, TBeginEditTransaction beginTransaction, TEditRecalc recalc)
    : m_window(window), m_beginTransaction(std::move(beginTransaction)), m_recalc(std::move(recalc))
{}

TCaseEdit::~TCaseEdit() = default;

void TCaseEdit::runQueued(const std::vector<Queued>& queued, std::uint64_t generation, const TQueuedOutcome& whenQueued)
{
    std::vector<TBindingValue> values;
    if (generation == m_generation)
        for (const Queued& item : queued) {
            QWidget* control = item.Control.data();
            if (control == nullptr || BindingListOf(control) != item.List)
                continue;
            const TBinding binding = item.Cell ? CellBinding(control, item.Column, item.Row) : BindingOf(control);
            if (binding)
                values.push_back({binding, item.Value});
        }
    TEditResult result = TEditResult::Unchanged;
    bool landed = false;
    ScopeExit tell([&] {
        if (result != TEditResult::Queued && whenQueued)
            whenQueued(landed);
    });
    if (values.empty())
        return;
    result = Apply(values, whenQueued);
    landed = result == TEditResult::Landed || result == TEditResult::Unchanged;
}

void TCaseEdit::queue(const std::vector<TBindingValue>& values, const TQueuedOutcome& whenQueued)
{
    std::vector<Queued> queued;
    for (const TBindingValue& item : values) {
        const TTransClass& entry = item.Binding.List->Entry(item.Binding.Index);
        queued.push_back({entry.Control, item.Binding.List, entry.Column, entry.Row,
                          dynamic_cast<IKolomGrid*>(entry.Control.data()) != nullptr, item.Value});
    }
    // Posted, as the program's own messages are: it runs once the running pass has ended.
    QMetaObject::invokeMethod(
        qApp,
        [edit = QPointer<TCaseEdit>(this), queued = std::move(queued), generation = m_generation, whenQueued] {
            RunGuarded("Commit", [&] {
                if (edit != nullptr)
                    edit->runQueued(queued, generation, whenQueued);
                else if (whenQueued)
                    whenQueued(false);
            });
        },
        Qt::QueuedConnection);
}

TEditResult TCaseEdit::Apply(const std::vector<TBindingValue>& values, const TQueuedOutcome& whenQueued)
{
    std::vector<TBindingValue> live;
    for (const TBindingValue& item : values) {
        if (!item.Binding || item.Binding.List->Transferring())
            continue;
        const TTransClass& entry = item.Binding.List->Entry(item.Binding.Index);
        const QWidget* control = entry.Control.data();
        if (entry.Active && control != nullptr && control->isEnabled())
            live.push_back(item);
    }
    if (live.empty())
        return TEditResult::Unchanged;
    const bool busy = std::any_of(live.begin(), live.end(), [](const TBindingValue& item) {
        const IBindingOwner* owner = item.Binding.List->Owner();
        return owner != nullptr && owner->Recalculating();
    });
    if (m_running || busy) {
        queue(live, whenQueued);
        return TEditResult::Queued;
    }

    // Values their variables already hold (a cell left as it was) change nothing: no transaction, no copy of the case.
    // A value of a kind its variable cannot take counts as a change: the edit meets the failure in its transaction.
    if (std::all_of(live.begin(), live.end(), [](const TBindingValue& item) {
            return VarHoldsValue(item.Binding.List->Entry(item.Binding.Index), item.Value);
        }))
        return TEditResult::Unchanged;

    // Everything the edit may change: the case, and every variable the lists bind that the case does not hold (a
    // tool dialog's own inputs and results).
    std::unique_ptr<IEditTransaction> transaction = m_beginTransaction ? m_beginTransaction() : nullptr;
    std::vector<SavedVariable> outside;
    std::vector<TVarList*> lists;
    for (const TBindingValue& item : live)
        if (std::find(lists.begin(), lists.end(), item.Binding.List) == lists.end())
            lists.push_back(item.Binding.List);
    for (TVarList* list : lists)
        for (int i = 1; i < list->UsedCount(); ++i) {
            const TTransClass& entry = list->Entry(i);
            if (!entry.Active || (transaction && transaction->Covers(entry.Variable.Address)))
                continue;
            SavedVariable before{entry.Variable.Address, std::vector<unsigned char>(storageSize(entry.Variable))};
            if (before.Bytes.empty())
                continue;
            std::memcpy(before.Bytes.data(), before.Address, before.Bytes.size());
            outside.push_back(std::move(before));
        }
    // A refused edit leaves the undo lists as they were, also when its pass set a list up anew.
    std::vector<std::pair<TVarList*, TUndoList>> undoBefore;
    for (TVarList* list : lists)
        undoBefore.emplace_back(list, list->UndoList());
    std::vector<TVarList*> written;
    m_landing = {};
    m_recalculated.clear();
    for (const TBindingValue& item : live) {
        const TTransClass& entry = item.Binding.List->Entry(item.Binding.Index);
        if (transaction)
            transaction->Writing(entry.Variable.Address);
        if (ControlNaarVar(entry, item.Value)) {
            m_landing.Changed.push_back(item.Binding);
            if (std::find(written.begin(), written.end(), item.Binding.List) == written.end())
                written.push_back(item.Binding.List);
        }
    }
    if (written.empty())
        return TEditResult::Unchanged;
    lists = written;
    if (AutoRecalc) {
        m_running = true;
        ScopeExit running([this] { m_running = false; });
        try {
            for (TVarList* list : lists)
                if (IBindingOwner* owner = list->Owner())
                    recalcOwner(*owner);
        } catch (const std::exception&) {
            // Nothing of the edit stays: the case, a variable outside it, and what the controls show.
            transaction.reset();
            for (auto it = outside.rbegin(); it != outside.rend(); ++it)
                std::memcpy(it->Address, it->Bytes.data(), it->Bytes.size());
            for (auto& [list, undo] : undoBefore)
                list->UndoList() = std::move(undo);
            for (TVarList* list : lists)
                VarsNaarControls(*list);
            m_landing = {};
            m_recalculated.clear();
            reportFailure();
            return TEditResult::Refused;
        }
    }
    if (transaction)
        transaction->Commit();
    DocumentModified = true;
    landed();
    return TEditResult::Landed;
}

void TCaseEdit::recalcOwner(IBindingOwner& owner)
{
    auto* page = dynamic_cast<TVynSubForm*>(&owner);
    if (page != nullptr)
        m_landing.Page = page;
    const TRecalcStep step = owner.RecalcStep();
    // Nothing while a pass runs (a page change: it shows the edit), nor a pass on a page that closes.
    if (step == TRecalcStep::Nothing || (step == TRecalcStep::Pass && page != nullptr && page->Closing))
        return;
    std::optional<RecalcRun> run;
    if (const auto* form = dynamic_cast<const TVynForm*>(&owner))
        run.emplace(*this, *form);
    // A page form's calculation is the case's, as the main window gave it, then the page's figures; any other
    // owner's (a dialog, a page form of a window that gave none) is its own.
    if (page != nullptr && m_recalc) {
        m_recalc(m_landing);
        if (page->CaseFigures)
            page->CaseFigures();
    } else {
        owner.CalcAfterEdit();
    }
    if (step == TRecalcStep::TakenInput)
        owner.RefreshTakenInput();
    m_recalculated.push_back({&owner, step == TRecalcStep::Pass});
}

void TCaseEdit::follow(TEditLanding& landing)
{
    ScopeExit told([this] { m_recalculated.clear(); });
    RunGuarded("TCaseEdit.Landed", [this, &landing] {
        // Each owner the edit wrote is refreshed as after its pass; a page it did not refresh (its calculation only,
        // or a refresh of its own) has its warnings and the pages' availability brought in step.
        bool pageRefreshed = false;
        for (const auto& [owner, refreshed] : m_recalculated) {
            landing.Refreshed = refreshed;
            owner->EditLanded(landing);
            pageRefreshed = pageRefreshed || (refreshed && owner == static_cast<IBindingOwner*>(landing.Page.data()));
        }
        TVynSubForm* page = landing.Page.data();
        if (page == nullptr || pageRefreshed)
            return;
        if (m_window == nullptr) {
            static_cast<TVynBasisForm*>(page)->UpdateWarnings();
            return;
        }
        m_window->UpdatePageWarnings(*page);
        m_window->SyncPageAvailability();
        m_window->PageWarningIndicator(*page);
    });
}

void TCaseEdit::landed()
{
    TEditLanding landing = std::exchange(m_landing, {});
    follow(landing);
    Q_EMIT Landed(landing);
}

void TCaseEdit::Recalculate(TVarList& list)
{
    IBindingOwner* owner = list.Owner();
    if (owner == nullptr || m_running || owner->Recalculating())
        return;
    {
        m_running = true;
        ScopeExit running([this] { m_running = false; });
        m_landing = {};
        m_recalculated.clear();
        try {
            recalcOwner(*owner);
        } catch (...) {
            m_landing = {};
            m_recalculated.clear();
            throw;
        }
    }
    TEditLanding landing = std::exchange(m_landing, {});
    follow(landing);
}

TCaseEdit::RecalcRun::RecalcRun(TCaseEdit& edit, const TVynForm& form) : m_edit(&edit), m_form(&form)
{
    edit.m_recalculating.push_back(m_form);
}

TCaseEdit::RecalcRun::~RecalcRun()
{
    if (m_edit == nullptr)
        return;
    std::vector<const TVynForm*>& running = m_edit->m_recalculating;
    if (const auto it = std::find(running.rbegin(), running.rend(), m_form); it != running.rend())
        running.erase(std::next(it).base());
}

bool TCaseEdit::Recalculating(const TVynForm& form) const
{
    return std::find(m_recalculating.begin(), m_recalculating.end(), &form) != m_recalculating.end();
}

TCaseEdit& CurrentCaseEdit()
{
    static TCaseEdit withoutWindow;
    return TheMainWindow != nullptr ? TheMainWindow->CaseEdit() : withoutWindow;
}

TEditResult Commit(const TBinding& binding, const TWaardeRec& value)
{
    return CurrentCaseEdit().Apply(std::vector<TBindingValue>{TBindingValue{binding, value}});
}

TEditResult Commit(const std::vector<TBindingValue>& values, const TQueuedOutcome& whenQueued)
{
    return CurrentCaseEdit().Apply(values, whenQueued);
}

void DropQueuedEdits() { CurrentCaseEdit().DropQueued(); }

TEditResult CommitControl(QWidget* control)
{
    const TBinding binding = BindingOf(control);
    auto* bindable = dynamic_cast<IBindable*>(control);
    if (!binding || bindable == nullptr || bindable->BindKind() == TBindKind::CalcLabel || binding.List->Transferring())
        return TEditResult::Unchanged;
    TWaardeRec value;
    bindable->GetWaarde(value);
    return Commit(binding, value);
}

void RecalcBindings(TVarList& list) { CurrentCaseEdit().Recalculate(list); }
