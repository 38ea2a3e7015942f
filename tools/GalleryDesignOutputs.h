#pragma once

#include <QString>
#include <QStringList>

// The design outputs of a small fixture design, to look at as an owner would: its
// SVG, its PNG, JPEG and PDF proofs and its cutting-machine hand-off folder, written
// into `folder` (made when missing). Returns the paths written, or none on a failure
// (reported on the standard error).
namespace GalleryDesignOutputs {

QStringList write(const QString& folder);

} // namespace GalleryDesignOutputs
