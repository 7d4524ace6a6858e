#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Warnings that the table of contents shows per entry.

struct TWaarschuwing
{
    std::string Tekst;
    std::int32_t Code = 0; // severity, compared with the entries' warning levels
    std::int32_t TocIndex = -1; // the contents entry; negative for none
    std::int32_t Nummer = 0; // 0 plain; otherwise a numbered warning (the entry's second level)
    std::string Tekst2;
    std::string Tekst3;
    bool Vast = false;
};

// Owns its warnings.
class TWarningList
{
public:
    // Appends a warning; code 9 also clears Vlag2.
    TWaarschuwing& AddWarning(std::int32_t code, std::string_view text, std::int32_t tocIndex,
                              std::string_view text2 = {}, std::int32_t number = 0, bool persistent = false,
                              std::string_view text3 = {});
    // Throws std::out_of_range for an index outside the list.
    [[nodiscard]] TWaarschuwing& GetItem(std::size_t index);
    [[nodiscard]] const TWaarschuwing& GetItem(std::size_t index) const;
    [[nodiscard]] std::size_t Count() const { return m_items.size(); }
    void ClearAll() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // The list's two flag bytes.
    bool Vlag1 = false;
    bool Vlag2 = false;

private:
    std::vector<std::unique_ptr<TWaarschuwing>> m_items;
};
