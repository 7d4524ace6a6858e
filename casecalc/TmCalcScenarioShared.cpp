// What the scenario steps share below the driver: the claim-rate table, the testament codes and who inherits at
// each death.

#include "casecalc/TmCalcScenario.h"

#include "casecalc/CalcContext.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"

#include <algorithm>
#include <string>

namespace scenario_detail {

Ext TabulatedDiscount(std::string_view type, int index, Ext rate)
{
    struct Table
    {
        Ext life = -1;
        std::int32_t factor = -1;
        bool known[2][kClaimRates] = {};
        Ext rate[2][kClaimRates] = {};
        Ext discount[2][kClaimRates] = {};
    };
    static Table s_table;
    const int simple = type.size() == 1 && Lower(type[0]) == 'e' ? 1 : 0;
    if (index < 0 || index >= kClaimRates)
        return LowInterestDiscount(type, rate);
    const Ext life = JarenTotTweedeOverlijden;
    const std::int32_t factor = FactorKapitalisatie;
    if (s_table.life != life || s_table.factor != factor) {
        std::fill(&s_table.known[0][0], &s_table.known[0][0] + 2 * kClaimRates, false);
        s_table.life = life;
        s_table.factor = factor;
    }
    if (!s_table.known[simple][index] || s_table.rate[simple][index] != rate) {
        s_table.discount[simple][index] = LowInterestDiscount(type, rate);
        s_table.rate[simple][index] = rate;
        s_table.known[simple][index] = true;
    }
    return s_table.discount[simple][index];
}

} // namespace scenario_detail

using namespace scenario_detail;

int ScenarioSearchLimit() { return CurrentCalc().scenarioSearchLimit; }

ScopedScenarioSearchLimit::ScopedScenarioSearchLimit(int limit) : m_limit(CurrentCalc().scenarioSearchLimit, limit) {}

const ScenarioCounters& ScenarioCountersNow() { return CurrentCalc().counters; }
void ResetScenarioCounters() { CurrentCalc().counters = ScenarioCounters{}; }

TScenarioTestament TestamentCodeOf(std::string_view letter)
{
    if (letter.size() != 1)
        return stOnbekend;
    switch (Lower(letter[0])) {
    case 'w':
        return stWettelijk;
    case 'z':
        return stGeenTestament;
    case 'g':
        return stGelijkeErfdelen;
    case 'o':
        return stOBV;
    case 'v':
        return stVruchtgebruik;
    case 't':
        return stTweetraps;
    case 'a':
        return stNietStandaard;
    case 'i':
        return stIkVader;
    case 'p':
        return stIkOpa;
    default:
        return stOnbekend;
    }
}

std::int32_t GrandchildCount(int child)
{
    if (child >= 1 && child <= 8)
        return Kinderen[child].Kleinkinderen;
    if (child != 0)
        return 0;
    if (CurrentCalc().knownGrandchildren >= 0)
        return CurrentCalc().knownGrandchildren;
    std::int32_t total = 0;
    for (int i = 1; i <= 8; ++i)
        total = add32(total, std::max(0, Kinderen[i].Kleinkinderen.get()));
    return total;
}

bool IsHeirAtFirstDeath(int child)
{
    const TKindRecord& k = Kinderen[child];
    return !k.GebDatum.empty() && (k.ErftVan == 0 || std::to_string(k.ErftVan.get()) == FirstToDie());
}

bool IsHeirAtSecondDeath(int child)
{
    const TKindRecord& k = Kinderen[child];
    return !k.GebDatum.empty() && std::to_string(k.ErftVan.get()) != FirstToDie();
}
