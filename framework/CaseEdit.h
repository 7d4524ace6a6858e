#pragma once

#include "framework/wtAlg32VarList.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IVynMainWindow;
class TVynForm;
class TVynSubForm;

// One edit, from the key to the labels: the edit object applies its values in one case transaction, recalculates
// the owners of the lists it wrote, refreshes what changed and announces one landing. The case belongs to the open
// document (ProgramCaseDocument, programcase/ProgramCaseDocument.h), which the main window is handed; this layer
// sees it only through the transaction the main window gives (TBeginEditTransaction: the document's edit) and the
// recalculation (TEditRecalc: the document's). Tested in tests/controls/Commit_test.cpp,
// tests/framework/varlist_test.cpp, tests/app/EditTransaction_test.cpp and
// tests/programcase/ProgramCaseDocument_test.cpp.
//
// The path of one key (a Tab or Return after an amount typed in a Bezit cell), file by file:
//   controls/KolBGrid32Editor.cpp  TVynInplaceEdit::keyToGrid hands the key to its grid's KeyDown
//   controls/KolBGrid32Model.cpp   TVynGridModel::KeyDown picks the cell the key moves to, validates the cell it
//                                  leaves (ValidateCell) and focuses the new one
//   controls/KolSGrid32.cpp        TKolomGrid::ValidateCell checks the text (StripString, CheckCellText in
//                                  controls/KolSGrid32Rules.cpp), reads the value (GetCellValue) of the cell's
//                                  binding (CellBinding) and hands it to the window's edit object; a combo box,
//                                  radio group, check box or memo goes through CommitControl
//   framework/CaseEdit.cpp         TCaseEdit::Apply: nothing when every variable holds its value already
//                                  (VarHoldsValue), else the case transaction (the document's edit, begun by
//                                  BeginCaseEditTransaction in app/pages/CaseRecalc.cpp), Writing (the document's edit
//                                  moves the revision of what is written: the scenarios, or the inputs outside
//                                  them), ControlNaarVar, then recalcOwner for
//                                  the owner of each list written: what its RecalcStep allows (the form's decision:
//                                  framework/wtAlg32Forms.cpp), its calculation (a page form's: the recalculation
//                                  the main window gave, below, then the page's CaseFigures; a dialog's: its own
//                                  CalcAfterEdit)
//   app/pages/CaseRecalc.cpp       RecalcCaseForEdit: what the recalculation puts right (notice, a growth beyond
//                                  its limit) as the Notice, the document's Recalculate (RecalcCase, not run
//                                  again in an edit of scenarios alone: the input revision has not moved since the
//                                  last run), the partner exemptions and CalcScenarios (casecalc/)
//   framework/wtAlg32VarList.cpp   VarsNaarControls -> VarNaarControl -> each bound cell's writer
//                                  (TKolomGrid::writeCell -> SetCellValue) and each label's SetWaarde
//                                  (controls/VynLabel.cpp)
// Once every owner has passed, Apply commits the transaction (a refused edit drops it: the document puts the
// record back and moves the revisions it wrote again), marks the document modified, and landed() has each owner it
// wrote refreshed as its update pass refreshes it after its calculation (EditLanded: the help keys, the warnings
// and state, the bindings written by VarsNaarControls below, the texts; then the Notice said by sayNotice in
// framework/wtAlg32Forms.cpp, where a pass says what its calculation set with SetNotice: one channel, after the
// refresh), brings the warnings and the pages' availability of a page it did not refresh in step (once per edit)
// and emits Landed. The paint is not part of the path: the cells and labels whose text changed ask for it, and the
// window's next update draws them.

// The case transaction of one edit, begun before its first value is written: it puts the case back when it goes
// without Commit.
class IEditTransaction
{
public:
    virtual ~IEditTransaction() = default;
    virtual void Commit() = 0;
    // True when the transaction covers the variable at the address (a variable of the case); a bound variable it
    // does not cover is saved and put back on its own.
    [[nodiscard]] virtual bool Covers(const void* address) const = 0;
    // The variable at the address (one it covers or not) is about to be written by the edit.
    virtual void Writing(const void* /*address*/) {}
};
using TBeginEditTransaction = std::function<std::unique_ptr<IEditTransaction>()>;

