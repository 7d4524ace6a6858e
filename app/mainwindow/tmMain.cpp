// The main window's controls, menus and layout.
#include "app/mainwindow/tmMain.h"
#include "app/pages/TmScenarios.h"

#include "app/feed/VynUpdate.h"
#include "app/pages/CaseRecalc.h"
#include "base/FileUtils.h"
#include "base/ScopeGuard.h"
#include "controls/GraphBtn.h"
#include "controls/InfoBar.h"
#include "framework/FormMetrics.h"
#include "framework/NbTabset.h"
#include "framework/VynTreeView.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ProgramState.h"
#include "platform/EventGuard.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "printing/ProgramPrinting.h"
#include "programcase/ProgramCase.h"
#include "programcase/ProgramCaseDocument.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

// Returned by TheTmMain. The constructor sets it only as its last step, and the destructor clears
// it only while it still points at that window, so it is null while the window is being built and
// after it is gone.
TfTmMain* s_tmMain = nullptr;
// Set only while forwardKeyToPage's sendEvent runs, and put back to the earlier value afterwards.
// A forward nested inside another forward therefore still recognises its own copy when that copy
// comes back up to the window.
const QEvent* s_forwardedKey = nullptr; // the copy of a function key on its way to the page form

// Bits for MenuRow::flags, combined with |. buildMenus tests each bit on its own, so a row can be
// kFeed | kChecked: a feed item that starts checked. kColour and kFeed also make the item
// checkable and put it into its exclusive group.
enum : unsigned {
    kDisabled = 1, // disabled at start
    kCheckable = 2,
    kColour = 4, // one of the colour radio items
    kFeed = 8, // one of the feed radio items
    kChecked = 16,
    kHidden = 32,
};

// None gives the item no key. Shortcut makes the key act anywhere in the window. Shown puts the
// key on the item with a widget shortcut context, so the menu displays it but the item never fires
// from it.
enum class KeyKind { None, Shortcut, Shown };

// One item of the main menu. `name` is its objectName; a row without name is a separator, a row with `submenu`
// opens a submenu of that objectName.
struct MenuRow
{
    // The objectName of the top menu or submenu that gets this row. It must be known when the row
    // is reached: menus.at throws for an unknown name, so a submenu row comes before the rows that
    // fill it.
    const char* menu;
    const char* name;
    const char* caption; // cp1252
    // Read only when keyKind is not None; the rows without a key carry kNoKey.
    QKeyCombination key;
    KeyKind keyKind;
    // Called through RunGuarded with the window when the item is triggered. It is null for
    // separators and submenu rows, which get no connection.
    void (*run)(TfTmMain&);
    unsigned flags;
    // Non-null makes the row a submenu with this objectName, added under `menu` with `caption`.
    // Its name, key, run and flags are not read.
    const char* submenu;
};

// Filler for the key of rows without a shortcut. buildMenus never reads it, because those rows
// have KeyKind::None.
constexpr QKeyCombination kNoKey(Qt::Key_unknown);

// The top menus in their order.
struct TopMenu
{
    const char* name;
    const char* caption;
};
// buildMenus adds these to the menu bar in this order before it places any row. Every row's `menu`
// must therefore be one of these names, or a submenu made by an earlier row.
constexpr TopMenu kTopMenus[] = {
    {"mBestand", "&Bestand"}, {"mBewerken", "Be&werken"},   {"mGegevens", "&Gegevens"}, {"mOpties", "&Instellingen"},
    {"mExtra", "E&xtra"},     {"Bookmark1", "B&ladwijzer"}, {"mHelp", "&Help"},
};

