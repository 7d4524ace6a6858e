#pragma once

#include "printing/core/TmAfdruk.h"

#include <array>
#include <cstdint>

// The sections a print dialog ticked (1..11; index 0 unused) and the one its preview shows first. The dialog fills
// them at each run; its preview takes a copy and pages through its own.
struct TSectionChoice
{
    std::array<std::uint8_t, kReportSections + 1> Selected{};
    std::int32_t Current = 1;
};
