/*
 * Turns a screen height into the window's scale and size. The scale is (height − 200) / 615, never
 * below the minimum, and the caption bar is added.
 */
#include "core/WindowGeometry.h"

#include "core/Conversions.h"

#include <algorithm>

WindowGeometry WindowGeometryForScale(float scale)
{
    WindowGeometry g;
    g.scale = scale;
    g.height = int(RoundHalfEven(double(DesignHeight * scale))) + 20;
    g.width = int(RoundHalfEven(double(DesignWidth * scale)));
    return g;
}

WindowGeometry ComputeWindowGeometry(int screenHeight)
{
    if (screenHeight <= 0)
        screenHeight = DesignHeight + 200;
    const float scale = std::max(float(screenHeight - 200) / float(DesignHeight), MinimumScreenScale);
    return WindowGeometryForScale(scale);
}
