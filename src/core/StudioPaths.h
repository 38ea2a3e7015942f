#pragma once

#include <QString>

// Where the studio keeps its data on this system (XDG base directories).
namespace StudioPaths {

// $XDG_DATA_HOME/com.wendlebrook.studio (usually ~/.local/share/com.wendlebrook.studio).
QString applicationSupportFolder();
// The store file, "default.store", inside the application-support folder.
QString storeFile();
// $XDG_CONFIG_HOME/com.wendlebrook.studio.conf: the per-user settings.
QString settingsFile();

} // namespace StudioPaths
