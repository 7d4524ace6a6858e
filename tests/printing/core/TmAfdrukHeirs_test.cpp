// Reports of families that are not a couple with living children: a child who died without children, a couple
// without children, a widower whose Ik-opa scenario taxes a child without grandchildren; and the lines above a total
// that hold exactly what it adds.
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
#include "tests/printing/TmAfdrukFixture.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The last amount of a report line ("€ 1.234", "€  -200.000"); 0 when it has none.
std::int64_t AmountAtEnd(const std::string& line)
{
    std::size_t end = line.find_last_of("0123456789");
    if (end == std::string::npos)
        return 0;
    std::size_t begin = end + 1;
    while (begin > 0 && (std::isdigit(static_cast<unsigned char>(line[begin - 1])) != 0 || line[begin - 1] == '.'))
        --begin;
    std::string digits;
    for (std::size_t i = begin; i <= end; ++i)
        if (line[i] != '.')
            digits += line[i];
    const bool negative = begin > 0 && line[begin - 1] == '-';
    return (negative ? -1 : 1) * std::stoll(digits);
}

// An amount as the report prints it: "74.476".
std::string Dotted(std::int64_t amount)
{
    std::string text = std::to_string(amount);
    for (auto at = static_cast<std::ptrdiff_t>(text.size()) - 3; at > 0; at -= 3)
        text.insert(static_cast<std::size_t>(at), ".");
    return text;
}

// The lines of one death's taxes: from the heading `from` up to the first line holding `to`, that line included.
std::vector<std::string> Section(const std::vector<std::string>& lines, const char* from, const char* to)
{
    std::vector<std::string> section;
    bool in = false;
    for (const std::string& line : lines) {
        if (line.find(from) != std::string::npos)
            in = true;
        if (in)
            section.push_back(line);
        if (in && line.find(to) != std::string::npos)
            break;
    }
    return section;
}

// The amounts above a section's last line in the column of its total.
std::int64_t AddedAboveTheTotal(const std::vector<std::string>& section)
{
    if (section.empty())
        return -1;
    const std::size_t column = section.back().find_last_of("0123456789");
    std::int64_t added = 0;
    for (std::size_t i = 0; i + 1 < section.size(); ++i)
        if (section[i].find_last_of("0123456789") == column && section[i].find("€") != std::string::npos)
            added += AmountAtEnd(section[i]);
    return added;
}

} // namespace

class ReportHeirsTest : public ReportBuilderTest
{
protected:
    void Compute()
    {
        Calc().RecalcCase(ClaimRates::Derive);
        Calc().CalcScenarios();
    }

    // A parent alone, born 1946, calculated on 1 July 2022, community of property, parent 1 first.
    void LoadParent1(const char* name, const char* gender)
    {
        data.Str40[str40::NaamOuder1] = name;
        data.Str40[str40::GebDatumOuder1] = "01011946";
        data.Str40[str40::GeslachtOuder1] = gender;
        data.Str40[str40::Berekeningsdatum] = "01072022";
        data.Str40[str40::Sterftetafel] = "b";
        data.Kar1[kar1::Huwelijksregime] = "g";
        data.Kar1[kar1::WieEerst] = "1";
    }
    void AddParent2(const char* name, const char* gender)
    {
        data.Str40[str40::NaamOuder2] = name;
        data.Str40[str40::GebDatumOuder2] = "01011948";
        data.Str40[str40::GeslachtOuder2] = gender;
    }
    // Willem and Wilma, without children or assets yet.
    void LoadCouple()
    {
        LoadParent1("Willem", "m");
        AddParent2("Wilma", "v");
    }

    // A couple, community of property, 2.000.000 joint, parent 1 dies first: Anna with two grandchildren and Bert,
    // who died leaving two.
    void LoadCoupleWithRepresentedChild()
    {
        LoadCouple();
        data.Kinderen[1].Naam = "Anna";
        data.Kinderen[1].GebDatum = "01011970";
        data.Kinderen[1].Kleinkinderen = 2;
        data.Kinderen[2].Naam = "Bert (+)";
        data.Kinderen[2].GebDatum = "01011972";
        data.Kinderen[2].Kleinkinderen = 2;
        data.Bezit[bgGezamenlijk][bezitrij::LiquideMiddelen].Waarde = 2000000;
    }

