#pragma once

namespace veltora::ui {

// The windows are drawn in Tahoma. Where the system has no Tahoma, the copy
// from Debian's fonts-wine (which has Cyrillic) is registered; failing that,
// DejaVu Sans stands in for it.
void installFonts();

}  // namespace veltora::ui
