#include "casecalc/TMvars.h"

#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"

#include <cstring>

TMvarsData Mvars{};

namespace {

template <typename T>
void zero(T& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// The case defaults are in place before anything else runs.
const bool s_defaultsSet = [] {
    InitCaseDefaults();
    return true;
}();

} // namespace

void InitCaseDefaults(TMvarsData& d)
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

void ClearCase(TMvarsData& d)
{
    zero(d.Str40);
    zero(d.Str79);
    zero(d.Getallen);
    zero(d.OuderWaarden);
    zero(d.VormResultaten);
    zero(d.Kar1);
    zero(d.Bezit);
    zero(d.Kinderen);
    d.Str40[str40::Berekeningsdatum] = TodayLong();
    d.Getallen[getal::VorderingsRente] = 600;
    d.RentePercVordering = 6.0L;
    d.WettelijkeRentePerc = 2.0L;
    InitCaseDefaults(d);
}

void ClearFormResults(TMvarsData& d)
{
    zero(d.VormResultaten);
    zero(d.Grafiekdata);
}

void InitCaseDefaults() { InitCaseDefaults(Mvars); }
void ClearCase() { ClearCase(Mvars); }
void ClearFormResults() { ClearFormResults(Mvars); }
