// The report builder's sections on the realistic sample case, changed where a rule needs it.
#include "tests/printing/TmAfdrukFixture.h"

#include "base/StrTypes.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcReportFigures.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/VormVelden.h"
#include "casecalc/ZulKap.h"
#include "tests/casecalc/ContextBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <tuple>

namespace {

// Strips only space characters from both ends, not tabs. An empty or all-space string gives an
// empty result; once a is found, b is found too. Example: "  ab " gives a = 2 and b = 3, so
// substr(2, 2) is "ab".
std::string Trimmed(const std::string& s)
{
    const auto a = s.find_first_not_of(' ');
    const auto b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// True only when some line, with its spaces trimmed, equals text as a whole. A line that merely
// contains text does not count, which lets the tests tell a bare heading from a longer line that
// starts with it.
bool HasExactLine(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& l : lines)
        if (Trimmed(l) == text)
            return true;
    return false;
}

// Last columns (after the indent) of the right-aligned amount fields of a line.
struct AmountEnds final : LineWalker
{
    // Parallel to texts: entry k of each describes the same amount field, in the order the walker
    // reports the fields.
    std::vector<int> ends;
    std::vector<std::string> texts;
    // Spacing, style codes and line ends carry nothing this collector needs, so these overrides do
    // nothing.
    void Spacing() override {}
    // Keeps only right-aligned fields whose trimmed text is an amount. Every other field is
    // ignored, whatever its alignment.
    void Field(const std::string& text, int /*first*/, int last, bool /*shaded*/, char align) override
    {
        const std::string t = Trimmed(text);
        // An amount is non-empty, made only of digits, minus signs and dots, and has at least one
        // digit. "-50.000" passes. "2,50%" fails on the comma and the percent sign, and a lone "-"
        // fails for lack of a digit.
        const bool amount = align == rc::AlignRight && !t.empty() &&
                            t.find_first_not_of("-.0123456789") == std::string::npos &&
                            t.find_first_of("0123456789") != std::string::npos;
        if (amount) {
            // last is stored as the walker reports it, indent included. Callers subtract the
            // engine's indent before comparing with the layout columns.
            ends.push_back(last);
            texts.push_back(t);
        }
    }
    void StyleCode(char /*code*/) override {}
    void EndOfLine() override {}
};

} // namespace

// Adds nothing to ReportBuilderTest; it only gives these tests their own fixture name.
class ReportSectionTest : public ReportBuilderTest
{};

// --- Frame, personalia, asset groups ---

TEST_F(ReportSectionTest, LayoutConstantsAndSectionNames)
{
    LoadSample();
    Run(1);
    const TPrintEngine& e = PrintEngine();
    // The three amount columns lie 12 apart, an amount width of 11 plus one space. Each field's
    // last column is start + 11 - 1: 53, 65 and 77, the last one equal to the line width.
    EXPECT_EQ(e.LineWidth, 77);
    EXPECT_EQ(e.AmountColumn1, 43);
    EXPECT_EQ(e.AmountColumn2, 55);
    EXPECT_EQ(e.AmountColumn3, 67);
    EXPECT_EQ(e.AmountWidth, 11);
    EXPECT_EQ(SectionCaption(3), "Ouderlijke boedelverd. (erfdeel)/Wettelijk (afw.perc)");
    EXPECT_EQ(SectionShortTitle(11), "Scenarios - conclusie");
    // Section 12 lies past the last section, so it has no short title.
    EXPECT_EQ(SectionShortTitle(12), "");
    // Section numbers start at 1, and number 0 runs nothing.
    EXPECT_FALSE(RunSection(0));
    // Section 8 is not accepted as a form section.
    EXPECT_FALSE(RunFormSection(8));
}

TEST_F(ReportSectionTest, CaseWithoutSecondParent)
{
    LoadRealisticCase("t");
    // Clearing parent 2's name, birth date and sex is what makes the case one without a second
    // parent. RecalcCase then rederives the counts from that.
    data.Str40[str40::NaamOuder2] = "";
    data.Str40[str40::GebDatumOuder2] = "";
    data.Str40[str40::GeslachtOuder2] = "";
    Calc().RecalcCase(ClaimRates::Derive);
    const auto lines = Run(1);
    // The third page-header line then carries only parent 1's name.
    EXPECT_EQ(Trimmed(prtest::PlainLine(m_engine.Engine().PageHeaderLines[2])), "Jan");
    EXPECT_FALSE(HasExactLine(lines, "Gezamenlijk vermogen"));
    EXPECT_FALSE(HasExactLine(lines, "Vermogen van ouder 2, priv\xC3\xA9 onder huwelijkse voorwaarden"));
    EXPECT_FALSE(HasExactLine(lines, "Priv\xC3\xA9-vermogen ouder 2"));
    EXPECT_TRUE(HasExactLine(lines, "Priv\xC3\xA9-vermogen ouder 1"));
    // Checked with Has rather than HasExactLine, so the community-of-property wording may not
    // appear anywhere in a line.
    EXPECT_FALSE(Has(lines, "In gemeenschap van goederen"));
}

TEST_F(ReportSectionTest, LargeJointAssetsPrintWithoutCurrency)
{
    LoadSample();
    // At 10,000,000 the joint-assets line and the total line drop the escaped sign in both section
    // 1 and section 8. One unit less, 9,999,999, keeps it, so this is the boundary.
    data.Getallen[getal::WaardeGezamenlijk] = 10000000;
    for (int section : {1, 8}) {
        const auto lines = Run(section);
        EXPECT_EQ(LineWith(lines, "Gezamenlijk vermogen   ").find("\xE2\x82\xAC"), std::string::npos);
        EXPECT_EQ(LineWith(lines, "Totaal verschuldigd").find("\xE2\x82\xAC"), std::string::npos) << section;
    }
    data.Getallen[getal::WaardeGezamenlijk] = 9999999;
    EXPECT_NE(LineWith(Run(1), "Gezamenlijk vermogen   ").find("\xE2\x82\xAC"), std::string::npos);
}