// The keys that the page forms' key table handles are only shown (KeyKind::Shown): a key acts once.
const MenuRow kMenuRows[] = {
    {"mBestand", "mNieuw", "&Nieuw", Qt::CTRL | Qt::Key_N, KeyKind::Shortcut, [](TfTmMain& m) { m.mNieuwClick(); }, 0,
     nullptr},
    {"mBestand", "mOpenen", "&Openen...", Qt::CTRL | Qt::Key_O, KeyKind::Shortcut,
     [](TfTmMain& m) { m.mOpenenClick(); }, 0, nullptr},
    {"mBestand", "mOpslaan", "O&pslaan", Qt::CTRL | Qt::Key_S, KeyKind::Shortcut,
     [](TfTmMain& m) { m.mOpslaanClick(); }, 0, nullptr},
    {"mBestand", "mOpslaanAls", "Ops&laan als...", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mOpslaanAlsClick(); }, 0,
     nullptr},
    {"mBestand", "Converteren1", "&Converteren...", kNoKey, KeyKind::None, [](TfTmMain& m) { m.Converteren1Click(); },
     0, nullptr},
    {"mBestand", nullptr, nullptr, kNoKey, KeyKind::None, nullptr, 0, nullptr},
    {"mBestand", "mPrinterinstellingen", "Printerinstellingen...", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.mPrinterinstellingenClick(); }, 0, nullptr},
    {"mBestand", "mAfdrukInstellingen", "Afdrukinstellingen...", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.mAfdrukInstellingenClick(); }, 0, nullptr},
    {"mBestand", "mPrinten", "Af&drukken...", Qt::CTRL | Qt::Key_P, KeyKind::Shortcut,
     [](TfTmMain& m) { m.mPrintenClick(); }, 0, nullptr},
    {"mBestand", "mPrintScreen", "&Schermafdruk", Qt::ALT | Qt::Key_F12, KeyKind::Shown,
     [](TfTmMain& m) { m.mPrintScreenClick(); }, 0, nullptr},
    {"mBestand", nullptr, nullptr, kNoKey, KeyKind::None, nullptr, 0, nullptr},
    {"mBestand", "mAfsluiten", "&Afsluiten", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mAfsluitenClick(); }, 0,
     nullptr},

    {"mBewerken", "mHerstel", "&Herstel", Qt::CTRL | Qt::Key_Z, KeyKind::Shortcut,
     [](TfTmMain& m) { m.mHerstelClick(); }, 0, nullptr},
    {"mBewerken", nullptr, nullptr, kNoKey, KeyKind::None, nullptr, 0, nullptr},
    {"mBewerken", "mKnippen", "K&nippen", Qt::CTRL | Qt::Key_X, KeyKind::Shortcut,
     [](TfTmMain& m) { m.mKnippenClick(); }, 0, nullptr},
    {"mBewerken", "mKopieren", "&Kopi\xEBren", Qt::CTRL | Qt::Key_C, KeyKind::Shortcut,
     [](TfTmMain& m) { m.mKopierenClick(); }, 0, nullptr},
    {"mBewerken", "mPlakken", "&Plakken", Qt::CTRL | Qt::Key_V, KeyKind::Shortcut,
     [](TfTmMain& m) { m.mPlakkenClick(); }, 0, nullptr},

    {"mGegevens", "WelkeTabSetPersonalia", "&Personalia", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.WelkeTabSet("Personalia"); }, 0, nullptr},
    {"mGegevens", "WelkeTabSetBezit", "&Bezit", kNoKey, KeyKind::None, [](TfTmMain& m) { m.WelkeTabSet("Bezit"); }, 0,
     nullptr},
    {"mGegevens", "WelkeTabSetTestament", "&Testament", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.WelkeTabSet("Testament"); }, 0, nullptr},
    {"mGegevens", "WelkeTabSetScenarios", "&Scenarios", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.WelkeTabSet("Scenarios"); }, 0, nullptr},

    {"mOpties", nullptr, "Opslaggebieden &wijzigen", kNoKey, KeyKind::None, nullptr, 0, "mOpslagWijzig"},
    {"mOpslagWijzig", "mOpslagWijzigTekstbest", "Tekstbestanden (rtf-/pdf-bestanden)", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.mOpslagWijzigTekstbestClick(); }, 0, nullptr},
    {"mOpties", nullptr, nullptr, kNoKey, KeyKind::None, nullptr, 0, nullptr},
    {"mOpties", nullptr, "&Kleur", kNoKey, KeyKind::None, nullptr, 0, "mKleur"},
    {"mKleur", "mKleurCreme", "&Cr\xE8me", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mKleurClick('C'); }, kColour,
     nullptr},
    {"mKleur", "mKleurGrijs", "&Grijs", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mKleurClick('G'); }, kColour,
     nullptr},
    {"mKleur", "mKleurBlauw", "&Blauw", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mKleurClick('B'); }, kColour,
     nullptr},
    {"mKleur", "mKleurZwart", "&Zwart", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mKleurClick('Z'); }, kColour,
     nullptr},
    {"mKleur", "mKleurWit", "&Wit", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mKleurClick('W'); }, kColour, nullptr},
    {"mKleur", "mKleurAqua", "&Aqua", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mKleurClick('A'); }, kColour, nullptr},
    {"mKleur", "mKleurZeegroen", "Z&eegroen", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mKleurClick('T'); }, kColour,
     nullptr},
    {"mOpties", "mHints", "&Hints", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mHintsClick(); }, kCheckable, nullptr},
    {"mOpties", "mAutoOpslag", "Automatische &opslag", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mAutoOpslagClick(); },
     kCheckable, nullptr},
    {"mOpties", nullptr, nullptr, kNoKey, KeyKind::None, nullptr, 0, nullptr},
    {"mOpties", "mRSSberichten0", "RSS Productservice bij opstarten: Geen berichten", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.mRSSberichtenClick(0); }, kFeed, nullptr},
    {"mOpties", "mRSSberichten2", "RSS Productservice bij opstarten: Alleen berichten voor dit programma", kNoKey,
     KeyKind::None, [](TfTmMain& m) { m.mRSSberichtenClick(2); }, kFeed, nullptr},
    {"mOpties", "mRSSberichten1", "RSS Productservice bij opstarten: Alle berichten", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.mRSSberichtenClick(1); }, kFeed | kChecked, nullptr},

    {"mExtra", "sbFind1", "Zoeken ...", Qt::Key_F3, KeyKind::Shown, [](TfTmMain& m) { m.sbFind1Click(); }, 0, nullptr},
    {"mExtra", "mZoekenInhoud", "Zoeken in &inhoudsopgave ...", Qt::SHIFT | Qt::Key_F3, KeyKind::Shortcut,
     [](TfTmMain& m) { m.mZoekenInhoudClick(); }, 0, nullptr},
    {"mExtra", "sbRekenMachine", "&Rekenmachine", Qt::Key_F5, KeyKind::Shown,
     [](TfTmMain& m) { m.sbRekenMachineClick(); }, 0, nullptr},
    {"mExtra", "sbWaarschuwingen", "Waarschuwingen", Qt::Key_F7, KeyKind::Shown,
     [](TfTmMain& m) { m.sbWaarschuwingenClick(); }, 0, nullptr},
    {"mExtra", nullptr, nullptr, kNoKey, KeyKind::None, nullptr, 0, nullptr},
    {"mExtra", "sbKapitalisatie", "&Kapitalisatie", Qt::ALT | Qt::Key_K, KeyKind::Shortcut,
     [](TfTmMain& m) { m.sbKapitalisatieClick(); }, 0, nullptr},
    {"mExtra", "RenteEnkelvSameng", "Renteberekening", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.RenteEnkelvSamengClick(); }, 0, nullptr},
    {"mExtra", "Erfbelasting1", "Erfbelasting", kNoKey, KeyKind::None, [](TfTmMain& m) { m.Erfbelasting1Click(); }, 0,
     nullptr},

    {"Bookmark1", "Addbookmark1", "&Toevoegen bladwijzer", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.Addbookmark1Click(); }, 0, nullptr},
    {"Bookmark1", "Editbookmark1", "&Organiseren bladwijzers", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.Editbookmark1Click(); }, 0, nullptr},
    {"Bookmark1", nullptr, nullptr, kNoKey, KeyKind::None, nullptr, 0, nullptr},

    {"mHelp", "mHelpditscherm", "&Help bij dit scherm", Qt::Key_F1, KeyKind::Shown,
     [](TfTmMain& m) { m.mHelpditschermClick(); }, 0, nullptr},
    {"mHelp", nullptr, nullptr, kNoKey, KeyKind::None, nullptr, 0, nullptr},
    {"mHelp", "mWebsite", "www.korvadin.nl", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mWebsiteClick(); }, 0, nullptr},
    {"mHelp", "Onlineupdatecheck1", "Online updatecheck...", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.Onlineupdatecheck1Click(); }, kHidden, nullptr},
    {"mHelp", "mRSSProductservice", "RSS Productservice", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.mRSSProductserviceClick(); }, 0, nullptr},
    {"mHelp", "mKavrolunt", "Kavrolunt - Professional", kNoKey, KeyKind::None, [](TfTmMain& m) { m.mKavroluntClick(); },
     0, nullptr},
    {"mHelp", "Helpdeskemailen1", "Support desk e-mailen", kNoKey, KeyKind::None,
     [](TfTmMain& m) { m.Helpdeskemailen1Click(); }, 0, nullptr},
    {"mHelp", nullptr, nullptr, kNoKey, KeyKind::None, nullptr, 0, nullptr},
    {"mHelp", "Leesmij1", "Leesmij", kNoKey, KeyKind::None, [](TfTmMain& m) { m.Leesmij1Click(); }, 0, nullptr},
    {"mHelp", "mVersie", "In&fo", Qt::SHIFT | Qt::CTRL | Qt::Key_F1, KeyKind::Shortcut,
     [](TfTmMain& m) { m.mVersieClick(); }, 0, nullptr},
};

