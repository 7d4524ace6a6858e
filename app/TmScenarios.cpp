#include "app/Pages.h"
#include "framework/VynSubForm.h"

// Stands in for the page form until it is built: one empty page.
namespace {
class PlaceholderScenarios final : public TVynSubForm
{
public:
    PlaceholderScenarios(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent)
    {
        (new TVynNb(this))->AddPage("Scenarios");
    }
};
} // namespace

TVynSubForm* CreateScenariosPage(QWidget* parent) { return CreateTwoPhase<PlaceholderScenarios>(parent); }
