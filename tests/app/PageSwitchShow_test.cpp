// A page form is filled before it shows: the controls its pass shows or hides change while the form is out of
// sight, so none of them is shown on its own on a form already on screen (each such show lays out its parents
// again and asks the display where the mouse is).
#include "controls/KolBGrid32.h"
#include "framework/VynSubForm.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include <string>
#include <vector>

namespace {

// The widgets inside `form` shown after the form itself was: Qt shows a form's children before the form's own show
// event, so any later one was shown alone on a form on screen.
class LateShows final : public QObject
{
public:
    explicit LateShows(QWidget* form) : m_form(form) { qApp->installEventFilter(this); }
    ~LateShows() override { qApp->removeEventFilter(this); }
    LateShows(const LateShows&) = delete;
    LateShows& operator=(const LateShows&) = delete;
    std::vector<std::string> names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == m_form)
            m_formShown = true;
        // A grid's cell editor shows when the focus reaches its grid, once the form is up.
        else if (m_formShown && m_form->isAncestorOf(widget) && qobject_cast<TVynInplaceEdit*>(widget) == nullptr)
            names.push_back(widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ")");
        return false;
    }

private:
    QWidget* m_form;
    bool m_formShown = false;
};

class PageSwitchShowTest : public mainkit::MainWindowKit
{};

} // namespace

TEST_F(PageSwitchShowTest, NoControlShowsOnItsOwnWhenAPageFormComesOnScreen)
{
    Start();
    // Each form away from the one before, twice: the first visit builds its later pages, the second refills it.
    const std::vector<std::string> pages = {
        "Scenarios/Eerste ovl",      "Personalia/Personen", "Testament/Varianten",  "Bezit/Gezamenlijk vermogen",
        "Scenarios/Voor eerste ovl", "Personalia/Personen", "Scenarios/Resultaten", "Testament/Varianten"};
    for (const std::string& page : pages) {
        const std::string form = page.substr(0, page.find('/'));
        QWidget* target = nullptr;
        for (QWidget* w : Main().findChildren<QWidget*>())
            if (w->objectName().toStdString() == form && dynamic_cast<TVynSubForm*>(w) != nullptr)
                target = w;
        ASSERT_NE(target, nullptr) << form;
        ASSERT_FALSE(target->isVisible()) << form << " starts off screen";
        LateShows shows(target);
        ShowPage(page);
        ASSERT_EQ(Shown(), page);
        EXPECT_TRUE(shows.names.empty()) << page << ": " << ::testing::PrintToString(shows.names);
        EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    }
}
