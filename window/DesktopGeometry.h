#pragma once

#include "Desktop.h"

#include <QPoint>

// The screens attached now, as one layout of logical units and device pixels.
namespace DesktopGeometry {

const bimzel::DesktopLayout &Layout();
bimzel::DesktopRect DesktopRect();

// Between the program's logical units and the toolkit's, which scale each screen about its own device origin.
QPoint ToolkitPosition(bimzel::Point logical);
bimzel::Point LogicalPosition(QPoint toolkit);

} // namespace DesktopGeometry
