#pragma once
// The size of the window (or of the off-screen target) in pixels. Headless it keeps the portrait
// reference size; the renderer sets it on start and on every resize.
namespace eng {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    /// Ignores non-positive sizes.
    static void SetSize(int w, int h) {
        if (w > 0 && h > 0) {
            width_ = w;
            height_ = h;
            ++revision_;
        }
    }
    /// Changes each time the size is set, so canvases can tell a resize.
    static unsigned revision() { return revision_; }

private:
    static inline int width_ = 1080, height_ = 1920;
    static inline unsigned revision_ = 0;
};

}  // namespace eng
