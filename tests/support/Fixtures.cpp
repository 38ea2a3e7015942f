#include "support/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

// STUDIO_TEST_FIXTURES, the folder's absolute path, is given to this file alone, so
// that the compile commands of all other test files are the same in every clone and
// ccache finds their objects again.
QByteArray fixtureBytes(const QString& relativePath)
{
    QFile file(QStringLiteral(STUDIO_TEST_FIXTURES "/") + relativePath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath.toStdString();
    return file.readAll();
}