TEST_F(ReportSectionTest, UnknownFirstDyingParent)
{
    LoadSample();
    // "3" is no valid choice of who dies first, so both the heading and the pension line print " ?
    // " in its place.
    data.Kar1[kar1::WieEerst] = "3";
    const auto lines = Run(1);
    EXPECT_TRUE(HasExactLine(lines, "Berekening bij verondersteld eerste overlijden van  ?"));
    EXPECT_TRUE(Has(lines, "Pensioen/lijfrente per jaar  ? "));
}

TEST_F(ReportSectionTest, DeathOrderTexts)
{
    // One row of the table: the who-dies-first letter, both parents' sex letters, and the two
    // texts the builder must set.
    struct Case
    {
        const char* who;
        const char* sex1;
        const char* sex2;
        const char* first;
        const char* survivor;
        // Defaults to true, so only the rows for a parent alone set it.
        bool partner = true;
    };
    // The report reads who dies first as the calculation does: a damaged letter is no choice, and without a
    // partner parent 1 dies, whatever the letter.
    const Case cases[] = {
        {"1", "m", "v", "ouder 1 (man)", "weduwe"},
        {"1", "v", "m", "ouder 1 (vrouw)", "weduwnaar"},
        {"2", "m", "v", "ouder 2 (vrouw)", "weduwnaar"},
        {"2", "v", "x", "ouder 2 (man)", "weduwe"},
        {"", "m", "v", " ? ", " ? "},
        {"3", "m", "v", " ? ", " ? "},
        {"2", "v", "", "ouder 1 (vrouw)", "weduwnaar", false},
        {"", "m", "", "ouder 1 (man)", "weduwnaar", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.who + "\"" + (c.partner ? " with a partner" : " alone"));
        data.Kar1[kar1::WieEerst] = c.who;
        data.Str40[str40::GeslachtOuder1] = c.sex1;
        data.Str40[str40::GeslachtOuder2] = c.sex2;
        // Whether there is a partner is expressed here only through parent 2's birth date. An
        // empty date is the case without a partner.
        data.Str40[str40::GebDatumOuder2] = c.partner ? "01011950" : "";
        // Sets FirstDyingText and SurvivorTerm on the builder from the record, and the two checks
        // below read them from there.
        SetDeathOrderTexts(PrintEngine(), data);
        EXPECT_EQ(ReportBuilder().FirstDyingText, c.first);
        EXPECT_EQ(ReportBuilder().SurvivorTerm, c.survivor);
        // Ties the report to the calculation: the text is " ? " exactly when FirstToDie says no
        // choice was made.
        EXPECT_EQ(c.first == std::string(" ? "), FirstToDie(data) == WhoDiesFirst::NotChosen);
    }
}

TEST_F(ReportSectionTest, GrowthRowsAndDebts)
{
    LoadSample();
    // Item 12 of the joint group is expected on the "Overige schulden" row as -50.000, so that
    // item prints as a debt with a minus sign.
    data.Bezit[bgGezamenlijk][12].Waarde = 50000;
    const auto lines = Run(1);
    const std::string growth = LineWith(lines, "Eigen woning a 100%");
    // The amount as every other amount, the growth beside it.
    EXPECT_NE(growth.find("\xE2\x82\xAC   650.000  groei 2,50%"), std::string::npos) << growth;
    EXPECT_NE(LineWith(lines, "Overige schulden").find("-50.000"), std::string::npos);
    EXPECT_NE(LineWith(lines, "Hypothecaire schulden").find("-200.000"), std::string::npos);
}

TEST_F(ReportSectionTest, ChildRemarks)
{
    LoadRealisticCase("t");
    // Child 3 no longer inherits from the parent it did. After the recalculation both death counts
    // are 3, as the asserts demand.
    data.Kinderen[3].ErftVan = 0;
    data.Kinderen[1].Kleinkinderen = 1;
    // A name with underscores and hashes is expected in the line exactly as typed.
    data.Kinderen[1].Naam = "Piet_###";
    Calc().RecalcCase(ClaimRates::Derive);
    ASSERT_EQ(data.AantalKinderenOvl1, 3);
    ASSERT_EQ(data.AantalKinderenOvl2, 3);
    const auto lines = Run(1);
    // With every child counted at both deaths, no child gets a remark on whose child it is.
    EXPECT_FALSE(Has(lines, "(gezamenlijk kind)"));
    EXPECT_FALSE(Has(lines, "(kind van alleen"));
    // One grandchild gives the singular "kind", three give the plural "kinderen".
    EXPECT_TRUE(Has(lines, "Piet_###                05-06-1980 (heeft 1 kind)"));
    EXPECT_TRUE(Has(lines, "17-02-1983 (heeft 3 kinderen)"));

    // Reloading undoes the changes above. The sample's own mixed family then prints both kinds of
    // remark, followed by the grandchild counts.
    LoadRealisticCase("t");
    Calc().RecalcCase(ClaimRates::Derive);
    const auto mixed = Run(1);
    EXPECT_TRUE(Has(mixed, "30-11-1978 (kind van alleen Jan) (heeft 1 kind)"));
    EXPECT_TRUE(Has(mixed, "05-06-1980 (gezamenlijk kind) (heeft 2 kinderen)"));
}

// --- Testament-form sections ---

