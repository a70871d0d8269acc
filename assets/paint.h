// A small vector/raster drawing kit for the generator: supersampled shapes
// (anti-aliased by averaging), gradients, glow, outlines, PNG output.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

constexpr float PI = 3.14159265358979f;

struct Col {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};
Col hex(uint32_t rgb, float a = 1.0f);
Col mix(Col a, Col b, float t);
Col scale(Col c, float k);  // brightness, alpha kept
Col with_alpha(Col c, float a);

struct Pt {
    float x = 0, y = 0;
};
inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Pt a, float k) { return {a.x * k, a.y * k}; }

using Contour = std::vector<Pt>;
using Shape = std::vector<Contour>;  // even-odd filled
using Paint = std::function<Col(float x, float y)>;

// Shape builders (coordinates in final pixels).
Shape poly(std::initializer_list<Pt> pts);
Shape poly(const std::vector<Pt>& pts);
Shape ellipse(float cx, float cy, float rx, float ry, int segments = 72);
Shape circle(float cx, float cy, float r);
Shape rect(float x0, float y0, float x1, float y1);
Shape round_rect(float x0, float y0, float x1, float y1, float r);
Shape ring(float cx, float cy, float r0, float r1);
Shape capsule(Pt a, Pt b, float r);  // a thick stroke with round ends
Shape polyline(const std::vector<Pt>& pts, float width);  // chain of capsules (union by nonzero-free overlap: use fill_each)
// Smooth closed curve through points (Catmull-Rom).
Contour smooth(const std::vector<Pt>& pts, int per_segment = 8);
Shape mirror_y(const Shape& s, float axis);  // mirrored copy about y = axis
Shape join(const Shape& a, const Shape& b);
Shape transform(const Shape& s, float a, float b, float c, float d, float e, float f);
Shape rotate(const Shape& s, float cx, float cy, float angle);

// Paints.
Paint solid(Col c);
struct Stop {
    float t;
    Col c;
};
Paint linear(Pt p0, Pt p1, std::vector<Stop> stops);
Paint radial(Pt c, float r, std::vector<Stop> stops);
Col ramp(const std::vector<Stop>& stops, float t);

enum class Blend { Over, Add };

// A picture with its working buffer at ss x the final size.
struct Canvas {
    int w = 0, h = 0, ss = 4;
    std::vector<Col> px;  // premultiplied, (w*ss) x (h*ss)
    // Affine transform applied to geometry and paints: device = M * user.
    float m[6] = {1, 0, 0, 1, 0, 0};

    Canvas() = default;
    Canvas(int w, int h, int ss = 4);
    int W() const { return w * ss; }
    int H() const { return h * ss; }
    Col& at(int x, int y) { return px[size_t(y) * W() + x]; }
    const Col& at(int x, int y) const { return px[size_t(y) * W() + x]; }

    void fill(const Shape& s, const Paint& p, Blend b = Blend::Over);
    void fill(const Shape& s, Col c, Blend b = Blend::Over) { fill(s, solid(c), b); }
    // Evaluates fn at every subpixel (user coordinates) and blends it.
    void shade(const std::function<Col(float x, float y)>& fn, Blend b = Blend::Over);
    void draw(const Canvas& top, Blend b = Blend::Over, float opacity = 1.0f);
    void identity();
    void set_transform(float a, float b, float c, float d, float e, float f);
    // Rotation about (cx, cy) by angle, then a move by (dx, dy).
    void rotate_about(float cx, float cy, float angle, float dx = 0, float dy = 0);
};

// Effects on whole canvases (radii in final pixels).
Canvas blurred(const Canvas& c, float radius);
// A copy with a glow of the given colour behind it.
Canvas glow(const Canvas& c, float radius, Col colour, float strength = 1.0f);
// A copy with an outline of the given colour behind it.
Canvas outlined(const Canvas& c, float width, Col colour);
// Multiplies every pixel's alpha by mask(x, y) (final-pixel coordinates).
void mask(Canvas& c, const std::function<float(float x, float y)>& fn);

// A final 8-bit picture.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    uint8_t* at(int x, int y) { return &rgba[(size_t(y) * w + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};
Image finish(const Canvas& c);
Image blank(int w, int h, uint32_t argb = 0);
bool write_png(const std::string& path, const Image& img);
// Copies src onto dst at (x, y), blending by alpha.
void blit(Image& dst, const Image& src, int x, int y);
// Prints upper-case text in the built-in 5 x 7 font, scale k.
void print(Image& dst, int x, int y, const std::string& text, uint32_t rgb, int k = 1);
int text_width(const std::string& text, int k = 1);
// The font's glyph rows for one character (bit 4 is the left column).
const uint8_t* glyph(char ch);

// Noise.
float hash2(int x, int y, int seed);
float vnoise(float x, float y, int seed);          // 0..1, smooth
float fbm(float x, float y, int seed, int octaves = 4);
// Deterministic random stream.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s >> 16);
    }
    float uni() { return (next() & 0xFFFFFF) / float(0x1000000); }
    float range(float a, float b) { return a + (b - a) * uni(); }
};

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smoothstep(float a, float b, float x) {
    float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

}  // namespace art
