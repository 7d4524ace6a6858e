#include "app/Pages.h"
#include "framework/VynSubForm.h"

// Stands in for the page form until it is built: one empty page.
namespace {
class PlaceholderPersonalia final : public TVynSubForm
{
public:
    PlaceholderPersonalia(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent)
    {
        (new TVynNb(this))->AddPage("Personalia");
    }
};
} // namespace

TVynSubForm* CreatePersonaliaPage(QWidget* parent) { return CreateTwoPhase<PlaceholderPersonalia>(parent); }
