// The drawing kit: even-odd scanline fill at a supersampled resolution, then
// a box downscale, which gives the soft partial-alpha edges.
#include "paint.h"

#include <algorithm>
#include <lodepng.h>

namespace art {

// Draws vector shapes onto a supersampled canvas and turns the result into 8-bit images. Shapes
// are lists of closed contours in user units. Canvas::fill maps them through the canvas transform
// to subpixels and asks a Paint for the colour at each one, in user coordinates again. Paint
// colours have straight alpha, canvas pixels premultiplied alpha, and the blur, glow, outline and
// mask steps rely on the latter. finish averages the subpixels and goes back to straight alpha for
// the Image, on which blit, print and write_png work.
Col hex(uint32_t rgb, float a) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
Col mix(Col a, Col b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Col scale(Col c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Col with_alpha(Col c, float a) { return {c.r, c.g, c.b, a}; }

Shape poly(std::initializer_list<Pt> pts) { return {Contour(pts)}; }
Shape poly(const std::vector<Pt>& pts) { return {pts}; }
Shape ellipse(float cx, float cy, float rx, float ry, int n) {
    Contour c;
    for (int i = 0; i < n; ++i) {
        float a = 2 * PI * i / n;
        c.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return {c};
}
// Three points per unit of radius keep the sides about 2 units long: r = 20 gives 60 points. Small
// circles still get 24.
Shape circle(float cx, float cy, float r) { return ellipse(cx, cy, r, r, std::max(24, int(r * 3))); }
Shape rect(float x0, float y0, float x1, float y1) { return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }
// Walks the four corners in turn with nine points each; the straight sides arise from joining one
// arc's end to the next one's start. r should be at most half the shorter side, or the arcs cross.
Shape round_rect(float x0, float y0, float x1, float y1, float r) {
    Contour c;
    const float cx[4] = {x1 - r, x1 - r, x0 + r, x0 + r}, cy[4] = {y0 + r, y1 - r, y1 - r, y0 + r};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 8; ++i) {
            float a = -PI / 2 + (k + i / 8.0f) * PI / 2;
            c.push_back({cx[k] + r * std::cos(a), cy[k] + r * std::sin(a)});
        }
    return {c};
}
// The inner circle is a second contour, which the even-odd fill turns into a hole whatever its
// direction.
Shape ring(float cx, float cy, float r0, float r1) {
    Shape s = circle(cx, cy, r1);
    s.push_back(circle(cx, cy, r0)[0]);
    return s;
}
// Half a circle round the back of a, then half round the front of b; the long sides are the lines
// between them. If a equals b, the angle is 0 and the halves form a full circle.
Shape capsule(Pt a, Pt b, float r) {
    Pt d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    float ang = len > 0 ? std::atan2(d.y, d.x) : 0;
    Contour c;
    for (int i = 0; i <= 12; ++i) {
        float t = ang + PI / 2 + PI * i / 12;
        c.push_back({a.x + r * std::cos(t), a.y + r * std::sin(t)});
    }
    for (int i = 0; i <= 12; ++i) {
        float t = ang - PI / 2 + PI * i / 12;
        c.push_back({b.x + r * std::cos(t), b.y + r * std::sin(t)});
    }
    return {c};
}
Shape polyline(const std::vector<Pt>& pts, float width) {
    // One closed outline around the chain: left side forward, right side back.
    Contour l, r;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Needs at least two points, because an end point takes its direction from its one
        // neighbour.
        Pt d = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        // An inner point uses the line between its neighbours, so both segments share one offset
        // and the outline has no gap at the bend. The stroke narrows at sharp turns, to about 0.7
        // of width at a right angle.
        if (i > 0 && i + 1 < pts.size()) d = pts[i + 1] - pts[i - 1];
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // If the neighbours coincide, the offset becomes zero and the outline pinches there
        // instead of turning into NaN.
        if (len == 0) len = 1;
        Pt n = {-d.y / len * width / 2, d.x / len * width / 2};
        l.push_back(pts[i] + n);
        r.push_back(pts[i] - n);
    }
    Contour c = l;
    for (size_t i = r.size(); i-- > 0;) c.push_back(r[i]);
    return {c};
}
// A closed Catmull-Rom curve. At t = 0 the formula gives p1 itself, so the curve passes through
// each input point. t stops short of 1, as the next segment supplies that point; the result has n
// * per points.
Contour smooth(const std::vector<Pt>& p, int per) {
    Contour c;
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        Pt p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
        for (int k = 0; k < per; ++k) {
            float t = k / float(per), t2 = t * t, t3 = t2 * t;
            auto f = [&](float a, float b, float c2, float d) {
                return 0.5f * (2 * b + (-a + c2) * t + (2 * a - 5 * b + 4 * c2 - d) * t2 + (-a + 3 * b - 3 * c2 + d) * t3);
            };
            c.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    return c;
}
Shape mirror_y(const Shape& s, float axis) {
    Shape out = s;
    for (auto& c : out) {
        for (auto& p : c) p.y = 2 * axis - p.y;
        // Mirroring reverses the direction of travel, and this restores it. The even-odd fill
        // works with either.
        std::reverse(c.begin(), c.end());
    }
    return out;
}
// The contours end up in one shape, so where a and b overlap the even-odd fill leaves a hole.
// Shapes that should merge need separate fills.
Shape join(const Shape& a, const Shape& b) {
    Shape s = a;
    s.insert(s.end(), b.begin(), b.end());
    return s;
}
Shape transform(const Shape& s, float a, float b, float c, float d, float e, float f) {
    Shape out = s;
    for (auto& ct : out)
        for (auto& p : ct) p = {a * p.x + b * p.y + e, c * p.x + d * p.y + f};
    return out;
}
// The offsets keep the centre in place: cx, cy maps to itself. With y pointing down, a positive
// angle turns clockwise on screen.
Shape rotate(const Shape& s, float cx, float cy, float ang) {
    float co = std::cos(ang), si = std::sin(ang);
    return transform(s, co, -si, si, co, cx - co * cx + si * cy, cy - si * cx - co * cy);
}

Paint solid(Col c) {
    return [c](float, float) { return c; };
}
// Needs at least one stop, and stops in rising t. Outside their range the end colours hold. Two
// stops at the same t make a hard edge: values up to t take the first colour, those above start
// from the second.
Col ramp(const std::vector<Stop>& st, float t) {
    if (t <= st.front().t) return st.front().c;
    for (size_t i = 1; i < st.size(); ++i)
        if (t <= st[i].t) {
            float u = (t - st[i - 1].t) / std::max(1e-6f, st[i].t - st[i - 1].t);
            return mix(st[i - 1].c, st[i].c, u);
        }
    return st.back().c;
}
// Projects the point onto the line from p0 to p1, giving 0 at p0 and 1 at p1, constant across it.
// The points must differ, or l2 is zero. The stops are captured by value, so the paint can outlive
// its arguments.
Paint linear(Pt p0, Pt p1, std::vector<Stop> st) {
    Pt d = p1 - p0;
    float l2 = d.x * d.x + d.y * d.y;
    return [=](float x, float y) { return ramp(st, ((x - p0.x) * d.x + (y - p0.y) * d.y) / l2); };
}
Paint radial(Pt c, float r, std::vector<Stop> st) {
    return [=](float x, float y) { return ramp(st, std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y)) / r); };
}

Canvas::Canvas(int w_, int h_, int ss_) : w(w_), h(h_), ss(ss_), px(size_t(w_ * ss_) * (h_ * ss_)) {}

void Canvas::identity() { set_transform(1, 0, 0, 1, 0, 0); }
void Canvas::set_transform(float a, float b, float c, float d, float e, float f) {
    m[0] = a, m[1] = b, m[2] = c, m[3] = d, m[4] = e, m[5] = f;
}
// Turns about the centre and then shifts by dx, dy. It replaces the current transform and does not
// add to it.
void Canvas::rotate_about(float cx, float cy, float ang, float dx, float dy) {
    float co = std::cos(ang), si = std::sin(ang);
    set_transform(co, -si, si, co, cx - co * cx + si * cy + dx, cy - si * cx - co * cy + dy);
}

static inline void blend(Col& d, Col s, Blend b) {
    // s is straight alpha; d premultiplied.
    float a = clamp01(s.a);
    if (b == Blend::Over) {
        d.r = s.r * a + d.r * (1 - a);
        d.g = s.g * a + d.g * (1 - a);
        d.b = s.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    } else {
        // Additive: the colour piles up without a limit and may pass 1, to be clamped in finish.
        // Alpha still grows as for Over, so it stays within 1.
        d.r += s.r * a;
        d.g += s.g * a;
        d.b += s.b * a;
        d.a = a + d.a * (1 - a);
    }
}

void Canvas::fill(const Shape& s, const Paint& p, Blend b) {
    // Edges in device subpixels.
    struct E {
        float x0, y0, x1, y1;
    };
    std::vector<E> edges;
    float ymin = 1e9f, ymax = -1e9f;
    for (const auto& c : s) {
        for (size_t i = 0; i < c.size(); ++i) {
            Pt a = c[i], bb = c[(i + 1) % c.size()];
            float ax = (m[0] * a.x + m[1] * a.y + m[4]) * ss, ay = (m[2] * a.x + m[3] * a.y + m[5]) * ss;
            float bx = (m[0] * bb.x + m[1] * bb.y + m[4]) * ss, by = (m[2] * bb.x + m[3] * bb.y + m[5]) * ss;
            // A level edge never crosses a scanline, and the slope below would divide by zero on
            // it.
            if (ay == by) continue;
            edges.push_back({ax, ay, bx, by});
            ymin = std::min({ymin, ay, by});
            ymax = std::max({ymax, ay, by});
        }
    }
    if (edges.empty()) return;
    // The inverse of the transform's 2 x 2 part, to take subpixels back to user units. A transform
    // that flattens the plane has det 0 and can't be used.
    float det = m[0] * m[3] - m[1] * m[2];
    float i0 = m[3] / det, i1 = -m[1] / det, i2 = -m[2] / det, i3 = m[0] / det;
    int y0 = std::max(0, int(std::floor(ymin))), y1 = std::min(H() - 1, int(std::ceil(ymax)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        float yc = y + 0.5f;
        xs.clear();
        for (const auto& e : edges) {
            // Counting one end of the edge and not the other makes a vertex lying right on the
            // scanline count once where the outline passes through it. Crossings therefore come in
            // pairs.
            if ((e.y0 <= yc && e.y1 > yc) || (e.y1 <= yc && e.y0 > yc))
                xs.push_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Takes the subpixels whose centres lie from the left crossing up to but not including
            // the right one, so shapes that share an edge neither overlap nor gap. Crossings at
            // 2.3 and 5.5 fill 2 to 4; centre 5.5 is left to the neighbour.
            int xa = std::max(0, int(std::ceil(xs[k] - 0.5f))), xb = std::min(W() - 1, int(std::ceil(xs[k + 1] - 0.5f)) - 1);
            for (int x = xa; x <= xb; ++x) {
                float dx = (x + 0.5f) / ss - m[4], dy = yc / ss - m[5];
                float ux = i0 * dx + i1 * dy, uy = i2 * dx + i3 * dy;
                blend(at(x, y), p(ux, uy), b);
            }
        }
    }
}

void Canvas::shade(const std::function<Col(float, float)>& fn, Blend b) {
    float det = m[0] * m[3] - m[1] * m[2];
    float i0 = m[3] / det, i1 = -m[1] / det, i2 = -m[2] / det, i3 = m[0] / det;
    for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x) {
            float dx = (x + 0.5f) / ss - m[4], dy = (y + 0.5f) / ss - m[5];
            Col c = fn(i0 * dx + i1 * dy, i2 * dx + i3 * dy);
            if (c.a > 0) blend(at(x, y), c, b);
        }
}

// Unlike blend, this takes a premultiplied source, so op scales colour and alpha alike. Pixels are
// matched by index, so both canvases should have the same size and ss.
void Canvas::draw(const Canvas& top, Blend b, float op) {
    for (size_t i = 0; i < px.size() && i < top.px.size(); ++i) {
        const Col& s = top.px[i];
        Col& d = px[i];
        float a = s.a * op;
        if (b == Blend::Over) {
            d.r = s.r * op + d.r * (1 - a);
            d.g = s.g * op + d.g * (1 - a);
            d.b = s.b * op + d.b * (1 - a);
        } else {
            d.r += s.r * op;
            d.g += s.g * op;
            d.b += s.b * op;
        }
        d.a = a + d.a * (1 - a);
    }
}

// Three box passes approximate a gaussian; channels are premultiplied.
static void box_pass(std::vector<Col>& v, int W, int H, int r, bool horiz) {
    if (r < 1) return;
    std::vector<Col> tmp(v.size());
    int n = horiz ? W : H, lines = horiz ? H : W;
    // Dividing by the full width even at the border treats the outside as transparent, so a blur
    // fades out at the canvas edge.
    float inv = 1.0f / (2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto idx = [&](int i) { return horiz ? size_t(l) * W + i : size_t(i) * W + l; };
        Col acc{};
        for (int i = -r; i <= r; ++i) {
            if (i < 0 || i >= n) continue;
            const Col& c = v[idx(i)];
            acc.r += c.r, acc.g += c.g, acc.b += c.b, acc.a += c.a;
        }
        for (int i = 0; i < n; ++i) {
            tmp[idx(i)] = {acc.r * inv, acc.g * inv, acc.b * inv, acc.a * inv};
            // Slides the window on to i + 1: with r = 2 at i = 5 it holds 3 to 7, drops 3 and
            // takes in 8. The cost per pixel thus doesn't depend on r. The sums read v while
            // results go to tmp, or blurred values would feed back.
            int out = i - r, in = i + r + 1;
            if (out >= 0) {
                const Col& c = v[idx(out)];
                acc.r -= c.r, acc.g -= c.g, acc.b -= c.b, acc.a -= c.a;
            }
            if (in < n) {
                const Col& c = v[idx(in)];
                acc.r += c.r, acc.g += c.g, acc.b += c.b, acc.a += c.a;
            }
        }
    }
    v.swap(tmp);
}

Canvas blurred(const Canvas& c, float radius) {
    Canvas o = c;
    // Three boxes of radius r come close to a gaussian with sigma r + 0.5. A radius of 5 at ss 4
    // gives r = 11, a sigma of about 2.9 units. The minimum of 1 means even radius 0 softens a
    // little.
    int r = std::max(1, int(radius * c.ss / 1.7f));
    for (int k = 0; k < 3; ++k) {
        box_pass(o.px, o.W(), o.H(), r, true);
        box_pass(o.px, o.W(), o.H(), r, false);
    }
    return o;
}

// Uses only the alpha of the blurred copy and recolours it. strength above 1 fattens the halo, as
// the clamp holds its core at full cover. The original is then drawn on top.
Canvas glow(const Canvas& c, float radius, Col col, float strength) {
    Canvas g = blurred(c, radius);
    for (auto& p : g.px) {
        float a = clamp01(p.a * strength);
        p = {col.r * a * col.a, col.g * a * col.a, col.b * a * col.a, a * col.a};
    }
    g.draw(c);
    return g;
}

Canvas outlined(const Canvas& c, float width, Col col) {
    int r = std::max(1, int(std::lround(width * c.ss)));
    int W = c.W(), H = c.H();
    std::vector<float> a(c.px.size()), t(c.px.size());
    for (size_t i = 0; i < a.size(); ++i) a[i] = c.px[i].a;
    // Grows the alpha by taking the maximum along rows and then along columns. That equals a
    // square window of 2r + 1 but reads 18 values per pixel instead of 81 at r = 4. Corners grow
    // square.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float mx = 0;
            for (int k = std::max(0, x - r); k <= std::min(W - 1, x + r); ++k) mx = std::max(mx, a[size_t(y) * W + k]);
            t[size_t(y) * W + x] = mx;
        }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float mx = 0;
            for (int k = std::max(0, y - r); k <= std::min(H - 1, y + r); ++k) mx = std::max(mx, t[size_t(k) * W + x]);
            a[size_t(y) * W + x] = mx;
        }
    Canvas o(c.w, c.h, c.ss);
    for (size_t i = 0; i < a.size(); ++i) {
        float al = a[i] * col.a;
        o.px[i] = {col.r * al, col.g * al, col.b * al, al};
    }
    o.draw(c);
    return o;
}

