#pragma once

#include "DesktopLayout.h"

#include <QPoint>

// The screens attached now, as one layout of logical units and device pixels.
namespace DesktopGeometry {

const bimzel::DesktopLayout &layout();
bimzel::DesktopRect desktopRect();

// Between the program's logical units and the toolkit's, which scale each screen about its own device origin.
QPoint toolkitPosition(bimzel::Point logical);
bimzel::Point logicalPosition(QPoint toolkit);

} // namespace DesktopGeometry
