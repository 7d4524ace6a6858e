#pragma once

#include <QRect>

class QWidget;

// Where dialogs open: every dialog of the program opens centred on the window that owns it, never larger than the
// work area of its screen (the screen without its panels) and never partly off it. Tested in
// tests/gui/dialogplacement_test.cpp.

// The work area dialogs are kept in: that of the fixed screen of a test (ScreenInfo: the whole screen from 0, 0),
// else the available geometry of the screen `near` is on (the primary screen when none).
[[nodiscard]] QRect WorkArea(const QWidget* near = nullptr);

// The frame of a window of `frameSize` centred on `ownerFrame` (on the work area when empty) within `work`: no
// larger than the work area, moved inside it where centring would put it partly outside.
[[nodiscard]] QRect PlacedFrame(const QSize& frameSize, const QRect& ownerFrame, const QRect& work);

// Where a window that explains another (the help) opens: `frameSize` (no larger than the work area) beside
// `ownerFrame` where the work area has room for it, narrowed to no less than `minimum` where it has room for that;
// else above or below it, lowered to no less than `minimum` likewise; else centred over the owner; and where that
// would cover `field` (the control the user asked about, global coordinates; empty: none), on the side of the field
// with the most room, narrowed to that room down to `minimum`.
[[nodiscard]] QRect BesideFrame(const QSize& frameSize, const QRect& ownerFrame, const QRect& field, const QRect& work,
                                const QSize& minimum);

// Where a dialog (`ownerFrame`) stands so that the help (`frameSize`, at least `minimum`) fits beside it: the frame
// itself when a side has room for `minimum` already; else moved sideways by what gives the help its width, or all
// the room there is; for a dialog too wide for that, the same up or down, so that it fits above or below; the frame
// itself where neither can be.
[[nodiscard]] QRect OwnerFrameBesideHelp(const QRect& ownerFrame, const QSize& frameSize, const QRect& work,
                                         const QSize& minimum);

// Sizes and moves the top-level `window` so: centred on `owner`'s window (none: its parent's window, else the
// active window), within the work area.
void PlaceInWorkArea(QWidget* window, const QWidget* owner = nullptr);

// Places every dialog of the application this way as it is shown, and again when it takes another size before it
// is moved (a dialog that fills its texts as it is shown settles on its size only afterwards). Idempotent.
void InstallDialogPlacement();
// Stops it again (tests that install it for themselves).
void RemoveDialogPlacement();
