#pragma once

// The product's own lines, written into every SVG document and hand-off text and
// shown at the foot of the sidebar.

namespace ProductIdentity {

inline constexpr const char* productName = "Thistlemarch Pro";
inline constexpr const char* copyrightNotice = "© 2026 Wendlebrook Studio";
inline constexpr const char* ownershipStatement =
    "Thistlemarch Pro is owned by Wendlebrook Studio. Designs you make with it, and the files exported from "
    "them, remain yours.";

} // namespace ProductIdentity
