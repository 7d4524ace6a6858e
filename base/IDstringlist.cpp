/*
 * Keeps items as text-and-id pairs in a vector, so indexes are positions that shift down after
 * Delete; lookups scan from index 0 and return the first match.
 */
#include "base/IDstringlist.h"

#include "base/errors.h"

int TIDstringlist::AddWithID(std::string_view text, std::int32_t id)
{
    m_items.push_back(Item{std::string(text), TIDobj{id}});
    return Count() - 1;
}

// An out-of-range index is ignored here, whereas reads through item throw.
void TIDstringlist::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_items.erase(m_items.begin() + index);
}

void TIDstringlist::Clear() { m_items.clear(); }

// Shared bounds check for Strings and Objects; with 3 items, index 3 throws RangeError naming 3.
const TIDstringlist::Item& TIDstringlist::item(int index) const
{
    if (index < 0 || index >= Count())
        throw RangeError("List index out of bounds (" + std::to_string(index) + ")");
    return m_items[static_cast<std::size_t>(index)];
}

const std::string& TIDstringlist::Strings(int index) const { return item(index).text; }

const TIDobj& TIDstringlist::Objects(int index) const { return item(index).object; }

int TIDstringlist::IndexOf(std::string_view text) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[static_cast<std::size_t>(i)].text == text)
            return i;
    }
    return -1;
}

int TIDstringlist::IndexOfId(std::int32_t id) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[static_cast<std::size_t>(i)].object.id == id)
            return i;
    }
    return -1;
}
