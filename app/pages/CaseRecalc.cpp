#include "app/pages/CaseRecalc.h"

#include "base/MessageBox.h"
#include "base/clock.h"
#include "base/errors.h"
#include "base/numeric.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/ZulKap.h"
#include "framework/CaseEdit.h"
#include "framework/VynSubForm.h"
#include "programcase/ProgramCase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// A run of bytes of the record: [begin, end).
struct ByteSpan
{
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The parts of the record outside the fields that the case's recalculation neither reads nor writes: the scenarios
// (this edition's and the previous one's), their results and timelines, which only the scenario evaluation uses.
// Worked out from where those fields lie, in whatever order.
const std::vector<ByteSpan>& outsideScenarios()
{
    static const std::vector<ByteSpan> spans = [] {
        const auto* base = reinterpret_cast<const unsigned char*>(&Mvars);
        const auto span = [base](const auto& field) {
            const auto* p = reinterpret_cast<const unsigned char*>(&field);
            const auto begin = static_cast<std::size_t>(p - base);
            return ByteSpan{begin, begin + sizeof field};
        };
        ByteSpan scenarios[] = {span(Mvars.VorigeScenarios), span(Mvars.Scenarios), span(Mvars.ScenarioResultaten),
                                span(Mvars.Tijdlijn)};
        std::sort(std::begin(scenarios), std::end(scenarios),
                  [](const ByteSpan& a, const ByteSpan& b) { return a.begin < b.begin; });
        std::vector<ByteSpan> outside;
        std::size_t at = 0;
        for (const ByteSpan& field : scenarios) {
            if (field.begin > at)
                outside.push_back({at, field.begin});
            at = std::max(at, field.end);
        }
        if (at < sizeof(TMvarsData))
            outside.push_back({at, sizeof(TMvarsData)});
        return outside;
    }();
    return spans;
}

const unsigned char* bytesOf(const TMvarsData& data) { return reinterpret_cast<const unsigned char*>(&data); }

// Calls `differs(begin, end)` for each block of 64 bytes outside the scenarios where the two records differ, in
// order. Equal fields are passed over whole, then a kilobyte at a time: two records mostly differ in a few fields.
template <typename F>
void forEachDifferentBlock(const TMvarsData& a, const TMvarsData& b, F&& differs)
{
    constexpr std::size_t kRun = 1024;
    constexpr std::size_t kBlock = 64;
    for (const ByteSpan& span : outsideScenarios()) {
        if (std::memcmp(bytesOf(a) + span.begin, bytesOf(b) + span.begin, span.end - span.begin) == 0)
            continue;
        for (std::size_t run = span.begin; run < span.end; run += kRun) {
            const std::size_t runEnd = std::min(run + kRun, span.end);
            if (std::memcmp(bytesOf(a) + run, bytesOf(b) + run, runEnd - run) == 0)
                continue;
            for (std::size_t at = run; at < runEnd; at += kBlock) {
                const std::size_t end = std::min(at + kBlock, runEnd);
                if (std::memcmp(bytesOf(a) + at, bytesOf(b) + at, end - at) != 0)
                    differs(at, end);
            }
        }
    }
}

template <typename T>
void copyBytes(T& to, const T& from)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(&to, &from, sizeof(T));
}

template <typename T>
bool sameBytes(const T& a, const T& b)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What of the context a recalculation of the case reads besides the record, as it went in, apart from the life
// tables: the fiscal state (loading a year before 2017 keeps a value of the year loaded before) and the
// capitalisation values (it leaves the last factor there), the limits and what a run in progress has set.
struct ContextInput
{
    TFiscalState fiscal;
    TKapWaarden kap;
    int topUpSearchLimit = 0;
    int scenarioSearchLimit = 0;
    ScenarioPath path = ScenarioPath::Fast;
    bool taxYearLoaded = false;
    bool keepInputs = false;
    std::uint8_t sweepRunning = 0;
    const Ext* knownDiscount = nullptr;
    std::int32_t knownFirstDeathLegatees = -1;
    const TMvarsData* heirsOf = nullptr;
    std::uint16_t heirs = 0; // read only while heirsOf is set
    LifeTableFolder* lifeTables = nullptr;
};

void takeContext(ContextInput& to, const CalcContext& c)
{
    copyBytes(to.fiscal, c.fiscal);
    copyBytes(to.kap, c.kap);
    to.topUpSearchLimit = c.topUpSearchLimit;
    to.scenarioSearchLimit = c.scenarioSearchLimit;
    to.path = c.path;
    to.taxYearLoaded = c.taxYearLoaded;
    to.keepInputs = c.keepInputs;
    to.sweepRunning = c.sweepRunning;
    to.knownDiscount = c.knownDiscount;
    to.knownFirstDeathLegatees = c.knownFirstDeathLegatees;
    to.heirsOf = c.heirsOf;
    to.heirs = c.heirs;
    to.lifeTables = c.lifeTables.Folder();
}

