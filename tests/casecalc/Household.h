/*
 * Builds one case record and its own calculation context per object, so the tests of whole
 * families can set inputs, calculate and read results without sharing state. The constructor
 * clears the record and fills in one parent, the calculation date, table "b", regime "g", parent 1
 * first and the default letters. Chained setters change the inputs and return the household.
 * calc() runs the case and then its scenarios, and the accessors read the results per scenario
 * index. Because letters() replaces every scenario record, per-scenario edits belong after it and
 * before calc().
 */
#pragma once

#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "programcase/ProgramCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

// One household on a record of its own with a context of its own, for tests of whole families: the calculation date 01-01-2022, table "b", parent 1 first.
class Household
{
public:
    Household() : m_data(std::make_unique<TMvarsData>()), m_context(std::make_unique<CalcContext>())
    {
        // The record is cleared before any field is filled, so only the values below and those set
        // by the chained setters take part.
        ClearCaseRecord(*m_data);
        TMvarsData& d = *m_data;
        d.Str40[str40::NaamOuder1] = "Ouder";
        d.Str40[str40::GebDatumOuder1] = "01011946";
        d.Str40[str40::GeslachtOuder1] = "v";
        d.Str40[str40::Berekeningsdatum] = "01012022";
        d.Str40[str40::Sterftetafel] = "b";
        d.Kar1[kar1::Huwelijksregime] = "g";
        d.Kar1[kar1::WieEerst] = "1";
        d.Kar1[kar1::AfvulOptimalisatie] = "n";
        d.Kar1[kar1::RenteSoort] = "e";
        letters("WZGOVTAI");
    }

    Household& partner(const char* born = "01011948", const char* sex = "m")
    {
        m_data->Str40[str40::NaamOuder2] = "Partner";
        m_data->Str40[str40::GebDatumOuder2] = born;
        m_data->Str40[str40::GeslachtOuder2] = sex;
        return *this;
    }
    Household& child(const char* name, const char* born = "01011975", std::int32_t grandchildren = 0, int of = 0)
    {
        // Slots count from 1; the first slot without a birth date takes the child, so children
        // keep the order in which they are added.
        for (int i = 1; i <= kChildren; ++i) {
            TKindRecord& k = m_data->Kinderen[i];
            if (!k.GebDatum.empty())
                continue;
            k.Naam = name;
            k.GebDatum = born;
            k.Kleinkinderen = grandchildren;
            k.ErftVan = of;
            return *this;
        }
        // When every slot is taken, the test is marked failed but the household is returned
        // unchanged.
        ADD_FAILURE() << "more than eight children";
        return *this;
    }
    Household& asset(int group, int row, std::int32_t value)
    {
        m_data->Bezit[group][row].Waarde = value;
        return *this;
    }
    Household& joint(std::int32_t value) { return asset(bgGezamenlijk, bezitrij::LiquideMiddelen, value); }
    Household& regime(const char* r)
    {
        m_data->Kar1[kar1::Huwelijksregime] = r;
        return *this;
    }
    Household& yearsBetween(std::int32_t years)
    {
        m_data->Getallen[getal::JarenTussenIngevoerd] = years;
        return *this;
    }
    Household& others(std::int32_t count)
    {
        m_data->Uitgangssituatie.AantalVerkrijgers = count;
        return *this;
    }
    // One scenario per letter, in order; the two-stage testament leaves half to the survivor.
    Household& letters(const std::string& which)
    {
        for (int s = 1; s <= kScenarios; ++s) {
            // A fresh record: the calculation writes some inputs back (the top-up legacy, who pays the tax).
            TScenarioRecord& S = m_data->Scenarios[s];
            S = TScenarioRecord{};
            // A scenario past the string's end gets an empty letter; "P" fills scenario 1 and
            // leaves the others empty.
            S.TestamentLetter = s <= static_cast<int>(which.size()) ? std::string(1, which[s - 1]).c_str() : "";
            S.RentePercVorderingKinderen = 6.0L;
            S.RenteSoort = "e";
            // Only "T" starts with a survivor's share of 1/2; every other letter gets 0/0.
            S.ErfdeelLLTeller = S.TestamentLetter == "T" ? 1 : 0;
            S.ErfdeelLLNoemer = S.TestamentLetter == "T" ? 2 : 0;
        }
        return *this;
    }
    Household& calc()
    {
        // The scenarios are calculated after the case and use its results.
        RecalcCase(*m_data, *m_context, ClaimRates::Derive);
        CalcScenarios(*m_data, *m_context);
        return *this;
    }
    [[nodiscard]] TMvarsData& data() const { return *m_data; }
    [[nodiscard]] CalcContext& context() const { return *m_context; }
    [[nodiscard]] const TScenarioHelft& first(int s) const { return m_data->ScenarioResultaten[s].Ovl1; }
    [[nodiscard]] const TScenarioHelft& second(int s) const { return m_data->ScenarioResultaten[s].Ovl2; }
    [[nodiscard]] std::int32_t total(int s) const { return second(s).TotaalBeideOverlijdens; }
    [[nodiscard]] std::string letter(int s) const { return std::string(m_data->Scenarios[s].TestamentLetter.view()); }

private:
    std::unique_ptr<TMvarsData> m_data;
    std::unique_ptr<CalcContext> m_context;
};
