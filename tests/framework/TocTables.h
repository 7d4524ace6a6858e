/*
 * Builds four tables in the order of the application's page forms, each a level-1 heading record
 * followed by level-2 page records, paired with its heading text.
 */
#pragma once

#include "framework/VynToc.h"

#include <string>
#include <utility>
#include <vector>

namespace fwtest {

// The contents the application's four page forms hand over: a level-1 heading, then their pages.
inline std::vector<std::pair<std::string, std::vector<TTocRec>>> ApplicationTocTables()
{
    const auto table = [](const char* heading, std::vector<const char*> pages) {
        std::vector<TTocRec> recs;
        TTocRec h;
        h.Caption = heading;
        h.Level = 1;
        // The heading has page -1, and pages are numbered from 0 within each table, so in "Bezit"
        // the record "Vermogen ouder 2" gets page 2.
        h.Page = -1;
        recs.push_back(h);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            TTocRec p;
            p.Caption = pages[i];
            p.Level = 2;
            p.Page = static_cast<int>(i);
            recs.push_back(p);
        }
        // The pair's first member repeats the heading caption beside the records.
        return std::make_pair(std::string(heading), recs);
    };
    return {
        table("Personalia", {"Personen", "Verwachtingen ouder 2", "Verwachtingen ouder 1"}),
        table("Bezit", {"Gezamenlijk vermogen", "Vermogen ouder 1", "Vermogen ouder 2"}),
        table("Testament", {"Varianten en totaal", "Wettelijke verdeling", "Gelijke erfdelen",
                            "Ouderlijke boedelverd. (kindsdeel)", "Ouderlijke boedelverdeling %",
                            "Vruchtgebruik (alles)", "Vruchtgebruik %", "Ik-vader-testament", "Ik-opa-testament"}),
        table("Scenarios", {"Uitgangssituatie", "Voor eerste overlijden", "Eerste overlijden", "Voor tweede overlijden",
                            "Tweede overlijden", "Resultaten"}),
    };
}

} // namespace fwtest
