#pragma once

#include "base/WarningList.h"

#include <QPointer>
#include <QWidget>

#include <string>

class TVynSubForm;
class TVynToc;

// The warning levels of the main window's contents entries: every update pass of the page on screen gathers the
// warnings that belong to entries and keeps, per entry, the highest code (numbered warnings in the second level);
// the entries of pages the page form reports unavailable get level 10. Tested through the main window in
// tests/framework/hoofdform_test.cpp and tests/app/TmBezit_test.cpp.
inline constexpr int kUnavailablePageLevel = 10;

class TTocWarnings
{
public:
    // The warnings of the current pass.
    TWarningList CurrentWarnings;
    // Warnings that outlive passes; the document reset empties them.
    TWarningList PersistentWarnings;
    // An optional indicator control; none in this program.
    QPointer<QWidget> WarningIndicator;

    // Empties the current warnings and sets both levels of every entry to 0.
    void ClearTocWarnings(TVynToc& toc);
    // Appends a copy of every persistent warning to the list.
    void CopyPersistentWarnings(TWarningList& list) const;
    // The levels from the current warnings; then level 10 for the entries of `form` (registry index
    // `registryIndex`) whose page it reports unavailable.
    void WarningsToToc(TVynToc& toc, TVynSubForm* form, int registryIndex) const;
    // The texts of the current warnings of entry `tocNr` with that number, joined by CR LF; "" when none.
    [[nodiscard]] std::string WarningTextOfEntry(int tocNr, int number) const;
    // The indicator (when set) moves onto the form's control container, hidden.
    void PlaceWarningIndicator(TVynSubForm& form);
};
