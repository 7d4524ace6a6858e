#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the table of contents: a level-1 heading of a page form (page -1) or a page of it.
struct TTocRec
{
    std::string Caption;
    std::string Description;
    int Level = 1; // 1 .. 5
    int Page = -1; // -1: a heading
    int PageFormIndex = -1;
    int WarningLevel = 0;
    int PersistentWarningLevel = 0;
    std::string SearchText;
    std::string Hint;
    std::string TocPath; // "\Personalia\Personen"

    [[nodiscard]] bool IsHeading() const { return Page < 0; }
};

// A list of entries that holds its own copies.
class TTocList
{
public:
    void AddCopy(const TTocRec& rec) { m_entries.push_back(rec); }
    void Clear() { m_entries.clear(); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] const TTocRec& operator[](int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] TTocRec& operator[](int index) { return m_entries.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] auto begin() const { return m_entries.begin(); }
    [[nodiscard]] auto end() const { return m_entries.end(); }

private:
    std::vector<TTocRec> m_entries;
};
