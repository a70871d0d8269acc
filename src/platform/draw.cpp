// Drawing on the destination image: lines, boxes, flood fill, image copies.
//
// Blending is source-over on non-premultiplied ARGB with every division
// rounded to nearest, so a pixel comes out the same whichever path computes
// it. The hot loops work on whole spans: they test a run of pixels for
// "all opaque" / "all transparent" first and then run a branch-free loop the
// compiler can vectorise; only mixed runs go pixel by pixel.
// Whole-image loops: let the compiler vectorise them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
#include "platform/internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#if defined(__GNUC__) && !defined(__clang__)
#define RTL_HOT __attribute__((optimize("O3")))
#else
#define RTL_HOT
#endif

namespace rtl {
namespace {

constexpr int run = 256;  // pixels tested together for a fast path

// Game coordinates can be anything; keep the integer arithmetic safe.
int to_pixel(double v) {
    if (!(v == v)) return 0;
    v = std::clamp(v, -536870912.0, 536870912.0);
    return static_cast<int>(std::nearbyint(v));
}

// Four 8-bit lanes, two per word: rb holds red and blue, ag alpha and green.
// Each lane is x / 255 rounded to nearest for x up to 255 * 255.
inline uint32_t div255_lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Solid translucent colour over an opaque pixel.
struct SolidOver {
    uint32_t srb, sag, ia;
    explicit SolidOver(uint32_t s) {
        uint32_t sa = s >> 24;
        ia = 255 - sa;
        srb = (s & 0x00FF00FFu) * sa;
        sag = (((s >> 8) & 0xFFu) | 0x00FF0000u) * sa;
    }
    uint32_t operator()(uint32_t d) const {
        uint32_t rb = div255_lanes((d & 0x00FF00FFu) * ia + srb);
        uint32_t ag = div255_lanes(((d >> 8) & 0x00FF00FFu) * ia + sag);
        return rb | ag << 8;
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
// Eight opaque pixels at a time where the processor has AVX2.
__attribute__((target("avx2"))) void solid_over_opaque_avx2(uint32_t* q, int m, uint32_t s) {
    const uint32_t sa = s >> 24;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ia = _mm256_set1_epi16(short(255 - sa));
    const __m256i src = _mm256_unpacklo_epi8(_mm256_set1_epi32(int((s & 0x00FFFFFFu) | 0xFF000000u)), zero);
    const __m256i sterm =
        _mm256_add_epi16(_mm256_mullo_epi16(src, _mm256_set1_epi16(short(sa))), _mm256_set1_epi16(128));
    int i = 0;
    for (; i + 8 <= m; i += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + i));
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), ia), sterm);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ia), sterm);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + i), _mm256_packus_epi16(lo, hi));
    }
    const SolidOver over(s);
    for (; i < m; ++i) q[i] = over(q[i]);
}
const bool has_avx2 = __builtin_cpu_supports("avx2");
#define RTL_HAVE_AVX2 1
#endif

#if defined(RTL_HAVE_AVX2)
// All ones in the first r lanes (0 < r < 8), zeros after.
__attribute__((target("avx2"))) inline __m256i tail_lanes(int r) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(r), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

__attribute__((target("avx2"))) void fill_avx2(uint32_t* p, size_t n, uint32_t c) {
    const __m256i v = _mm256_set1_epi32(int(c));
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 8), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 16), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 24), v);
    }
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
    // The last few in one masked store: the short fills of a row's chunk
    // edges and small boxes are mostly this.
    if (i < n) _mm256_maskstore_epi32(reinterpret_cast<int*>(p + i), tail_lanes(int(n - i)), v);
}
#endif

