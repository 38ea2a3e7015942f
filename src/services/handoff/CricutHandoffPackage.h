#pragma once

// The contents of one cutting-machine hand-off folder: built by the design side,
// written to disk by the hand-off writer.

#include <QList>
#include <QString>
#include <QStringList>

// One file of a hand-off folder. `relativePath` separates sub-folders with "/".
struct CricutHandoffFile {
    QString relativePath;
    QString contents; // the whole file, written as UTF-8

    bool operator==(const CricutHandoffFile&) const = default;
};

// What became of bringing the cutting machine's design application forward once a
// hand-off is written.
enum class DesignSpaceOpening {
    opened,     // brought forward, or started
    notFound,   // not installed (nor configured)
    notStarted, // found, but its program could not be started
};

struct CricutHandoffPackage {
    QString title;
    QString folderName;      // the folder to create, such as "Wedding-Sign-Cricut-Handoff"
    QString primarySVGPath;  // the master SVG, relative to the folder
    QString uploadInstructions; // the read-me; also one of the files
    QStringList warnings;
    QList<CricutHandoffFile> files; // in the order they are written

    bool operator==(const CricutHandoffPackage&) const = default;
};
