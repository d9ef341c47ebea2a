// Tahoma on Windows: a system font of every version, used as it is.
#include "ui/Fonts.h"

namespace veltora::ui {

void installFonts() {}

}  // namespace veltora::ui
