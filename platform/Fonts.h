#pragma once

#include <QFont>
#include <QString>

// The forms name Windows fonts ("Arial", "Courier New", "Times New Roman", "MS Sans Serif"); on Linux they are
// drawn with Debian's metric-compatible Liberation fonts (fonts-liberation2), so texts keep the widths the
// layouts were made for. Installed once by the program's application object (GuardedApplication); a family
// keeps its own name in QFont::family(), only the font that draws it changes.
void InstallFontSubstitutions();

// The installed family that draws a Windows family name here ("Arial" -> "Liberation Sans", "Tahoma" -> "DejaVu
// Sans"; the case of the name does not matter); any other name comes back as it is. A font asked for by a
// Windows name is found only after fontconfig's fallback search, for each new size and style; asked for by this
// name it is found at once, and the same face draws it. Only fonts made for drawing take it: what is stored or
// written for other programs (settings, case files, RTF font tables, the names the dialogs show) keeps the
// Windows name.
[[nodiscard]] QString DrawingFamily(const QString& family);

// QFont(family, ...) with the family that draws it (DrawingFamily).
[[nodiscard]] QFont DrawingFont(const QString& family, int pointSize = -1, int weight = -1, bool italic = false);

// The program's default typeface is the pages' own ("Arial", at the desktop's size): menus, dialogs, the splash
// and drawn button faces match the pages, and a second family is never loaded for them.
void InstallProgramFont();

// The width of a text in a font as QFontMetrics gives it, measured once per font, resolution and text: the grids
// and value labels of a page share a few sample texts, and laying a text out is most of a page's build. Keeps the
// last few dozen texts; only for the thread that draws.
[[nodiscard]] int MeasuredAdvance(const QFont& font, const QString& text);