TEST_F(ReportSectionTest, PerChildExtraNotForFormsTwoAndSeven)
{
    LoadSample();
    for (int form : {2, 7, 3}) {
        // Each form gets an inheritance per heir that is 1,000 above its per-child share, in both
        // regimes. Of forms 2, 7 and 3, only form 3 is expected to print the difference.
        data.VormResultaten[1][form][vvErfdeelPerErfgenaam] = data.VormResultaten[1][form][vvPerKindOvl1] + 1000;
        data.VormResultaten[0][form][vvErfdeelPerErfgenaam] = data.VormResultaten[0][form][vvPerKindOvl1] + 1000;
        const auto lines = Run(form);
        EXPECT_EQ(Has(lines, "(incl. per kind: "), form == 3) << form;
        if (form == 3) {
            EXPECT_TRUE(Has(lines, "(incl. per kind: € 1.000)"));
        }
    }
}

TEST_F(ReportSectionTest, TopUpLegacyWithoutOptimisation)
{
    LoadSample();
    // With top-up optimisation off, the legacy set at index 1 is printed as a legacy at the first
    // death.
    data.Kar1[kar1::AfvulOptimalisatie] = "n";
    for (int form : {4, 6}) {
        data.Afvullegaten[1][form] = 5000;
        const auto lines = Run(form);
        EXPECT_TRUE(Has(lines, "  (legaat  bij eerste overlijden)")) << form;
        const std::string share = LineWith(lines, "% van erfenis na legaat");
        EXPECT_FALSE(share.empty()) << form;
        // (estate - legacy) x share, truncated after 0.001.
        const auto expected = static_cast<std::int64_t>(std::trunc(
            (data.VormResultaten[1][form][vvNalatenschap] - 5000) * data.DeelLangstlevendePerc / 100 + 0.001L));
        EXPECT_NE(share.find(FormatThousands64(expected, 9)), std::string::npos) << share;
    }
}

TEST_F(ReportSectionTest, NoChildAtFirstDeathAndNothingAtSecondDeath)
{
    LoadSample();
    // No child at the first death removes the child line there. The first death's tax total still
    // prints.
    data.AantalKinderenOvl1 = 0;
    data.VormResultaten[1][1][vvKinderenOvl2] = 0;
    const auto lines = Run(1);
    EXPECT_FALSE(Has(lines, "Verkrijging kind, nominaal en belastbaar"));
    EXPECT_TRUE(Has(lines, "Totaal belasting bij eerste overlijden"));
    const std::string nil = LineWith(lines, "Verschuldigde belasting bij tweede overlijden");
    // Zero children at the second death for form 1 makes that death's tax line read NIHIL.
    EXPECT_NE(nil.find("NIHIL"), std::string::npos) << nil;
}

TEST_F(ReportSectionTest, BlockEndsAfterShadedTotalWithoutOprenting)
{
    LoadSample();
    // Zeroing oprenting everywhere for form 5 means the shaded total is the last line of a block.
    data.OprentingsPerc = 0;
    // With a partner both regimes print; the last block is that of the prenuptial agreement.
    data.VormResultaten[1][5][vvOprenting] = 0;
    data.VormResultaten[1][5][vvFictiefPartner] = 0;
    data.VormResultaten[0][5][vvOprenting] = 0;
    // The fictive acquisition of the partner is zero in regime 1 and 12,345 in regime 0. The line
    // for it is still expected twice, once per block.
    data.VormResultaten[0][5][vvFictiefPartner] = 12345;
    const auto lines = Run(5);
    EXPECT_FALSE(Has(lines, "Oprenting erfbelasting bij tweede overlijden"));
    ASSERT_GE(lines.size(), 2u);
    // The block ends with the total line followed by its underline of tildes, with no oprenting
    // line after them.
    EXPECT_NE(lines[lines.size() - 2].find("Totaal verschuldigd (= "), std::string::npos);
    EXPECT_NE(lines.back().find("~~~~~~~~~~~"), std::string::npos);
    EXPECT_EQ(Count(lines, "Fictieve verkrijging langstlevende"), 2);
}

TEST_F(ReportSectionTest, FormAmountsAreTheResultElements)
{
    LoadSample();
    for (int form = 1; form <= kForms; ++form) {
        SCOPED_TRACE(form);
        const auto lines = Run(form);
        const TVormResultaat& R = data.VormResultaten[1][form];
        // Amounts are searched in the report's own formatting at width 9, so a match means the
        // printed figure is the stored result element itself.
        const auto amount = [](std::int64_t v) { return FormatThousands64(v, 9); };
        EXPECT_NE(LineWith(lines, "Erfenis bij eerste overlijden  ").find(amount(R[vvNalatenschap])),
                  std::string::npos);
        EXPECT_NE(LineWith(lines, "Totaal belasting bij eerste overlijden").find(amount(R[vvBelastingOvl1])),
                  std::string::npos);
        EXPECT_NE(LineWith(lines, "Totaal verschuldigd (= ").find(amount(R[vvBelastingTotaal])), std::string::npos);
    }
}

// --- Summary and Ik-opa ---

