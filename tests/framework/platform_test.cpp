/*
 * Tests the platform layer under the forms. It covers messages carried as Qt events, the guard
 * that reports exceptions escaping handlers, and two-phase creation and destruction. It also
 * covers the program font, the mapping of Windows font names to the families installed here, a
 * filter that tells a form of presses on its controls, a focus watcher, PageBuilder rows and the
 * program style. Tests that change application-wide fonts or styles restore them with ScopeExit.
 * FakeMessageBox captures the boxes the error guard shows, so none appear on screen.
 */
#include "base/ScopeGuard.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"
#include "platform/KeyPreview.h"
#include "platform/PageBuilder.h"
#include "platform/ProgramStyle.h"
#include "platform/TwoPhase.h"
#include "platform/VynMessages.h"
#include "tests/doubles/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRawFont>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(VynMessages, EachMessageHasItsOwnEventTypeAndCarriesItsParameters)
{
    EXPECT_EQ(UM_RECALC, 1428);
    // VynEventType maps a message number to a Qt event type, and two fixed values are pinned here.
    // A system message and the same number added to WM_USER must get different types.
    EXPECT_EQ(VynEventType(UM_RECALC), QEvent::User + 404);
    EXPECT_EQ(VynEventType(UM_AFTERUPDATE), QEvent::User + 434);
    EXPECT_NE(VynEventType(WM_NEXTDLGCTL), VynEventType(WM_USER + WM_NEXTDLGCTL));

    struct Receiver : QObject
    {
        bool event(QEvent* e) override
        {
            // AsVynMessage returns the message only when the event carries UM_GOTOCELL, otherwise
            // null, and the default handling runs.
            if (TVynMessage* m = AsVynMessage(e, UM_GOTOCELL)) {
                // Packs both parameters into one number: 2 and 3 give 2003.
                seen.push_back(m->WParam() * 1000 + m->LParam());
                // The value passed to SetResult is what SendVynMessage returns to its caller.
                m->SetResult(5);
                return true;
            }
            return QObject::event(e);
        }
        std::vector<qintptr> seen;
    } receiver;
    PostVynMessage(&receiver, UM_GOTOCELL, 2, 3);
    // Posting only queues the message; nothing arrives until the receiver's posted events are
    // sent.
    EXPECT_TRUE(receiver.seen.empty());
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(SendVynMessage(&receiver, UM_GOTOCELL, 4, 5), 5);
    EXPECT_EQ(receiver.seen, (std::vector<qintptr>{2003, 4005}));
    PostVynMessage(nullptr, UM_RECALC); // no receiver: nothing
}

TEST(EventGuard, EscapingExceptionIsReportedAndTheProgramGoesOn)
{
    FakeMessageBox boxes;
    // RunGuarded returns false when the function throws and true when it returns. A std::exception
    // shows its what() text, and anything else shows the fixed unknown-error text.
    EXPECT_FALSE(RunGuarded("TfTest.Knop1Click", [] { throw std::runtime_error("Integer overflow"); }));
    EXPECT_TRUE(RunGuarded("TfTest.Knop1Click", [] {}));
    EXPECT_FALSE(RunGuarded("TfTest.Timer", [] { throw 42; }));
    ASSERT_EQ(boxes.Count(), 2);
    // The user reads what went wrong; the handler's name is for the error log alone.
    EXPECT_EQ(boxes.Texts()[0], "Er is een fout opgetreden:\r\nInteger overflow");
    EXPECT_EQ(boxes.Texts()[1], "Er is een fout opgetreden:\r\nonbekende fout");
    // Builds the error-log text for the same handler, with its name in place of the generic
    // opening.
    EXPECT_EQ(EscapedExceptionText("TfTest.Timer", std::make_exception_ptr(42)),
              "Fout in TfTest.Timer:\r\nonbekende fout");
    EXPECT_EQ(boxes.Last().type, TMsgDlgType::mtError);

    int calls = 0;
    // Guarded wraps a callable into one that takes the same arguments and runs under the same
    // guard. The body still runs up to its throw, and a third box appears.
    auto slot = Guarded("slot", [&calls](int n) {
        calls += n;
        throw std::logic_error("x");
    });
    slot(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(boxes.Count(), 3);
}

TEST(EventGuard, NotifyNetCatchesWhatAHandlerLetThrough)
{
    FakeMessageBox boxes;
    QObject receiver;
    QEvent event(QEvent::User);
    // GuardedNotify hands the receiver and the event to the given notify function, and turns an
    // exception that escapes it into a box and a false result.
    const bool result =
        GuardedNotify(&receiver, &event, [](QObject*, QEvent*) -> bool { throw std::runtime_error("los"); });
    EXPECT_FALSE(result);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("los"), std::string::npos);
}

