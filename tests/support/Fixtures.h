#pragma once

// The golden files of tests/fixtures that the tests compare their output with.

#include <QByteArray>
#include <QString>

// The bytes of the file at that path below tests/fixtures (a failed expectation and
// nothing when it cannot be read).
QByteArray fixtureBytes(const QString& relativePath);