TEST_F(ReportSectionTest, SummaryWithAndWithoutOprenting)
{
    LoadSample();
    // Zeroing both parents' group values, the oprenting gift tax and every form's oprenting gives
    // a summary with one table and no oprenting columns.
    data.OuderWaarden[ouder::Ouder1][ouderwaarde::WaardeGroep] = 0;
    data.OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroep] = 0;
    data.Getallen[getal::OprentingSchenkbelasting] = 0;
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f)
            data.VormResultaten[r][f][vvOprenting] = 0;
    auto lines = Run(8);
    EXPECT_TRUE(HasExactLine(lines, "Verschuldigde belasting"));
    EXPECT_FALSE(Has(lines, "bij huwelijksvoorwaarden"));
    EXPECT_FALSE(Has(lines, "+ oprenting"));
    const std::string row = LineWith(lines, "Gelijke erfdelen  ");
    // The percentage is stored times 100 and printed with two decimals, right-aligned in six
    // characters before "%". Example: a stored 1234 gives "12,34", padded to " 12,34%".
    const std::string pct = FormatFloatComma(data.VormResultaten[1][2][vvPercentageTotaal] / 100.0L, 0, 2);
    EXPECT_NE(row.find(std::string(6 - pct.size(), ' ') + pct + "%"), std::string::npos) << row;
    EXPECT_EQ(Count(lines, "Gunstigste variant"), 1);

    LoadSample();
    // A non-zero oprenting gift tax brings back the "+ oprenting" heading, once per table.
    data.Getallen[getal::OprentingSchenkbelasting] = 100;
    lines = Run(8);
    EXPECT_EQ(Count(lines, "+ oprenting"), 2);
    AmountEnds ends;
    // Raw pages keep the style codes that WalkLine needs to find the fields. PlainLine only serves
    // to pick the usufruct rows.
    for (const auto& page : RawPages())
        for (const std::string& raw : page)
            if (prtest::PlainLine(raw).find("Vruchtgebruik ") != std::string::npos) {
                AmountEnds one;
                // Each such row must carry four amount fields, the three taxes plus the total with
                // oprenting.
                WalkLine(raw, one);
                EXPECT_EQ(one.ends.size(), 4u) << prtest::PlainLine(raw);
            }
}

TEST_F(ReportSectionTest, SummaryRowsAreTheResultElements)
{
    LoadSample();
    const auto lines = Run(8);
    // Row names in form order: entry f - 1 belongs to form f. The trailing spaces keep "Wettelijk"
    // and "Vruchtgebruik" from matching longer names.
    const char* rows[] = {"Wettelijk   ",      "Gelijke erfdelen",  "OBV met kindsdeel *",
                          "OBV met 25,000% *", "Vruchtgebruik    ", "Vruchtgebruik 25,000%",
                          "Ik-vader"};
    const auto amount = [](std::int64_t v) { return FormatThousands64(v, 9); };
    for (int regime : {1, 0}) {
        // The regime-1 table comes first; each row name occurs once per table.
        for (int f = 1; f <= 7; ++f) {
            SCOPED_TRACE(std::to_string(regime) + " " + rows[f - 1]);
            std::vector<std::string> found;
            // A summary row is a line holding the form's name and a '%'. Exactly two must exist,
            // the regime-1 table's row first and then regime 0's.
            for (const std::string& l : lines)
                if (l.find(rows[f - 1]) != std::string::npos && l.find('%') != std::string::npos)
                    found.push_back(l);
            ASSERT_EQ(found.size(), 2u);
            const std::string& row = found[regime == 1 ? 0 : 1];
            const TVormResultaat& R = data.VormResultaten[regime][f];
            // Three figures in one row: the first death's tax, the children's tax at the second
            // death plus the total gift tax, and the overall total. They are separated by the
            // escaped sign. The second figure is summed in 64 bits.
            std::string expected =
                amount(R[vvBelastingOvl1]) + " \xE2\x82\xAC " +
                amount(std::int64_t{R[vvBelastingKinderenOvl2]} + data.Getallen[getal::TotaalSchenkbelasting]) +
                " \xE2\x82\xAC " + amount(R[vvBelastingTotaal]);
            EXPECT_NE(row.find(expected), std::string::npos) << row;
            EXPECT_NE(row.find(amount(R[vvTotaalMetOprenting])), std::string::npos) << row;
        }
    }
}

TEST_F(ReportSectionTest, MostFavourableFormOutsideTheFormsHasNoName)
{
    LoadSample();
    // A form number for oprenting is set, but with the best form outside 1..7, whether 0, 12 or
    // -1, no "bij oprenting" line is printed.
    data.Getallen[getal::BesteVormGOprenting] = 3;
    for (int best : {0, 12, -1}) {
        data.Getallen[getal::BesteVormG] = best;
        const auto lines = Run(8);
        EXPECT_TRUE(HasExactLine(lines, "Gunstigste variant")) << best;
        EXPECT_FALSE(Has(lines, "Gunstigste variant bij oprenting")) << best;
    }
    data.Getallen[getal::BesteVormG] = 5;
    // Back inside the forms and with an oprenting amount, the oprenting line prints with a form's
    // full name.
    data.VormResultaten[1][5][vvOprenting] = 10;
    EXPECT_TRUE(Has(Run(8), "Gunstigste variant bij oprenting Ouderlijke boedelverdeling (kindsdeel)"));
    EXPECT_EQ(FormShortName(4), "Ouderlijke boedelverdeling met % langstl.");
}

TEST_F(ReportSectionTest, IkOpaWithoutGrandchildrenAndANegativeShare)
{
    LoadSample();
    // Zero grandchildren with a legacy of 150,000 against assets of 100,000 gives a net estate of
    // -50,000. The fictive acquisition still prints 49.999.
    data.Getallen[getal::IkOpaAantalKleinkinderen] = 0;
    data.Getallen[getal::IkOpaBezitGrootouder] = 100000;
    data.Getallen[getal::IkOpaLegaatKleinkind] = 150000;
    const auto lines = Run(9);
    EXPECT_TRUE(Has(lines, "Aantal kleinkinderen                       0"));
    EXPECT_NE(LineWith(lines, "Af: schuld aan kleinkinderen").find("150.000"), std::string::npos);
    EXPECT_NE(LineWith(lines, "Netto nalatenschap").find("-50.000"), std::string::npos);
    EXPECT_NE(LineWith(lines, "Fictieve verkrijging (art. 10 SW, lid 9)").find("49.999"), std::string::npos);
    // Only the last three lines are searched, so the grandchild acquisition found is the one at
    // the end of the section, and it is 0.
    const std::string last = LineWith(std::vector<std::string>(lines.end() - 3, lines.end()), "Verkrijging kleinkind");
    EXPECT_NE(last.find("         0"), std::string::npos) << last;
}