void mask(Canvas& c, const std::function<float(float, float)>& fn) {
    for (int y = 0; y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x) {
            // fn gets plain canvas units and ignores the transform. All four channels are scaled
            // because they are premultiplied.
            float k = clamp01(fn((x + 0.5f) / c.ss, (y + 0.5f) / c.ss));
            Col& p = c.at(x, y);
            p = {p.r * k, p.g * k, p.b * k, p.a * k};
        }
}

Image finish(const Canvas& c) {
    Image img;
    img.w = c.w, img.h = c.h;
    img.rgba.assign(size_t(c.w) * c.h * 4, 0);
    float n = float(c.ss * c.ss);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            Col s{};
            for (int j = 0; j < c.ss; ++j)
                for (int i = 0; i < c.ss; ++i) {
                    const Col& p = c.at(x * c.ss + i, y * c.ss + j);
                    s.r += p.r, s.g += p.g, s.b += p.b, s.a += std::min(1.0f, p.a);
                }
            uint8_t* o = img.at(x, y);
            float a = s.a / n;
            // Alpha this low would round to 0 in 8 bits. Skipping it leaves the pixel at zero and
            // keeps q from dividing by zero.
            if (a <= 0.5f / 255) continue;
            // Dividing by a undoes the premultiplication. With 8 of 16 subpixels in full red, 8 /
            // 16 / 0.5 is 1, so red stays 255 and just the alpha drops to 128.
            auto q = [&](float v) { return uint8_t(std::lround(clamp01(v / n / a) * 255)); };
            o[0] = q(s.r), o[1] = q(s.g), o[2] = q(s.b), o[3] = uint8_t(std::lround(clamp01(a) * 255));
        }
    return img;
}

