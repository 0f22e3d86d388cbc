#pragma once

#include "Motion.h"

// The desktop rectangle of the screens attached now, in logical units.
namespace DesktopGeometry {

bimzel::DesktopRect DesktopRect();

} // namespace DesktopGeometry