#if defined(__SSE2__)
// Four opaque pixels at a time, in 16-bit lanes: (d * ia + s * sa) / 255.
RTL_HOT void solid_over_opaque(uint32_t* q, int m, uint32_t s) {
#if defined(RTL_HAVE_AVX2)
    if (has_avx2) return solid_over_opaque_avx2(q, m, s);
#endif
    const uint32_t sa = s >> 24;
    const __m128i zero = _mm_setzero_si128();
    const __m128i ia = _mm_set1_epi16(short(255 - sa));
    const __m128i src1 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int((s & 0x00FFFFFFu) | 0xFF000000u)), zero);
    const __m128i src = _mm_unpacklo_epi64(src1, src1);
    const __m128i sterm = _mm_add_epi16(_mm_mullo_epi16(src, _mm_set1_epi16(short(sa))), _mm_set1_epi16(128));
    int i = 0;
    for (; i + 4 <= m; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia), sterm);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia), sterm);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + i), _mm_packus_epi16(lo, hi));
    }
    const SolidOver over(s);
    for (; i < m; ++i) q[i] = over(q[i]);
}
#else
void solid_over_opaque(uint32_t* q, int m, uint32_t s) {
    const SolidOver over(s);
    for (int i = 0; i < m; ++i) q[i] = over(q[i]);
}
#endif

#if defined(RTL_HAVE_AVX2)
// One pass: eight opaque pixels a step through the 16-bit lanes, anything
// else pixel by pixel.
__attribute__((target("avx2"))) void blend_solid_span_avx2(uint32_t* q, int m, uint32_t s) {
    const uint32_t sa = s >> 24;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i amask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i ia = _mm256_set1_epi16(short(255 - sa));
    const __m256i src = _mm256_unpacklo_epi8(_mm256_set1_epi32(int((s & 0x00FFFFFFu) | 0xFF000000u)), zero);
    const __m256i sterm =
        _mm256_add_epi16(_mm256_mullo_epi16(src, _mm256_set1_epi16(short(sa))), _mm256_set1_epi16(128));
    int i = 0;
    for (; i + 8 <= m; i += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + i));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, amask), amask)) != -1) {
            for (int k = i; k < i + 8; ++k) q[k] = blend_pixel(q[k], s);
            continue;
        }
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), ia), sterm);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ia), sterm);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + i), _mm256_packus_epi16(lo, hi));
    }
    for (; i < m; ++i) q[i] = blend_pixel(q[i], s);
}
#endif

RTL_HOT void blend_solid_span(uint32_t* p, int n, uint32_t s) {
#if defined(RTL_HAVE_AVX2)
    if (has_avx2) return blend_solid_span_avx2(p, n, s);
#endif
    for (int start = 0; start < n; start += run) {
        uint32_t* q = p + start;
        const int m = std::min(run, n - start);
        uint32_t all = ~0u, any = 0;
        for (int i = 0; i < m; ++i) {
            all &= q[i];
            any |= q[i];
        }
        if ((all >> 24) == 0xFF) {
            solid_over_opaque(q, m, s);
        } else if ((any >> 24) == 0) {
            std::fill_n(q, m, s);
        } else {
            for (int i = 0; i < m; ++i) q[i] = blend_pixel(q[i], s);
        }
    }
}

#if defined(RTL_HAVE_AVX2)
// Over opaque pixels: (d * (255 - sa) + s * sa) / 255 a lane, the source
// alpha taken as 255 so the result stays opaque.
__attribute__((target("avx2"))) inline __m256i over_opaque8(__m256i v, __m256i dv) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i amask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
    const __m256i spread = _mm256_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1,
                                            6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    __m256i so = _mm256_or_si256(v, amask);
    // The lambda needs the target itself: it does not inherit it.
    auto half = [&](__m256i s16, __m256i d16, __m256i a16) __attribute__((target("avx2"))) {
        __m256i x = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(c255, a16)), _mm256_mullo_epi16(s16, a16)),
            c128);
        return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
    };
    __m256i slo = _mm256_unpacklo_epi8(v, zero), shi = _mm256_unpackhi_epi8(v, zero);
    __m256i lo = half(_mm256_unpacklo_epi8(so, zero), _mm256_unpacklo_epi8(dv, zero), _mm256_shuffle_epi8(slo, spread));
    __m256i hi = half(_mm256_unpackhi_epi8(so, zero), _mm256_unpackhi_epi8(dv, zero), _mm256_shuffle_epi8(shi, spread));
    return _mm256_packus_epi16(lo, hi);
}

