// Dialogs open centred on their owner, within the work area and never larger than it.
#include "base/ScopeGuard.h"
#include "platform/DialogPlacement.h"
#include "platform/ScreenInfo.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DialogPlacement, CentredOnTheOwnerAndKeptWithinTheWorkArea)
{
    const QRect work(0, 0, 1024, 768);
    struct Case
    {
        QSize size;
        QRect owner;
        QRect expected;
    };
    const Case cases[] = {
        {{400, 300}, {0, 0, 1024, 768}, {312, 234, 400, 300}}, // centred on a full-screen owner
        {{400, 300}, {}, {312, 234, 400, 300}}, // no owner: the work area's centre
        {{400, 300}, {800, 600, 200, 100}, {624, 468, 400, 300}}, // the owner's corner: pushed inside
        {{400, 300}, {-300, -200, 200, 100}, {0, 0, 400, 300}},
        {{1119, 700}, {100, 100, 500, 400}, {0, 0, 1024, 700}}, // wider than the screen: as wide as it
        {{900, 900}, {0, 0, 1024, 768}, {62, 0, 900, 768}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacedFrame(c.size, c.owner, work), c.expected) << c.size.width() << "x" << c.size.height();
    EXPECT_EQ(PlacedFrame({400, 300}, {}, QRect(0, 40, 1024, 728)), QRect(312, 254, 400, 300)); // a panel on top
}

// The help opens beside its owner where there is room, else over it but clear of the field asked about.
TEST(DialogPlacement, TheHelpLiesBesideItsOwnerAndNeverOverTheFieldAskedAbout)
{
    const QRect work(0, 0, 1024, 768);
    const QSize help(720, 560);
    const QSize minimum(380, 260);
    struct Case
    {
        const char* name;
        QRect owner;
        QRect field;
        QRect expected;
    };
    const Case cases[] = {
        {"room to the right of a small owner", {0, 100, 400, 300}, {20, 150, 100, 20}, {400, 0, 624, 560}},
        {"room to the left", {600, 100, 424, 300}, {700, 150, 100, 20}, {0, 0, 600, 560}},
        {"a full-screen owner without a field: centred", {0, 0, 1024, 768}, {}, {152, 104, 720, 560}},
        {"a full-screen owner, field on the left: beside the field",
         {0, 0, 1024, 768},
         {10, 200, 200, 20},
         {210, 104, 720, 560}},
        {"a dialog in the middle, field in it: the side of the field with the most room",
         {312, 234, 400, 300},
         {420, 300, 150, 20},
         {152, 320, 720, 448}},
        {"a wide field: above or below it", {0, 0, 1024, 768}, {0, 300, 1024, 30}, {152, 330, 720, 438}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = BesideFrame(help, c.owner, c.field, work, minimum);
        EXPECT_EQ(placed, c.expected) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                      << placed.height();
        EXPECT_TRUE(work.contains(placed));
        EXPECT_FALSE(placed.intersects(c.field));
    }
}

// A dialog with no room for the help on either side moves aside as far as gives the help its width.
TEST(DialogPlacement, ADialogMakesRoomForTheHelpBesideItWhereTheScreenHasIt)
{
    const QRect work(0, 0, 1024, 768);
    const QSize help(720, 560);
    const QSize minimum(380, 260);
    struct Case
    {
        const char* name;
        QRect owner;
        QRect expected;
    };
    const Case cases[] = {
        {"room on the right already", {0, 100, 400, 300}, {0, 100, 400, 300}},
        {"a narrow dialog in the middle: to the left edge", {312, 234, 400, 300}, {0, 234, 400, 300}},
        {"a wide dialog in the middle: by what the help lacks", {212, 100, 600, 300}, {0, 100, 600, 300}},
        {"more room on the left: to the right", {300, 100, 600, 300}, {424, 100, 600, 300}},
        {"too wide for any help beside it: up, for the help below", {62, 150, 899, 429}, {62, 0, 899, 429}},
        {"too wide and room below already: stays", {62, 0, 899, 429}, {62, 0, 899, 429}},
        {"too wide and too high: stays", {10, 100, 1000, 600}, {10, 100, 1000, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect moved = OwnerFrameBesideHelp(c.owner, help, work, minimum);
        EXPECT_EQ(moved, c.expected) << moved.x() << "," << moved.y();
        EXPECT_TRUE(work.contains(moved));
        if (work.width() - c.owner.width() >= minimum.width() || work.height() - c.owner.height() >= minimum.height()) {
            const QRect placed = BesideFrame(help, moved, {}, work, minimum);
            EXPECT_FALSE(placed.intersects(moved))
                << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
            EXPECT_TRUE(work.contains(placed));
        }
    }
}

TEST(DialogPlacement, AShownDialogLiesOnItsOwner)
{
    ScopedScreenInfo screen{{1024, 768, 96}};
    InstallDialogPlacement();
    const ScopeExit removed([] { RemoveDialogPlacement(); });
    QWidget owner;
    owner.setGeometry(800, 600, 200, 150);
    owner.show();
    QDialog dialog(&owner);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QPushButton(QStringLiteral("Sluiten")));
    dialog.resize(500, 400);
    dialog.move(900, 700); // where a size not yet known would have put it
    dialog.show();
    const QRect frame = dialog.frameGeometry();
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(frame));
    EXPECT_EQ(frame.right(), 1023); // pushed back from the owner's centre to the edge
    EXPECT_EQ(frame.bottom(), 767);
    dialog.hide();
    owner.setGeometry(100, 100, 600, 400);
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().center(), owner.frameGeometry().center());
}

// A dialog that fills its texts as it is shown: it takes its size only when its layout runs, after the show.
class WideningDialog final : public QDialog
{
public:
    explicit WideningDialog(QWidget* owner) : QDialog(owner), label(new QLabel(QStringLiteral("kort"), this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
    }
    QLabel* label;

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        label->setText(QString(30, QLatin1Char('m')));
    }
};

TEST(DialogPlacement, ADialogThatSizesItselfAfterItsShowOpensCentred)
{
    ScopedScreenInfo screen{{1024, 768, 96}};
    InstallDialogPlacement();
    const ScopeExit removed([] { RemoveDialogPlacement(); });
    QWidget owner;
    owner.setGeometry(100, 100, 700, 500);
    owner.show();
    WideningDialog dialog(&owner);
    dialog.show();
    const int shownWidth = dialog.width();
    QCoreApplication::sendPostedEvents();
    ASSERT_GT(dialog.width(), shownWidth + 100);
    ASSERT_LT(dialog.width(), owner.width());
    EXPECT_LE(std::abs(dialog.frameGeometry().center().x() - owner.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(dialog.frameGeometry().center().y() - owner.frameGeometry().center().y()), 1);

    // Moved away (by the user or by itself), it stays where it was put when it grows again.
    dialog.move(20, 30);
    dialog.label->setText(QString(40, QLatin1Char('m')));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dialog.pos(), QPoint(20, 30));

    // Shown again, it is centred again.
    dialog.hide();
    dialog.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_LE(std::abs(dialog.frameGeometry().center().x() - owner.frameGeometry().center().x()), 1);
}

} // namespace