    // A parent alone, born 1946, 810.000 in cash, children Anna and Bert and a child who died without children.
    void LoadWidowWithChildlessDeceasedChild()
    {
        LoadParent1("Wilma", "v");
        const char* names[] = {"Anna", "Bert", "Carla (+)"};
        const char* born[] = {"01011970", "01011972", "01011975"};
        for (int c = 1; c <= 3; ++c) {
            data.Kinderen[c].Naam = names[c - 1];
            data.Kinderen[c].GebDatum = born[c - 1];
            data.Kinderen[c].ErftVan = 0;
        }
        data.Bezit[bgOuder1][bezitrij::LiquideMiddelen].Waarde = 810000;
        data.Scenarios[1].TestamentLetter = "W";
        data.Scenarios[1].Omschrijving = "Wettelijk";
    }
};

// The deceased child without children is left out in one plain line in every section that lists the children; the
// report neither counts it among the children who pay nor names a substitution by nobody.
TEST_F(ReportHeirsTest, AChildWhoDiedWithoutChildrenIsLeftOutInOneLine)
{
    LoadWidowWithChildlessDeceasedChild();
    Compute();
    ASSERT_TRUE(IsLeftOutChild(data.Kinderen[3]));
    EXPECT_EQ(HeirChildCount(data), 2);
    for (int section : {aoWettelijkeVerdeling, aoSamenvatting, aoScenarios}) {
        SCOPED_TRACE(section);
        const std::vector<std::string> lines = Run(section);
        EXPECT_EQ(Count(lines, "Carla (+) is overleden zonder kinderen en erft niet."), 1);
        EXPECT_FALSE(Has(lines, "plaatsvervulling door 0")) << LineWith(lines, "plaatsvervulling door 0");
    }
    const std::vector<std::string> scenarios = Run(aoScenarios);
    EXPECT_TRUE(Has(scenarios, "Erfbelasting totaal kinderen (2)")) << LineWith(scenarios, "Erfbelasting totaal");
    EXPECT_FALSE(Has(scenarios, "Erfbelasting totaal kinderen (3)"));
}

// A couple without children: the forms' sections and the summary say in one line that the forms do not apply and
// name no most favourable form; the print dialog's "select all" leaves them out. The scenarios still print.
TEST_F(ReportHeirsTest, ACoupleWithoutChildrenHasNoFormsToCompare)
{
    LoadSample("t");
    for (int c = 1; c <= kChildren; ++c)
        data.Kinderen[c] = TKindRecord{};
    data.Uitgangssituatie.AantalVerkrijgers = 1;
    Compute();
    ASSERT_FALSE(FormsApply(data));
    for (int section = aoWettelijkeVerdeling; section <= aoSamenvatting; ++section) {
        SCOPED_TRACE(section);
        const std::vector<std::string> lines = Run(section);
        EXPECT_TRUE(Has(lines, "Zonder kinderen zijn de testamentvormen niet van toepassing;"));
        EXPECT_FALSE(Has(lines, "Gunstigste variant")) << LineWith(lines, "Gunstigste variant");
        EXPECT_FALSE(Has(lines, "Aantal kinderen = 0")) << LineWith(lines, "Aantal kinderen =");
        EXPECT_FALSE(SectionApplies(data, section));
    }
    for (int section : {aoIkOpa, aoScenarios, aoScenarioConclusie})
        EXPECT_TRUE(SectionApplies(data, section)) << section;
    EXPECT_TRUE(Has(Run(aoScenarios), "S C E N A R I O    1"));

    // With one child again, the forms apply and the summary names its most favourable form.
    data.Kinderen[1].GebDatum = "01011980";
    Compute();
    EXPECT_TRUE(SectionApplies(data, aoSamenvatting));
    EXPECT_TRUE(Has(Run(aoSamenvatting), "Gunstigste variant"));
}