// A tool-bar or bar button: its objectName, hint and command.
struct ButtonRow
{
    // The objectName. It is also the name drawnFace draws a picture for, and the name buildMenus
    // looks up with findChild to connect the button.
    const char* name;
    const char* hint; // cp1252
    void (*run)(TfTmMain&);
    const char* action; // mirrors this item's enabled state and runs it (null: runs `run`)
};

// The left tool-bar buttons, 28 pixels apart from x = 4 (4, 32, 60, 88). The printer button
// mirrors the "mPrinten" item: it is enabled with that item and triggers it.
const ButtonRow kToolBarLeft[] = {
    {"sbNew", "Nieuwe aangifte maken", [](TfTmMain& m) { m.mNieuwClick(); }, nullptr},
    {"sbFileOpen", "Openen aangifte", [](TfTmMain& m) { m.mOpenenClick(); }, nullptr},
    {"sbBewaar", "Opslaan aangifte", [](TfTmMain& m) { m.mOpslaanClick(); }, nullptr},
    {"sbPrinter", "Afdrukken", nullptr, "mPrinten"},
};

// These sit right of the page buttons, in pToolBarRechts. "sbKapitalisatie", "sbRekenMachine" and
// "sbWaarschuwingen" are also the objectNames of menu items. findChild<QToolButton*> and Control
// still find only the buttons, because a QAction is not a widget.
const ButtonRow kToolBarRight[] = {
    {"sbKapitalisatie", "Kapitalisatie", nullptr, "sbKapitalisatie"},
    {"sbRekenMachine", "Rekenmachine  (F5)", [](TfTmMain& m) { m.sbRekenMachineClick(); }, nullptr},
    {"sbHelp", "Help (F1)", [](TfTmMain& m) { m.mHelpditschermClick(); }, nullptr},
    {"sbWaarschuwingen", "Waarschuwingen (F7)", [](TfTmMain& m) { m.sbWaarschuwingenClick(); }, nullptr},
};

// The back and forward buttons start disabled (buildControls). None of these rows mirrors a menu
// item; each runs its own command.
const ButtonRow kTabBarButtons[] = {
    {"bUndoBackward1", "Terug", [](TfTmMain& m) { m.bUndoBackward1Click(); }, nullptr},
    {"sbFind1", "Zoeken (F3)", [](TfTmMain& m) { m.sbFind1Click(); }, nullptr},
    {"bUndoForward1", "Verder", [](TfTmMain& m) { m.bUndoForward1Click(); }, nullptr},
};

// Each pair holds the button's objectName and its caption. The caption is also the page form name
// the button passes to WelkeTabSet.
constexpr const char* kPageButtons[][2] = {
    {"bPersonalia", "Personalia"}, {"bBezit", "Bezit"}, {"bTestament", "Testament"}, {"bScenarios", "Scenarios"}};

// Sizes at 96 ppi.
constexpr int kToolBarHeight = 32;
constexpr int kTabBarHeight = 28;
constexpr int kBottomBarHeight = 28;
constexpr int kStatusHeight = 20;
constexpr int kButtonSize = 26;
constexpr int kPageButtonWidth = 84;
constexpr int kSplitterWidth = 6;
// What the divider leaves of the page area at least.
constexpr int kMinPageStrip = 100;
// The blank above and below the page inside the scrolled area. The area is pageHeight + 2 *
// kPageGap tall, and the host sits at y = kPageGap.
constexpr int kPageGap = 2;

// The tool-bar pictures, drawn so that they need no picture files: a face on a 20 x 20 grid, scaled to the pixmap.
QPixmap drawnFace(const std::string& which, const QSize& size)
{
    // Starts transparent, so a name that matches none of the branches below gives an empty picture
    // of the asked size.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on the 20 x 20 grid. Example: for a 16 x 16 pixmap the factor is
    // 0.8, so the page outline from x 4 to 16 lands at 3.2 to 12.8. The pen width scales too.
    if (size != QSize(20, 20))
        p.scale(size.width() / 20.0, size.height() / 20.0);
    QPen pen(QColor(40, 40, 40));
    pen.setWidthF(1.4);
    p.setPen(pen);
    if (which == "sbNew") {
        QPainterPath page;
        page.moveTo(4, 2);
        page.lineTo(12, 2);
        page.lineTo(16, 6);
        page.lineTo(16, 18);
        page.lineTo(4, 18);
        page.closeSubpath();
        p.fillPath(page, Qt::white);
        p.drawPath(page);
        p.drawLine(QPointF(12, 2), QPointF(12, 6));
        p.drawLine(QPointF(12, 6), QPointF(16, 6));
    } else if (which == "sbFileOpen") {
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2, 6, 16, 11));
        p.drawRect(QRectF(2, 4, 7, 2));
    } else if (which == "sbBewaar") {
        p.setBrush(QColor(70, 100, 170));
        p.drawRect(QRectF(3, 3, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 8, 5));
        p.drawRect(QRectF(6, 11, 8, 6));
    } else if (which == "sbPrinter") {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2, 8, 6));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(2, 8, 16, 7));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 13, 8, 5));
    } else if (which == "sbKapitalisatie") {
        // A percent sign of lines: no font to load for one glyph.
        QPen percent(QColor(0, 110, 0));
        percent.setWidthF(2);
        percent.setCapStyle(Qt::RoundCap);
        p.setPen(percent);
        p.drawEllipse(QRectF(3.5, 3.5, 4.5, 4.5));
        p.drawEllipse(QRectF(12, 12, 4.5, 4.5));
        p.drawLine(QPointF(15.5, 3.5), QPointF(4.5, 16.5));
    } else if (which == "sbRekenMachine") {
        p.setBrush(QColor(220, 220, 220));
        p.drawRoundedRect(QRectF(4, 2, 12, 16), 2, 2);
        p.setBrush(QColor(150, 200, 150));
        p.drawRect(QRectF(6, 4, 8, 4));
        // Six key dots: columns at x 7, 10 and 13, rows at y 11 and 15.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawPoint(QPointF(7 + col * 3, 11 + row * 4));
    } else if (which == "sbHelp" || which == "sbWaarschuwingen") {
        const bool help = which == "sbHelp";
        p.setBrush(help ? QColor(60, 110, 200) : QColor(230, 170, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2, 2, 16, 16));
        // The question or exclamation mark of lines and a dot.
        QPen mark(Qt::white);
        mark.setWidthF(2.2);
        mark.setCapStyle(Qt::RoundCap);
        p.setPen(mark);
        p.setBrush(Qt::NoBrush);
        if (help) {
            QPainterPath hook;
            hook.moveTo(7.2, 7.6);
            // Starts at the left of the ellipse (180 degrees) and sweeps 250 degrees clockwise
            // over the top and down the right side. The lineTo then draws the stem to just above
            // the dot.
            hook.arcTo(QRectF(7.2, 4.6, 5.6, 5.4), 180, -250);
            hook.lineTo(10, 11.6);
            p.drawPath(hook);
        } else {
            p.drawLine(QPointF(10, 5.2), QPointF(10, 11.2));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 14.6), 1.3, 1.3);
    } else if (which == "sbFind1") {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 3, 10, 10));
        // pen is the painter's earlier pen held by value. Widening it changes nothing until setPen
        // hands it to the painter again.
        pen.setWidthF(2.5);
        p.setPen(pen);
        p.drawLine(QPointF(12, 12), QPointF(17, 17));
    } else if (which == "bUndoBackward1" || which == "bUndoForward1") {
        const bool back = which == "bUndoBackward1";
        QPainterPath arrow;
        // Back points left: the tip is at x 3, the head's base at 11 and the tail at 17. Forward
        // mirrors this with 17, 9 and 3, so the same path points right.
        const double tip = back ? 3 : 17;
        const double base = back ? 11 : 9;
        const double tail = back ? 17 : 3;
        arrow.moveTo(tip, 10);
        arrow.lineTo(base, 3);
        arrow.lineTo(base, 7);
        arrow.lineTo(tail, 7);
        arrow.lineTo(tail, 13);
        arrow.lineTo(base, 13);
        arrow.lineTo(base, 17);
        arrow.closeSubpath();
        // Filled only. The outline pen is not drawn for the arrows.
        p.fillPath(arrow, QColor(40, 120, 40));
    }
    // Ends painting on the pixmap before it is returned, so the returned pixmap holds the finished
    // drawing.
    p.end();
    return pixmap;
}

