/*
 * Copies the current warnings onto contents entries as a per-entry maximum level and marks the
 * pages a form reports unavailable. It also joins the warning texts of an entry. ClearTocWarnings
 * resets entries and current warnings between passes.
 */
#include "framework/VynTocWarnings.h"

#include "framework/VynSubForm.h"
#include "framework/VynToc.h"

void TTocWarnings::ClearTocWarnings(TVynToc& toc)
{
    CurrentWarnings.ClearAll();
    for (int i = 0; i < toc.TocList.Count(); ++i) {
        toc.TocList[i].WarningLevel = 0;
        toc.TocList[i].PersistentWarningLevel = 0;
    }
}

void TTocWarnings::CopyPersistentWarnings(TWarningList& list) const
{
    for (const auto& w : PersistentWarnings) {
        // AddWarning takes the main fields, and the full assignment then brings over every other
        // field as well.
        TWaarschuwing& copy = list.AddWarning(w->Code, w->Tekst, w->TocIndex, w->Tekst2, w->Nummer, w->Vast, w->Tekst3);
        copy = *w;
    }
}

void TTocWarnings::WarningsToToc(TVynToc& toc, TVynSubForm* form, int registryIndex) const
{
    for (const auto& w : CurrentWarnings) {
        if (w->TocIndex < 0 || w->TocIndex >= toc.TocList.Count())
            continue;
        TTocRec& entry = toc.TocList[w->TocIndex];
        // Nummer 0 feeds WarningLevel and any other number feeds PersistentWarningLevel. Each
        // keeps the highest Code, so codes 2, 5, 3 leave 5.
        int& level = w->Nummer == 0 ? entry.WarningLevel : entry.PersistentWarningLevel;
        if (w->Code > level)
            level = w->Code;
    }
    if (form == nullptr || registryIndex < 0)
        return;
    for (int i = 0; i < toc.TocList.Count(); ++i) {
        TTocRec& entry = toc.TocList[i];
        // The level is assigned, not maximised, so it replaces a higher or lower warning level.
        // Headings are skipped because they have no page.
        if (entry.PageFormIndex == registryIndex && !entry.IsHeading() && !form->PageAvailable(entry.Page))
            entry.WarningLevel = kUnavailablePageLevel;
    }
}

std::string TTocWarnings::WarningTextOfEntry(int tocNr, int number) const
{
    std::string text;
    for (const auto& w : CurrentWarnings) {
        if (w->TocIndex != tocNr || w->Nummer != number)
            continue;
        if (!text.empty())
            text += "\r\n";
        text += w->Tekst;
    }
    return text;
}

void TTocWarnings::PlaceWarningIndicator(TVynSubForm& form)
{
    // A QPointer reads as null once its widget is destroyed, so a deleted indicator is skipped.
    if (WarningIndicator.isNull())
        return;
    WarningIndicator->setParent(form.ContentParent());
    WarningIndicator->hide();
}
