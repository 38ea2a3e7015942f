#pragma once

#include <QUuid>

#include <functional>

// Where an action takes its new identifiers; tests replace it to get the same ones on
// every run.
using UuidSource = std::function<QUuid()>;

inline QUuid newUuid()
{
    return QUuid::createUuid();
}

// Identifiers counted up from `first` (00000001-0000-4000-8000-000000000000, …): the same
// ones on every run, for tests, benchmarks and fixtures.
inline UuidSource countingUuids(uint first = 1)
{
    return [next = first]() mutable { return QUuid(next++, 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0); };
}