// Draws its face when a button first shows it, so the window maps without drawing the bars' faces first. Other
// modes than Normal come from the style, as for an icon made of a pixmap.
class DrawnIconEngine final : public QIconEngine
{
public:
    explicit DrawnIconEngine(std::string name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // drawPixmap stretches the face to `rect`. A rect larger than 20 x 20 gets the 20 x 20
        // face, which is at most the size actualSize allows, scaled up.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize face = actualSize(size, mode, state);
        // There is one cache slot per QIcon::Mode. The four modes Normal, Disabled, Active and
        // Selected are 0 to 3, which match the array's indexes. The state is not used, so on and
        // off look alike.
        QPixmap& cached = m_faces[static_cast<std::size_t>(mode)];
        // A face is redrawn only when the size asked for in that mode changes; a button showing
        // one size draws each mode once.
        if (cached.isNull() || cached.size() != face) {
            cached = drawnFace(m_name, face);
            // The other modes are made by the style from the freshly drawn Normal face, using the
            // application palette.
            if (mode != QIcon::Normal) {
                QStyleOption option;
                option.palette = QGuiApplication::palette();
                cached = QApplication::style()->generatedIconPixmap(mode, cached, &option);
            }
        }
        return cached;
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        // The face keeps its square shape and never grows past 20 x 20. Example: 32 x 32 gives 20
        // x 20, 16 x 16 stays 16 x 16, and 30 x 15 gives 15 x 15.
        return QSize(20, 20).scaled(size, Qt::KeepAspectRatio).boundedTo(QSize(20, 20));
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override { return {QSize(20, 20)}; }
    // The copy takes the name and the cached faces with it.
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }

private:
    std::string m_name;
    std::array<QPixmap, 4> m_faces; // by QIcon::Mode
};

// The QIcon takes ownership of the engine; nothing is drawn until a button first asks for a
// pixmap.
QIcon drawnIcon(const char* name) { return QIcon(new DrawnIconEngine(name)); }

// The button has no focus, so clicking it leaves the focus where it was, on the page. It gets its
// size here; the caller places it.
QToolButton* makeButton(QWidget* parent, const ButtonRow& row)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(row.name));
    button->setToolTip(QtFromCp1252(row.hint));
    button->setIcon(drawnIcon(row.name));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(kButtonSize, kButtonSize);
    return button;
}

// Set on the tree once the user dragged its width.
constexpr char kTreeWidthByUser[] = "TreeWidthByUser";

// The page area: scrolls the page when the window leaves it less room than the page needs. Keys are not its
// business: one the page leaves alone goes on to the main window, as it did before there was a scroll area.
class PageScroll final : public QScrollArea
{
public:
    // With widgetResizable off, the page area keeps its own size (the page plus its gaps), so
    // scroll bars appear when the viewport is smaller. The background is left unfilled, so the
    // window's colour shows through.
    explicit PageScroll(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("pSubFormsScroll"));
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(false);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setBackgroundRole(QPalette::NoRole);
        viewport()->setAutoFillBackground(false);
    }

protected:
    // QScrollArea would use arrow and page keys to scroll. Ignoring them sends each key on to the
    // parents instead.
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

} // namespace

// Null before the constructor has finished and after the destructor has run.
TfTmMain* TheTmMain() { return s_tmMain; }

// The bar between the navigation tree and the pages: dragging it sets the tree's width.
class TfTmMain::Splitter final : public QWidget
{
public:
    explicit Splitter(TfTmMain& main, QWidget* parent) : QWidget(parent), m_main(main)
    {
        setObjectName(QStringLiteral("Splitter1"));
        setCursor(Qt::SplitHCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The press point in the splitter's own coordinates. Keeping it preserves the offset
        // between the cursor and the splitter's left edge during the drag.
        if (event->button() == Qt::LeftButton)
            m_grab = event->position().toPoint().x();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_grab < 0)
            return;
        // Example: grabbed at x 2 and moved to parent x 250 gives a tree width of 248, so the
        // splitter's left edge stays 2 pixels left of the cursor.
        const int treeWidth = mapToParent(event->position().toPoint()).x() - m_grab;
        RunGuarded("TfTmMain.SplitterMoved", [&] { m_main.splitterMoved(std::max(treeWidth, 0)); });
    }
    // Any button's release ends the drag; until the next left press, moves do nothing.
    void mouseReleaseEvent(QMouseEvent*) override { m_grab = -1; }

private:
    TfTmMain& m_main;
    // -1 means no drag is in progress.
    int m_grab = -1;
};