// What an edit changed: the page form whose pass ran in it (none for a dialog, or when no pass ran) and the
// bindings whose variables it wrote; `Notice`: what the recalculation reports it put right (a value beyond its
// limits), said once the edit has landed; `Refreshed`: the page's bound controls show the edit.
struct TEditLanding
{
    QPointer<TVynSubForm> Page;
    std::vector<TBinding> Changed;
    std::string Notice;
    bool Refreshed = false;
};

// The recalculation of the case after an edit on a page form, the same for every page; it may set the landing's
// Notice. A failure thrown here refuses the edit.
using TEditRecalc = std::function<void(TEditLanding& landing)>;

// The edits of one main window. `window` hears, once an edit has landed, the warnings and the pages' availability
// of the page it recalculated; `beginTransaction` gives the case transaction of each edit (none: only the bound
// variables are put back when an edit fails); `recalc` recalculates the case after an edit on a page form (none:
// the page's own calculation, CalcAfterEdit, as a dialog's).
class TCaseEdit final : public QObject
{
    Q_OBJECT
public:
    explicit TCaseEdit(IVynMainWindow* window = nullptr, TBeginEditTransaction beginTransaction = {},
                       TEditRecalc recalc = {});
    ~TCaseEdit() override;

    // Commit (wtAlg32VarList.h) for this window's forms.
    TEditResult Apply(const std::vector<TBindingValue>& values, const TQueuedOutcome& whenQueued = {});
    // The case or the form of the edits still queued is gone: they are dropped.
    void DropQueued() { ++m_generation; }
    // RecalcBindings (wtAlg32VarList.h) for this window's forms.
    void Recalculate(TVarList& list);

    // While one lives, a recalculation of the form runs (its own request's, or an edit's of its bindings): a
    // request meanwhile is posted again, and an edit of its bindings is queued.
    class RecalcRun
    {
    public:
        RecalcRun(TCaseEdit& edit, const TVynForm& form);
        ~RecalcRun();
        RecalcRun(const RecalcRun&) = delete;
        RecalcRun& operator=(const RecalcRun&) = delete;

    private:
        QPointer<TCaseEdit> m_edit;
        const TVynForm* m_form;
    };
    [[nodiscard]] bool Recalculating(const TVynForm& form) const;

Q_SIGNALS:
    // An edit landed: the case changed and the document is modified.
    void Landed(const TEditLanding& landing);

private:
    struct Queued;
    void queue(const std::vector<TBindingValue>& values, const TQueuedOutcome& whenQueued);
    void runQueued(const std::vector<Queued>& queued, std::uint64_t generation, const TQueuedOutcome& whenQueued);
    // The owner's part of the edit: the calculation its state allows (RecalcStep), then its bound controls.
    void recalcOwner(IBindingOwner& owner);
    // The owners recalculated and the main window follow the edit, each owner told whether the edit wrote its
    // bindings.
    void follow(TEditLanding& landing);
    void landed();

    IVynMainWindow* m_window;
    TBeginEditTransaction m_beginTransaction;
    TEditRecalc m_recalc;
    // Apply recalculates: a commit meanwhile is queued.
    bool m_running = false;
    // Counts the cases and forms queued edits can belong to; DropQueued starts a new one.
    std::uint64_t m_generation = 0;
    TEditLanding m_landing;
    // The owners the running edit recalculated, and whether it wrote their bindings.
    std::vector<std::pair<IBindingOwner*, bool>> m_recalculated;
    // The forms whose recalculation runs (RecalcRun).
    std::vector<const TVynForm*> m_recalculating;
};

// The edit object of the main window; without one (start-up, bare forms in tests) one of its own.
[[nodiscard]] TCaseEdit& CurrentCaseEdit();
