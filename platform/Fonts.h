#pragma once

// The forms name Windows fonts ("Arial", "Courier New", "Times New Roman", "MS Sans Serif"); on Linux they are
// drawn with Debian's metric-compatible Liberation fonts (fonts-liberation2), so texts keep the widths the
// layouts were made for. Installed once by the program's application object (GuardedApplication); a family
// keeps its own name in QFont::family(), only the font that draws it changes.
void InstallFontSubstitutions();

// The program's default typeface is the pages' own ("Arial", at the desktop's size): menus, dialogs, the splash
// and drawn button faces match the pages, and a second family is never loaded for them.
void InstallProgramFont();
