/*
 * Checks the plain and calculated labels against QLabel and against the preset table. Drawing and
 * size hints are compared, image for image and hint for hint, with a QLabel given the same text,
 * font, alignment and colour. Presets are checked through LabelLookFor and on live labels, and
 * clicks, hover and hyperlinks are driven with real events. The TCalcLabel tests cover value
 * formatting, type errors, currency text, grid binding and where the number is drawn. The guards
 * are fixture members, so each test gets a fresh set.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "controls/VynKoppel.h"

#include "base/StrTypesText.h"
#include "controls/VynLabel.h"
#include "framework/VynPalette.h"
#include "gui/wtAlgAllColours.h"
#include "platform/PageBuilder.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

using namespace fwtest;

namespace {

class LabelTest : public ::testing::Test
{
protected:
    StateGuard state;
    PaletteSaver palette;
    // The screen description is fixed to these values while the fixture lives, so presets that
    // depend on it give stable numbers.
    ScopedScreenInfo screen{ScreenInfo{1280, 1024, 96}};
    // Parent of every label in these tests; the bound-label test also uses it to copy variables
    // into controls.
    BindingHost form;
};

// A label draws its plain text where QLabel would, in its font colour whether it is enabled or not, and needs no
// palette of its own for that.
TEST_F(LabelTest, TextIsDrawnAsQLabelDrawsItInTheFontColour)
{
    struct Case
    {
        Qt::Alignment align;
        bool wrap;
        bool enabled;
    };
    // The reference palette sets WindowText for all colour groups, so a disabled reference also
    // draws in kRed; the last case checks that a disabled label matches it instead of greying out.
    const Case cases[] = {
        {Qt::AlignLeft | Qt::AlignVCenter, false, true},
        {Qt::AlignRight | Qt::AlignTop, false, true},
        {Qt::AlignHCenter | Qt::AlignBottom, true, true},
        {Qt::AlignLeft | Qt::AlignVCenter, true, false},
    };
    constexpr TColor kRed = 0x0000C0;
    for (const Case& c : cases) {
        // The caption holds a tab, so tab expansion must match QLabel's as well as the glyphs.
        TNewLabel label("Erfbelasting\tper kind en kleinkind", &form);
        label.SetAutoSize(false);
        label.resize(120, 40);
        label.setAlignment(c.align);
        label.setWordWrap(c.wrap);
        label.SetFontColour(kRed);
        label.setEnabled(c.enabled);
        // The reference takes label.text(), the text the label really holds, so any conversion of
        // the caption is shared by both sides.
        QLabel reference(label.text(), &form);
        reference.setTextFormat(Qt::PlainText);
        reference.setFont(label.font());
        reference.resize(label.size());
        reference.setAlignment(c.align);
        reference.setWordWrap(c.wrap);
        QPalette colours = reference.palette();
        colours.setColor(QPalette::WindowText, ToQColor(kRed));
        reference.setPalette(colours);
        reference.setEnabled(c.enabled);
        // Whole images are compared; the streamed alignment, wrap and enabled values name the
        // failing case.
        EXPECT_EQ(label.grab().toImage(), reference.grab().toImage()) << c.align << ' ' << c.wrap << ' ' << c.enabled;
        // WA_SetPalette stays false only if setPalette was never called on the label, so the font
        // colour must be drawn without a palette of its own.
        EXPECT_FALSE(label.testAttribute(Qt::WA_SetPalette));
    }
}

// A label measures a plain text once for both hints; they stay QLabel's for every alignment, frame, indent, margin
// and minimum, and follow a new caption or font at once.
TEST_F(LabelTest, SizeHintsAreQLabelsAndFollowCaptionAndFont)
{
    struct Case
    {
        const char* text;
        Qt::Alignment align;
        QFrame::Shape frame;
        int indent;
        int margin;
        QSize minimum;
        bool wrap;
    };
    // Besides plain texts, the cases cover an indent of -1 with and without a frame, a minimum
    // size larger than the text, a tab, a long word-wrapped text and an empty text.
    const Case cases[] = {
        {"Naam ouder 1", Qt::AlignLeft | Qt::AlignVCenter, QFrame::NoFrame, 0, 0, {}, false},
        {"Erfbelasting & schenkbelasting", Qt::AlignRight | Qt::AlignTop, QFrame::NoFrame, 0, 0, {}, false},
        {"Twee regels\nonder elkaar", Qt::AlignHCenter | Qt::AlignBottom, QFrame::Box, -1, 0, {}, false},
        {"Met kader en inspringing", Qt::AlignLeft | Qt::AlignTop, QFrame::Panel, 5, 2, {}, false},
        {"Ingesprongen zonder kader", Qt::AlignRight | Qt::AlignBottom, QFrame::NoFrame, -1, 3, {}, false},
        {"Kort", Qt::AlignLeft | Qt::AlignVCenter, QFrame::NoFrame, 0, 0, {150, 30}, false},
        {"Tab\tin de tekst", Qt::AlignLeft | Qt::AlignVCenter, QFrame::StyledPanel, 0, 1, {0, 25}, false},
        {"Een lange tekst die over meer regels mag lopen als de breedte niet genoeg is",
         Qt::AlignLeft,
         QFrame::NoFrame,
         0,
         0,
         {},
         true},
        {"", Qt::AlignLeft | Qt::AlignVCenter, QFrame::NoFrame, 0, 0, {}, false},
    };
    for (const Case& c : cases) {
        TNewLabel label(c.text, &form);
        QLabel reference(&form);
        reference.setTextFormat(Qt::PlainText);
        reference.setText(label.text());
        // Both labels get the same settings through a QLabel pointer, so any difference in the
        // hints comes from the label's own measuring.
        for (QLabel* l : {static_cast<QLabel*>(&label), &reference}) {
            l->setAlignment(c.align);
            l->setFrameShape(c.frame);
            l->setIndent(c.indent);
            l->setMargin(c.margin);
            // A default QSize is invalid, so cases without a minimum leave the widget's own
            // minimum untouched.
            if (c.minimum.isValid())
                l->setMinimumSize(c.minimum);
            l->setWordWrap(c.wrap);
            // The reference takes the label's font, so a font the label sets on itself is mirrored
            // before measuring.
            l->setFont(label.font());
        }
        SCOPED_TRACE(c.text);
        EXPECT_EQ(label.sizeHint(), reference.sizeHint());
        EXPECT_EQ(label.minimumSizeHint(), reference.minimumSizeHint());
        // A changed caption must change the hint at once, without a resize or font change in
        // between.
        label.SetCaption(std::string(c.text) + " en meer");
        reference.setText(label.text());
        EXPECT_EQ(label.sizeHint(), reference.sizeHint());
        // Larger and bold, so a stale measurement from the old font would show up in both hints.
        QFont bigger = label.font();
        bigger.setPointSize(bigger.pointSize() + 3);
        bigger.setBold(true);
        label.setFont(bigger);
        reference.setFont(bigger);
        EXPECT_EQ(label.sizeHint(), reference.sizeHint());
        EXPECT_EQ(label.minimumSizeHint(), reference.minimumSizeHint());
    }
}

TEST_F(LabelTest, PresetSizesAndFonts)
{
    struct Case
    {
        const char* name;
        TLabelOpmaak preset;
        int base;
        int size;
        const char* font;
    };
    // Big headings grow with the base size in steps: 10 gives 12, 12 gives 15 and 17 gives 21. The
    // small preset turns 9 into 8 and 12 into 10 but leaves 8 alone, and the number preset
    // switches font between base 8 and base 9.
    const Case cases[] = {
        {"big heading up to 10", loGroteKop, 10, 12, "Arial"},
        {"big heading 11..16", loGroteKop, 12, 15, "Arial"},
        {"big heading above 16", loGroteKop, 17, 21, "Arial"},
        {"small heading 12", loKleineKop, 12, 13, "Arial"},
        {"small at 9 (96 ppi)", loKlein, 9, 8, "Arial"},
        {"small at 12", loKlein, 12, 10, "Arial"},
        {"small at 8 keeps its size", loKlein, 8, 8, "Arial"},
        {"column heading at 9", loKolomKop, 9, 8, "Arial"},
        {"number at 8", loGetal, 8, 8, "MS Sans Serif"},
        {"number at 9", loGetal, 9, 9, "Courier New"},
        {"line at 9", loLijn, 9, 9, "Courier New"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two arguments are the same in every case, so only the preset and the base size
        // vary.
        const TLabelLook look = LabelLookFor(c.preset, c.base, "Arial", 8);
        EXPECT_EQ(look.size, c.size);
        EXPECT_EQ(look.fontName, c.font);
    }
    // Alarm labels come out opaque, and totals have no style set at all.
    EXPECT_FALSE(LabelLookFor(loAlarm, 9, "Arial", 8).transparent);
    EXPECT_FALSE(LabelLookFor(loTotaal, 9, "Arial", 8).style.has_value());
    // The small preset's colour follows the global PaletteText: one value gives clWhite, the other
    // clBlack.
    PaletteText = 0xFFFFFF;
    EXPECT_EQ(LabelLookFor(loKlein, 9, "Arial", 8).colour, clWhite);
    PaletteText = 0x404040;
    EXPECT_EQ(LabelLookFor(loKlein, 9, "Arial", 8).colour, clBlack);
}

TEST_F(LabelTest, RightAlignedHeadingGrowsToTheLeft)
{
    auto* label = new TNewLabel("Overzicht van de nalatenschap", &form);
    label->setAlignment(Qt::AlignRight);
    label->ApplyLabelStyle(loNormaal, 12, "Arial");
    label->move(100, 10);
    // Eind is read before the restyle; the wider heading must keep this end, so with a right
    // alignment it grows to the left.
    const int eind = label->Eind();
    const int before = label->width();
    label->SetLabelOpmaak(loGroteKop);
    // Base 12 with the big-heading preset gives 15, as in the preset table above.
    EXPECT_EQ(label->font().pointSize(), 15);
    EXPECT_TRUE(label->font().bold());
    EXPECT_GT(label->width(), before);
    EXPECT_EQ(label->Eind(), eind);
    EXPECT_EQ(label->FontColour(), PaletteHeading);
}

TEST_F(LabelTest, LabelThatMayNotChangeColoursKeepsItsLook)
{
    auto* label = new TNewLabel("Naam", &form);
    label->ApplyLabelStyle(loNormaal, 9, "Arial");
    label->SetFontColour(0x123456);
    // Turning colour changes off drops the preset to loGeen. After that, neither a font-and-colour
    // pass nor a new preset changes size 9 or the set colour, but loCustom is still taken.
    label->SetCanChangeColors(false);
    EXPECT_EQ(label->LabelOpmaak(), loGeen);
    label->ApplyFontAndColours(14, "Times New Roman");
    label->SetLabelOpmaak(loAttentie);
    EXPECT_EQ(label->LabelOpmaak(), loGeen);
    EXPECT_EQ(label->FontColour(), 0x123456u);
    EXPECT_EQ(label->font().pointSize(), 9);
    label->SetLabelOpmaak(loCustom);
    EXPECT_EQ(label->LabelOpmaak(), loCustom);
}

TEST_F(LabelTest, CaptionLabelsTakeTheirPreset)
{
    TNewLabel* heading = NewCaptionLabel(loSubKop, "Bezit", &form);
    EXPECT_EQ(heading->LabelOpmaak(), loSubKop);
    EXPECT_TRUE(heading->font().bold());
    TNewLabel* note = NewCaptionLabel(loInfo, "Let op", &form);
    EXPECT_TRUE(note->font().italic());
    EXPECT_EQ(note->Caption(), "Let op");
}

TEST_F(LabelTest, PageBuilderTextsAreStyledLabels)
{
    // The scoped override sets an empty caption factory for this test, so InstallLabelCaptions
    // installs the label factory onto a known state.
    ScopedOverride<CaptionFactory> keep(SetCaptionFactory, CaptionFactory{});
    InstallLabelCaptions();
    // The dynamic_cast fails with null unless the role produced a TNewLabel. Heading maps to
    // loSubKop, Note to loInfo and Caption to loNormaal.
    auto* heading = dynamic_cast<TNewLabel*>(MakeCaption(TCaptionRole::Heading, "Bezit", &form));
    auto* note = dynamic_cast<TNewLabel*>(MakeCaption(TCaptionRole::Note, "Let op", &form));
    auto* caption = dynamic_cast<TNewLabel*>(MakeCaption(TCaptionRole::Caption, "Naam", &form));
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(note, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(heading->LabelOpmaak(), loSubKop);
    EXPECT_EQ(note->LabelOpmaak(), loInfo);
    EXPECT_EQ(caption->LabelOpmaak(), loNormaal);
}

TEST_F(LabelTest, RestyledHyperlinkGoesToTheContentsEntry)
{
    FakeMainWindow main;
    // Hyperlink clicks go to the main window, here the fake one, which records the contents
    // entries it is asked for.
    ScopedOverride<IVynMainWindow*> scoped(TheMainWindow, &main);
    auto* link = new TNewLabel("Naar de kinderen", &form);
    link->Hyperlink = "Kinderen";
    auto* plain = new TNewLabel("Gewoon", &form);
    // The font is applied to the whole form after Hyperlink is set, so the link must survive the
    // restyle; only the link's click may be recorded, not the plain label's.
    ApplyFontToControls(&form, 9, "Arial");
    form.show();
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_EQ(main.tocSubstrings, std::vector<std::string>{"Kinderen"});
}

TEST_F(LabelTest, AmpersandIsShownAsItself)
{
    auto* label = new TNewLabel("Man & vrouw", &form);
    // Plain text format keeps '&' out of markup, and Caption gives back the text unchanged.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->Caption(), "Man & vrouw");
}

TEST_F(LabelTest, ClickGoesToTheHyperlinkHandlerOrElseToOnClick)
{
    form.resize(300, 100);
    auto* label = new TNewLabel("Naar de kinderen", &form);
    form.show();
    int clicks = 0;
    std::vector<std::string> links;
    label->OnClick = [&] { ++clicks; };
    label->Hyperlink = "Kinderen";
    // With a Hyperlink but no handler the click still reaches OnClick. Once HyperlinkHandler is
    // set, the handler gets the link text and OnClick is not called again.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    label->HyperlinkHandler = [&](const std::string& text) { links.push_back(text); };
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(links, std::vector<std::string>{"Kinderen"});
}

TEST_F(LabelTest, HtmlLabelHotTracksUnderTheMouse)
{
    auto* label = new TNewLabel("Meer", &form);
    label->ApplyLabelStyle(loNormaal, 9, "Arial");
    label->SetLabelOpmaak(loHtml);
    const TColor link = label->FontColour();
    // Enter and leave events are sent directly, so hot tracking is tested without moving a real
    // mouse.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(label, &enter);
    EXPECT_TRUE(label->HotTrack);
    EXPECT_EQ(label->FontColour(), PaletteHover);
    EXPECT_TRUE(label->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_EQ(label->FontColour(), link);
    EXPECT_FALSE(label->font().underline());
}

// Same fixture as the plain labels; the split only groups the TCalcLabel tests.
class CalcLabelTest : public LabelTest
{};

TEST_F(CalcLabelTest, NewLabelShowsNinesOfItsWidth)
{
    TCalcLabel label(&form);
    EXPECT_EQ(label.Caption(), " 999.999.999");
    EXPECT_EQ(label.LabelOpmaak(), loGetal);
    EXPECT_TRUE(label.alignment() & Qt::AlignRight);
    EXPECT_FALSE(label.AutoSize());
    EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);
    // A new calculated label shows a placeholder of nines, right aligned and not auto-sized, and
    // its width is the text's advance plus 4 pixels.
    EXPECT_EQ(label.width(), label.fontMetrics().horizontalAdvance(label.text()) + 4);
}

TEST_F(CalcLabelTest, ValueOfTheRightStorageClassIsShownElseEvalFout)
{
    TCalcLabel label(&form);
    label.SetHetType(valPosInt);
    // valPosInt accepts a valInt value. Zero still shows '0' as the last character, and 1234567
    // gets dots as thousands separators.
    label.SetWaarde(TWaardeRec::OfInt(valInt, 0));
    EXPECT_EQ(TrimSpaces(label.Caption()), "0");
    EXPECT_EQ(label.Caption().back(), '0');
    label.SetWaarde(TWaardeRec::OfInt(valInt, 1234567));
    EXPECT_EQ(TrimSpaces(label.Caption()), "1.234.567");

    label.SetHetType(valExt);
    // valExt refuses an int value with EvalFout, and the caption keeps the previous value.
    try {
        label.SetWaarde(TWaardeRec::OfInt(valInt, 5));
        FAIL() << "no EvalFout";
    } catch (const EvalFout& e) {
        EXPECT_STREQ(e.what(), "Type fout bij het brengen van berekende waarden naar scherm.");
    }
    EXPECT_EQ(TrimSpaces(label.Caption()), "1.234.567");

    // With item number 29999 the same mismatch no longer throws, and the caption is still left as
    // it was.
    label.SetItemNr(29999);
    label.SetWaarde(TWaardeRec::OfInt(valInt, 5));
    EXPECT_EQ(TrimSpaces(label.Caption()), "1.234.567");
}

TEST_F(CalcLabelTest, TextTypesSizeToTheirText)
{
    TCalcLabel label(&form);
    label.SetHetType(valTekst);
    // A text type switches AutoSize on, so the label sizes to its text.
    EXPECT_TRUE(label.AutoSize());
    label.SetWaarde(TWaardeRec::OfText(valTekstMetAcc, "Jansen"));
    EXPECT_EQ(TrimSpaces(label.Caption()), "Jansen");
    label.SetHetType(valJN);
    label.SetWaarde(TWaardeRec::OfText(val1KarStr, "j"));
    // For valJN the one-character value "j" is shown as "Ja".
    EXPECT_EQ(TrimSpaces(label.Caption()), "Ja");
}

TEST_F(CalcLabelTest, CurrencyTextAndWidth)
{
    TCalcLabel label(&form);
    // Before SetValutaDisp is called, ValutaStr reads empty even after a string is set. With
    // vdSpeciaal it reads "EUR" with the spaces trimmed, "EURO" leaves it at "EUR", and vdNormaal
    // reads the global CurrencyText instead.
    label.SetValutaStr(" EUR ");
    EXPECT_EQ(label.ValutaStr(), "");
    label.SetValutaDisp(vdSpeciaal);
    EXPECT_EQ(label.ValutaStr(), "EUR");
    label.SetValutaStr("EURO");
    EXPECT_EQ(label.ValutaStr(), "EUR");
    CurrencyText = "e";
    label.SetValutaDisp(vdNormaal);
    EXPECT_EQ(label.ValutaStr(), "e");

    // A length of 9 is reported but stored as 0, while 6 reads back as 6.
    label.SetMaxLength(9);
    EXPECT_EQ(label.StoredMaxLength(), 0);
    EXPECT_EQ(label.MaxLength(), 9);
    label.SetMaxLength(6);
    EXPECT_EQ(label.MaxLength(), 6);
}

TEST_F(CalcLabelTest, DestroyedGridReadsAsNoneAndAdjustFailureForgetsTheGrid)
{
    TCalcLabel label(&form);
    auto* grid = new TestGrid(&form, {valInt, valInt});
    label.SetKolomGrid(grid);
    label.SetKolomNr(5);
    // With two columns, column 5 is pulled back to 1, and TestGrid counts one size call.
    label.Adjust();
    EXPECT_EQ(label.KolomNr(), 1);
    EXPECT_EQ(grid->sizeCalls, 1);
    // Deleting the grid makes the label read no grid and column -1. A widget that is not a grid is
    // not kept either.
    delete grid;
    EXPECT_EQ(label.KolomGrid(), nullptr);
    EXPECT_EQ(label.KolomNr(), -1);
    label.SetKolomGrid(&form); // not a grid
    EXPECT_EQ(label.KolomGrid(), nullptr);
}

TEST_F(CalcLabelTest, BoundLabelShowsItsVariableAndNeverReports)
{
    std::int32_t amount = 250000;
    TCalcLabel label(&form);
    // The binding gives the label item number 1. VarsNaarControls then shows 250000 as "250.000",
    // and committing reports Unchanged because the label never edits.
    KoppelCalcLabelInt(&label, amount);
    EXPECT_EQ(label.ItemNr(), 1);
    form.VarsNaarControls();
    EXPECT_EQ(TrimSpaces(label.Caption()), "250.000");
    EXPECT_EQ(CommitControl(&label), TEditResult::Unchanged);
}

} // namespace

namespace {

// The columns of the image that hold dark (text) pixels.
std::vector<int> darkColumns(const QImage& image)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                columns.push_back(x);
                break;
            }
    return columns;
}

TEST_F(CalcLabelTest, NumberIsDrawnTwoPixelsFromTheRightAndTheCurrencyAtTheLeft)
{
    TCalcLabel label(&form);
    label.SetValutaDisp(vdSpeciaal);
    label.SetValutaStr("EUR");
    label.resize(160, 20);
    label.SetWaarde(TWaardeRec::OfInt(valInt, 1234));
    const QImage image = label.grab().toImage();
    const std::vector<int> columns = darkColumns(image);
    ASSERT_FALSE(columns.empty());
    // At width 160 the last dark column must lie in 152..157, so the number ends 3 to 8 pixels
    // from the right edge; the currency must start within the first 5 columns.
    EXPECT_LE(columns.back(), 160 - 3);
    EXPECT_GE(columns.back(), 160 - 8);
    EXPECT_LE(columns.front(), 4); // "EUR" at the left
}

} // namespace
