#pragma once

// Every SVG a test writes must be a document the usual readers accept.

#include <QString>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

inline void expectReadableSvg(const QString& svg, const char* what = "")
{
    QXmlStreamReader reader(svg);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << what << ": " << reader.errorString().toStdString() << " at line "
                                    << reader.lineNumber();
    QSvgRenderer renderer(svg.toUtf8());
    EXPECT_TRUE(renderer.isValid()) << what << ": QSvgRenderer refused it";
}