bool sameContext(const ContextInput& a, const CalcContext& c)
{
    return a.topUpSearchLimit == c.topUpSearchLimit && a.scenarioSearchLimit == c.scenarioSearchLimit &&
           a.path == c.path && a.taxYearLoaded == c.taxYearLoaded && a.keepInputs == c.keepInputs &&
           a.sweepRunning == c.sweepRunning && a.knownDiscount == c.knownDiscount &&
           a.knownFirstDeathLegatees == c.knownFirstDeathLegatees && a.heirsOf == c.heirsOf &&
           (c.heirsOf == nullptr || a.heirs == c.heirs) && a.lifeTables == c.lifeTables.Folder() &&
           sameBytes(a.fiscal, c.fiscal) && sameBytes(a.kap, c.kap);
}

// The last recalculation of the case: the record as it went in, what the recalculation changed in it (outside the
// scenarios: mostly nothing, as the record holds the figures of the recalculation before), in which context (all it
// reads there, the files of the life-table folder it looked up among them, and what it left there) and on which
// day. A visit, a refresh or an edit that changed only scenarios (a scenario's choice or amount) finds the rest of
// the record and the context as they went in last time, and takes the changes again instead of computing them:
// the recalculation is a function of exactly those fields, the context and the date. The record as it went in is
// brought up to date block by block, so neither a hit nor a miss copies the record: an edit's transaction is its
// one copy.
struct RecalcMemo
{
    const CalcContext* context = nullptr; // null: no memo
    ContextInput in;
    TFiscalState fiscalOut;
    TKapWaarden kapOut;
    LifeTableOverrides::Lookups lifeTables; // the files of the override folder as the recalculation used them
    int year = 0;
    int month = 0;
    int day = 0;
    std::unique_ptr<TMvarsData> before; // outside the scenarios; the scenarios' bytes are never read or written
    std::vector<ByteSpan> changed; // where the record came out otherwise than it went in
    std::vector<unsigned char> changedBytes; // the bytes it came out with there, span after span
};

RecalcMemo& memo()
{
    static RecalcMemo m;
    return m;
}

// Makes the memo's record as it went in equal to `now` outside the scenarios, copying only the blocks that differ;
// true when any did.
bool takeInput(RecalcMemo& m, const TMvarsData& now)
{
    bool any = false;
    auto* to = reinterpret_cast<unsigned char*>(m.before.get());
    forEachDifferentBlock(*m.before, now, [&](std::size_t begin, std::size_t end) {
        std::memcpy(to + begin, bytesOf(now) + begin, end - begin);
        CountCaseRecordCopy(end - begin);
        any = true;
    });
    return any;
}

// Keeps in the memo where `after` differs from the memo's record as it went in, outside the scenarios, in blocks.
void keepChanges(RecalcMemo& m, const TMvarsData& after)
{
    m.changed.clear();
    m.changedBytes.clear();
    forEachDifferentBlock(*m.before, after, [&](std::size_t begin, std::size_t end) {
        if (!m.changed.empty() && m.changed.back().end == begin)
            m.changed.back().end = end;
        else
            m.changed.push_back({begin, end});
        m.changedBytes.insert(m.changedBytes.end(), bytesOf(after) + begin, bytesOf(after) + end);
        CountCaseRecordCopy(end - begin);
    });
}

// RecalcCase of the program-wide case, or its result taken from the memo when the record outside the scenarios,
// the context and the day are as the last recalculation found them.
void recalcCaseKeyed()
{
    RecalcMemo& m = memo();
    const LocalDateTime today = localNow();
    CalcContext& context = CurrentCalc();
    const bool sameDay = m.year == today.year && m.month == today.month && m.day == today.day;
    if (!m.before)
        m.before = std::make_unique<TMvarsData>();
    const bool sameInput = !takeInput(m, Mvars);
    if (m.context == &context && sameDay && sameInput && sameContext(m.in, context) &&
        LifeTableOverrides::Unchanged(m.lifeTables)) {
        // The results as they came out, with the scenarios as they are now.
        auto* record = reinterpret_cast<unsigned char*>(&Mvars);
        std::size_t from = 0;
        for (const ByteSpan& span : m.changed) {
            std::memcpy(record + span.begin, m.changedBytes.data() + from, span.end - span.begin);
            from += span.end - span.begin;
        }
        copyBytes(context.fiscal, m.fiscalOut);
        copyBytes(context.kap, m.kapOut);
        return;
    }
    m.context = nullptr; // no memo until this recalculation has ended
    takeContext(m.in, context);
    RecalcCase(Mvars, context, ClaimRates::Derive);
    keepChanges(m, Mvars);
    copyBytes(m.fiscalOut, context.fiscal);
    copyBytes(m.kapOut, context.kap);
    m.lifeTables = context.lifeTables.LookedUp();
    m.year = today.year;
    m.month = today.month;
    m.day = today.day;
    m.context = &context;
}

