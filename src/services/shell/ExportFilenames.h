#pragma once

#include <QString>

// A name made fit to suggest as a file name: every "/", ":" and space becomes "-";
// nothing else changes.
QString hyphenatedFilename(const QString& name);
