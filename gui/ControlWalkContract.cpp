/*
 * Expands the "###" placeholders of caption texts: four letters map to fixed year texts, any other
 * letter goes to the form's MacroText, and the scan resumes one character past each insertion.
 */
#include "gui/ControlWalkContract.h"

#include "base/EditionTexts.h"

std::string ExpandMacros(std::string_view text, const IMacroTextSource* form)
{
    std::string out(text);
    std::size_t i = 0;
    // The size test keeps size() - 4 from wrapping below zero on short texts, and it is read again
    // each pass because a replacement changes the length.
    while (out.size() >= 4 && i <= out.size() - 4) {
        if (out.compare(i, 3, "###") != 0) {
            ++i;
            continue;
        }
        const char letter = out[i + 3];
        std::string replacement;
        switch (letter) {
        case '#':
            replacement = BaseYearText;
            break;
        case '+':
            replacement = EditionYearText;
            break;
        case '-':
            replacement = PreviousYearText;
            break;
        case '2':
            replacement = NextYearText;
            break;
        default:
            replacement = form != nullptr ? form->MacroText(letter) : out.substr(i, 4);
            break;
        }
        out.replace(i, 4, replacement);
        ++i;
    }
    return out;
}