// Eight pixels of blend_row; with Tail only the lanes set in `lanes` (the
// others are neither read nor written, and count as opaque for the tests).
template <bool Tail>
__attribute__((target("avx2"))) inline void blend8(uint32_t* d, const uint32_t* s, int m, __m256i lanes) {
    const __m256i amask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i v = Tail ? _mm256_maskload_epi32(reinterpret_cast<const int*>(s), lanes)
                           : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i a = _mm256_and_si256(v, amask);
    if (_mm256_testz_si256(a, a)) return;
    const __m256i off = Tail ? _mm256_andnot_si256(lanes, amask) : _mm256_setzero_si256();
    auto store = [&](__m256i x) __attribute__((target("avx2"))) {
        if (Tail)
            _mm256_maskstore_epi32(reinterpret_cast<int*>(d), lanes, x);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), x);
    };
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_or_si256(a, off), amask)) == -1) return store(v);
    const __m256i dv = Tail ? _mm256_maskload_epi32(reinterpret_cast<const int*>(d), lanes)
                            : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i da = _mm256_and_si256(dv, amask);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_or_si256(da, off), amask)) == -1)
        return store(over_opaque8(v, dv));
    if (_mm256_testz_si256(da, da)) {
        // Over transparent pixels: any visible source pixel replaces.
        __m256i visible = _mm256_xor_si256(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()), _mm256_set1_epi32(-1));
        return store(_mm256_blendv_epi8(dv, v, visible));
    }
    for (int k = 0; k < m; ++k) d[k] = blend_pixel(d[k], s[k]);
}

// One pass, eight pixels a step: opaque steps copied, transparent ones
// skipped, mixed ones pixel by pixel; the last few in one masked step, as
// a small sprite's rows are mostly that.
__attribute__((target("avx2"))) void blend_row_avx2(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) blend8<false>(d + i, s + i, 8, _mm256_setzero_si256());
    if (i < n) blend8<true>(d + i, s + i, n - i, tail_lanes(n - i));
}
#endif

// Source pixels over destination pixels, per-pixel alpha.
RTL_HOT void blend_row(uint32_t* d, const uint32_t* s, int n) {
#if defined(RTL_HAVE_AVX2)
    if (has_avx2) return blend_row_avx2(d, s, n);
#endif
    for (int start = 0; start < n; start += run) {
        const int m = std::min(run, n - start);
        const uint32_t* sq = s + start;
        uint32_t all = ~0u, any = 0;
        for (int i = 0; i < m; ++i) {
            all &= sq[i];
            any |= sq[i];
        }
        if ((any >> 24) == 0) continue;
        uint32_t* dq = d + start;
        if ((all >> 24) == 0xFF) {
            for (int i = 0; i < m; ++i) dq[i] = sq[i];
            continue;
        }
        for (int i = 0; i < m; ++i) dq[i] = blend_pixel(dq[i], sq[i]);
    }
}

inline void put(Image* img, int x, int y, uint32_t c) {
    if (x < 0 || y < 0 || x >= img->width || y >= img->height) return;
    image_open_row(img, y, x, x + 1);
    uint32_t& p = img->px[size_t(y) * img->width + x];
    p = blend_pixel(p, c);
}

void line(Image* img, int x1, int y1, int x2, int y2, uint32_t c) {
    // Walk the longer axis one pixel a step; the other coordinate is the
    // exact one rounded (half away from the start), computed per step so a
    // clipped line has the same pixels as the whole one.
    bool xmajor = std::abs(int64_t(x2) - x1) >= std::abs(int64_t(y2) - y1);
    int64_t a1 = xmajor ? x1 : y1, a2 = xmajor ? x2 : y2;
    int64_t b1 = xmajor ? y1 : x1, b2 = xmajor ? y2 : x2;
    int64_t da = std::abs(a2 - a1), db = std::abs(b2 - b1);
    int64_t sa = a2 >= a1 ? 1 : -1, sb = b2 >= b1 ? 1 : -1;
    int64_t limit = xmajor ? img->width - 1 : img->height - 1;
    int64_t lo = 0, hi = da;
    if (sa > 0) {
        lo = std::max<int64_t>(lo, -a1);
        hi = std::min<int64_t>(hi, limit - a1);
    } else {
        lo = std::max<int64_t>(lo, a1 - limit);
        hi = std::min<int64_t>(hi, a1);
    }
    for (int64_t i = lo; i <= hi; ++i) {
        int64_t a = a1 + sa * i;
        int64_t b = b1 + (da == 0 ? 0 : sb * ((2 * i * db + da) / (2 * da)));
        if (xmajor)
            put(img, int(a), int(b), c);
        else
            put(img, int(b), int(a), c);
    }
}

