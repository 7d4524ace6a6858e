// A table row whose caption the page makes itself (a caption that wraps, say): the caption factory is not asked
// for it, and it stands on its row like a caption of the factory.

#include "FrameworkTestSupport.h"

#include "base/ScopedOverride.h"

#include "platform/GridTable.h"
#include "platform/PageBuilder.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace fwtest;

namespace {

TEST(PageBuilderCaptionRow, ACaptionOfThePageStandsOnItsRowAndTheFactoryIsNotAsked)
{
    int made = 0;
    // ScopedOverride installs a factory that counts its calls and makes plain labels; the previous
    // factory returns when the test ends.
    ScopedOverride<CaptionFactory> factory(SetCaptionFactory,
                                           [&made](TCaptionRole, std::string_view text, QWidget* parent) -> QWidget* {
                                               ++made;
                                               return new QLabel(QtFromCp1252(text), parent);
                                           });
    QWidget page;
    PageBuilder b(&page);
    GridTableBuilder t = b.Table("pnl", 0, 0);
    t.Grid("kg", new TestGrid(nullptr, {valInt}, 3));
    // A text row asks the factory once for its caption; Row returns the new row's index.
    const int totals = t.Row("lblTotaal", "Totaal");
    ASSERT_EQ(made, 1);

    auto* own = new QLabel(QStringLiteral("Een eigen, langere rij"));
    // A ready-made widget becomes the next row's caption. It is moved into the table's panel under
    // the row's name, and the factory is not called.
    const int ownRow = t.Row("lblEigen", own);
    // A null caption still takes a row but creates and names nothing.
    const int bare = t.Row("lblGeen", static_cast<QWidget*>(nullptr));
    EXPECT_EQ(made, 1) << "the factory made only the text row's caption";
    EXPECT_EQ(ownRow, totals + 1);
    EXPECT_EQ(bare, ownRow + 1);
    EXPECT_EQ(own->parentWidget(), t.Panel());
    EXPECT_EQ(t.Panel()->findChild<QLabel*>(QStringLiteral("lblEigen")), own);
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("lblGeen")), nullptr) << "a row without a caption names none";

    page.show();
    // Running the panel's layout now gives the widgets their final places before the geometry is
    // checked.
    t.Layout()->activate();
    const auto* total = t.Panel()->findChild<QWidget*>(QStringLiteral("lblTotaal"));
    EXPECT_EQ(own->x(), total->x()) << "in the caption column";
    EXPECT_GT(own->y(), total->geometry().bottom()) << "on the row below the totals";
    EXPECT_GE(own->width(), own->sizeHint().width()) << "the caption column is as wide as the widest caption";
}

} // namespace