// Appends each step to a shared log, so the test sees the order in which CreateTwoPhase and
// DestroyTwoPhase call them.
struct Phased
{
    // CreateTwoPhase supplies the key itself; the arguments given to it follow the key.
    Phased(const TwoPhaseKey&, std::vector<std::string>& log) : m_log(log) { m_log.push_back("constructor"); }
    ~Phased() { m_log.push_back("destructor"); }
    void AfterConstruction() { m_log.push_back("after"); }
    void BeforeDestruction() { m_log.push_back("before"); }
    std::vector<std::string>& m_log;
};

TEST(TwoPhase, VirtualStepsRunAroundConstructionAndDestruction)
{
    std::vector<std::string> log;
    Phased* object = CreateTwoPhase<Phased>(log);
    DestroyTwoPhase(object);
    EXPECT_EQ(log, (std::vector<std::string>{"constructor", "after", "before", "destructor"}));
}

TEST(Fonts, MenusAndDialogsAreDrawnInThePagesTypefaceAtTheDesktopsSize)
{
    const QFont desktop = QApplication::font();
    // The desktop font is saved before the program font is installed and is put back on exit.
    const ScopeExit restore([&desktop] { QApplication::setFont(desktop); });
    InstallFontSubstitutions();
    InstallProgramFont();
    // The family Qt actually resolves for Arial at the desktop size, after substitution. Menus and
    // dialogs must resolve to the same family.
    const QString pages = QFontInfo(QFont(QStringLiteral("Arial"), desktop.pointSize())).family();
    QMenu menu;
    QDialog dialog;
    for (const QWidget* window : std::initializer_list<const QWidget*>{&menu, &dialog}) {
        EXPECT_EQ(QFontInfo(window->font()).family(), pages);
        EXPECT_EQ(window->font().pointSize(), desktop.pointSize());
    }
}

TEST(Fonts, WindowsFontsAreDrawnWithTheirLiberationTwins)
{
    InstallFontSubstitutions();
    InstallFontSubstitutions(); // once is enough; twice adds nothing
    const struct
    {
        const char* family;
        const char* twin;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"Courier New", "Liberation Mono"},
                 {"Times New Roman", "Liberation Serif"},
                 {"MS sans serif", "Liberation Sans"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const QString twin = QString::fromLatin1(c.twin);
        const QStringList substitutes = QFont::substitutes(QString::fromLatin1(c.family));
        // Exactly one substitute each, so the second install added no duplicates.
        EXPECT_EQ(substitutes.size(), 1);
        EXPECT_TRUE(substitutes.contains(twin, Qt::CaseInsensitive));
        // The family actually drawn can be checked only where the twin is installed.
        if (QFontDatabase::families().contains(twin)) {
            EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(c.family), 9)).family(), twin);
        }
    }
}

// The face that draws a font: its family and style as Qt found it, and a digest of the font file's header and
// names, which tells the faces of two families apart however they were found.
struct Face
{
    QString family;
    QString style;
    QByteArray digest;
    bool operator==(const Face&) const = default;
};

Face DrawnFace(const QFont& font)
{
    // The family is case-folded so the comparison ignores case. The SHA-1 of the head and name
    // tables identifies the face file whatever name found it.
    const QFontInfo info(font);
    const QRawFont raw = QRawFont::fromFont(font);
    return {info.family().toCaseFolded(), info.styleName(),
            QCryptographicHash::hash(raw.fontTable("head") + raw.fontTable("name"), QCryptographicHash::Sha1)};
}