// Stamps of the flood fill: a pixel is done when its stamp is this fill's.
std::vector<uint32_t> fill_stamp;
uint32_t fill_generation = 0;

}  // namespace

void fill_pixels(uint32_t* p, size_t n, uint32_t c) {
#if defined(RTL_HAVE_AVX2)
    if (has_avx2) return fill_avx2(p, n, c);
#endif
    std::fill_n(p, n, c);
}

uint32_t blend_pixel(uint32_t d, uint32_t s) {
    const uint32_t sa = s >> 24;
    if (sa == 0) return d;
    if (sa == 255) return s;
    const uint32_t da = d >> 24;
    if (da == 255) return SolidOver(s)(d);
    if (da == 0) return s;
    const uint32_t ia = 255 - sa;
    const uint32_t oa = sa * 255 + da * ia;  // result alpha times 255
    auto mix = [&](int shift) {
        uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        return (sc * sa * 255 + dc * da * ia + oa / 2) / oa;
    };
    return ((oa + 127) / 255) << 24 | mix(16) << 16 | mix(8) << 8 | mix(0);
}

void fill_rect(Image* img, int x1, int y1, int x2, int y2, uint32_t c) {
    if ((c >> 24) == 0) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, img->width - 1);
    y2 = std::min(y2, img->height - 1);
    if (x1 > x2 || y1 > y2) return;
    const bool opaque = (c >> 24) == 0xFF;
    if (x1 == 0 && y1 == 0 && x2 == img->width - 1 && y2 == img->height - 1) {
        // Over the whole image: the part not drawn stays one colour.
        if (opaque) {
            image_set_all(img, c);
        } else {
            if (!img->whole_rest) {
                for (int y = 0; y < img->height; ++y) {
                    uint32_t* row = img->px.data() + size_t(y) * img->width;
                    const uint64_t* d = img->drawn.data() + size_t(y) * img->words;
                    chunk_runs(0, img->width, [d](int i) { return d[i]; },
                               [&](int a, int b) { blend_solid_span(row + a, b - a, c); });
                }
            }
            img->rest = blend_pixel(img->rest, c);
        }
        image_changed(img);
        return;
    }
    const int n = x2 - x1 + 1;
    const uint32_t over_rest = blend_pixel(img->rest, c);
    auto line = [&](int y) { return img->px.data() + size_t(y) * img->width; };
    auto mixed = [&](int y) {
        const RowRuns fresh = image_open_row_split(img, y, x1, x2 + 1);
        if (opaque) {
            fill_pixels(line(y) + x1, size_t(n), c);
            return;
        }
        int at = x1;
        for (auto [a, b] : fresh) {
            if (a > at) blend_solid_span(line(y) + at, a - at, c);
            fill_pixels(line(y) + a, size_t(b - a), over_rest);
            at = b;
        }
        if (at <= x2) blend_solid_span(line(y) + at, x2 + 1 - at, c);
    };
    if (opaque)
        open_rows(
            img, y1, y2, x1, x2 + 1, [&](int y) { fill_pixels(line(y) + x1, size_t(n), c); },
            [&](int y) { fill_pixels(line(y) + x1, size_t(n), c); }, mixed);
    else
        open_rows(
            img, y1, y2, x1, x2 + 1, [&](int y) { blend_solid_span(line(y) + x1, n, c); },
            [&](int y) { fill_pixels(line(y) + x1, size_t(n), over_rest); }, mixed);
    image_changed(img);
}

}  // namespace rtl

using namespace rtl;