// --- Scenario sections ---

TEST_F(ReportSectionTest, ScenarioSelectionPrintsOnlyItsPages)
{
    LoadSample();
    // A selection prints only its scenarios' pages, and the section leaves the selection as it was
    // given.
    ReportBuilder().ScenarioSelection = "2,5";
    const auto lines = Run(10);
    EXPECT_TRUE(Has(lines, "S C E N A R I O    2"));
    EXPECT_TRUE(Has(lines, "S C E N A R I O    5"));
    EXPECT_EQ(Count(lines, "S C E N A R I O"), 2);
    EXPECT_TRUE(HasExactLine(lines, "2:"));
    EXPECT_FALSE(HasExactLine(lines, "1:"));
    EXPECT_EQ(ReportBuilder().ScenarioSelection, "2,5");

    const auto conclusions = Run(11);
    // The conclusions still print eight tax lines with the selection "2,5", and the run leaves
    // ConclusionsOnly set.
    EXPECT_EQ(Count(conclusions, "Verschuldigde successiebelasting"), 8);
    EXPECT_TRUE(ReportBuilder().ConclusionsOnly);

    // An empty selection is filled in by the run with every scenario, 1 to 8.
    ReportBuilder().ScenarioSelection.clear();
    Run(10);
    EXPECT_EQ(ReportBuilder().ScenarioSelection, "1,2,3,4,5,6,7,8");
}

// A scenario without a description is headed in the conclusions as on the results page.
TEST_F(ReportSectionTest, ConclusionOfAScenarioWithoutDescriptionIsHeadedByItsNumber)
{
    LoadSample();
    // With both descriptions empty, the conclusion heading falls back to "Scenario" and the
    // number.
    data.Scenarios[4].Omschrijving = "";
    data.Scenarios[4].OmschrijvingRapport = "";
    const auto conclusions = Run(11);
    EXPECT_TRUE(HasExactLine(conclusions, "Scenario 4")) << LineWith(conclusions, "Scenario");
}

TEST_F(ReportSectionTest, UnusedScenariosAndACaseWithoutPartner)
{
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    // An empty testament letter leaves scenario 3 unused. It gets no page and no conclusion, so
    // seven of each remain.
    data.Scenarios[3].TestamentLetter = "";
    data.Str40[str40::NaamOuder2] = "";
    data.Str40[str40::GebDatumOuder2] = "";
    data.Str40[str40::GeslachtOuder2] = "";
    const auto lines = Run(10);
    EXPECT_EQ(Count(lines, "S C E N A R I O"), 7);
    EXPECT_FALSE(Has(lines, "S C E N A R I O    3"));
    // Without a partner the scenario pages say so and leave out the second death and the final
    // conclusion.
    EXPECT_TRUE(HasExactLine(lines, "Geen tweede ouder opgegeven"));
    EXPECT_FALSE(Has(lines, "Bezit bij tweede overlijden"));
    EXPECT_FALSE(Has(lines, "Eindconclusie"));
    EXPECT_EQ(Count(Run(11), "Verschuldigde successiebelasting"), 7);
}

TEST_F(ReportSectionTest, NoHeirAtTheSecondDeathFallsToTheState)
{
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    // Every child inherits only through the parent with ErftVan 1. Each of the eight scenarios
    // then shows a part that falls to the State.
    for (int c = 1; c <= 3; ++c)
        data.Kinderen[c].ErftVan = 1;
    const auto lines = Run(10);
    EXPECT_EQ(Count(lines, "Vervalt aan Staat"), 8);

    // Two acquirers other than heirs change the total line's wording on every scenario page.
    data.Uitgangssituatie.AantalVerkrijgers = 2;
    EXPECT_EQ(Count(Run(10), "Totaal verschuldigd door 2 derde verkrijgers"), 8);
}

// A blended family with claim interest above 6 %: the second death lists each child with what it acquires there,
// the child of the first to die alone with its excess interest, and the children's total is what they pay.
TEST_F(ReportSectionTest, BlendedFamilyListsEachChildAtTheSecondDeath)
{
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    // Claim interest of 8 % with interest type "s" creates excess interest at the second death.
    // The asserts make sure the case really has it.
    data.Scenarios[1].RentePercVorderingKinderen = 8.0L;
    data.Scenarios[1].RenteSoort = "s";
    data.Kinderen[1].Naam = "Anna";
    data.Kinderen[2].Naam = "Bert";
    data.Kinderen[3].Naam = "Carl";
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    const auto lines = Run(10);
    // Trimmed formatting, so a figure is found regardless of the padding the report puts in front
    // of it.
    const auto Dotted = [](std::int64_t v) { return Trim(FormatThousands64(v, 9)); };
    const TScenarioHelft& two = data.ScenarioResultaten[1].Ovl2;
    ASSERT_GT(two.RenteBovenmatigPerKind, 0);
    ASSERT_GT(two.BelastingKind[3], 0);
    // The second death's lines, from the excess interest on.
    const auto excess = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Fictie bovenmatige rente per kind") != std::string::npos;
    });
    ASSERT_NE(excess, lines.end());
    EXPECT_NE(excess->find(Dotted(two.RenteBovenmatigPerKind)), std::string::npos) << *excess;
    const std::vector<std::string> second(excess, lines.end());
    const std::string third = LineWith(second, "Verkrijging en erfbelasting Carl");
    EXPECT_NE(third.find(Dotted(two.ErfenisPerKind[3])), std::string::npos) << third;
    EXPECT_NE(third.find(Dotted(two.BelastingKind[3])), std::string::npos) << third;
    // Carl, the third child, acquires exactly the excess interest per child at the second death.
    EXPECT_EQ(two.ErfenisPerKind[3], two.RenteBovenmatigPerKind);
    const std::string total = LineWith(second, "Erfbelasting totaal kinderen (3)");
    // The children's total must be the sum of the three children's own taxes, and that total is
    // what the line prints.
    EXPECT_EQ(two.BelastingKinderen, two.BelastingKind[1] + two.BelastingKind[2] + two.BelastingKind[3]);
    EXPECT_NE(total.find(Dotted(two.BelastingKinderen)), std::string::npos) << total;
}

