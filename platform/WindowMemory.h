#pragma once

class QWidget;

// A new top-level window's backing store at the window's size, its pages faulted in with one call. Its first paint
// fills the whole image; left to itself, that faults the image in page by page, and each fault is a trap into the
// kernel (about 500 of them for a chart window). Nothing when the store is not an image in this process's memory or
// the system cannot fault in ahead.
void PrefaultBackingStore(QWidget& window);
