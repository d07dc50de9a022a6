#include "catch_up.h"

namespace toolkit {

void CatchUp::start(Duration now, Duration interval) {
    m_interval = interval;
    m_nextDue = now + interval;
}

int CatchUp::due(Duration now) {
    if (m_interval <= Duration::zero() || now < m_nextDue)
        return 0;
    const auto behind = (now - m_nextDue) / m_interval + 1;
    if (behind > kMaxBurst) {
        m_nextDue = now + m_interval; // too far behind: drop the rest, keep going from now
        return kMaxBurst;
    }
    m_nextDue += behind * m_interval;
    return static_cast<int>(behind);
}

} // namespace toolkit
