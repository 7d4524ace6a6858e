// The open case's owner: its revisions move with every write it is told of, an edit's roll-back moves them again,
// and within an edit of scenarios alone its recalculation keeps the case's figures as the last one left them, while
// any other edit, a day later, or a recalculation outside an edit calculates afresh.
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "programcase/ProgramCaseDocument.h"
#include "tests/casecalc/casefixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class ProgramCaseDocumentTest : public CalcTest
{
protected:
    ProgramCaseDocumentTest()
    {
        data.Str40[str40::GebDatumOuder1] = "01011955";
        data.Str40[str40::GeslachtOuder1] = "m";
        data.Str40[str40::GebDatumOuder2] = "15031960";
        data.Str40[str40::GeslachtOuder2] = "v";
        data.Str40[str40::Sterftetafel] = "b";
        data.Kar1[kar1::Huwelijksregime] = "g";
        data.Kar1[kar1::WieEerst] = "1";
        data.Bezit[bgGezamenlijk][9].Waarde = 4000000;
        document.Recalculate(ProgramCaseDocument::Skip::Never);
    }

    // The age the recalculation derives, overwritten behind the document's back: it shows whether the next
    // recalculation ran.
    void spoil() { data.LeeftijdOuder1 = -7; }
    [[nodiscard]] bool ran() const { return data.LeeftijdOuder1 != -7; }

    ProgramCaseDocument document{data, context};
};

TEST_F(ProgramCaseDocumentTest, AnEditMovesTheRevisionOfWhatItWroteAndItsRollBackMovesItAgain)
{
    const auto input = document.InputRevision();
    const auto scenarios = document.ScenarioRevision();
    {
        const auto edit = document.BeginEdit();
        edit->Writing(&data.Scenarios[1].JaarInkomstenVoorOvl1);
        edit->Writing(&data.Scenarios[2].JaarInkomstenVoorOvl1);
        data.Scenarios[1].JaarInkomstenVoorOvl1 = 52000;
        edit->Commit();
    }
    EXPECT_EQ(document.InputRevision(), input);
    EXPECT_EQ(document.ScenarioRevision(), scenarios + 1);
    {
        const auto edit = document.BeginEdit();
        edit->Writing(&data.Bezit[bgGezamenlijk][9].Waarde);
        data.Bezit[bgGezamenlijk][9].Waarde = 1;
        EXPECT_EQ(document.InputRevision(), input + 1) << "within the edit";
    }
    EXPECT_EQ(data.Bezit[bgGezamenlijk][9].Waarde.get(), 4000000) << "put back";
    EXPECT_EQ(document.InputRevision(), input + 2) << "the roll-back moves it again";
    EXPECT_EQ(document.ScenarioRevision(), scenarios + 2) << "and the scenarios' too: figures go back with it";
    int outside = 0;
    {
        const auto edit = document.BeginEdit();
        edit->Writing(&outside);
        EXPECT_FALSE(edit->Covers(&outside));
        edit->Commit();
    }
    EXPECT_EQ(document.InputRevision(), input + 2) << "a variable outside the record is not the case's";
    document.Clear();
    EXPECT_EQ(document.InputRevision(), input + 3);
    EXPECT_EQ(document.ScenarioRevision(), scenarios + 3);
}

TEST_F(ProgramCaseDocumentTest, OnlyAnEditOfScenariosAloneKeepsTheFiguresOfTheLastRecalculation)
{
    struct Case
    {
        const char* what;
        void (*write)(TMvarsData& data, CaseDocumentEdit& edit);
        bool runs;
    };
    const Case kCases[] = {
        {"a scenario's amount",
         [](TMvarsData& d, CaseDocumentEdit& e) {
             e.Writing(&d.Scenarios[1].JaarInkomstenVoorOvl1);
             d.Scenarios[1].JaarInkomstenVoorOvl1 = 52000;
         },
         false},
        {"an asset",
         [](TMvarsData& d, CaseDocumentEdit& e) {
             e.Writing(&d.Bezit[bgGezamenlijk][9].Waarde);
             d.Bezit[bgGezamenlijk][9].Waarde = 2500000;
         },
         true},
        {"a scenario and a birth date",
         [](TMvarsData& d, CaseDocumentEdit& e) {
             e.Writing(&d.Scenarios[1].JaarInkomstenVoorOvl1);
             e.Writing(&d.Str40[str40::GebDatumOuder1]);
             d.Str40[str40::GebDatumOuder1] = "01011950";
         },
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        spoil();
        const auto edit = document.BeginEdit();
        c.write(data, *edit);
        document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
        EXPECT_EQ(ran(), c.runs);
        edit->Commit();
    }
    // After an edit that ran, an edit of scenarios alone finds the case as that one left it.
    {
        const auto edit = document.BeginEdit();
        edit->Writing(&data.Scenarios[3].JaarInkomstenVoorOvl1);
        document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
        edit->Commit();
    }
    const auto fresh = std::make_unique<TMvarsData>(data);
    const auto freshContext = std::make_unique<CalcContext>(context);
    RecalcCase(*fresh, *freshContext, ClaimRates::Derive, TopUpSearchPath::Fast, ChartPoints::WhenAsked);
    EXPECT_EQ(std::memcmp(&data, fresh.get(), sizeof data), 0) << "the figures of a fresh calculation";
}

TEST_F(ProgramCaseDocumentTest, ARollBackADayLaterOrNoEditCalculatesAfresh)
{
    {
        const auto edit = document.BeginEdit();
        edit->Writing(&data.Bezit[bgGezamenlijk][9].Waarde);
        data.Bezit[bgGezamenlijk][9].Waarde = 2500000;
        document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
    }
    spoil();
    {
        const auto edit = document.BeginEdit();
        edit->Writing(&data.Scenarios[1].JaarInkomstenVoorOvl1);
        document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
        EXPECT_TRUE(ran()) << "after the roll-back of an edit that ran";
        edit->Commit();
    }
    // An edit of scenarios alone that recalculated (the inputs had moved since) and was refused: its figures went
    // back with the record, so the next one calculates again.
    document.InputsWritten();
    spoil(); // as the record put back holds it
    {
        const auto edit = document.BeginEdit();
        edit->Writing(&data.Scenarios[1].JaarInkomstenVoorOvl1);
        document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
        ASSERT_TRUE(ran());
    }
    {
        const auto edit = document.BeginEdit();
        edit->Writing(&data.Scenarios[1].JaarInkomstenVoorOvl1);
        document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
        EXPECT_TRUE(ran()) << "after a refused edit of scenarios alone that recalculated";
        edit->Commit();
    }
    spoil();
    {
        const ScopedClock later(LocalDateTime{2023, 6, 1, 9, 0, 0, 0});
        const auto edit = document.BeginEdit();
        edit->Writing(&data.Scenarios[1].JaarInkomstenVoorOvl1);
        document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
        EXPECT_TRUE(ran()) << "on another day";
        edit->Commit();
    }
    spoil();
    document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
    EXPECT_TRUE(ran()) << "outside an edit";
}

} // namespace
