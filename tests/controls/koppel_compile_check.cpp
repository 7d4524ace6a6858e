// Built by the compile checks of tests/controls/CMakeLists.txt, not by the test program: with
// ZORPA_WRONG_KIND a check-box binding names a grid and must not compile; without it the right calls must.
#include "controls/VynKoppel.h"
#include "tests/doubles/TestGrid.h"

void BindForCompileCheck(QWidget* page, ShortStr<1>& jn, [[maybe_unused]] std::int32_t& amount)
{
#ifdef ZORPA_WRONG_KIND
    auto* grid = new TestGrid(page, {val1KarStr});
    KoppelCheckBoxStr(grid, jn);
#else
    KoppelCheckBoxStr(new TVynCheckBox(page), jn);
    KoppelRadioGroupExtInt(new TVynRadioGroupExt(page), amount);
    KoppelCalcLabelInt(new TCalcLabel(page), amount);
    KoppelCheckBoxStr(static_cast<QWidget*>(new TVynCheckBox(page)), jn);
#endif
}