// Scenario Ik-opa for a widower whose second child has no grandchildren: that child's tax has its own lines, and
// the children's lines add up to the children's total.
TEST_F(ReportHeirsTest, TheIkOpaScenarioListsEveryChildWhoseTaxItCounts)
{
    LoadParent1("Willem", "m");
    data.Kinderen[1].Naam = "Anna";
    data.Kinderen[1].GebDatum = "01011970";
    data.Kinderen[1].Kleinkinderen = 2;
    data.Kinderen[2].Naam = "Bram";
    data.Kinderen[2].GebDatum = "01011972";
    data.Bezit[bgOuder1][bezitrij::LiquideMiddelen].Waarde = 300000;
    data.Scenarios[1].TestamentLetter = "P";
    Compute();
    const std::vector<std::string> lines = Run(aoScenarios);
    EXPECT_TRUE(Has(lines, "Bram (geen kleinkinderen)"));
    std::int64_t listed = 0;
    std::int64_t total = -1;
    bool inFirstDeath = false;
    for (const std::string& line : lines) {
        if (line.find("Verkrijging en erfbelasting bij eerste overlijden") != std::string::npos)
            inFirstDeath = true;
        if (!inFirstDeath)
            continue;
        if (line.find("Erfbelasting totaal kinderen (") != std::string::npos) {
            EXPECT_NE(line.find("(2)"), std::string::npos) << line;
            total = AmountAtEnd(line);
            break;
        }
        // A child's own tax line: "Erfbelasting" and its amount, nothing more.
        const std::size_t start = line.find_first_not_of(' ');
        const std::size_t euro = line.find("€");
        if (start != std::string::npos && euro != std::string::npos && line.compare(start, 12, "Erfbelasting") == 0 &&
            line.find_first_not_of(' ', start + 12) == euro)
            listed += AmountAtEnd(line);
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(listed, total);
    EXPECT_EQ(total, data.ScenarioResultaten[1].Ovl1.BelastingKinderen.get());
}

// Every asset row prints its amount the one way, and the values of an enterprise that lead to its conserved value
// stand apart from the items the group's total adds.
TEST_F(ReportHeirsTest, AssetRowsAddUpToTheirTotalInOneFormat)
{
    LoadSample("t");
    data.Bezit[bgGezamenlijk][bezitrij::LiquidatiewaardeOV].Waarde = 80000;
    Compute();
    const std::vector<std::string> lines = Run(aoWettelijkeVerdeling);
    EXPECT_TRUE(Has(lines, "650.000  groei 2,50%")) << LineWith(lines, "Eigen woning");
    EXPECT_FALSE(Has(lines, "650000"));
    std::size_t at = 0;
    while (at < lines.size() && lines[at].find("Gezamenlijk vermogen") == std::string::npos)
        ++at;
    ASSERT_LT(at, lines.size());
    std::int64_t sum = 0;
    bool apart = false;
    bool sawApart = false;
    for (++at; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (line.find("+ ---") != std::string::npos)
            break;
        if (line.find("Ter informatie, niet opgeteld:") != std::string::npos) {
            apart = sawApart = true;
            continue;
        }
        if (line.find_first_not_of(' ') == std::string::npos) {
            apart = false;
            continue;
        }
        if (!apart)
            sum += AmountAtEnd(line.substr(0, line.find("groei")));
        else
            EXPECT_NE(line.find("Liquidatiewaarde OV"), std::string::npos) << line;
    }
    ASSERT_LT(at + 1, lines.size());
    EXPECT_TRUE(sawApart);
    EXPECT_EQ(AmountAtEnd(lines[at + 1]), data.Getallen[getal::WaardeGezamenlijk].get());
    EXPECT_EQ(sum, data.Getallen[getal::WaardeGezamenlijk].get());
}

// A parent alone without children: the scenario pages say why there is no tax, with no survivor who inherits all
// and no addition of nothing; the conclusions have no second-death column.
TEST_F(ReportHeirsTest, WithoutPartnerAndChildrenTheScenariosNameNoSurvivor)
{
    LoadWidowWithChildlessDeceasedChild();
    for (int c = 1; c <= kChildren; ++c)
        data.Kinderen[c] = TKindRecord{};
    Compute();
    const std::vector<std::string> lines = Run(aoScenarios);
    EXPECT_FALSE(Has(lines, "LL erft alles")) << LineWith(lines, "LL erft alles");
    EXPECT_TRUE(Has(lines, "geen erfgenaam"));
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].find("Verkrijging en erfbelasting bij eerste overlijden") != std::string::npos) {
            EXPECT_EQ(lines[i + 1].find("+ ---"), std::string::npos) << lines[i + 1];
        }
    }

    LoadWidowWithChildlessDeceasedChild();
    Compute();
    const std::vector<std::string> conclusions = Run(aoScenarioConclusie);
    const std::string line = LineWith(conclusions, "Verschuldigde successiebelasting");
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.find("€"), line.rfind("€")) << line;
}