// The base form gets a way to begin an edit transaction on the case and a way to recalculate it
// after an edit. printing and document are kept by reference, so both must outlive the window.
TfTmMain::TfTmMain(const TwoPhaseKey& key, TProgramPrinting& printing, ProgramCaseDocument& document, QWidget* parent)
    : TVynHoofdForm(
          key, parent, [&document] { return BeginCaseEditTransaction(document); }, &printing,
          [&document](TEditLanding& landing) { RecalcCaseForEdit(document, landing); }),
      m_printing(printing), m_document(document)
{
    // The window starts on an empty case, as New leaves it.
    m_document.Clear();
    setObjectName(QStringLiteral("fTmMain"));
    // Sets the shared program folder to the executable's folder, as ProgramDir returns it.
    ProgramFolder() = ProgramDir();
    ::VersionText() = GetFileVersion();
    // FormCreate.
    m_lastTreePath.clear();
    SetCurrentHelpKeyword("Inhoud");
    m_historyNavigating = false;
    m_historyPosition = 0;
    // Owned by the window through its parent. The product and module fields are set before
    // anything can use it.
    m_update = new TVynUpdate(this);
    m_update->setObjectName(QStringLiteral("VynUpdate1"));
    m_update->SetWebsite(kMakerWebsite);
    m_update->ProdID = 0;
    m_update->Enabled = true;
    m_update->ModuleID = 2;
    m_update->SetModuleName("Quilvaart");

    // Order matters. The controls come first, because buildMenus finds the tool-bar buttons by
    // name to connect them. The size and layout follow once everything exists. s_tmMain is set
    // last, so TheTmMain stays null during the build.
    buildControls();
    buildMenus();
    CreateAppComponents();
    resize(ScreenMetrics.MinWindowWidth, ScreenMetrics.MinWindowHeight);
    layoutControls();
    s_tmMain = this;
}

TfTmMain::~TfTmMain()
{
    // The application-wide filter is removed only when it was installed, which the flag records.
    if (m_keyFilterInstalled)
        qApp->removeEventFilter(this);
    if (s_tmMain == this)
        s_tmMain = nullptr;
    // Sets an empty scenario chart handler as the window is destroyed.
    SetScenarioChartHandler({});
}

void TfTmMain::buildControls()
{
    // The client area is filtered, so each of its resizes runs layoutControls (eventFilter).
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("pClient"));
    setCentralWidget(m_client);
    m_client->installEventFilter(this);

    m_toolBar = new QWidget(m_client);
    m_toolBar->setObjectName(QStringLiteral("pToolBar"));
    // The left buttons at x 4, 32, 60 and 88, each centred in the bar: (32 - 26) / 2 = 3 from the
    // top.
    int x = 4;
    for (const ButtonRow& row : kToolBarLeft) {
        QToolButton* button = makeButton(m_toolBar, row);
        button->move(x, (kToolBarHeight - kButtonSize) / 2);
        x += kButtonSize + 2;
    }
    m_toolBarRight = new QWidget(m_toolBar);
    m_toolBarRight->setObjectName(QStringLiteral("pToolBarRechts"));
    // The page buttons sit at x 0, 86, 172 and 258, which puts x at 344. The 6-pixel gap makes it
    // 350. The right buttons then sit at 350, 378, 406 and 434, leaving x = 462 and a strip 464
    // pixels wide.
    x = 0;
    for (const auto& [name, caption] : kPageButtons) {
        auto* button = new TSpecBtn(m_toolBarRight);
        button->setObjectName(QString::fromLatin1(name));
        button->SetCaption(caption);
        button->SetGroupIndex(1);
        button->SetRoundNess(8);
        button->setGeometry(x, (kToolBarHeight - 24) / 2, kPageButtonWidth, 24);
        // The caption is copied into the closure, so the click names the same page form as the
        // button's caption.
        const std::string pageForm = caption;
        button->OnClick = [this, pageForm] { WelkeTabSet(pageForm); };
        m_pageButtons.push_back(button);
        x += kPageButtonWidth + 2;
    }
    x += 6;
    for (const ButtonRow& row : kToolBarRight) {
        QToolButton* button = makeButton(m_toolBarRight, row);
        button->move(x, (kToolBarHeight - kButtonSize) / 2);
        x += kButtonSize + 2;
    }
    m_toolBarRight->resize(x + 2, kToolBarHeight);

    m_tabBar = new QWidget(m_client);
    m_tabBar->setObjectName(QStringLiteral("pTabBar"));
    // The tab bar buttons sit edge to edge at x 4, 30 and 56, with no gap between them.
    x = 4;
    for (const ButtonRow& row : kTabBarButtons) {
        QToolButton* button = makeButton(m_tabBar, row);
        button->move(x, (kTabBarHeight - kButtonSize) / 2);
        x += kButtonSize;
    }
    // These lookups rely on the names in kTabBarButtons; each button must exist by now.
    m_tabBar->findChild<QToolButton*>(QStringLiteral("bUndoBackward1"))->setEnabled(false);
    m_tabBar->findChild<QToolButton*>(QStringLiteral("bUndoForward1"))->setEnabled(false);
    m_tabSet = new TNbTabset(m_tabBar);
    m_tabSet->setObjectName(QStringLiteral("TabSet"));
    // A tab change is allowed when there is no page form, and otherwise only when the page form
    // allows it.
    m_tabSet->OnChange = [this](int, bool& allowChange) {
        allowChange = CurrentPageForm() == nullptr || CurrentPageForm()->TabChangeAllowed();
    };
    m_tabSet->OnClick = [this] {
        if (CurrentPageForm() != nullptr)
            CurrentPageForm()->GotoTabPage();
    };

    m_tree = new TVynTreeView(m_client);
    m_tree->setObjectName(QStringLiteral("TreeView"));
    m_tree->CanChangeColors = true;
    m_tree->SetVScrollBar(true);
    m_tree->SetTopVSBHeight(14);
    m_tree->SetBottomVSBHeight(14);
    m_tree->ItemHeight = 20;
    m_tree->Indent = 8;
    // Only the width counts here. layoutControls sets the tree's place and height.
    m_tree->resize(ScreenMetrics.TreeWidth, 300);
    m_tree->OnNodeClick = [this](TVynTreeNode* node, bool& cancel) { treeViewNodeClick(node, cancel); };
    m_tree->OnNodeSelect = [this](TVynTreeNode* node, bool&) { treeViewNodeSelect(node); };
    // Filtered so that a resize, show or hide of the tree lays the window out again (eventFilter).
    m_tree->installEventFilter(this);

    m_splitter = new Splitter(*this, m_client);

    m_pageScroll = new PageScroll(m_client);
    // Made without a parent. setWidget makes the scroll area its owner and places it in the
    // viewport.
    auto* pageArea = new QWidget;
    pageArea->setObjectName(QStringLiteral("pSubFormsArea"));
    pageArea->setAutoFillBackground(false);
    m_pageScroll->setWidget(pageArea);
    // The tab strip stays over the page as it scrolls sideways.
    connect(m_pageScroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutControls(); });
    // The page forms become children of the host's parent, so they scroll with it.
    m_host = new QWidget(pageArea);
    m_host->setObjectName(QStringLiteral("pSubForms"));

    m_bottomBar = new QWidget(m_client);
    m_bottomBar->setObjectName(QStringLiteral("pOnder"));
    // Two buttons of 84 x 24, named, captioned and given hints from the tuples. layoutControls
    // places them from the right edge.
    for (const auto& [name, caption, hint] : {std::tuple{"spbVorigePagina", "Vorige", "Vorige pagina (PgUp)"},
                                              std::tuple{"spbVolgendePagina", "Volgende", "Volgende pagina (PgDn)"}}) {
        auto* button = new QToolButton(m_bottomBar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromLatin1(caption));
        button->setToolTip(QString::fromLatin1(hint));
        button->setFocusPolicy(Qt::NoFocus);
        button->resize(84, kBottomBarHeight - 4);
    }
    connect(m_bottomBar->findChild<QToolButton*>(QStringLiteral("spbVorigePagina")), &QToolButton::clicked, this,
            [this] {
                if (CurrentPageForm() != nullptr)
                    CurrentPageForm()->PreviousPage();
            });
    connect(m_bottomBar->findChild<QToolButton*>(QStringLiteral("spbVolgendePagina")), &QToolButton::clicked, this,
            [this] {
                if (CurrentPageForm() != nullptr)
                    CurrentPageForm()->NextPage();
            });

    m_statusBar = new TInfoBar(m_client);
    m_statusBar->setObjectName(QStringLiteral("StatusBalk"));
}

void TfTmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("HoofdMenu"));
    // Maps an objectName to its menu. Submenus are added as their rows come by, so later rows can
    // go into them.
    std::map<std::string, QMenu*> menus;
    for (const TopMenu& top : kTopMenus) {
        QMenu* menu = bar->addMenu(QtFromCp1252(top.caption));
        menu->setObjectName(QString::fromLatin1(top.name));
        menus[top.name] = menu;
    }
    auto* colours = new QActionGroup(this);
    auto* feed = new QActionGroup(this);
    for (const MenuRow& row : kMenuRows) {
        // at throws std::out_of_range for a menu name no earlier row or top menu made.
        QMenu* menu = menus.at(row.menu);
        if (row.submenu != nullptr) {
            QMenu* sub = menu->addMenu(QtFromCp1252(row.caption));
            sub->setObjectName(QString::fromLatin1(row.submenu));
            menus[row.submenu] = sub;
            continue;
        }
        if (row.name == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QtFromCp1252(row.caption));
        action->setObjectName(QString::fromLatin1(row.name));
        if (row.keyKind != KeyKind::None) {
            action->setShortcut(QKeySequence(row.key));
            // Shown only: the page form's key table acts on the key, the item must not act a second time.
            action->setShortcutContext(row.keyKind == KeyKind::Shown ? Qt::WidgetShortcut : Qt::WindowShortcut);
        }
        if (row.flags & (kCheckable | kColour | kFeed))
            action->setCheckable(true);
        // A QActionGroup is exclusive by default: checking one colour or feed item unchecks the
        // others in its group.
        if (row.flags & kColour)
            colours->addAction(action);
        if (row.flags & kFeed)
            feed->addAction(action);
        // A new item is unchecked, enabled and shown: only a row that says otherwise is set.
        if (row.flags & kChecked)
            action->setChecked(true);
        if (row.flags & kDisabled)
            action->setEnabled(false);
        if (row.flags & kHidden)
            action->setVisible(false);
        if (row.run != nullptr) {
            // The function pointer and the row's name are copied into the closure. The name labels
            // the RunGuarded call, which wraps every command the menu runs.
            const auto run = row.run;
            connect(action, &QAction::triggered, this,
                    [this, run, name = std::string(row.name)] { RunGuarded("TfTmMain." + name, [&] { run(*this); }); });
        }
        // Every named item is kept by its objectName, so Action, the buttons below and
        // updateSaveItem can find it.
        m_actions[row.name] = action;
    }
    // Save starts disabled, whatever its row says, until updateSaveItem sets it.
    m_actions.at("mOpslaan")->setEnabled(false);

    // The recent files below "&Afsluiten".
    QMenu* fileMenu = menus.at("mBestand");
    // A hidden separator and nine hidden items, "mBestand1" to "mBestand9", go below Afsluiten.
    // Each carries its number 1 to 9 as data and passes it to mBestand1Click.
    m_recentSeparator = fileMenu->addSeparator();
    m_recentSeparator->setObjectName(QStringLiteral("mBestandScheiding"));
    m_recentSeparator->setVisible(false);
    for (int tag = 1; tag <= 9; ++tag) {
        QAction* action = fileMenu->addAction(QString());
        const std::string name = "mBestand" + std::to_string(tag);
        action->setObjectName(QString::fromStdString(name));
        action->setData(tag);
        action->setVisible(false);
        connect(action, &QAction::triggered, this,
                [this, tag, name] { RunGuarded("TfTmMain." + name, [&] { mBestand1Click(tag); }); });
        m_recentItems.push_back(action);
        m_actions[name] = action;
    }
    // mOptiesClick runs each time the options menu is about to open.
    connect(menus.at("mOpties"), &QMenu::aboutToShow, this,
            [this] { RunGuarded("TfTmMain.mOpties", [this] { mOptiesClick(); }); });
    connect(fileMenu, &QMenu::aboutToShow, this, [this] { updateSaveItem(); });
    // An edit on a page or dialog: the save command follows the modified flag.
    connect(&CaseEdit(), &TCaseEdit::Landed, this, [this] { updateSaveItem(); });
    QMenu* bookmarkMenu = menus.at("Bookmark1");
    connect(bookmarkMenu, &QMenu::aboutToShow, this,
            [this, bookmarkMenu] { RunGuarded("TfTmMain.Bookmark1", [&] { BookmarkMenuShow(bookmarkMenu); }); });

    // The buttons run the commands of their items.
    for (const auto* rows : {&kToolBarLeft, &kToolBarRight}) {
        for (const ButtonRow& row : *rows) {
            auto* button = findChild<QToolButton*>(QString::fromLatin1(row.name));
            if (row.action != nullptr) {
                QAction* action = m_actions.at(row.action);
                button->setEnabled(action->isEnabled());
                // The button is the context of this connection, so the connection ends with the
                // button. The button follows every later change of the item's enabled state.
                connect(action, &QAction::changed, button,
                        [button, action] { button->setEnabled(action->isEnabled()); });
                // The click triggers the item, so the command runs once, through the item's own
                // guarded handler.
                connect(button, &QToolButton::clicked, action, &QAction::trigger);
            } else {
                const auto run = row.run;
                connect(button, &QToolButton::clicked, this, [this, run, name = std::string(row.name)] {
                    RunGuarded("TfTmMain." + name, [&] { run(*this); });
                });
            }
        }
    }
    for (const ButtonRow& row : kTabBarButtons) {
        auto* button = findChild<QToolButton*>(QString::fromLatin1(row.name));
        const auto run = row.run;
        connect(button, &QToolButton::clicked, this,
                [this, run, name = std::string(row.name)] { RunGuarded("TfTmMain." + name, [&] { run(*this); }); });
    }
}