void partnerExemptions() { ProgramCase().PartnerExemptionsAfterImputation(); }

// The edit's one copy of the case: a failure anywhere in the edit reaches the edit, which drops this transaction
// and so puts the case back, so the recalculation's own steps copy nothing until the edit commits.
class ProgramCaseEdit final : public IEditTransaction
{
public:
    void Commit() override
    {
        m_enclosure.reset();
        m_transaction.commit();
    }
    [[nodiscard]] bool Covers(const void* address) const override
    {
        const auto* p = static_cast<const unsigned char*>(address);
        const auto* first = reinterpret_cast<const unsigned char*>(&Mvars);
        return p >= first && p < first + sizeof Mvars;
    }

private:
    CaseTransaction m_transaction;
    std::optional<CaseRecordEnclosure> m_enclosure{std::in_place, Mvars};
};

} // namespace

std::unique_ptr<IEditTransaction> BeginCaseEditTransaction() { return std::make_unique<ProgramCaseEdit>(); }

void RecalcForPages()
{
    recalcCaseKeyed();
    partnerExemptions();
}

namespace {

constexpr const char* kGrowthReset = "Een waarde-ontwikkeling van meer dan 25% per jaar (of minder dan -25%) rekent "
                                     "het programma niet voor bezittingen; het percentage is op 0 gezet.";

// What the case's recalculation puts right in the case as it is: a growth of rows 4 to 10 of any group beyond 25 %
// either way is reset to 0.
std::string notice()
{
    for (int g = 1; g <= 5; ++g)
        for (int r = 4; r <= 10; ++r)
            if (std::fabs(Mvars.Bezit[g][r].Groei.get()) > 25)
                return kGrowthReset;
    return {};
}

} // namespace

std::string RecalcForPagesWithNotice()
{
    std::string said = notice();
    RecalcForPages();
    return said;
}

void RecalcCaseForEdit(TEditLanding& landing)
{
    landing.Notice = notice();
    // Edits of scenario choices are made on the pages with figures of their own (Testament, Scenarios): there the
    // memo pays; elsewhere its comparison of the record costs more than it saves.
    const TVynSubForm* page = landing.Page.data();
    if (page != nullptr && page->CaseFigures)
        recalcCaseKeyed();
    else
        RecalcCase(Mvars, CurrentCalc(), ClaimRates::Derive);
    partnerExemptions();
    CalcScenarios(Mvars, CurrentCalc());
}

namespace {

constexpr std::string_view kNotRecalculated = "De scenario's zijn niet opnieuw berekend: de getoonde uitkomsten "
                                              "zijn die van de vorige berekening.";

} // namespace

void RecalcPageWithScenarios(const std::function<void()>& pageFigures, bool withinEdit)
{
    std::string failure;
    {
        // Within an edit the edit's own transaction puts the case back: the record is copied once per edit. A visit
        // or refresh has one of its own, which its steps need not copy again.
        std::optional<CaseTransaction> transaction;
        std::optional<CaseRecordEnclosure> enclosure;
        if (!withinEdit) {
            transaction.emplace();
            enclosure.emplace(Mvars);
        }
        try {
            recalcCaseKeyed();
            partnerExemptions();
            if (pageFigures)
                pageFigures();
            CalcScenarios(Mvars, CurrentCalc());
            if (transaction)
                transaction->commit();
            return;
        } catch (const CalcLimitError&) {
            if (withinEdit)
                throw;
            failure = std::string(kCalcLimitText) + "\r\n" + std::string(kNotRecalculated);
        } catch (const CalcError& e) {
            if (withinEdit)
                throw;
            failure = std::string(e.what()) + "\r\n" + std::string(kNotRecalculated);
        }
    }
    // The box runs an event loop: timers and posted work meet the case as it was put back.
    ShowMessageBox(failure, TMsgDlgType::mtError, mbOK, 0);
}