// The two-stage will with a represented child: at the second death Bert's branch stands in one line of its own,
// the grandchildren's figures once, and the amounts in the total's column add up to it.
TEST_F(ReportHeirsTest, ARepresentedBranchStandsOnceAboveTheTotalItAddsTo)
{
    LoadCouple();
    data.Kinderen[1].Naam = "Anna";
    data.Kinderen[1].GebDatum = "01011970";
    data.Kinderen[2].Naam = "Bert (+)";
    data.Kinderen[2].GebDatum = "01011972";
    data.Kinderen[2].Kleinkinderen = 2;
    data.Bezit[bgGezamenlijk][bezitrij::LiquideMiddelen].Waarde = 1000000;
    data.Scenarios[1].TestamentLetter = "T";
    Compute();
    const TScenarioHelft& second = data.ScenarioResultaten[1].Ovl2;
    ASSERT_EQ(second.TakKleinkinderen[2], 2);
    const std::vector<std::string> lines = Run(aoScenarios);
    EXPECT_FALSE(Has(lines, "plaatsvervullende kleinkinderen")) << LineWith(lines, "plaatsvervullende");
    std::vector<std::string> section;
    bool in = false;
    for (const std::string& line : lines) {
        if (line.find("Verkrijging en erfbelasting bij tweede overlijden") != std::string::npos)
            in = true;
        if (in)
            section.push_back(line);
        if (in && line.find("Totaal verschuldigd") != std::string::npos)
            break;
    }
    ASSERT_FALSE(section.empty());
    const std::string& totalLine = section.back();
    const std::int64_t total = AmountAtEnd(totalLine);
    EXPECT_EQ(total, second.Erfbelasting.get());
    const std::size_t column = totalLine.find_last_of("0123456789");
    std::int64_t added = 0;
    int branchLines = 0;
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        const std::string& line = section[i];
        if (line.find("Erfbelasting kleinkinderen van Bert (+) (2)") != std::string::npos)
            ++branchLines;
        if (line.find_last_of("0123456789") == column && line.find("€") != std::string::npos)
            added += AmountAtEnd(line);
    }
    EXPECT_EQ(branchLines, 1);
    EXPECT_EQ(added, total);
    EXPECT_EQ(Count(section, Dotted(second.TakBelasting[2])), 1) << Dotted(second.TakBelasting[2]);
}

// Legacies per grandchild above what the first to die leaves are cut to it, and the scenario says so in one line:
// 200.000 joint, the first to die's 100.000 shared by four legacies of 50.000 becomes 25.000 each.
TEST_F(ReportHeirsTest, LegaciesAboveTheInheritanceAreCutInOneLine)
{
    LoadWidowWithChildlessDeceasedChild();
    AddParent2("Piet", "m");
    data.Kinderen[1].Kleinkinderen = 2;
    data.Kinderen[2].Kleinkinderen = 2;
    data.Bezit[bgOuder1][bezitrij::LiquideMiddelen].Waarde = 0;
    data.Bezit[bgGezamenlijk][bezitrij::LiquideMiddelen].Waarde = 200000;
    data.Scenarios[1].LegaatKleinkinderenOvl1 = 50000;
    data.Scenarios[1].LegaatTlvOvl1 = "n";
    Compute();
    const std::vector<std::string> lines = Run(aoScenarios);
    int cut = 0;
    for (const std::string& line : lines) {
        if (line.find("legaten beperkt tot de erfenis: € 25.000 per kleinkind") != std::string::npos)
            ++cut;
        if (line.find("Legaat aan kleinkinderen (4)") != std::string::npos) {
            EXPECT_EQ(AmountAtEnd(line), 100000) << line;
        }
    }
    EXPECT_EQ(cut, 1);
}