void draw_line(double x1, double y1, double x2, double y2, uint32_t color, DrawStyle style,
               rtl_loc loc) {
    RTL_SERVICE();
    Image* img = dest_peek(loc);
    if (!img) return;
    color = image_map_color(img, color);
    int ax = to_pixel(x1), ay = to_pixel(y1), bx = to_pixel(x2), by = to_pixel(y2);
    if (style == DRAW_FILLED) {
        fill_rect(img, ax, ay, bx, by, color);
        return;
    }
    if ((color >> 24) == 0) return;
    if (style == DRAW_BOX) {
        // Each edge pixel once, so a translucent outline has even corners.
        if (ax > bx) std::swap(ax, bx);
        if (ay > by) std::swap(ay, by);
        fill_rect(img, ax, ay, bx, ay, color);
        if (by != ay) fill_rect(img, ax, by, bx, by, color);
        if (by - ay > 1) {
            fill_rect(img, ax, ay + 1, ax, by - 1, color);
            if (bx != ax) fill_rect(img, bx, ay + 1, bx, by - 1, color);
        }
        return;
    }
    line(img, ax, ay, bx, by, color);
    image_changed(img);
}

void draw_fill(double x, double y, uint32_t fill, uint32_t border, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = dest_peek(loc);
    if (!img) return;
    fill = image_map_color(img, fill);
    border = image_map_color(img, border);
    const int w = img->width, h = img->height;
    const int sx = to_pixel(x), sy = to_pixel(y);
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return;
    image_sync(img);  // the fill may read any pixel
    uint32_t* px = img->px.data();
    if (px[size_t(sy) * w + sx] == border) return;

    const size_t count = size_t(w) * h;
    if (fill_stamp.size() < count || ++fill_generation == 0) {
        fill_stamp.assign(std::max(count, fill_stamp.size()), 0);
        fill_generation = 1;
    }
    uint32_t* stamp = fill_stamp.data();
    const uint32_t gen = fill_generation;
    auto open = [&](size_t i) { return stamp[i] != gen && px[i] != border; };

    // Scanline fill with an explicit stack of seeds: no recursion.
    struct Seed {
        int x, y;
    };
    std::vector<Seed> stack{{sx, sy}};
    while (!stack.empty()) {
        Seed s = stack.back();
        stack.pop_back();
        size_t row = size_t(s.y) * w;
        if (!open(row + s.x)) continue;
        int l = s.x, r = s.x;
        while (l > 0 && open(row + l - 1)) --l;
        while (r < w - 1 && open(row + r + 1)) ++r;
        image_open_row(img, s.y, l, r + 1);
        for (int i = l; i <= r; ++i) {
            stamp[row + i] = gen;
            px[row + i] = blend_pixel(px[row + i], fill);
        }
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= h) continue;
            size_t nrow = size_t(ny) * w;
            bool in_run = false;
            for (int i = l; i <= r; ++i) {
                bool o = open(nrow + i);
                if (o && !in_run) stack.push_back({i, ny});
                in_run = o;
            }
        }
    }
    image_changed(img);
}

