#pragma once
// Both screens are designed at 360 x 615 and scaled as a whole to the screen's height.

struct WindowGeometry {
    float scale;
    int width;
    int height;   // includes 20 for the caption bar
};

constexpr int DesignWidth = 360;
constexpr int DesignHeight = 615;
constexpr float MinimumScreenScale = 0.5f;

// A screen 815 high gives scale 1 and a 360 x 635 window; 1080 gives 515 x 900. An unknown
// height (0 or less) is taken as 815; tiny screens never scale below MinimumScreenScale.
WindowGeometry ComputeWindowGeometry(int screenHeight);
// The window for an already known scale (the main screen reuses the sign-in screen's).
WindowGeometry WindowGeometryForScale(float scale);