// The top byte is alpha, unlike in hex: 0x000000 gives a transparent image, 0xFF000000 an opaque
// black one.
Image blank(int w, int h, uint32_t argb) {
    Image img;
    img.w = w, img.h = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        img.rgba[i * 4 + 0] = (argb >> 16) & 255;
        img.rgba[i * 4 + 1] = (argb >> 8) & 255;
        img.rgba[i * 4 + 2] = argb & 255;
        img.rgba[i * 4 + 3] = (argb >> 24) & 255;
    }
    return img;
}

bool write_png(const std::string& path, const Image& img) {
    return lodepng::encode(path, img.rgba, unsigned(img.w), unsigned(img.h)) == 0;
}

void blit(Image& dst, const Image& src, int x0, int y0) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            int dx = x0 + x, dy = y0 + y;
            if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
            const uint8_t* s = src.at(x, y);
            uint8_t* d = dst.at(dx, dy);
            float a = s[3] / 255.0f;
            // Weighs by the source alpha alone, which is exact when dst is opaque.
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(std::lround(s[k] * a + d[k] * (1 - a)));
            d[3] = uint8_t(std::lround(255 * (a + d[3] / 255.0f * (1 - a))));
        }
}

// 5 x 7 glyphs, one byte per row, bit 4 the leftmost column.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// Searched in order by glyph. The last entry is also what unknown characters get, so new glyphs go
// before it.
static const Glyph FONT[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'+', {0, 4, 4, 31, 4, 4, 0}},       {'-', {0, 0, 0, 31, 0, 0, 0}},       {'.', {0, 0, 0, 0, 0, 12, 12}},
    {'/', {1, 1, 2, 4, 8, 16, 16}},      {':', {0, 12, 12, 0, 12, 12, 0}},    {'(', {2, 4, 8, 8, 8, 4, 2}},
    {')', {8, 4, 2, 2, 2, 4, 8}},        {'x', {0, 0, 17, 10, 4, 10, 17}},    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const uint8_t* glyph(char ch) {
    // Lower case is shown as capitals except for x, which has a glyph of its own.
    if (ch >= 'a' && ch <= 'z' && ch != 'x') ch = char(ch - 'a' + 'A');
    for (const auto& g : FONT)
        if (g.c == ch) return g.rows;
    return FONT[sizeof(FONT) / sizeof(FONT[0]) - 1].rows;
}
// Five columns and one of space per character, times k; the space after the last one is counted
// too.
int text_width(const std::string& t, int k) { return int(t.size()) * 6 * k; }
void print(Image& dst, int x, int y, const std::string& text, uint32_t rgb, int k) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* g = glyph(text[i]);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (g[r] & (16 >> c))
                    for (int j = 0; j < k; ++j)
                        for (int l = 0; l < k; ++l) {
                            int px = x + int(i) * 6 * k + c * k + l, py = y + r * k + j;
                            if (px < 0 || py < 0 || px >= dst.w || py >= dst.h) continue;
                            uint8_t* d = dst.at(px, py);
                            d[0] = (rgb >> 16) & 255, d[1] = (rgb >> 8) & 255, d[2] = rgb & 255, d[3] = 255;
                        }
    }
}

float hash2(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeping 24 bits makes the value exact in a float and the result always below 1; a full
    // 32-bit value could round up to it.
    return (h & 0xFFFFFF) / float(0x1000000);
}
float vnoise(float x, float y, int seed) {
    // floor, not a plain cast, so that negative coordinates get cells of their own: -0.5 belongs
    // to cell -1, while a cast would give 0.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    // Eases the position so that the slope is zero at the cell borders, which hides the grid.
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    float a = hash2(xi, yi, seed), b = hash2(xi + 1, yi, seed), c = hash2(xi, yi + 1, seed), d = hash2(xi + 1, yi + 1, seed);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}
float fbm(float x, float y, int seed, int oct) {
    float s = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < oct; ++i) {
        // Another seed per octave, and a step of 2.03 instead of 2, keep the grids of the octaves
        // from lining up.
        s += amp * vnoise(x, y, seed + i * 17);
        norm += amp;
        x *= 2.03f, y *= 2.03f, amp *= 0.5f;
    }
    // Brings the sum back to 0 to 1: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875. oct must be
    // at least 1, or this is 0 / 0.
    return s / norm;
}

}  // namespace art
