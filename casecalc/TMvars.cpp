#include "casecalc/TMvars.h"

#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"

#include <cstring>

namespace {

template <typename T>
void zero(T& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// The record the innermost enclosure on this thread covers.
thread_local const TMvarsData* enclosedRecord = nullptr;

thread_local CaseRecordCopyCount copies;

} // namespace

CaseRecordTransaction::CaseRecordTransaction(TMvarsData& data, RecordGuard guard) : m_data(data)
{
    if (guard == RecordGuard::Always || !CaseRecordEnclosure::Encloses(data)) {
        m_saved = std::make_unique<TMvarsData>(data);
        CountCaseRecordCopy(sizeof data);
    }
}

CaseRecordCopyCount CaseRecordCopies() { return copies; }

void CountCaseRecordCopy(std::size_t bytes)
{
    if (bytes == sizeof(TMvarsData))
        ++copies.records;
    else
        copies.partBytes += bytes;
}

CaseRecordEnclosure::CaseRecordEnclosure(const TMvarsData& data) : m_outer(enclosedRecord) { enclosedRecord = &data; }

CaseRecordEnclosure::~CaseRecordEnclosure() { enclosedRecord = m_outer; }

bool CaseRecordEnclosure::Encloses(const TMvarsData& data) { return enclosedRecord == &data; }

void InitRecordDefaults(TMvarsData& d)
{
    d.RentePercEnkelvoudig = 0.0L;
    d.RentePercSamengesteldKopie = 0.0L;
    d.FictiefVruchtgebruikPerc = 0.0L;
    d.DeelVruchtgebruikPerc = 0.0L;
    d.FictiefVruchtgebruikScenarioPerc = 0.0L;
    d.OprentingsPerc = 0.0L;
    d.RentePercZonderFictief = 0.0L;
    d.GemWaardeOntwikkelingPerc = 0.0L;
    d.Ongebruikt1 = 0.0L;
    d.Ongebruikt2 = 0.0L;
    d.Ongebruikt3 = 0.0L;
    d.PercentageDerdeTotaal = 0.0L;
    d.WettelijkeRentePerc = 2.0L;
    d.DeelLangstlevendePerc = 1.0L;
}

void ClearCaseRecord(TMvarsData& d)
{
    // Nothing of the previous case may reach the next client's file: the scenarios, their results, the base
    // situation, the timelines and the chart data go as well, so the empty case is the one a start makes.
    zero(d);
    d.Str40[str40::Berekeningsdatum] = TodayLong();
    d.Getallen[getal::VorderingsRente] = 600;
    d.RentePercVordering = 6.0L;
    d.WettelijkeRentePerc = 2.0L;
    InitRecordDefaults(d);
}

void ClearRecordFormResults(TMvarsData& d)
{
    zero(d.VormResultaten);
    zero(d.Grafiekdata);
}