namespace {

void over_color_row(uint32_t* d, const uint32_t* s, int n, uint32_t c);

// n source pixels over row y of dst from x: onto dst's own pixels where its
// chunks hold them, onto its rest in one pass where they did not.
void blend_onto_row(Image* dst, int y, int x, const uint32_t* s, int n) {
    const RowRuns fresh = image_open_row_split(dst, y, x, x + n);
    uint32_t* line = dst->px.data() + size_t(y) * dst->width;
    int at = x;
    for (auto [a, b] : fresh) {
        if (a > at) blend_row(line + at, s + (at - x), a - at);
        over_color_row(line + a, s + (a - x), b - a, dst->rest);
        at = b;
    }
    if (at < x + n) blend_row(line + at, s + (at - x), x + n - at);
}

// Whether every pixel of img is its own (a picture as loaded, or written by
// hand): no chunk is left to its rest colour.
bool every_chunk_drawn(const Image* img) {
    if (img->whole_rest) return false;
    for (uint64_t w : img->drawn)
        if (w != ~uint64_t(0)) return false;
    return true;
}

// One row of an unscaled copy: dst row y, pixels [x1, x2), from src row sy
// starting at src column x1 - off. The chunks of src not drawn are one
// colour, so only the drawn ones are read.
void copy_row(Image* dst, const Image* src, int y, int sy, int x1, int x2, int off) {
    const uint32_t rs = src->rest;
    const uint64_t* sd = src->drawn.data() + size_t(sy) * src->words;
    const uint32_t* srow = src->px.data() + size_t(sy) * src->width;
    uint32_t* drow = dst->px.data() + size_t(y) * dst->width;
    chunk_runs(x1 - off, x2 - off, [sd](int i) { return sd[i]; },
               [&](int a, int b) { blend_onto_row(dst, y, a + off, srow + a, b - a); });
    if ((rs >> 24) == 0) return;
    chunk_runs(x1 - off, x2 - off, [sd](int i) { return ~sd[i]; }, [&](int a, int b) {
        image_open_row(dst, y, a + off, b + off);
        if ((rs >> 24) == 0xFF)
            fill_pixels(drow + a + off, size_t(b - a), rs);
        else
            blend_solid_span(drow + a + off, b - a, rs);
    });
}

#if defined(RTL_HAVE_AVX2)
// Source pixels over one opaque colour, in one pass: see-through steps
// take the colour, the others the blend onto it (exact for every alpha).
__attribute__((target("avx2"))) void over_opaque_color_row_avx2(uint32_t* d, const uint32_t* s, int n,
                                                                uint32_t c) {
    const __m256i amask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i cv = _mm256_set1_epi32(int(c));
    auto step = [&](__m256i v) __attribute__((target("avx2"))) {
        const __m256i a = _mm256_and_si256(v, amask);
        if (_mm256_testz_si256(a, a)) return cv;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, amask)) == -1) return v;
        return over_opaque8(v, cv);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            step(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i))));
    if (i < n) {
        const __m256i lanes = tail_lanes(n - i);
        const __m256i v = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), lanes);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), lanes, step(v));
    }
}

__attribute__((target("avx2"))) void over_color_row_avx2(uint32_t* d, const uint32_t* s, int n, uint32_t c) {
    const __m256i amask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i cv = _mm256_set1_epi32(int(c));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i a = _mm256_and_si256(v, amask);
        if (_mm256_testz_si256(a, a)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), cv);
        } else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, amask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
        } else if ((c >> 24) == 0) {
            // Over a see-through colour every visible source pixel replaces.
            __m256i visible = _mm256_xor_si256(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()), _mm256_set1_epi32(-1));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(cv, v, visible));
        } else {
            for (int k = i; k < i + 8; ++k) d[k] = blend_pixel(c, s[k]);
        }
    }
    if (i == n) return;
    // The last few in one masked step, as for blend_row: lanes past the end
    // load as see-through and count as opaque for the opaque test.
    const __m256i lanes = tail_lanes(n - i);
    __m256i v = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), lanes);
    __m256i a = _mm256_and_si256(v, amask);
    int* to = reinterpret_cast<int*>(d + i);
    if (_mm256_testz_si256(a, a)) {
        _mm256_maskstore_epi32(to, lanes, cv);
    } else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_or_si256(a, _mm256_andnot_si256(lanes, amask)),
                                                       amask)) == -1) {
        _mm256_maskstore_epi32(to, lanes, v);
    } else if ((c >> 24) == 0) {
        __m256i visible = _mm256_xor_si256(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()), _mm256_set1_epi32(-1));
        _mm256_maskstore_epi32(to, lanes, _mm256_blendv_epi8(cv, v, visible));
    } else {
        for (; i < n; ++i) d[i] = blend_pixel(c, s[i]);
    }
}
#endif