// At the second death the legacies go to the grandchildren of the survivor's heirs only, as far as the estate
// reaches: the report prints what they receive, counted as the calculation counts them. Anna (joint) has two
// grandchildren, Bert (parent 1's alone, who dies first) three, who inherit nothing from parent 2.
TEST_F(ReportHeirsTest, SecondDeathLegaciesAreWhatTheLegateesReceive)
{
    const auto load = [this](std::int32_t legacy, const char* borneBy) {
        data = TMvarsData{};
        InitRecordDefaults();
        LoadCoupleWithRepresentedChild();
        data.Kinderen[2].Naam = "Bert";
        data.Kinderen[2].ErftVan = 1;
        data.Kinderen[2].Kleinkinderen = 3;
        data.Scenarios[1].TestamentLetter = "W";
        data.Scenarios[1].LegaatKleinkinderenOvl2 = legacy;
        data.Scenarios[1].LegaatTlvOvl2 = borneBy;
        Compute();
    };
    load(0, "n");
    const std::int32_t estate = data.Scenarios[1].BezitOvl2.get();
    ASSERT_GT(estate, 1000000);

    for (const std::int32_t legacy : {50000, 5000000}) {
        SCOPED_TRACE(legacy);
        load(legacy, "n");
        const std::int32_t paid = data.ScenarioResultaten[1].Ovl2.LegaatKleinkind.get();
        EXPECT_EQ(paid, std::min(legacy, estate / 2));
        // The heirs and the two legatees together receive the estate.
        EXPECT_EQ(data.Scenarios[1].BezitOvl2.get() + 2 * paid, estate);
        const std::vector<std::string> lines = Run(aoScenarios);
        EXPECT_EQ(Count(lines, "Legaten tlv erfenis aan kleinkinderen (2)"), 1)
            << LineWith(lines, "Legaten tlv erfenis aan kleinkinderen");
        EXPECT_EQ(AmountAtEnd(LineWith(lines, "Legaten tlv erfenis aan kleinkinderen")), 2 * paid);
        EXPECT_EQ(Count(lines, "legaten beperkt tot de erfenis: € " + Dotted(paid) + " per kleinkind"),
                  paid < legacy ? 1 : 0);
        EXPECT_EQ(Count(lines, "Erfbelasting totaal kleinkinderen (2)"), 1);
        EXPECT_NE(LineWith(lines, "Erfbelasting totaal kleinkinderen (2)").find(Dotted(paid)), std::string::npos)
            << LineWith(lines, "Erfbelasting totaal kleinkinderen (2)");
    }

    // Borne by the children: Anna's share pays her two grandchildren, Bert inherits nothing to pay from.
    load(50000, "k");
    EXPECT_EQ(data.ScenarioResultaten[1].Ovl2.LegatenTlvKinderen.get(), 100000);
    EXPECT_EQ(AmountAtEnd(LineWith(Run(aoScenarios), "Legaten aan kleinkinderen tlv kinderen")), 100000);
}

// A parent alone without children whose estate goes to two other acquirers: the scenario names them and their tax
// stands above the total, which it makes up.
TEST_F(ReportHeirsTest, WithoutPartnerAndChildrenTheOtherAcquirersInheritAndPay)
{
    LoadWidowWithChildlessDeceasedChild();
    for (int c = 1; c <= kChildren; ++c)
        data.Kinderen[c] = TKindRecord{};
    data.Bezit[bgOuder1][bezitrij::LiquideMiddelen].Waarde = 1000000;
    data.Uitgangssituatie.AantalVerkrijgers = 2;
    Compute();
    ASSERT_EQ(data.ScenarioResultaten[1].Ovl1.Erfbelasting, 372094);
    const std::vector<std::string> lines = Run(aoScenarios);
    EXPECT_FALSE(Has(lines, "geen erfgenaam"));
    EXPECT_TRUE(Has(lines, "de erfenis gaat naar 2 derde verkrijgers"));
    EXPECT_EQ(AmountAtEnd(LineWith(lines, "Erfbelasting 2 derde verkrijgers")), 372094);
    EXPECT_EQ(AmountAtEnd(LineWith(lines, "Totaal erfbelasting bij eerste overlijden")), 372094);
    // How many, what each acquires and what each pays.
    const std::string each = LineWith(lines, "Verkrijging en belasting per derde");
    EXPECT_NE(each.find("500.000"), std::string::npos) << each;
    EXPECT_EQ(AmountAtEnd(each), 186047);
}

