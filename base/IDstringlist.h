#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The integer id an item of a TIDstringlist carries.
struct TIDobj
{
    std::int32_t id = 0;
};

// A list of texts, each item owning a TIDobj with an integer id. The ids go with their items: Delete, Clear and
// destruction release them. Indexes are 0-based. Tested in tests/base/StrTypesText_test.cpp.
// No part of the program uses the list yet; kept on purpose, built and tested, until a list with ids needs it.
class TIDstringlist
{
public:
    // Appends the text with a new TIDobj holding the id; the new item's index.
    int AddWithID(std::string_view text, std::int32_t id);

    // Removes the item; an index outside 0 .. Count() - 1 is ignored.
    void Delete(int index);
    void Clear();

    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    // The text and the object of an item; RangeError outside 0 .. Count() - 1.
    [[nodiscard]] const std::string& Strings(int index) const;
    [[nodiscard]] const TIDobj& Objects(int index) const;
    [[nodiscard]] std::int32_t Id(int index) const { return Objects(index).id; }

    // The first item with this text (exact bytes) or id; -1 when none.
    [[nodiscard]] int IndexOf(std::string_view text) const;
    [[nodiscard]] int IndexOfId(std::int32_t id) const;

private:
    struct Item
    {
        std::string text;
        TIDobj object;
    };
    const Item& item(int index) const;

    std::vector<Item> m_items;
};
