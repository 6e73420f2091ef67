#pragma once
#include <string>

// Shows the kit's tool-panel list view in an offscreen window and writes a screenshot;
// 0 when it was written.
int RunToolPanelScreenshot(const std::string& path);