// Source pixels over a destination that is one colour there, in one pass:
// the destination's pixels are not read, so they need not be written first.
RTL_HOT void over_color_row(uint32_t* d, const uint32_t* s, int n, uint32_t c) {
    if ((c >> 24) == 0xFF) {
#if defined(RTL_HAVE_AVX2)
        if (has_avx2) return over_opaque_color_row_avx2(d, s, n, c);
#endif
        // Onto opaque pixels the blend has its own fast loop.
        fill_pixels(d, size_t(n), c);
        blend_row(d, s, n);
        return;
    }
#if defined(RTL_HAVE_AVX2)
    if (has_avx2) return over_color_row_avx2(d, s, n, c);
#endif
    for (int i = 0; i < n; ++i) d[i] = blend_pixel(c, s[i]);
}

// The whole of src over the whole of dst, same size, each of src's drawn
// chunks written once: blended onto dst's own pixels where dst has drawn,
// else onto dst's one colour. Either what src has not drawn comes out one
// colour (dst is one colour, or src's rest is opaque): dst takes over src's
// drawn chunks, its other chunks left as they are, stale where they held
// drawing. Or, with keep (src's rest see-through, dst not wholly one colour),
// dst keeps every pixel src has not drawn and adds src's chunks to its own.
RTL_HOT void copy_whole(Image* dst, const Image* src, bool keep) {
    const uint32_t under = dst->rest;
    const uint64_t live = dst->whole_rest ? 0 : ~uint64_t(0);  // dst's drawn chunks are true
    const int w = dst->width;
    for (int y = 0; y < dst->height; ++y) {
        uint32_t* d = dst->px.data() + size_t(y) * w;
        const uint32_t* s = src->px.data() + size_t(y) * w;
        uint64_t* dd = dst->drawn.data() + size_t(y) * dst->words;
        uint64_t* st = dst->stale.data() + size_t(y) * dst->words;
        const uint64_t* sd = src->drawn.data() + size_t(y) * src->words;
        // A row src has not drawn on gives no pixels: only the bits change.
        uint64_t any = 0;
        for (int i = 0; i < dst->words; ++i) any |= sd[i];
        if (any) {
            chunk_runs(0, w, [&](int i) { return sd[i] & dd[i] & live; },
                       [&](int a, int b) { blend_row(d + a, s + a, b - a); });
            chunk_runs(0, w, [&](int i) { return sd[i] & ~(dd[i] & live); },
                       [&](int a, int b) { over_color_row(d + a, s + a, b - a, under); });
        }
        for (int i = 0; i < dst->words; ++i) {
            if (keep) {
                dd[i] |= sd[i];
                st[i] &= ~sd[i];
            } else {
                st[i] = ~sd[i] & (st[i] | dd[i]);
                dd[i] = sd[i];
            }
        }
    }
    if (!keep) {
        dst->whole_rest = false;
        dst->rest = blend_pixel(under, src->rest);
    }
    dst->opaque = dst->opaque || src->opaque;
}

