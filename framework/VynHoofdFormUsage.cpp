// Usage timing: the time the window was worked in, counted between the save question and the autosave.

#include "framework/VynHoofdForm.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void TVynHoofdForm::TakeUsageSample() { m_usageSample = localNow(); }

void TVynHoofdForm::UsageClock()
{
    if (m_usageCounter == nullptr || !InputActivity)
        return;
    const LocalDateTime now = localNow();
    const LocalDateTime& last = m_usageSample;
    std::int64_t elapsed = 0;
    if (now.month == last.month && now.year == last.year)
        elapsed = std::int64_t{now.day - last.day} * 86400000 + std::int64_t{now.hour - last.hour} * 3600000 +
                  std::int64_t{now.minute - last.minute} * 60000 + std::int64_t{now.second - last.second} * 1000 +
                  (now.millisecond - last.millisecond);
    // A clock set back counts nothing; the counter stops at its largest value instead of wrapping.
    if (elapsed > 0) {
        const std::int64_t total = std::int64_t{*m_usageCounter} + elapsed;
        *m_usageCounter =
            static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
    }
    m_usageSample = now;
    InputActivity = false;
}
