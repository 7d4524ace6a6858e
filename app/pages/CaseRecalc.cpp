#include "app/pages/CaseRecalc.h"

#include "base/MessageBox.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "framework/CaseEdit.h"
#include "framework/VynFrameworkErrors.h"
#include "programcase/ProgramCaseDocument.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The edit object's transaction (framework/CaseEdit.h) as the document's: every variable the edit writes is told to
// the document's edit first, so the revision of what it wrote moves.
class DocumentEditTransaction final : public IEditTransaction
{
public:
    explicit DocumentEditTransaction(ProgramCaseDocument& document) : m_edit(document.BeginEdit()) {}
    void Commit() override { m_edit->Commit(); }
    [[nodiscard]] bool Covers(const void* address) const override { return m_edit->Covers(address); }
    void Writing(const void* address) override { m_edit->Writing(address); }

private:
    std::unique_ptr<CaseDocumentEdit> m_edit;
};

} // namespace

std::unique_ptr<IEditTransaction> BeginCaseEditTransaction(ProgramCaseDocument& document)
{
    return std::make_unique<DocumentEditTransaction>(document);
}

void ReadDocumentCase(ProgramCaseDocument& document, const std::string& baseName)
{
    try {
        document.Load(baseName, true);
    } catch (const CaseFileError& e) {
        throw EOpenFout(e.what());
    }
}

void WriteDocumentCase(ProgramCaseDocument& document, const std::string& baseName, const std::string& fileName)
{
    try {
        if (!fileName.empty())
            document.SaveFile(fileName);
        else
            document.Save(baseName);
    } catch (const CaseFileError& e) {
        throw EOpenFout(e.what());
    }
}

void RecalcForPages(ProgramCaseDocument& document)
{
    document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
    document.Calc().PartnerExemptionsAfterImputation();
}

namespace {

constexpr const char* kGrowthReset = "Een waarde-ontwikkeling van meer dan 25% per jaar (of minder dan -25%) rekent "
                                     "het programma niet voor bezittingen; het percentage is op 0 gezet.";

// What the case's recalculation puts right in the case as it is: a growth of rows 4 to 10 of any group beyond 25 %
// either way is reset to 0.
std::string notice(const TMvarsData& record)
{
    for (int g = 1; g <= kBezitGroups; ++g)
        for (int r = bezitrij::GeconserveerdeWaardeOV; r <= bezitrij::OverigeBezittingen; ++r)
            if (std::fabs(record.Bezit[g][r].Groei.get()) > 25)
                return kGrowthReset;
    return {};
}

} // namespace

std::string RecalcForPagesWithNotice(ProgramCaseDocument& document)
{
    std::string said = notice(document.Record());
    RecalcForPages(document);
    return said;
}

void RecalcCaseForEdit(ProgramCaseDocument& document, TEditLanding& landing)
{
    landing.Notice = notice(document.Record());
    // An edit of scenarios alone (a scenario's choice or amount) leaves the input revision where the last
    // recalculation found it: the case's figures stand, and only the scenarios are evaluated again.
    document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
    document.Calc().PartnerExemptionsAfterImputation();
    document.Calc().CalcScenarios();
}

namespace {

constexpr std::string_view kNotRecalculated = "De scenario's zijn niet opnieuw berekend: de getoonde uitkomsten "
                                              "zijn die van de vorige berekening.";

} // namespace

void RecalcPageWithScenarios(ProgramCaseDocument& document, const std::function<void()>& pageFigures, bool withinEdit)
{
    std::string failure;
    {
        // Within an edit the edit's own transaction puts the case back: the record is copied once per edit. A visit
        // or refresh has one of its own, which its steps need not copy again.
        std::unique_ptr<CaseDocumentEdit> transaction;
        if (!withinEdit)
            transaction = document.BeginEdit();
        try {
            // A visit or refresh calculates the case afresh; within an edit the edit's revisions say.
            document.Recalculate(ProgramCaseDocument::Skip::IfUnmoved);
            document.Calc().PartnerExemptionsAfterImputation();
            if (pageFigures)
                pageFigures();
            document.Calc().CalcScenarios();
            if (transaction)
                transaction->Commit();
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
