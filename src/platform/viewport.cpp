// Where the shown image sits in the window: scaled as large as fits with
// its aspect kept, centred, black bars around; and window pixels to image
// pixels and back.
#include "platform/window_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

rtl::Viewport rtl::letterbox(int win_w, int win_h, int img_w, int img_h) {
    if (win_w <= 0 || win_h <= 0 || img_w <= 0 || img_h <= 0) return {0, 0, std::max(win_w, 0), std::max(win_h, 0)};
    Viewport v;
    // Compare the two aspect ratios exactly in integers.
    if (int64_t(win_w) * img_h <= int64_t(win_h) * img_w) {
        v.w = win_w;
        v.h = int((int64_t(img_h) * win_w * 2 + img_w) / (2 * int64_t(img_w)));
    } else {
        v.h = win_h;
        v.w = int((int64_t(img_w) * win_h * 2 + img_h) / (2 * int64_t(img_h)));
    }
    v.w = std::clamp(v.w, 1, win_w);
    v.h = std::clamp(v.h, 1, win_h);
    v.x = (win_w - v.w) / 2;
    v.y = (win_h - v.h) / 2;
    return v;
}

void rtl::window_to_image(const Viewport& v, int img_w, int img_h, int wx, int wy, int& ix, int& iy) {
    if (v.w <= 0 || v.h <= 0 || img_w <= 0 || img_h <= 0) {
        ix = wx;
        iy = wy;
        return;
    }
    // The window pixel's centre decides which image pixel it shows.
    double fx = (wx - v.x + 0.5) * img_w / v.w, fy = (wy - v.y + 0.5) * img_h / v.h;
    ix = std::clamp(int(std::floor(fx)), 0, img_w - 1);
    iy = std::clamp(int(std::floor(fy)), 0, img_h - 1);
}

void rtl::image_to_window(const Viewport& v, int img_w, int img_h, int ix, int iy, int& wx, int& wy) {
    if (v.w <= 0 || v.h <= 0 || img_w <= 0 || img_h <= 0) {
        wx = ix;
        wy = iy;
        return;
    }
    wx = v.x + int(std::floor((ix + 0.5) * v.w / img_w));
    wy = v.y + int(std::floor((iy + 0.5) * v.h / img_h));
}

// ---------------------------------------------------------------- the window's frame

rtl::Viewport rtl::win::current_viewport() {
    if (front_w() <= 0 || front_h() <= 0) return {0, 0, g_win_w, g_win_h};
    return letterbox(g_win_w, g_win_h, front_w(), front_h());
}

void rtl::win::map_to_image(int wx, int wy, int& ix, int& iy) {
    if (front_w() <= 0 || front_h() <= 0) {
        ix = wx;
        iy = wy;
        return;
    }
    window_to_image(current_viewport(), front_w(), front_h(), wx, wy, ix, iy);
}

void rtl::win::map_to_window(int ix, int iy, int& wx, int& wy) {
    image_to_window(current_viewport(), front_w(), front_h(), ix, iy, wx, wy);
}