// gtest calls PrintTo to show a Face in failure messages, with the digest in hex.
void PrintTo(const Face& face, std::ostream* os)
{
    *os << face.family.toStdString() << " " << face.style.toStdString() << " " << face.digest.toHex().toStdString();
}

// What Qt and fontconfig draw each Windows name with on this machine, asked for by that name as the program used
// to, is the family the name is mapped to: a change of fontconfig or of the installed fonts shows here.
TEST(Fonts, EachWindowsNameIsMappedToTheFamilyThatDrawsItHere)
{
    InstallFontSubstitutions(); // as the program runs
    for (const char* name :
         {"Arial", "Courier New", "Times New Roman", "MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Verdana"}) {
        const QString windows = QString::fromLatin1(name);
        const QString drawing = DrawingFamily(windows);
        // Each of these names must map to some other family.
        EXPECT_NE(drawing, windows) << name;
        // All four combinations of bold and italic are checked for each name.
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                SCOPED_TRACE(std::string(name) + (bold ? " bold" : "") + (italic ? " italic" : ""));
                const QFont asked(windows, 9, bold ? QFont::Bold : QFont::Normal, italic);
                const QFont mapped = DrawingFont(windows, 9, bold ? QFont::Bold : QFont::Normal, italic);
                EXPECT_EQ(mapped.family(), drawing);
                const Face face = DrawnFace(asked);
                // The font asked for by its Windows name and the one built by DrawingFont must
                // draw with the same face, and the mapped font keeps the weight and slant asked
                // for.
                EXPECT_EQ(face, DrawnFace(mapped));
                EXPECT_EQ(face.family, drawing.toCaseFolded());
                EXPECT_EQ(QFontInfo(mapped).bold(), bold);
                EXPECT_EQ(QFontInfo(mapped).italic(), italic);
            }
    }
    // The forms write the names in any case; other names, installed or not, are asked for as they are.
    EXPECT_EQ(DrawingFamily(QStringLiteral("MS sans serif")), DrawingFamily(QStringLiteral("MS Sans Serif")));
    EXPECT_EQ(DrawingFamily(QStringLiteral("aRIAL")), DrawingFamily(QStringLiteral("Arial")));
    for (const char* other : {"Liberation Sans", "DejaVu Sans", "Wingdings", ""})
        EXPECT_EQ(DrawingFamily(QString::fromLatin1(other)), QString::fromLatin1(other));
}

TEST(ClickPreview, FormHearsOfEachPressOnItsControlsOnce)
{
    struct Counting : QWidget
    {
        using QWidget::QWidget;
        // Counts the press and ignores it, so Qt passes it on to the parent widgets.
        void mousePressEvent(QMouseEvent* e) override
        {
            ++presses;
            e->ignore(); // goes on to the parent
        }
        int presses = 0;
    };
    QWidget form;
    auto* panel = new QWidget(&form);
    auto* control = new Counting(panel);
    QWidget elsewhere;
    int heard = 0;
    // The filter reports presses on the form's own widgets, each press only once.
    new ClickPreviewFilter(&form, [&](QMouseEvent*) { ++heard; });
    const auto press = [](QWidget* w, quint64 timestamp) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), QPointF(100, 100), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        // The timestamp tells a new press from a copy of one already reported. The panel press
        // with timestamp 1 is not reported again, while timestamp 2 is.
        e.setTimestamp(timestamp);
        QApplication::sendEvent(w, &e);
    };
    press(control, 1); // Qt hands the ignored press on to the panel and the form as copies
    EXPECT_EQ(control->presses, 1) << "the control still gets the press";
    EXPECT_EQ(heard, 1);
    press(panel, 1); // a copy of the same press
    EXPECT_EQ(heard, 1);
    press(control, 2);
    EXPECT_EQ(heard, 2);
    // A widget outside the form is not watched.
    press(&elsewhere, 3);
    EXPECT_EQ(heard, 2);
}