// The two-stage testament without children of the survivor: the second stage's tax has lines of its own, the
// State's part its amount, and the total is the two together.
TEST_F(ReportSectionTest, TwoStageWithoutSurvivorsChildrenShowsTheStageAndTheState)
{
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    for (int c = 1; c <= 3; ++c)
        data.Kinderen[c].ErftVan = 1;
    // A name with brackets and a plus sign must appear unchanged inside the branch line's text.
    data.Kinderen[1].Naam = "Anna (+)";
    // Letter "T" with the fraction 1/2 makes scenario 6 the two-stage testament. The asserts
    // require tax for the children and for child 1's branch.
    data.Scenarios[6].TestamentLetter = "T";
    data.Scenarios[6].ErfdeelLLTeller = 1;
    data.Scenarios[6].ErfdeelLLNoemer = 2;
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    const auto lines = Run(10);
    const auto Dotted = [](std::int64_t v) { return Trim(FormatThousands64(v, 9)); };
    const TScenarioHelft& two = data.ScenarioResultaten[6].Ovl2;
    ASSERT_GT(two.BelastingKinderen, 0);
    ASSERT_GT(two.TakBelasting[1], 0);
    const auto from = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("S C E N A R I O    6") != std::string::npos;
    });
    ASSERT_NE(from, lines.end());
    // Searches start at scenario 6's heading, so lines of earlier scenarios cannot match.
    const std::vector<std::string> six(from, lines.end());
    const auto stage = std::find_if(six.begin(), six.end(), [](const std::string& l) {
        return l.find("Erfbelasting tweede fase kinderen (2)") != std::string::npos;
    });
    ASSERT_NE(stage, six.end());
    EXPECT_NE(stage->find(Dotted(two.BelastingKinderen)), std::string::npos) << *stage;
    const std::string branch = LineWith({stage, six.end()}, "Erfbelasting kleinkinderen van Anna (+) (2)");
    EXPECT_NE(branch.find(Dotted(two.TakBelasting[1])), std::string::npos) << branch;
    // The State's part is the total inheritance tax minus the children's and grandchildren's tax.
    // It must equal the second-death assets, floored at 0.
    const std::int64_t state = std::int64_t{two.Erfbelasting} - two.BelastingKinderen - two.BelastingKleinkinderen;
    EXPECT_EQ(state, std::max(0, data.Scenarios[6].BezitOvl2.get()));
    const auto atState = std::find_if(
        six.begin(), six.end(), [](const std::string& l) { return l.find("Vervalt aan Staat") != std::string::npos; });
    ASSERT_NE(atState, six.end());
    EXPECT_NE(atState->find(Dotted(state)), std::string::npos) << *atState;
    const std::vector<std::string> after(atState, six.end());
    // The total line searched for comes after the State's line and carries the overall inheritance
    // tax.
    EXPECT_NE(LineWith(after, "Totaal verschuldigd").find(Dotted(two.Erfbelasting)), std::string::npos);
}

TEST_F(ReportSectionTest, TwoStageTestamentWithSurvivorsFraction)
{
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    data.Scenarios[2].TestamentLetter = "T";
    data.Scenarios[2].ErfdeelLLTeller = 1;
    data.Scenarios[2].ErfdeelLLNoemer = 2;
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    ReportBuilder().ScenarioSelection = "2";
    const auto lines = Run(10);
    const TScenarioResultaat& SR = data.ScenarioResultaten[2];
    // The letter "T" with a fraction must yield testament code 6, or the figures below would not
    // apply.
    ASSERT_EQ(data.Scenarios[2].TestamentCode, 6);
    const std::int32_t n1 = data.Uitgangssituatie.KinderenOvl1;
    ASSERT_GT(n1, 0);
    // g is the survivor's acquisition spread over the first-to-die's children, truncated. Example:
    // 300,000 over 3 children gives 100,000.
    const std::int32_t g = TruncAmount(static_cast<Ext>(SR.Ovl1.VerkrijgingLL) / n1);
    // sum is what each child gets over both stages. Only g's share of the tax on sum, g / sum × t,
    // is attributed to the second stage. Example: 100,000 of 150,000 with a tax of 20,000 gives
    // 13,333. A zero sum gives 0 without dividing.
    const std::int32_t sum = SR.Ovl1.VerkrijgingPerKind + g;
    const std::int32_t t = Calc().ChildTax(2, sum);
    const std::int32_t u = sum != 0 ? TruncAmount(static_cast<Ext>(g) / sum * t) : 0;
    const auto amount = [](std::int64_t v) { return FormatThousands64(v, 9); };
    // The second stage each child of the first to die acquires, with the part of the tax on both stages that falls
    // on it.
    const std::string stage = LineWith(lines, "Tweede fase en erfbelasting per kind");
    EXPECT_NE(stage.find(amount(g)), std::string::npos) << stage;
    EXPECT_NE(stage.find(amount(u)), std::string::npos) << stage;
    // The children's total is the calculation's; each child's own line adds up to it where the record tells the
    // children apart, otherwise one line gives the tax of a child who acquires both.
    const auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Verkrijging en erfbelasting bij tweede overlijden") != std::string::npos;
    });
    ASSERT_NE(at, lines.end());
    const std::vector<std::string> second(at, lines.end());
    const std::string total = LineWith(second, "Erfbelasting totaal kinderen (");
    EXPECT_NE(total.find(amount(SR.Ovl2.BelastingKinderen)), std::string::npos) << total;
    // Gives per child whether it is taxed at the second death and for how much. known says whether
    // the record tells the children apart.
    const DeathChildFigures children = ChildrenAtDeath(data, Calc().Parameters(), 2, 2);
    // The calculation taxes each child on what that child acquires, so the record tells the children apart.
    EXPECT_TRUE(children.known);
    if (children.known) {
        for (int c = 1; c <= kChildren; ++c)
            if (children.taxed[static_cast<std::size_t>(c)]) {
                // The sample's children have no names: a line names such a child by its number.
                const std::string name = Trim(data.Kinderen[c].Naam.str());
                const std::string own = LineWith(second, "Verkrijging en erfbelasting " +
                                                             (name.empty() ? "kind " + std::to_string(c) : name));
                EXPECT_NE(own.find(amount(children.tax[static_cast<std::size_t>(c)])), std::string::npos) << own;
            }
    } else {
        // Without per-child figures, one line gives the tax per child who acquires both stages.
        const std::string each = LineWith(second, "Erfbelasting per kind");
        EXPECT_NE(each.find(amount(SR.Ovl2.ErfbelastingPerKind)), std::string::npos) << each;
    }
}

