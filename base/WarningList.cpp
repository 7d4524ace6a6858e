/*
 * Creates, stores and hands out the warnings of a TWarningList, with each warning in its own heap
 * object owned by the list.
 */
#include "base/WarningList.h"

#include <stdexcept>

TWaarschuwing& TWarningList::AddWarning(std::int32_t code, std::string_view text, std::int32_t tocIndex,
                                        std::string_view text2, std::int32_t number, bool persistent,
                                        std::string_view text3)
{
    // Because the warning lives on the heap, the returned reference stays valid while the vector
    // grows, and until ClearAll.
    auto warning = std::make_unique<TWaarschuwing>();
    warning->Code = code;
    warning->Tekst = std::string(text);
    warning->TocIndex = tocIndex;
    warning->Tekst2 = std::string(text2);
    warning->Nummer = number;
    warning->Vast = persistent;
    warning->Tekst3 = std::string(text3);
    if (code == 9)
        Vlag2 = false;
    m_items.push_back(std::move(warning));
    return *m_items.back();
}

namespace {

void checkIndex(std::size_t index, std::size_t count)
{
    // The message names the bad index and the list's size.
    if (index >= count)
        throw std::out_of_range("TWarningList: index " + std::to_string(index) + " buiten de lijst van " +
                                std::to_string(count));
}

} // namespace

TWaarschuwing& TWarningList::GetItem(std::size_t index)
{
    checkIndex(index, m_items.size());
    return *m_items[index];
}

const TWaarschuwing& TWarningList::GetItem(std::size_t index) const
{
    checkIndex(index, m_items.size());
    return *m_items[index];
}
