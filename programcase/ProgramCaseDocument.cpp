#include "programcase/ProgramCaseDocument.h"

#include "base/clock.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/ZulIO.h"
#include "programcase/ProgramCase.h"

#include <utility>

CaseDocumentEdit::CaseDocumentEdit(ProgramCaseDocument& document)
    : m_document(document), m_transaction(document.m_record), m_enclosure(std::in_place, document.m_record)
{}

CaseDocumentEdit::~CaseDocumentEdit()
{
    m_enclosure.reset();
    if (m_committed)
        return;
    // The record goes back to what it was (the transaction's copy, below), figures included: a recalculation made
    // within the edit left its figures in the record that is now put back, so both revisions move on again.
    m_document.InputsWritten();
    m_document.ScenariosWritten();
}

void CaseDocumentEdit::Writing(const void* address)
{
    // A value of the context (the capitalisation tool's): an input of the next recalculation.
    const auto* p = static_cast<const unsigned char*>(address);
    const auto* context = reinterpret_cast<const unsigned char*>(&m_document.m_context);
    if (p >= context && p < context + sizeof(CalcContext)) {
        if (!std::exchange(m_inputs, true))
            m_document.InputsWritten();
        return;
    }
    if (!Covers(address))
        return;
    if (m_document.InScenarios(address)) {
        if (!std::exchange(m_scenarios, true))
            m_document.ScenariosWritten();
    } else if (!std::exchange(m_inputs, true)) {
        m_document.InputsWritten();
    }
}

void CaseDocumentEdit::Commit()
{
    m_enclosure.reset();
    m_transaction.commit();
    m_committed = true;
}

bool CaseDocumentEdit::Covers(const void* address) const
{
    const auto* p = static_cast<const unsigned char*>(address);
    const auto* first = reinterpret_cast<const unsigned char*>(&m_document.m_record);
    return p >= first && p < first + sizeof(TMvarsData);
}

ProgramCaseDocument::ProgramCaseDocument() : ProgramCaseDocument(Mvars, ProgramCalcContext()) {}

ProgramCaseDocument::ProgramCaseDocument(TMvarsData& record, CalcContext& context)
    : m_record(record), m_context(context)
{}

CaseCalc ProgramCaseDocument::Calc() { return CaseCalc{m_record, m_context}; }

bool ProgramCaseDocument::InScenarios(const void* address) const
{
    const auto* p = static_cast<const unsigned char*>(address);
    const auto within = [p](const auto& field) {
        const auto* first = reinterpret_cast<const unsigned char*>(&field);
        return p >= first && p < first + sizeof field;
    };
    return within(m_record.VorigeScenarios) || within(m_record.Scenarios) || within(m_record.ScenarioResultaten) ||
           within(m_record.Tijdlijn);
}

void ProgramCaseDocument::Check(std::string_view baseName, bool current)
{
    m_checked = {};
    m_checked = ReadCaseFile(baseName, current);
}

void ProgramCaseDocument::Load(std::string_view baseName, bool current)
{
    CaseFileRead read = std::exchange(m_checked, {});
    if (!CaseFileUnchanged(read, baseName, current))
        read = ReadCaseFile(baseName, current);
    m_record = *read.record;
    InputsWritten();
    ScenariosWritten();
}

// A file holds every chart point, also those an edit left for when they are asked for.
void ProgramCaseDocument::Save(std::string_view baseName)
{
    EnsureChartPoints(m_record, m_context);
    WriteCaseRecord(m_record, baseName);
}

void ProgramCaseDocument::SaveFile(const std::string& fileName)
{
    EnsureChartPoints(m_record, m_context);
    WriteCaseRecordFile(m_record, fileName);
}

void ProgramCaseDocument::Clear()
{
    ClearCaseRecord(m_record);
    InputsWritten();
    ScenariosWritten();
}

std::unique_ptr<CaseDocumentEdit> ProgramCaseDocument::BeginEdit() { return std::make_unique<CaseDocumentEdit>(*this); }

void ProgramCaseDocument::Recalculate(Skip skip)
{
    const LocalDateTime today = localNow();
    const LastRun& last = m_lastRun;
    // Without a calculation date the case is calculated on today; a life-table file put in, changed or taken out
    // of the folder counts from the next calculation on.
    if (skip == Skip::IfUnmoved && last.inputRevision == m_inputRevision && last.year == today.year &&
        last.month == today.month && last.day == today.day && last.lifeTableFolder == m_context.lifeTables.Folder() &&
        LifeTableOverrides::Unchanged(last.lifeTables))
        return;
    m_lastRun.inputRevision = 0; // none until this one has ended
    RecalcCase(m_record, m_context, ClaimRates::Derive, TopUpSearchPath::Fast, ChartPoints::WhenAsked);
    m_lastRun = {m_inputRevision,
                 today.year,
                 today.month,
                 today.day,
                 m_context.lifeTables.Folder(),
                 m_context.lifeTables.LookedUp()};
}
