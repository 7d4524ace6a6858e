// Every amount that no longer fits in 32 bits stops the calculation with the run-time's overflow or range
// error, as the original did with its overflow and range checks on; nothing wraps or turns into 0.

#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulKap.h"

#include "tests/casecalc/casefixture.h"

#include <limits>

using ::testing::HasSubstr;

namespace {

// The extremes of a 32-bit amount: adding anything positive to kMax, or taking 5 from kMin, cannot
// fit, so cases built on them must throw.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Picks the exception type the loop expects. Overflow expects IntOverflowError and Range expects
// RangeError, so a case that throws the other type does not give the message it expects.
enum class Kind { Overflow, Range };

// One row of the table: run must throw, and message is a fragment the thrown error's text has to
// contain; name only labels failures through SCOPED_TRACE.
struct Case
{
    const char* name;
    Kind kind;
    const char* message;
    std::function<void()> run;
};

class Overflow : public CalcTest
{
protected:
    // A couple aged 71 and 67 with nothing else, before every case.
    void freshCase()
    {
        // Called before every case, so rows, corrections or years set by one lambda cannot make
        // the next case overflow or stop it from overflowing.
        ClearCaseRecord(data);
        // The base situation and capitalisation values are reset on their own, so years such as
        // JarenTotOvl1 left by the indexing case do not carry over.
        data.Uitgangssituatie = TUitgangssituatie{};
        calc.CapValues() = TKapWaarden{};
        data.Str40[str40::GebDatumOuder1] = "15031950";
        data.Str40[str40::GebDatumOuder2] = "01011955";
        data.Str40[str40::Berekeningsdatum] = "15032022";
        // Parent 1 dies first, which fixes which parent's figures count as the survivor's in the
        // forms cases.
        data.Kar1[kar1::WieEerst] = "1";
    }
};

} // namespace

TEST_F(Overflow, EveryOverflowRaisesTheRunTimeError)
{
    const Case kCases[] = {
        {"percentage of an amount", Kind::Range, "Trunc", [] { (void)PercentOfAmount(2000000000, 200); }},
        {"amount less a negative percentage", Kind::Range, "Trunc", [] { (void)AmountLessPercent(2000000000, -100); }},
        {"life-long capitalisation", Kind::Range, "Trunc", [this] { (void)calc.CapLifeLong(300000000, 10); }},
        {"temporary benefit, sum of the periods", Kind::Overflow, "Integer overflow",
         [this] {
             // Output the call fills in; only the thrown error matters here.
             std::int32_t column;
             (void)calc.CapTemporary(200000000, 0, "", column, 60);
         }},
        {"temporary benefit, 17 x yearly", Kind::Overflow, "17 * 200000000",
         [this] {
             // 2.5 years takes the branch that multiplies the yearly amount by 17: 17 x 200000000
             // = 3400000000, beyond kMax.
             std::int32_t column;
             (void)calc.CapTemporary(200000000, 0, "", column, 2.5L);
         }},
        {"capitalisation tool, age - 5", Kind::Overflow, "- 5",
         [this] {
             calc.CapValues().KapWaarde = 1000;
             // With the age at kMin, subtracting 5 inside the tool goes below the 32-bit range.
             calc.CapValues().KapLeeftijd = kMin;
             calc.CapValues().KapAfhankelijk = "2";
             CapitaliseValues(calc.CapValues());
         }},
        {"growth beyond 2^30 - 1", Kind::Overflow, "exceeds 1073741823", [] { (void)GrowAmount(2000000000, 1, 0); }},
        {"growth beyond 32 bits", Kind::Overflow, "2147483647 + 214748365", [] { (void)GrowAmount(kMax, 1, 10); }},
        {"growth over years of a negative amount", Kind::Overflow, "2147483647 - -1000000000",
         [] { (void)GrowthOverYears(1, -1000000000, -300); }},
        {"truncated amount", Kind::Range, "Trunc", [] { (void)TruncAmount(3e9L); }},
        {"truncated NaN", Kind::Range, "Trunc", [] { (void)TruncAmount(std::numeric_limits<Ext>::quiet_NaN()); }},
        {"indexed exemptions", Kind::Range, "Trunc",
         [this] {
             // 100 % a year doubles the exemptions each year, so 40 years give a factor of 2^40
             // and the indexed amount cannot be truncated to 32 bits.
             data.OprentingsPerc = 100.0L;
             data.Uitgangssituatie.JarenTotOvl1 = 40;
             calc.IndexExemptions();
         }},
        {"asset group total", Kind::Overflow, "2000000000 + 1000000000",
         [this] {
             // Three rows of 1000000000: the running total reaches 2000000000 after two rows, and
             // the third addition overflows.
             for (int row = 4; row <= 6; ++row)
                 data.Bezit[bgGezamenlijk][row].Waarde = 1000000000;
             calc.CalcAssetGroup(bgGezamenlijk);
         }},
        {"asset group debts", Kind::Overflow, "Integer overflow",
         [this] {
             // Rows 11 and 12 are subtracted, so -1000000000 - 1000000000 - 1000000000 falls below
             // kMin.
             data.Bezit[bgOuder1][4].Waarde = -1000000000;
             data.Bezit[bgOuder1][11].Waarde = 1000000000;
             data.Bezit[bgOuder1][12].Waarde = 1000000000;
             calc.CalcAssetGroup(bgOuder1);
         }},
        {"estate total", Kind::Overflow, "Integer overflow",
         [this] {
             // One billion in each of the three groups: the estate total adds them to 3000000000.
             data.Bezit[bgGezamenlijk][4].Waarde = 1000000000;
             data.Bezit[bgOuder1][4].Waarde = 1000000000;
             data.Bezit[bgOuder2][4].Waarde = 1000000000;
             calc.CalcTestamentFormsStart();
         }},
        {"life expectancy correction", Kind::Overflow, "+ 2147483647",
         [this] {
             // The correction is added to the survivor's whole-years expectancy, so kMax on top of
             // it overflows.
             data.OuderWaarden[ouder::Ouder2][ouderwaarde::Correctie] = kMax;
             calc.CalcTestamentFormsStart();
         }},
        {"child's age at the second death", Kind::Overflow, "+ 2147483647",
         [this] {
             // The years between the deaths are added to the child's age at the first death.
             data.Kinderen[1].GebDatum = "01011990";
             data.Getallen[getal::JarenTussenIngevoerd] = kMax;
             calc.CalcTestamentFormsStart();
         }},
        {"packed amount", Kind::Overflow, "2147483647 + 1",
         [this] {
             data.Getallen[getal::WaardeGezamenlijkNaGroei] = kMax;
             // The overflow comes from += on the field itself, not from a calculation method.
             data.Getallen[getal::WaardeGezamenlijkNaGroei] += 1;
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        freshCase();
        // messageOf runs the lambda and yields the text of the expected exception type.
        const std::string msg =
            c.kind == Kind::Overflow ? messageOf<IntOverflowError>(c.run) : messageOf<RangeError>(c.run);
        EXPECT_THAT(msg, HasSubstr(c.message));
    }
}