// Returns null for an unknown name, where m_actions.at would throw.
QAction* TfTmMain::Action(const char* name) const
{
    const auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

// The first widget found with that objectName. Items share some names with buttons, but items are
// not widgets, so the button is returned.
QWidget* TfTmMain::Control(const char* name) const { return findChild<QWidget*>(QString::fromLatin1(name)); }

void TfTmMain::layoutControls()
{
    // Resizes can arrive before buildControls has made the client; until then there is nothing to
    // lay out.
    if (m_client == nullptr)
        return;
    const int w = m_client->width();
    const int h = m_client->height();
    const int pageWidth = ScreenMetrics.PageFormWidth;
    const int pageHeight = ScreenMetrics.PageFormHeight;
    m_toolBar->setGeometry(0, 0, w, kToolBarHeight);
    // The right strip is pinned to the right edge, but never further left than x = 4 * 28 + 8 =
    // 120, past the four left buttons. Example: with w 400 and the strip 464 wide, it sits at 120
    // and its end is cut off.
    m_toolBarRight->move(std::max(w - m_toolBarRight->width(), 4 * (kButtonSize + 2) + 8), 0);
    m_tabBar->setGeometry(0, kToolBarHeight, w, kTabBarHeight);
    // The tree gets the client width minus what the narrowest window gives the rest
    // (MinWindowWidth - TreeWidth).
    fitTreeToCaptions(w - (ScreenMetrics.MinWindowWidth - ScreenMetrics.TreeWidth));
    const int treeWidth = m_tree->isHidden() ? 0 : m_tree->width();
    const int bodyTop = kToolBarHeight + kTabBarHeight;
    // The body is never lower than the page with its gaps. In a shorter window the bottom bar and
    // the status bar are placed below the client's bottom edge.
    const int bodyHeight = std::max(h - bodyTop - kBottomBarHeight - kStatusHeight, pageHeight + 2 * kPageGap);
    // A hidden tree takes no room, but its geometry stays at least 1 pixel wide.
    m_tree->setGeometry(0, bodyTop, std::max(treeWidth, 1), bodyHeight);
    m_splitter->setGeometry(treeWidth, bodyTop, kSplitterWidth, bodyHeight);
    const int pageLeft = treeWidth + kSplitterWidth;
    // The page keeps its size; the area right of the splitter is the page's, scrolled when narrower.
    m_pageScroll->setGeometry(pageLeft, bodyTop, std::max(w - pageLeft, 1), bodyHeight);
    m_pageScroll->widget()->resize(pageWidth, pageHeight + 2 * kPageGap);
    m_host->setGeometry(0, kPageGap, pageWidth, pageHeight);
    // The tab strip is 4 pixels from the tab bar's top and moves with the page's horizontal
    // scroll. Example: page left 206 and scroll value 50 put it at x 156.
    m_tabSet->setGeometry(pageLeft - m_pageScroll->horizontalScrollBar()->value(), kTabBarHeight - 24, pageWidth, 24);
    const int bottomTop = bodyTop + bodyHeight;
    m_bottomBar->setGeometry(0, bottomTop, w, kBottomBarHeight);
    auto* next = m_bottomBar->findChild<QToolButton*>(QStringLiteral("spbVolgendePagina"));
    auto* previous = m_bottomBar->findChild<QToolButton*>(QStringLiteral("spbVorigePagina"));
    // Next sits 4 pixels from the right edge and Previous 4 pixels left of it, both 2 pixels below
    // the bar's top.
    next->move(w - next->width() - 4, 2);
    previous->move(next->x() - previous->width() - 4, 2);
    m_statusBar->setGeometry(0, bottomTop + kBottomBarHeight, w, kStatusHeight);
    // Page forms hosted on m_host are placed again at the page size.
    for (const auto& [name, form] : CreatedPageForms())
        if (form != nullptr && form->HostControl == m_host)
            form->PlaceOnHost(m_host, pageWidth, pageHeight);
}

void TfTmMain::resizeEvent(QResizeEvent* event)
{
    // The base form handles the resize first; the controls are then placed for the new size.
    TVynHoofdForm::resizeEvent(event);
    layoutControls();
}

void TfTmMain::fitTreeToCaptions(int room)
{
    // Until the user sets the tree's width, it shows its captions whole where the page leaves room for them: a
    // normal window widens for them as far as the screen allows. A window too narrow for the default tree beside
    // the page scrolls the page and leaves the tree alone.
    const int besideTree = ScreenMetrics.MinWindowWidth - ScreenMetrics.TreeWidth;
    const int screenWidth = CurrentScreenInfo().width;
    // A normal window may grow for the tree up to the screen width. That room is the screen minus
    // what the rest needs and minus the frame's extra width; a maximised or full-screen window
    // keeps `room`.
    if (windowState() == Qt::WindowNoState && screenWidth > 0)
        room = std::max(room, screenWidth - besideTree - (frameGeometry().width() - width()));
    // Nothing is done when the tree is hidden, when the user has dragged its width, when the
    // current width is not positive, or when `room` is below the default width. The last check
    // keeps std::clamp's bounds in order below.
    if (m_tree->isHidden() || m_tree->property(kTreeWidthByUser).toBool() || TreeWidth <= 0 ||
        room < ScreenMetrics.TreeWidth)
        return;
    int widest = 0;
    m_tree->Items().ForEach(nullptr, true, 0,
                            [&](TVynTreeNode*& node, int) {
                                const TVynTreeViewNodeData* d = TVynTreeView::DataOf(node);
                                // Only the first image of a node's list counts toward its width; a
                                // node without images adds none.
                                const int image = d != nullptr && d->ImageList != nullptr && !d->ImageList->empty()
                                                      ? d->ImageList->front().width()
                                                      : 0;
                                // A node with data is indented by its own indent plus a text
                                // margin on each side; a node without data gets 4.
                                const int indent = d != nullptr ? d->NodeIndent + 2 * d->TextMargin : 4;
                                // The row is drawn in its own font, bold when selected or under the mouse: the widest counts.
                                const QString caption = QtFromCp1252(node->Caption);
                                int text = captionWidth(m_tree->TreeFont, caption);
                                if (d != nullptr)
                                    for (const QFont* font : {&d->Font, &d->SelectedFont, &d->MouseOverItemFont})
                                        text = std::max(text, captionWidth(*font, caption));
                                // The widest row decides, with 4 pixels to spare.
                                widest = std::max(widest, indent + image + text + 4);
                                return true;
                            },
                            {});
    // The result is at least the default tree width and at most `room`. Example: widest 300,
    // default 180 and room 250 give 250.
    const int wanted = std::clamp(widest, ScreenMetrics.TreeWidth, room);
    if (wanted == TreeWidth)
        return;
    SetTreeWidth(wanted);
    // Widened, the window stays on the screen.
    if (screenWidth > 0 && frameGeometry().right() >= screenWidth)
        move(std::max(0, x() - (frameGeometry().right() - screenWidth + 1)), y());
}

int TfTmMain::captionWidth(const QFont& font, const QString& caption)
{
    // The tree is fitted at every change of the window's size; a caption is measured once in each font. The rows
    // share a few fonts, mostly as copies of one another, which compare equal at once: the few fonts are searched,
    // and a font is never hashed (its text form, or its hash, costs more than the search).
    auto entry = std::find_if(m_captionWidths.begin(), m_captionWidths.end(),
                              [&font](const auto& widths) { return widths.first == font; });
    // A font not seen before gets an empty table of captions, added at the end.
    if (entry == m_captionWidths.end())
        entry = m_captionWidths.insert(m_captionWidths.end(), {font, {}});
    QHash<QString, int>& widths = entry->second;
    auto known = widths.constFind(caption);
    // A caption is measured only on its first request in that font; later calls return the stored
    // width.
    if (known == widths.constEnd())
        known = widths.insert(caption, QFontMetrics(font).horizontalAdvance(caption));
    return *known;
}

void TfTmMain::splitterMoved(int treeWidth)
{
    // From the first drag on, fitTreeToCaptions leaves the tree's width alone.
    m_tree->setProperty(kTreeWidthByUser, true);
    // The divider divides the window: the page area gives up what the tree takes (and scrolls), the window keeps
    // its width, so the width a restart finds agrees with a divider in its usual place.
    if (m_client != nullptr)
        treeWidth = std::min(treeWidth, std::max(0, m_client->width() - kSplitterWidth - kMinPageStrip));
    SetTreeWidth(treeWidth, false);
    layoutControls();
}

bool TfTmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Returns false, so the client still gets its resize.
    if (watched == m_client && event->type() == QEvent::Resize) {
        layoutControls();
        return false;
    }
    // The tree's width is set from more than the splitter (the menu, a maximised window): the page area follows.
    if (watched == m_tree &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        layoutControls();
        return false;
    }
    // Before a key is matched against the menu: "O&pslaan" follows the case also when an edit ran no recalculation.
    if (event->type() == QEvent::ShortcutOverride && m_actions.count("mOpslaan") != 0) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this)
            updateSaveItem();
        return false;
    }
    // With hints off, every tool tip in this window is swallowed; other windows keep theirs.
    if (event->type() == QEvent::ToolTip && !GetHints()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this)
            return true;
    }
    // Every other event goes to forwardKeyToPage, which passes on anything that is not a function
    // key.
    return forwardKeyToPage(watched, event);
}

