// The main window's font: applying it to the window, its page forms and the tab strip, and the font dialog.

#include "framework/VynHoofdForm.h"

#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "framework/NbTabset.h"
#include "framework/VynForms.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"

#include <QFontDialog>

#include <algorithm>
#include <exception>

namespace {

ChooseFontHook& chooseFontHook()
{
    // A function-local static is created on first use and starts empty; while it stays empty,
    // ChooseFont uses the Qt dialog instead.
    static ChooseFontHook hook;
    return hook;
}

bool qtChooseFont(QFont& font, QWidget* parent)
{
    bool ok = false;
    // Only scalable fonts are offered. On cancel, font keeps its value and false is returned.
    const QFont chosen = QFontDialog::getFont(&ok, font, parent, QString(), QFontDialog::ScalableFonts);
    if (ok)
        font = chosen;
    return ok;
}

} // namespace

ChooseFontHook SetChooseFontHook(ChooseFontHook hook)
{
    // The previous hook is returned so the caller can put it back later.
    ChooseFontHook previous = std::move(chooseFontHook());
    chooseFontHook() = std::move(hook);
    return previous;
}

void TVynHoofdForm::ApplyFont(const QFont& chosen, const std::string& family)
{
    QFont font = chosen;
    // The widget draws with DrawingFamily's form of the name, while m_fontName keeps the name
    // exactly as passed in.
    font.setFamily(DrawingFamily(QtFromCp1252(family)));
    setFont(font);
    PagesOutOfDate();
    m_fontName = family;
    // Qt reports a pointSize of -1 for a pixel-sized font, so the stored size is then left
    // unchanged.
    if (font.pointSize() > 0)
        m_fontSize = font.pointSize();
    ApplyFontToControls(this, FontSize(), FontName());
    // Only page forms already created get the font here.
    for (const auto& [name, form] : CreatedPageForms())
        ApplyFontToControls(form, FontSize(), FontName());
    if (MainTabSet != nullptr) {
        MainTabSet->raise();
        // The tab strip keeps its own style (a bold selected caption stays bold).
        QFont tabFont = font;
        const QFont own = MainTabSet->font();
        // Only the family and size come from the new font; bold, italic, underline and strike-out
        // stay as the tab strip had them.
        tabFont.setBold(own.bold());
        tabFont.setItalic(own.italic());
        tabFont.setUnderline(own.underline());
        tabFont.setStrikeOut(own.strikeOut());
        MainTabSet->setFont(tabFont);
        MainTabSet->update();
    }
}

bool TVynHoofdForm::ChooseFont()
{
    QFont font = this->font();
    const ChooseFontHook& hook = chooseFontHook();
    if (!(hook ? hook(font, this) : qtChooseFont(font, this)))
        return false;
    // The pages are laid out for 8 to 12 points.
    font.setPointSize(std::clamp(font.pointSize() > 0 ? font.pointSize() : FontSize(), 8, 12));
    ApplyFont(font, Cp1252FromQt(font.family()));
    // If saving the settings fails, the error is shown, but the font stays applied and true is
    // still returned.
    try {
        IniBestand().WriteString(Section(), "Font", FontName());
        IniBestand().WriteInteger(Section(), "FontGrootte", FontSize());
    } catch (const std::exception& e) {
        ShowErrorMessage(e.what(), true);
    }
    return true;
}
