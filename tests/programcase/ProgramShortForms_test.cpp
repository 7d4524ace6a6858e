// The program's short forms: the figures of the current context's year by the names the pages and tools read them.
#include "programcase/ProgramCase.h"

#include "casecalc/CaseFields.h"
#include "tests/casecalc/casefixture.h"

using ProgramFiscalYear = CaseTest;

// Inside its scope, ScopedFiscalYear makes 2013 the current year, with a bracket limit of 118254.
// When it ends, the fixture's year 2022 and its limit of 130425 come back.
TEST_F(ProgramFiscalYear, ScopedYearRestoresTheStateItFound)
{
    {
        ScopedFiscalYear tool(2013);
        EXPECT_EQ(FiscalParameters().bracketLimit, 118254);
    }
    EXPECT_EQ(CurrentFiscalYear(), 2022);
    EXPECT_EQ(FiscalParameters().bracketLimit, 130425);
}

TEST(ScenarioNames, FiguresOfTheYearAndTheIndexing)
{
    // These names read the current year's figures. VrijstellingEchtgenoot instead hands out a
    // reference into the case's indexed amounts, which the address check proves.
    EXPECT_EQ(VrijstellingKind(), FiscalParameters().childExemption);
    EXPECT_EQ(LevenstafelJaar(), CurrentFiscalYear());
    EXPECT_EQ(&VrijstellingEchtgenoot(), &Mvars.GeindexeerdeBedragen[giPartnerOvl1]);
}
TEST(ScenarioNames, ToolNames)
{
    // With 2022 fixed, each tool name must equal its field of that year's parameters.
    const ScopedFiscalYear year(2022);
    EXPECT_EQ(Schijfgrens(), FiscalParameters().bracketLimit);
    EXPECT_EQ(VrijstellingPartner(), FiscalParameters().partnerExemption);
    EXPECT_EQ(VrijstellingGehandicaptKind(), FiscalParameters().disabledChildExemption);
    EXPECT_EQ(VrijstellingOverig(), FiscalParameters().otherExemption);
    EXPECT_EQ(VrijstellingOuder(), FiscalParameters().parentExemption);
}
