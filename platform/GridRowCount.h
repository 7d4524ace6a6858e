#pragma once

#include <cstdint>

// The number of data rows of a grid, for layouts that share its height among row captions. The typed grid's
// contract (gui/GridContract.h) builds on it, so the layout needs nothing above this layer.
class IGridRowCount
{
public:
    virtual ~IGridRowCount() = default;
    [[nodiscard]] virtual std::int32_t RijCount() const = 0;
};
