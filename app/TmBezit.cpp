#include "app/Pages.h"
#include "framework/VynSubForm.h"

// Stands in for the page form until it is built: one empty page.
namespace {
class PlaceholderBezit final : public TVynSubForm
{
public:
    PlaceholderBezit(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent)
    {
        (new TVynNb(this))->AddPage("Bezit");
    }
};
} // namespace

TVynSubForm* CreateBezitPage(QWidget* parent) { return CreateTwoPhase<PlaceholderBezit>(parent); }
