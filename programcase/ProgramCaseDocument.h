#pragma once

// The open case and its one owner: the record, the calculation context it is computed in and two revisions, one of
// the inputs outside the scenarios and one of the scenarios. RunProgram makes the program's document (on Mvars and
// the program's context) and hands it to the main window, which hands it on to its pages, dialogs and the edit
// object's transactions. Every write of the record goes through it: an edit in its transaction (BeginEdit), a load,
// a save, New (Clear), its recalculation, and a writer that writes the record itself tells it what it wrote
// (InputsWritten, ScenariosWritten). No Qt.
#include "casecalc/TMvars.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "casecalc/ZulIO.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct CalcContext;
struct CaseCalc;
class ProgramCaseDocument;

// The case transaction of one edit of the document: the record as it was, put back when the edit goes without
// Commit. What it writes is told before it is written (Writing); the revision of what it wrote moves with that
// first write, so a recalculation within the edit sees it. When the record is put back both revisions move again:
// the figures of a recalculation within the edit go with it.
class CaseDocumentEdit
{
public:
    explicit CaseDocumentEdit(ProgramCaseDocument& document);
    ~CaseDocumentEdit();
    CaseDocumentEdit(const CaseDocumentEdit&) = delete;
    CaseDocumentEdit& operator=(const CaseDocumentEdit&) = delete;

    // The variable at `address` is about to be written: a scenario field, or an input (of the record or of the
    // document's context, such as the capitalisation tool's values); anything else is not the document's.
    void Writing(const void* address);
    void Commit();
    // True when `address` lies in the document's record.
    [[nodiscard]] bool Covers(const void* address) const;

private:
    ProgramCaseDocument& m_document;
    CaseRecordTransaction m_transaction;
    std::optional<CaseRecordEnclosure> m_enclosure;
    bool m_inputs = false;
    bool m_scenarios = false;
    bool m_committed = false;
};

class ProgramCaseDocument
{
public:
    // The program's record and context: Mvars and ProgramCalcContext() (programcase/ProgramCase.h).
    ProgramCaseDocument();
    // A record and context of the caller's own (tests).
    ProgramCaseDocument(TMvarsData& record, CalcContext& context);
    ProgramCaseDocument(const ProgramCaseDocument&) = delete;
    ProgramCaseDocument& operator=(const ProgramCaseDocument&) = delete;

    [[nodiscard]] TMvarsData& Record() { return m_record; }
    [[nodiscard]] const TMvarsData& Record() const { return m_record; }
    [[nodiscard]] CalcContext& Context() { return m_context; }
    // The calculation of the record in its context.
    [[nodiscard]] CaseCalc Calc();

    [[nodiscard]] std::uint64_t InputRevision() const { return m_inputRevision; }
    [[nodiscard]] std::uint64_t ScenarioRevision() const { return m_scenarioRevision; }
    // A writer that writes the record (or the context's inputs of the calculation) itself says so afterwards.
    void InputsWritten() { ++m_inputRevision; }
    void ScenariosWritten() { ++m_scenarioRevision; }
    // True when `address` lies in the scenarios (this edition's and the previous one's, their results and
    // timelines), which the case's recalculation neither reads nor writes.
    [[nodiscard]] bool InScenarios(const void* address) const;

    // The case file of casecalc/ZulIO.h. A check reads and checks the file whole; the load right after it takes
    // what the check read over instead of reading the file again, unless the file changed in between.
    void Check(std::string_view baseName, bool current);
    void Load(std::string_view baseName, bool current);
    void Save(std::string_view baseName);
    void SaveFile(const std::string& fileName);
    // New: the record emptied (ClearCaseRecord).
    void Clear();

    // The transaction of one edit (see CaseDocumentEdit).
    [[nodiscard]] std::unique_ptr<CaseDocumentEdit> BeginEdit();

    // RecalcCase of the record in its context, the claim rates derived in the same run, unless (`skip`:
    // Skip::IfUnmoved) the last one ran on the same input revision, on the same day and with the same life-table
    // files; the scenarios are not evaluated, and the chart points away from the years between the deaths are left
    // for whoever asks for them (EnsureChartPoints; a save does). Raises what RecalcCase raises.
    enum class Skip : std::uint8_t { Never, IfUnmoved };
    void Recalculate(Skip skip);

private:
    friend class CaseDocumentEdit;

    TMvarsData& m_record;
    CalcContext& m_context;
    std::uint64_t m_inputRevision = 1;
    std::uint64_t m_scenarioRevision = 1;
    // The last recalculation: the input revision it ran on (0: none), its day and the life-table files it used.
    struct LastRun
    {
        std::uint64_t inputRevision = 0;
        int year = 0;
        int month = 0;
        int day = 0;
        const void* lifeTableFolder = nullptr;
        LifeTableOverrides::Lookups lifeTables;
    } m_lastRun;
    CaseFileRead m_checked;
};