TEST_F(ReportSectionTest, TwoStageTestamentWithOnlyTheSurvivorsChildren)
{
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    // Parent 2 dies first. With every child inheriting only through parent 1, the first to die has
    // no children, as the first check confirms.
    data.Kar1[kar1::WieEerst] = "2";
    for (int c = 1; c <= 3; ++c)
        data.Kinderen[c].ErftVan = 1; // children of parent 1, the survivor
    // Every scenario uses the two-stage testament, yet all eight still print their pages.
    for (int s = 1; s <= kScenarios; ++s)
        data.Scenarios[s].TestamentLetter = "T";
    data.Scenarios[1].ErfdeelLLTeller = 1;
    data.Scenarios[1].ErfdeelLLNoemer = 2;
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    const auto lines = Run(10);
    EXPECT_EQ(data.Uitgangssituatie.KinderenOvl1, 0);
    EXPECT_EQ(Count(lines, "S C E N A R I O"), 8);
    // Without children of the first to die there is no second stage to pass.
    EXPECT_FALSE(Has(lines, "Tweede fase"));
}

TEST_F(ReportSectionTest, ShortOrEmptyDatesAndTextsPrintWithoutFailing)
{
    LoadSample();
    // A two-character date, empty dates and a one-character birth date go through every section;
    // only the absence of a throw is checked.
    data.Str40[str40::Berekeningsdatum] = "01";
    data.Str40[str40::GebDatumOuder1] = "";
    data.Uitgangssituatie.Berekeningsdatum = "";
    data.Kinderen[2].GebDatum = "1";
    for (int section = 1; section <= 11; ++section)
        EXPECT_NO_THROW(Run(section)) << section;
}

// --- Whole sections ---

// A run prints the fiscal parameters and the life-table year of the context its case was computed in: the same
// computed record prints the same lines while the context it was copied from has another tax year.
TEST_F(ReportSectionTest, AComputedRecordPrintsTheSameWhicheverYearTheProgramHas)
{
    LoadSample();
    NameSample();
    data.Kinderen[1].Kleinkinderen = 2;
    data.Getallen[getal::IkOpaAantalKleinkinderen] = 3;
    data.Getallen[getal::IkOpaBezitGrootouder] = 900000;
    // The record and the context are copied, and the run is built from the copies. Later changes
    // to m_context cannot reach the run.
    const auto computed = std::make_unique<TMvarsData>(data);
    const auto context = std::make_unique<CalcContext>(m_context);
    RecalcCase(*computed, *context, ClaimRates::Derive);
    CalcScenarios(*computed, *context);
    const ReportRun run = ReportRunOf(*computed, *context);
    std::vector<std::vector<std::string>> first;
    for (int section = 1; section <= 11; ++section) {
        m_log->pages = {{}};
        ASSERT_TRUE(RunSection(PrintEngine(), run, section));
        first.push_back(Lines());
    }
    // Loading another fiscal year into the program's context changes its child exemption, which
    // the assert confirms. The lines must still match the first pass.
    LoadFiscalYear(m_context.fiscal, 2012);
    ASSERT_NE(m_context.fiscal.params.childExemption, context->fiscal.params.childExemption);
    for (int section = 1; section <= 11; ++section) {
        SCOPED_TRACE(section);
        m_log->pages = {{}};
        ASSERT_TRUE(RunSection(PrintEngine(), run, section));
        EXPECT_EQ(Lines(), first[static_cast<std::size_t>(section - 1)]);
    }
}

