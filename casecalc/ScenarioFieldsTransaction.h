#pragma once

#include <memory>

struct TMvarsData;

// The fields of a record the scenario evaluation writes (CaseCalc::CalcScenarios), kept when the guard is made and
// put back when it goes unless commit() was called. The results and the Ik-opa lines, which the evaluation clears
// before it reads them, are kept only when no enclosing guard puts the whole record back (CaseRecordEnclosure,
// casecalc/TMvars.h): an edit copies the case once, not once more for its scenarios. Tested in
// tests/casecalc/CalcContext_test.cpp.
class ScenarioFieldsTransaction
{
public:
    explicit ScenarioFieldsTransaction(TMvarsData& data);
    ~ScenarioFieldsTransaction();
    ScenarioFieldsTransaction(const ScenarioFieldsTransaction&) = delete;
    ScenarioFieldsTransaction& operator=(const ScenarioFieldsTransaction&) = delete;
    void commit();
    // Puts the kept fields back and keeps the guard open.
    void restore();
    // `to` takes from `from` every field the evaluation writes.
    static void TakeWritten(TMvarsData& to, const TMvarsData& from);

private:
    struct Saved;
    TMvarsData& m_data;
    std::unique_ptr<Saved> m_saved;
};
