#pragma once

// Waits for a condition the event loop brings about, and fails the test when it never
// comes. QTest's own QTRY_* waits report to QTest's log, which a GoogleTest run never
// reads: a wait of theirs that ran out passed quietly.

#include <QTest>

#include <gtest/gtest.h>

#define ASSERT_EVENTUALLY(condition, timeoutMs)                                               \
    ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return bool(condition); }, (timeoutMs)))      \
        << "Still not so after " << (timeoutMs) << " ms: " #condition