TEST(FocusChangeWatcher, MovesBetweenWidgetsOnly)
{
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    std::vector<std::pair<QWidget*, QWidget*>> moves;
    // The watcher passes on only moves between two widgets.
    FocusChangeWatcher watcher(nullptr, [&](QWidget* from, QWidget* to) { moves.emplace_back(from, to); });
    window.show();
    // The window is made active so that setFocus actually moves the focus.
    QApplication::setActiveWindow(&window);
    first->setFocus();
    second->setFocus();
    // Closing takes the focus away to no widget, and that must not be reported as a move.
    window.close();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), std::make_pair(static_cast<QWidget*>(first), static_cast<QWidget*>(second)));
    for (const auto& [from, to] : moves) {
        EXPECT_NE(from, nullptr);
        EXPECT_NE(to, nullptr);
    }
}

TEST(PageBuilder, RowsAreNamedAndBindingsRunInRowOrder)
{
    QWidget page;
    PageBuilder builder(&page);
    std::vector<std::string> bound;
    // Row names the control, adds a caption named after it with "Label" added, and makes the
    // caption its buddy. The lambda is held until RegisterBindings.
    builder.Row("Naam", "kgNaam", new QLineEdit, [&] { bound.push_back("naam"); });
    builder.AddText("lblKop", "Gegevens van de erflater");
    builder.Row("Geboren op", "kgGeboren", new QLineEdit, [&] { bound.push_back("geboren"); });
    builder.AddStretch();
    EXPECT_NE(page.findChild<QLineEdit*>(QStringLiteral("kgNaam")), nullptr);
    const auto* caption = page.findChild<QLabel*>(QStringLiteral("kgGeborenLabel"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Geboren op"));
    EXPECT_EQ(caption->buddy(), page.findChild<QLineEdit*>(QStringLiteral("kgGeboren")));
    // AddText adds no binding, so only the two rows count.
    EXPECT_EQ(builder.BindingCount(), 2);
    builder.RegisterBindings();
    EXPECT_EQ(bound, (std::vector<std::string>{"naam", "geboren"}));
}

} // namespace

TEST(ProgramStyle, AMenuBarTooNarrowForItsMenusDrawsTheStylesOwnArrow)
{
    const QString name = QApplication::style()->name();
    // The current style is saved by name and recreated on exit.
    const ScopeExit restore([&name] { QApplication::setStyle(QStyleFactory::create(name)); });
    InstallProgramStyle();
    QStyle* program = QApplication::style();
    InstallProgramStyle(); // once is enough
    EXPECT_EQ(QApplication::style(), program);
    // A separate instance of the same plain style, kept for comparison.
    std::unique_ptr<QStyle> plain(QStyleFactory::create(name));

    // The same bar in the program's style and in the plain one: drawn alike, the arrow with its disabled face too.
    const auto fill = [](QMenuBar& bar) {
        // Eight menus on a 120-pixel bar do not fit, so the bar shows its extension arrow.
        for (int n = 1; n <= 8; ++n)
            bar.addMenu(QStringLiteral("Menu %1").arg(n));
        bar.resize(120, 30);
        bar.show();
        QApplication::processEvents();
    };
    QMenuBar bar;
    fill(bar);
    QMenuBar plainBar;
    plainBar.setStyle(plain.get());
    fill(plainBar);
    auto* arrow = bar.findChild<QToolButton*>();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->isVisible());
    // The two bars must render pixel for pixel alike.
    EXPECT_EQ(bar.grab().toImage(), plainBar.grab().toImage());
    const QIcon icon = arrow->icon();
    const QIcon plainIcon = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), plainIcon.availableSizes());
    // In each icon mode and at device pixel ratios 1 and 2, the program style's arrow icon must
    // match the plain style's standard extension icon in size and in pixels.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
        for (const qreal ratio : {1.0, 2.0}) {
            EXPECT_EQ(icon.actualSize(QSize(24, 24), mode), plainIcon.actualSize(QSize(24, 24), mode));
            EXPECT_EQ(icon.pixmap(QSize(16, 16), ratio, mode).toImage(),
                      plainIcon.pixmap(QSize(16, 16), ratio, mode).toImage())
                << mode << " " << ratio;
        }
}
