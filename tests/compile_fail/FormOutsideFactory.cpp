// Compiled by the CompileFail tests with one ZORPA_CASE each: case 0 (through CreateTwoPhase) must compile, every
// other case must fail, because a form cannot be made without the key that only CreateTwoPhase has.
#include "framework/VynForm.h"
#include "framework/VynSubForm.h"

namespace {

class Form final : public TVynSubForm
{
public:
    Form(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent) {}
};

} // namespace

void MakeForm(QWidget* parent)
{
#if ZORPA_CASE == 0
    DestroyTwoPhase(CreateTwoPhase<Form>(parent));
#elif ZORPA_CASE == 1
    delete new Form(parent); // a plain new
#elif ZORPA_CASE == 2
    delete new Form(TwoPhaseKey{}, parent); // a key of one's own
#elif ZORPA_CASE == 3
    Form local(TwoPhaseKey{}, parent); // a form on the stack
    local.show();
#endif
}