// A widow's scenarios under W, Z and O print no line about a partner: no claims on a survivor, no usufruct, no
// statutory interest; and no child's exemption stands under a child who acquires nothing.
TEST_F(ReportHeirsTest, AWidowsScenariosPrintNoPartnersLines)
{
    LoadParent1("Wilma", "v");
    const char* names[] = {"Kees", "Lies", "Mark"};
    const std::int32_t grandchildren[] = {2, 0, 3};
    for (int c = 1; c <= 3; ++c) {
        data.Kinderen[c].Naam = names[c - 1];
        data.Kinderen[c].GebDatum = "01011972";
        data.Kinderen[c].Kleinkinderen = grandchildren[c - 1];
    }
    data.Bezit[bgOuder1][bezitrij::LiquideMiddelen].Waarde = 2000000;
    const char* letters[] = {"W", "Z", "O", "P"};
    for (int s = 1; s <= 4; ++s) {
        data.Scenarios[s].TestamentLetter = letters[s - 1];
        data.Scenarios[s].LegaatKleinkinderenOvl1 = 25000;
        data.Scenarios[s].LegaatTlvOvl1 = "k";
    }
    Compute();
    const std::vector<std::string> lines = Run(aoScenarios);
    ASSERT_TRUE(Has(lines, "S C E N A R I O    3"));
    for (const char* partner : {"Renteloze vorderingen", "Waarde overbedeling", "Fictief vruchtgebruik",
                                "Percentage wettelijke rente", "Oprenting vorderingen"})
        EXPECT_FALSE(Has(lines, partner)) << partner;
    // Every "Vrijstelling kind" follows an acquisition above nothing.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].find("Vrijstelling kind") != std::string::npos) {
            EXPECT_GT(AmountAtEnd(lines[i - 1]), 0) << lines[i - 1];
        }
    }
}

// Legacies per grandchild borne by the estate beside a represented branch: at each death the branch's grandchildren
// stand once, their legacy within what each acquires, the other grandchildren's legacies once with their own count,
// and the amounts in the total's column add up to it.
TEST_F(ReportHeirsTest, LegaciesBesideABranchStandOnceAboveTheTotal)
{
    for (const char* letter : {"W", "G", "O"}) {
        SCOPED_TRACE(letter);
        data = TMvarsData{};
        InitRecordDefaults();
        LoadCoupleWithRepresentedChild();
        data.Scenarios[1].TestamentLetter = letter;
        data.Scenarios[1].LegaatKleinkinderenOvl1 = 30000;
        data.Scenarios[1].LegaatTlvOvl1 = "n";
        data.Scenarios[1].LegaatKleinkinderenOvl2 = 20000;
        data.Scenarios[1].LegaatTlvOvl2 = "n";
        Compute();
        const std::vector<std::string> lines = Run(aoScenarios);
        for (const int death : {1, 2}) {
            SCOPED_TRACE(death);
            const TScenarioHelft& h = death == 1 ? data.ScenarioResultaten[1].Ovl1 : data.ScenarioResultaten[1].Ovl2;
            ASSERT_EQ(h.TakKleinkinderen[2], 2);
            const std::vector<std::string> section =
                death == 1 ? Section(lines, "Verkrijging en erfbelasting bij eerste overlijden",
                                     "Totaal erfbelasting bij eerste overlijden")
                           : Section(lines, "Verkrijging en erfbelasting bij tweede overlijden", "Totaal verschuldigd");
            ASSERT_FALSE(section.empty());
            EXPECT_EQ(AmountAtEnd(section.back()), h.Erfbelasting.get());
            EXPECT_EQ(AddedAboveTheTotal(section), h.Erfbelasting.get());
            EXPECT_EQ(Count(section, "Erfbelasting kleinkinderen van Bert (+) (2)"), 1);
            EXPECT_EQ(Count(section, Dotted(h.TakBelasting[2])), 1) << Dotted(h.TakBelasting[2]);
            EXPECT_EQ(Count(section, "w.o. legaat € " + Dotted(death == 1 ? 30000 : 20000)), 1);
            // Only Anna's two grandchildren have a legacy apart.
            EXPECT_EQ(Count(section, "Erfbelasting totaal kleinkinderen (2)"), 1)
                << LineWith(section, "Erfbelasting totaal kleinkinderen");
            EXPECT_EQ(Count(section, "Erfbelasting totaal kleinkinderen (4)"), 0);
        }
    }

    // Under the two-stage will Bert, a child of parent 1 alone, has his branch's second stage at parent 2's death,
    // but no legacy there: the legacies go to Anna's two grandchildren.
    data = TMvarsData{};
    InitRecordDefaults();
    LoadCoupleWithRepresentedChild();
    data.Kinderen[2].ErftVan = 1;
    data.Scenarios[1].TestamentLetter = "T";
    data.Scenarios[1].ErfdeelLLTeller = 1;
    data.Scenarios[1].ErfdeelLLNoemer = 2;
    data.Scenarios[1].LegaatKleinkinderenOvl2 = 20000;
    data.Scenarios[1].LegaatTlvOvl2 = "n";
    Compute();
    ASSERT_EQ(data.ScenarioResultaten[1].Ovl2.TakKleinkinderen[2], 2);
    const std::vector<std::string> section =
        Section(Run(aoScenarios), "Verkrijging en erfbelasting bij tweede overlijden", "Totaal verschuldigd");
    EXPECT_EQ(Count(section, "Erfbelasting totaal kleinkinderen (2)"), 1)
        << LineWith(section, "Erfbelasting totaal kleinkinderen");
    EXPECT_EQ(AddedAboveTheTotal(section), data.ScenarioResultaten[1].Ovl2.Erfbelasting.get());
}

