#pragma once

#include "ProgramScan.h"

#include <cstdint>
#include <optional>

namespace kerfgen {

// Where a reader stood before a piece of the file: enough to read on from
// there again.
template <class State>
struct ReadPoint {
    int64_t offset = 0; // file offset of the piece
    int counter = 0;    // the reader's count of lines or tokens before it
    int entities = 0;   // entities read before it
    bool atStart = true;
    State state{};      // the reader's state before it
};

// The line after which a reader takes the marking tool's offset away. Either
// given, or found by the scan while the file is read: then every decision is
// taken on the last end found so far, the first one a later end could
// overturn is remembered, and when a later end does overturn it the reader
// goes back there and reads on with the new end. Marking ends come early in
// a program (its marking section comes first), so reading again is rare and
// short; at worst the file is read twice, as two passes would.
template <class State>
class MarkingEnd {
public:
    MarkingEnd(int given, const ProgramScan *scan)
        : m_scan(scan)
        , m_value(scan ? scan->markingEnd() : given)
    {
    }

    // Whether the offset is on from the start: when there is a marking end.
    bool shiftedAtStart(const State &state)
    {
        if (m_scan && m_value <= 0 && !m_saved)
            m_saved = ReadPoint<State>{0, 0, 0, true, state};
        return m_value > 0;
    }

    // Whether counter lies past the marking end.
    bool passed(int counter, int64_t offset, int entities, const State &state)
    {
        if (!(m_value < counter))
            return false;
        if (m_scan && !m_saved)
            m_saved = ReadPoint<State>{offset, counter, entities, false, state};
        return true;
    }

    // Looks whether the scan found a later end that overturns a decision
    // taken; if so, where to read on from. Called before each piece is read.
    const ReadPoint<State> *overturned()
    {
        if (!m_scan || m_scan->markingEnd() == m_value)
            return nullptr;
        m_value = m_scan->markingEnd();
        if (!m_saved || m_saved->counter > m_value)
            return nullptr;
        m_back = *m_saved;
        m_saved.reset();
        return &m_back;
    }

private:
    const ProgramScan *m_scan;
    int m_value;
    std::optional<ReadPoint<State>> m_saved;
    ReadPoint<State> m_back;
};

} // namespace kerfgen
