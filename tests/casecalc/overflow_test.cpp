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

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

enum class Kind { Overflow, Range };

struct Case
{
    const char* name;
    Kind kind;
    const char* message;
    std::function<void()> run;
};

class Overflow : public CaseTest
{
protected:
    // A couple aged 71 and 67 with nothing else, before every case.
    static void freshCase()
    {
        ClearCase();
        Uitgangssituatie = TUitgangssituatie{};
        ClearKapWaarden();
        Str40[str40::GebDatumOuder1] = "15031950";
        Str40[str40::GebDatumOuder2] = "01011955";
        Str40[str40::Berekeningsdatum] = "15032022";
        Kar1[kar1::WieEerst] = "1";
    }
};

} // namespace

TEST_F(Overflow, EveryOverflowRaisesTheRunTimeError)
{
    const Case kCases[] = {
        {"percentage of an amount", Kind::Range, "Trunc", [] { (void)PercentOfAmount(2000000000, 200); }},
        {"amount less a negative percentage", Kind::Range, "Trunc", [] { (void)AmountLessPercent(2000000000, -100); }},
        {"life-long capitalisation", Kind::Range, "Trunc", [] { (void)CapLifeLong(300000000, 10); }},
        {"temporary benefit, sum of the periods", Kind::Overflow, "Integer overflow",
         [] {
             std::int32_t column;
             (void)CapTemporary(200000000, 0, "", column, 60);
         }},
        {"temporary benefit, 17 x yearly", Kind::Overflow, "17 * 200000000",
         [] {
             std::int32_t column;
             (void)CapTemporary(200000000, 0, "", column, 2.5L);
         }},
        {"capitalisation tool, age - 5", Kind::Overflow, "- 5",
         [] {
             KapWaarden().KapWaarde = 1000;
             KapWaarden().KapLeeftijd = kMin;
             KapWaarden().KapAfhankelijk = "2";
             CapCalculate();
         }},
        {"growth beyond 2^30 - 1", Kind::Overflow, "exceeds 1073741823", [] { (void)GrowAmount(2000000000, 1, 0); }},
        {"growth beyond 32 bits", Kind::Overflow, "2147483647 + 214748365", [] { (void)GrowAmount(kMax, 1, 10); }},
        {"growth over years of a negative amount", Kind::Overflow, "2147483647 - -1000000000",
         [] { (void)GrowthOverYears(1, -1000000000, -300); }},
        {"truncated amount", Kind::Range, "Trunc", [] { (void)TruncAmount(3e9L); }},
        {"truncated NaN", Kind::Range, "Trunc", [] { (void)TruncAmount(std::numeric_limits<Ext>::quiet_NaN()); }},
        {"indexed exemptions", Kind::Range, "Trunc",
         [] {
             OprentingsPerc = 100.0L;
             Uitgangssituatie.JarenTotOvl1 = 40;
             IndexExemptions();
         }},
        {"asset group total", Kind::Overflow, "2000000000 + 1000000000",
         [] {
             for (int row = 4; row <= 6; ++row)
                 Bezit[bgGezamenlijk][row].Waarde = 1000000000;
             CalcAssetGroup(bgGezamenlijk);
         }},
        {"asset group debts", Kind::Overflow, "Integer overflow",
         [] {
             Bezit[bgOuder1][4].Waarde = -1000000000;
             Bezit[bgOuder1][11].Waarde = 1000000000;
             Bezit[bgOuder1][12].Waarde = 1000000000;
             CalcAssetGroup(bgOuder1);
         }},
        {"estate total", Kind::Overflow, "Integer overflow",
         [] {
             Bezit[bgGezamenlijk][4].Waarde = 1000000000;
             Bezit[bgOuder1][4].Waarde = 1000000000;
             Bezit[bgOuder2][4].Waarde = 1000000000;
             CalcTestamentFormsStart();
         }},
        {"life expectancy correction", Kind::Overflow, "+ 2147483647",
         [] {
             OuderWaarden[ouder::Ouder2][ouderwaarde::Correctie] = kMax;
             CalcTestamentFormsStart();
         }},
        {"child's age at the second death", Kind::Overflow, "+ 2147483647",
         [] {
             Kinderen[1].GebDatum = "01011990";
             Getallen[getal::JarenTussenIngevoerd] = kMax;
             CalcTestamentFormsStart();
         }},
        {"packed amount", Kind::Overflow, "2147483647 + 1",
         [] {
             Getallen[getal::WaardeGezamenlijkNaGroei] = kMax;
             Getallen[getal::WaardeGezamenlijkNaGroei] += 1;
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        freshCase();
        const std::string msg =
            c.kind == Kind::Overflow ? messageOf<IntOverflowError>(c.run) : messageOf<RangeError>(c.run);
        EXPECT_THAT(msg, HasSubstr(c.message));
    }
}
