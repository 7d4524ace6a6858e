#include "app/Pages.h"
#include "framework/VynSubForm.h"

// Stands in for the page form until it is built: one empty page.
namespace {
class PlaceholderTestament final : public TVynSubForm
{
public:
    PlaceholderTestament(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent)
    {
        (new TVynNb(this))->AddPage("Testament");
    }
};
} // namespace

TVynSubForm* CreateTestamentPage(QWidget* parent) { return CreateTwoPhase<PlaceholderTestament>(parent); }
