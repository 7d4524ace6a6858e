#pragma once

#include "tests/framework/FrameworkTestSupport.h"

#include "controls/VynKoppel.h"
#include "framework/VynForm.h"
#include "framework/wtAlg32Forms.h"
#include "platform/TwoPhase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <stdexcept>

namespace ctltest {

// A data form whose bindings a test supplies; counts the recalculations and writes that reach it.
class RecordingForm : public VynForm<QWidget, TVynBasisForm>
{
public:
    explicit RecordingForm(const TwoPhaseKey& key) : VynForm(key)
    {
        setObjectName(QStringLiteral("RecordingForm"));
        resize(400, 300);
    }

    std::function<void()> bindings;
    int recalcs = 0;
    bool throwInCalc = false;

    void CalcPagina() override
    {
        if (throwInCalc)
            throw std::runtime_error("rekenfout");
    }
    void InitVarList() override
    {
        TVynBasisForm::InitVarList();
        if (bindings)
            bindings();
    }
    void CalcAfterEdit() override
    {
        ++recalcs;
        TVynBasisForm::CalcAfterEdit();
    }
};

// A form made with the two-phase factory and destroyed with it.
struct FormHolder
{
    RecordingForm* form = CreateTwoPhase<RecordingForm>();
    // The test's variables are gone by now: a control that reports while the form goes must find no binding.
    ~FormHolder()
    {
        form->Bindings().Reset();
        DestroyTwoPhase(form);
    }
    RecordingForm* operator->() const { return form; }
};

} // namespace ctltest