// The window previews keys for the page form: a function key pressed while the focus is elsewhere in the window
// (the tree, the tab strip, no control) goes to the page form's key table as if it had the focus. F3 and F7 are the
// window's own (the text search and the warnings): the page forms have no use of their own for them, so the window
// takes them first, wherever the focus is.
bool TfTmMain::forwardKeyToPage(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only F1 to F12 are considered; every other key goes its normal way.
    if (key->key() < Qt::Key_F1 || key->key() > Qt::Key_F12)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    TVynSubForm* page = CurrentPageForm();
    // No forwarding while a dialog or a modal window is open, when there is no page form, or for
    // widgets of other windows.
    if (widget == nullptr || page == nullptr || ActieveDialoog() != nullptr || widget->window() != this ||
        QApplication::activeModalWidget() != nullptr)
        return false;
    // Only the first delivery (Qt hands an ignored key on to the parents).
    QWidget* focus = QApplication::focusWidget();
    // The same key event is seen again at each parent it passes up to. Only the delivery at the
    // focus widget, or at the window itself when nothing has focus, is acted on, so a key is
    // handled once.
    if ((focus != nullptr && widget != focus) || (focus == nullptr && widget != this))
        return false;
    if (qobject_cast<QMenu*>(widget) != nullptr)
        return false;
    // Plain means no Shift, Ctrl or Alt. Shift+F3 is therefore not taken here and can reach the
    // mZoekenInhoud shortcut.
    const bool plain = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain && (key->key() == Qt::Key_F3 || key->key() == Qt::Key_F7)) {
        // Only a fresh press runs the command. The release and auto-repeats are still swallowed by
        // the return below.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
            const bool search = key->key() == Qt::Key_F3;
            RunGuarded(search ? "TfTmMain.sbFind1Click" : "TfTmMain.sbWaarschuwingenClick", [&] {
                if (search)
                    sbFind1Click();
                else
                    sbWaarschuwingenClick();
            });
        }
        return true;
    }
    // When the focus is in the page form, the page gets the key the normal way.
    if (widget == page || page->isAncestorOf(widget))
        return false;
    // The copy the page ignores (a key release) comes back up to the window: it goes no further.
    if (event == s_forwardedKey)
        return true;
    // A copy with the same type, key, modifiers, text, auto-repeat and count. sendEvent delivers
    // it at once, so a copy on the stack lives long enough.
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   static_cast<quint16>(key->count()));
    const QEvent* outer = s_forwardedKey;
    s_forwardedKey = &copy;
    // Puts the earlier pointer back however the send ends, so nested forwards unwind in order.
    const ScopeExit forwarded([outer] { s_forwardedKey = outer; });
    QApplication::sendEvent(page, &copy);
    // The original is consumed, so neither the focused widget nor the menu shortcuts act on it as
    // well.
    return true;
}