// The whole of src scaled (nearest pixel) into the box, mirrored on an axis
// whose first corner lies after the second. may_take: src is a live image,
// whose pixels may be handed over.
RTL_HOT void draw_scaled(Image* dst, Image* src, int x1, int y1, int x2, int y2, bool may_take) {
    const bool mx = x1 > x2, my = y1 > y2;
    const int64_t bl = std::min(x1, x2), br = std::max(x1, x2);
    const int64_t bt = std::min(y1, y2), bb = std::max(y1, y2);
    const int64_t bw = br - bl + 1, bh = bb - bt + 1;
    const int cx0 = int(std::max<int64_t>(bl, 0)), cx1 = int(std::min<int64_t>(br, dst->width - 1));
    const int cy0 = int(std::max<int64_t>(bt, 0)), cy1 = int(std::min<int64_t>(bb, dst->height - 1));
    if (cx0 > cx1 || cy0 > cy1) return;
    uint32_t one;
    if (image_is_one_color(src, &one)) {
        fill_rect(dst, cx0, cy0, cx1, cy1, one);
        return;
    }
    const int64_t sw = src->width, sh = src->height;
    const int n = cx1 - cx0 + 1;
    if (!mx && !my && bw == sw && bh == sh) {
        uint32_t r;
        const bool whole = bl == 0 && bt == 0 && bw == dst->width && bh == dst->height;
        const bool dst_one = whole && image_is_one_color(dst, &r);
        if (may_take && whole && src->opaque && !dst_one) {
            // dst ends as src: hand the pixels over. (Onto one colour the
            // copy costs only src's drawing, and src keeps its own.)
            image_take_pixels(dst, src);
        } else if (whole && ((src->rest >> 24) == 0xFF || dst_one)) {
            copy_whole(dst, src, false);
        } else if (whole && !dst->whole_rest && (src->rest >> 24) == 0) {
            copy_whole(dst, src, true);
        } else if (every_chunk_drawn(src)) {
            // A picture as loaded: each row's pixels as they are, in one go.
            auto from = [&](int y) { return src->px.data() + size_t(y - bt) * sw + (cx0 - bl); };
            auto line = [&](int y) { return dst->px.data() + size_t(y) * dst->width + cx0; };
            open_rows(
                dst, cy0, cy1, cx0, cx1 + 1, [&](int y) { blend_row(line(y), from(y), n); },
                [&](int y) { over_color_row(line(y), from(y), n, dst->rest); },
                [&](int y) { blend_onto_row(dst, y, cx0, from(y), n); });
        } else {
            for (int y = cy0; y <= cy1; ++y) copy_row(dst, src, y, int(y - bt), cx0, cx1 + 1, int(bl));
        }
        image_changed(dst);
        return;
    }
    image_sync(src);
    // Columns one to one (only the rows stretched): the source rows as they are.
    const bool columns_as_is = !mx && bw == sw;
    // Kept from call to call: no allocation per draw.
    static thread_local std::vector<int> xmap;
    static thread_local std::vector<uint32_t> gathered;
    if (!columns_as_is) {
        if (xmap.size() < size_t(n)) xmap.resize(size_t(n));
        if (gathered.size() < size_t(n)) gathered.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            int64_t k = cx0 + i - bl;
            int64_t s = (2 * k + 1) * sw / (2 * bw);
            xmap[i] = int(mx ? sw - 1 - s : s);
        }
    }
    for (int y = cy0; y <= cy1; ++y) {
        int64_t k = y - bt;
        int64_t sy = (2 * k + 1) * sh / (2 * bh);
        if (my) sy = sh - 1 - sy;
        const uint32_t* srow = src->px.data() + size_t(sy) * sw;
        const uint32_t* from = srow + (cx0 - bl);
        if (!columns_as_is) {
            for (int i = 0; i < n; ++i) gathered[i] = srow[xmap[i]];
            from = gathered.data();
        }
        blend_onto_row(dst, y, cx0, from, n);
    }
    image_changed(dst);
}

void draw_image_box(int32_t source, bool whole, double x1, double y1, double x2, double y2,
                    bool unscaled, const rtl_loc& loc) {
    Image* dst = dest_peek(loc);
    if (!dst) return;
    Image* src = image_peek(source);
    if (!src) {
        error_raise(258, loc);
        return;
    }
    image_settle(src);
    Image copy;
    if (src == dst) {  // reading what is being written: take a copy first
        copy = *src;
        copy.mirror_of = copy.mirrored_by = nullptr;
        src = &copy;
    }
    int ax, ay, bx, by;
    if (whole) {
        ax = 0, ay = 0, bx = dst->width - 1, by = dst->height - 1;
    } else if (unscaled) {
        ax = to_pixel(x1), ay = to_pixel(y1);
        bx = ax + src->width - 1, by = ay + src->height - 1;
    } else {
        ax = to_pixel(x1), ay = to_pixel(y1), bx = to_pixel(x2), by = to_pixel(y2);
    }
    draw_scaled(dst, src, ax, ay, bx, by, src != &copy);
}

}  // namespace

void draw_image(int32_t source, double x1, double y1, double x2, double y2, rtl_loc loc) {
    RTL_SERVICE();
    draw_image_box(source, false, x1, y1, x2, y2, false, loc);
}

void draw_image(int32_t source, double x, double y, rtl_loc loc) {
    RTL_SERVICE();
    draw_image_box(source, false, x, y, 0, 0, true, loc);
}

void draw_image(int32_t source, rtl_loc loc) {
    RTL_SERVICE();
    draw_image_box(source, true, 0, 0, 0, 0, false, loc);
}