// Under the Ik-opa testament only the children and branches of the one who dies count at the first death: Carla,
// a child of parent 2 alone with two grandchildren, has no lines there, and the grandchildren's lines add up to the
// total of all grandchildren.
TEST_F(ReportHeirsTest, TheIkOpaFirstDeathNamesOnlyTheChildrenOfTheOneWhoDies)
{
    LoadCoupleWithRepresentedChild();
    data.Kinderen[3].Naam = "Carla";
    data.Kinderen[3].GebDatum = "01011974";
    data.Kinderen[3].Kleinkinderen = 2;
    data.Kinderen[3].ErftVan = 2;
    data.Scenarios[1].TestamentLetter = "P";
    Compute();
    const std::vector<std::string> section = Section(
        Run(aoScenarios), "Verkrijging en erfbelasting bij eerste overlijden", "Erfbelasting alle kleinkinderen");
    ASSERT_FALSE(section.empty());
    EXPECT_FALSE(Has(section, "Carla")) << LineWith(section, "Carla");
    EXPECT_TRUE(Has(section, "Anna"));
    EXPECT_TRUE(Has(section, "Bert (+)"));
    std::int64_t branches = 0;
    for (const std::string& line : section)
        if (line.find("Erfbelasting totaal kleinkinderen (") != std::string::npos)
            branches += AmountAtEnd(line);
    EXPECT_EQ(branches, AmountAtEnd(section.back()));
    EXPECT_EQ(AmountAtEnd(section.back()), data.IkOpaRegels[1][0][ikopa::Totaal]);
}

// A first to die with more debts than assets (prenuptial: 100.000 against 250.000 of debts, the partner's own
// 300.000) leaves nothing under every letter: no amount of the scenarios is below zero but the debts themselves,
// no share of tax reads 100 %, and the survivor's 300.000 is taxed alike at the second death whatever the will.
TEST_F(ReportHeirsTest, AnInsolventFirstToDieShowsNothingBelowZeroUnderEveryLetter)
{
    LoadWidowWithChildlessDeceasedChild();
    AddParent2("Piet", "m");
    data.Kar1[kar1::Huwelijksregime] = "h";
    data.Kinderen[1].Kleinkinderen = 1;
    data.Kinderen[3] = TKindRecord{};
    data.Bezit[bgOuder1][bezitrij::LiquideMiddelen].Waarde = 100000;
    data.Bezit[bgOuder1][bezitrij::OverigeSchulden].Waarde = 250000;
    data.Bezit[bgOuder2][bezitrij::LiquideMiddelen].Waarde = 300000;
    const char* letters = "WZOTGVIP";
    for (int s = 1; s <= kScenarios; ++s) {
        data.Scenarios[s].TestamentLetter = std::string(1, letters[s - 1]).c_str();
        data.Scenarios[s].Omschrijving = ("Scenario " + std::string(1, letters[s - 1])).c_str();
        data.Scenarios[s].LegaatKleinkinderenOvl1 = 10000;
        data.Scenarios[s].LegaatTlvOvl1 = "n";
    }
    Compute();
    ASSERT_LT(data.Scenarios[1].ErfenisOvl1, 0);
    for (int s = 1; s <= kScenarios; ++s)
        EXPECT_EQ(data.ScenarioResultaten[s].Ovl2.Erfbelasting, data.ScenarioResultaten[1].Ovl2.Erfbelasting)
            << letters[s - 1];
    const std::vector<std::string> lines = Run(aoScenarios);
    // What is left, acquired, owed and taxed; the assets and debts themselves stand as entered.
    int checked = 0;
    for (const std::string& line : lines)
        for (const char* name : {"Erfenis", "erfenis", "Verkrijging", "Legaat", "rfbelasting", "Vordering", "Erfdeel"})
            if (line.find(name) != std::string::npos) {
                EXPECT_GE(AmountAtEnd(line), 0) << line;
                ++checked;
                break;
            }
    EXPECT_GT(checked, 8 * 5);
    EXPECT_EQ(AmountAtEnd(LineWith(lines, "Erfenis bij eerste overlijden")), 0);
    const std::vector<std::string> conclusions = Run(aoScenarioConclusie);
    EXPECT_FALSE(Has(conclusions, "100,000")) << LineWith(conclusions, "100,000");
    for (const std::string& line : conclusions)
        if (line.find("rfbelasting") != std::string::npos) {
            EXPECT_GE(AmountAtEnd(line), 0) << line;
        }
}