// A run is a value: on an engine of its own a computed record prints the same lines as on the program's engine, with
// the same builder settings, and the program's engine keeps its pages, layout and builder texts.
TEST_F(ReportSectionTest, AnEngineOfItsOwnPrintsTheSameLinesAndLeavesTheProgramEngineAlone)
{
    LoadSample();
    NameSample();
    const auto computed = std::make_unique<TMvarsData>(data);
    const auto context = std::make_unique<CalcContext>(m_context);
    RecalcCase(*computed, *context, ClaimRates::Derive);
    CalcScenarios(*computed, *context);
    const ReportRun run = ReportRunOf(*computed, *context);
    ReportBuilder().ScenarioSelection = "2,5";
    std::vector<std::vector<std::string>> programLines;
    for (int section = 1; section <= 11; ++section) {
        m_log->pages = {{}};
        ASSERT_TRUE(RunSection(PrintEngine(), run, section));
        programLines.push_back(Lines());
    }
    const TPrintEngine& program = PrintEngine();
    // A snapshot of the program engine's page counters, layout and builder texts, taken after the
    // program's run and compared once the private engine is done.
    const auto state = [&program] {
        const TReportBuilderState& b = program.Builder;
        return std::make_tuple(program.PagesStarted, program.PageNumber, program.PageCountOfLastRun, program.LineWidth,
                               program.AmountColumn2, b.CurrentFormSection, b.ScenarioSelection, b.ConclusionsOnly,
                               b.FirstDyingText, b.SurvivorTerm);
    };
    const auto before = state();

    TPrintEngine own;
    own.Builder.ScenarioSelection = "2,5";
    prtest::RecordingOutput::Log ownLog;
    // Output for the private engine goes to its own log. Pages of the program engine's log stay
    // untouched.
    own.Host.MakeOutput = [&ownLog](TPrintEngine&) { return std::make_unique<prtest::RecordingOutput>(ownLog); };
    // Sections run in reverse order, so any output that depended on an earlier section having run
    // would show up as a difference.
    for (int section = 11; section >= 1; --section) {
        SCOPED_TRACE(section);
        ownLog.pages = {{}};
        ASSERT_TRUE(RunSection(own, run, section));
        std::vector<std::string> lines;
        for (const auto& page : ownLog.pages)
            for (const std::string& line : page)
                lines.push_back(prtest::PlainLine(line));
        EXPECT_EQ(lines, programLines[static_cast<std::size_t>(section - 1)]);
    }
    // The private engine ends with form section 1 as its current one after section 1 ran last.
    EXPECT_EQ(own.Builder.CurrentFormSection, 1);
    EXPECT_EQ(state(), before);
}

TEST_F(ReportSectionTest, TwoRunsGiveTheSameBytes)
{
    LoadSample();
    for (int section = 1; section <= 11; ++section) {
        m_log->pages = {{}};
        // Two runs of a section must give the same raw pages, style codes included.
        ASSERT_TRUE(RunSection(section));
        const auto first = RawPages();
        m_log->pages = {{}};
        ASSERT_TRUE(RunSection(section));
        EXPECT_EQ(first, RawPages()) << section;
    }
}

TEST_F(ReportSectionTest, AmountFieldsEndInTheirColumns)
{
    for (const char* mode : {"t", "v", "n"}) {
        LoadSample(mode);
        for (int section = 1; section <= 11; ++section) {
            m_log->pages = {{}};
            ASSERT_TRUE(RunSection(section));
            // WalkLine reports columns with the indent, so it is subtracted before comparing with
            // the layout's columns.
            const int indent = Vis(PrintEngine().IndentText);
            for (const auto& page : RawPages())
                for (const std::string& raw : page) {
                    AmountEnds ends;
                    WalkLine(raw, ends);
                    for (std::size_t k = 0; k < ends.ends.size(); ++k) {
                        const int end = ends.ends[k] - indent;
                        // Growth rows print their value as plain digits ending at column 43 + 1 +
                        // 11 = 55, right after the first column. These are skipped.
                        const bool plainDigits = ends.texts[k].find('.') == std::string::npos;
                        // Growth rows show their value as plain digits in front of the percentage.
                        if (plainDigits && end == 43 + 1 + 11)
                            continue;
                        // Every other amount must end at 53, 65 or 77, each an amount column plus
                        // 11 minus 1, or at 41.
                        EXPECT_TRUE(end == 53 || end == 65 || end == 77 || end == 41)
                            << mode << " section " << section << ": " << prtest::PlainLine(raw);
                    }
                }
        }
    }
}

// A calculation that goes beyond the amounts the program holds stops its own section with the Dutch message; the
// report goes on with the next section, and the case's results stay as they were.
TEST_F(ReportSectionTest, CalculationOverflowStopsItsSectionOnly)
{
    LoadSample();
    NameSample();
    for (int i = 1; i <= kScenarios; ++i) {
        // An income of 2,000,000,000 in every scenario overflows the totals, and CalcScenarios
        // must throw for the test to mean anything.
        data.Scenarios[i].JaarInkomstenVoorOvl1 = 2000000000; // a yearly income the scenarios' totals cannot hold
        data.Scenarios[i].JaarInkomstenVoorOvl2 = 2000000000;
    }
    const auto before = std::make_unique<TMvarsData>(data);
    EXPECT_THROW(Calc().CalcScenarios(), IntOverflowError); // the precondition
    // Restores the record from before the throw, so the report runs start from the case as it was.
    data = *before;
    const auto summaryBefore = Run(aoSamenvatting);
    const std::string message =
        "Er is een rekenfout opgetreden doordat een eind- of tussenresultaat groter is dan toegestaan.";
    for (int section : {aoScenarios, aoScenarioConclusie}) {
        SCOPED_TRACE(section);
        const auto lines = Run(section);
        EXPECT_TRUE(HasExactLine(lines, message));
        EXPECT_TRUE(HasExactLine(lines, "Dit onderdeel kan daarom niet worden afgedrukt."));
        // After each failed section the summary prints the same lines as before. It also does not
        // carry the message and has more than 20 lines.
        EXPECT_EQ(Run(aoSamenvatting), summaryBefore) << "the results of before the run";
    }
    EXPECT_FALSE(HasExactLine(summaryBefore, message));
    EXPECT_GT(summaryBefore.size(), 20u);
}