// Whether a row is a child, and whether and through whom it inherits, is read one way: for every shape of a row
// (a birth date or none, "(+)" or not, no, one or two grandchildren) the heir rule, the grandchild count, the
// substitution table and the report's child lines agree. A row without a birth date is no child, whatever it holds.
TEST_F(ReportHeirsTest, EveryShapeOfAChildRowIsReadAlikeByTheCalculationAndTheReport)
{
    for (const bool born : {true, false})
        for (const bool deceased : {false, true})
            for (const std::int32_t grandchildren : {0, 1, 2}) {
                const std::string name = deceased ? "Bert (+)" : "Bert";
                SCOPED_TRACE(name + (born ? " born" : " no birth date") + ", grandchildren " +
                             std::to_string(grandchildren));
                data = TMvarsData{};
                InitRecordDefaults();
                ReportBuilder() = TReportBuilderState{};
                LoadWidowWithChildlessDeceasedChild();
                data.Kinderen[2].Naam = name.c_str();
                data.Kinderen[2].GebDatum = born ? "01011972" : "";
                data.Kinderen[2].Kleinkinderen = grandchildren;
                data.Kinderen[3] = TKindRecord{};
                data.Scenarios[1].LegaatKleinkinderenOvl1 = 10000;
                data.Scenarios[1].LegaatTlvOvl1 = "n";
                data.Scenarios[2].TestamentLetter = "P";
                Compute();

                const bool substituted = born && deceased && grandchildren > 0;
                const bool leftOut = born && deceased && grandchildren == 0;
                const std::int32_t counted = born ? grandchildren : 0;
                EXPECT_EQ(ChildExists(data.Kinderen[2]), born);
                EXPECT_EQ(IsChildHeir(data, 2), born && !leftOut);
                EXPECT_EQ(IsLeftOutChild(data.Kinderen[2]), leftOut);
                EXPECT_EQ(HeirChildCount(data), born && !leftOut ? 2 : 1);
                EXPECT_EQ(GrandchildCount(data, 2), counted);
                EXPECT_EQ(GrandchildCount(data, 0), counted);
                EXPECT_EQ(data.Plaatsvervulling[2], substituted ? grandchildren : 0);
                EXPECT_EQ(data.Plaatsvervulling[plaats::Kinderen], substituted ? 1 : 0);
                EXPECT_EQ(data.Plaatsvervulling[plaats::Kleinkinderen], substituted ? grandchildren : 0);

                const std::vector<std::string> scenarios = Run(aoScenarios);
                const std::vector<std::string> division = Run(aoWettelijkeVerdeling);
                for (const std::vector<std::string>* lines : {&scenarios, &division}) {
                    EXPECT_EQ(Has(*lines, "Bert"), born) << LineWith(*lines, "Bert");
                    EXPECT_EQ(Has(*lines, "Bert (+) is overleden zonder kinderen en erft niet."), leftOut);
                    EXPECT_EQ(Has(*lines, grandchildren == 1 ? "(heeft 1 kind)" : "(heeft 2 kinderen)"),
                              born && grandchildren > 0);
                }
                EXPECT_EQ(Has(scenarios, "(plaatsvervulling door " + std::to_string(grandchildren) + " kleinkinderen)"),
                          substituted);
                EXPECT_TRUE(Has(scenarios, "Legaat aan kleinkinderen (" + std::to_string(counted) + ")"))
                    << LineWith(scenarios, "Legaat aan kleinkinderen");
            }
}
