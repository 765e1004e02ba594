/*
 * Builds a GIF palette and an index per pixel. fitPalette first tries to give every distinct
 * colour its own entry; after a 257th colour it starts again with a median cut. The median cut
 * sums pixels into a 6-bit-per-channel histogram and repeatedly halves the box of bins with the
 * largest spread until there are 256 boxes or no box can be split. The rounded mean of each box
 * becomes a palette colour. Each occupied bin is then mapped to its nearest palette colour, and
 * every pixel takes its bin's index.
 */
#include "gif_palette.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <unordered_map>

namespace fw::video {

namespace {

constexpr int kMaxColors = 256;
// Keeping 6 bits per channel gives 64 levels each, so 262144 bins.
constexpr int kBinBits = 6;  // histogram precision per channel
constexpr int kBinCount = 1 << (3 * kBinBits);

// For example, (0x12, 0x34, 0x56) packs to 0x123456.
std::uint32_t packRgb(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

// The low 2 bits of each channel are dropped; for example, (255, 0, 4) gives 63<<12 | 0<<6 | 1 =
// 258049.
int binOf(const std::uint8_t* p) {
    constexpr int shift = 8 - kBinBits;
    return ((p[0] >> shift) << (2 * kBinBits)) | ((p[1] >> shift) << kBinBits) | (p[2] >> shift);
}

// Pictures with at most 256 colours keep every colour exactly.
bool exactPalette(const std::uint8_t* rgb, int width, int height, int stride, IndexedPicture& out) {
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    index.reserve(2 * kMaxColors);
    out.indices.resize(static_cast<std::size_t>(width) * height);
    // packRgb never sets the top byte, so this start value cannot match and the first pixel is
    // always looked up.
    std::uint32_t lastColor = 0xffffffff;
    std::uint8_t lastIndex = 0;
    std::uint8_t* dst = out.indices.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgb + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t color = packRgb(row + 3 * x);
            if (color != lastColor) {
                auto found = index.find(color);
                if (found == index.end()) {
                    // A 257th distinct colour ends the attempt, leaving `out` partly filled.
                    if (out.colors == kMaxColors) return false;
                    out.palette[out.colors] = 0xff000000u | color;
                    found = index.emplace(color, static_cast<std::uint8_t>(out.colors++)).first;
                }
                lastColor = color;
                lastIndex = found->second;
            }
            *dst++ = lastIndex;
        }
    }
    return true;
}

// Only occupied bins become cells, so `count` is never zero when `mean` is called.
struct Cell {  // one occupied histogram bin
    std::uint64_t sum[3];
    std::uint32_t count;
    std::uint32_t bin;
    int mean(int channel) const { return static_cast<int>(sum[channel] / count); }
};

struct Box {
    std::size_t begin, end;  // range of cells
    double spread;           // weighted variance of its widest channel
    int channel;             // that channel
};

Box measure(const std::vector<Cell>& cells, std::size_t begin, std::size_t end) {
    Box box{begin, end, 0.0, 0};
    // A box with fewer than two cells gets spread 0 and is never split.
    if (end - begin < 2) return box;
    for (int c = 0; c < 3; ++c) {
        double n = 0, s = 0, s2 = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const double v = cells[i].mean(c);
            n += cells[i].count;
            s += v * cells[i].count;
            s2 += v * v * cells[i].count;
        }
        // This is the count times the variance, so boxes with more pixels rank higher; for
        // example, means 0 and 10 with one pixel each give 100 − 100/2 = 50.
        const double spread = s2 - s * s / n;
        // The strict comparison keeps the lower channel on ties, and channel 0 when every spread
        // is 0.
        if (spread > box.spread) {
            box.spread = spread;
            box.channel = c;
        }
    }
    return box;
}

void medianCut(const std::uint8_t* rgb, int width, int height, int stride, IndexedPicture& out) {
    std::vector<Cell> histogram(kBinCount, Cell{{0, 0, 0}, 0, 0});
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgb + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + 3 * x;
            Cell& cell = histogram[binOf(p)];
            cell.sum[0] += p[0];
            cell.sum[1] += p[1];
            cell.sum[2] += p[2];
            ++cell.count;
        }
    }
    std::vector<Cell> cells;
    for (int bin = 0; bin < kBinCount; ++bin) {
        if (histogram[bin].count) {
            cells.push_back(histogram[bin]);
            cells.back().bin = static_cast<std::uint32_t>(bin);
        }
    }

    std::vector<Box> boxes{measure(cells, 0, cells.size())};
    while (boxes.size() < kMaxColors) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.spread < b.spread;
        });
        // Every remaining box is a single cell or has a single mean per channel.
        if (widest->spread <= 0) break;
        const Box box = *widest;
        const int c = box.channel;
        // Boxes own disjoint ranges of `cells`, so sorting one box's range leaves the others
        // intact.
        std::sort(cells.begin() + box.begin, cells.begin() + box.end,
                  [c](const Cell& a, const Cell& b) { return a.mean(c) < b.mean(c); });
        std::uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) total += cells[i].count;
        std::uint64_t running = 0;
        std::size_t split = box.begin + 1;
        // The split falls after the first cell at which the running count reaches half the total,
        // and the loop's bound leaves at least one cell on each side; for example, counts 5, 1, 1,
        // 1 split into {5} and {1, 1, 1}.
        for (std::size_t i = box.begin; i < box.end - 1; ++i) {
            running += cells[i].count;
            split = i + 1;
            if (2 * running >= total) break;
        }
        *widest = measure(cells, box.begin, split);
        boxes.push_back(measure(cells, split, box.end));
    }

    for (const Box& box : boxes) {
        std::uint64_t sum[3] = {0, 0, 0};
        std::uint64_t count = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c) sum[c] += cells[i].sum[c];
            count += cells[i].count;
        }
        std::uint32_t color = 0xff000000u;
        for (int c = 0; c < 3; ++c)
            color |= static_cast<std::uint32_t>((sum[c] + count / 2) / count) << (8 * (2 - c));
        out.palette[out.colors++] = color;
    }

    // Each occupied bin maps to the palette colour nearest to the bin's mean colour.
    std::vector<std::uint8_t> nearest(kBinCount, 0);
    for (const Cell& cell : cells) {
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < out.colors; ++i) {
            int distance = 0;
            for (int c = 0; c < 3; ++c) {
                const int d =
                    cell.mean(c) - static_cast<int>((out.palette[i] >> (8 * (2 - c))) & 0xff);
                distance += d * d;
            }
            // The strict comparison gives the lowest index on ties; a bin's nearest colour may
            // belong to another box than its own.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        nearest[cell.bin] = static_cast<std::uint8_t>(best);
    }
    out.indices.resize(static_cast<std::size_t>(width) * height);
    std::uint8_t* dst = out.indices.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgb + static_cast<std::ptrdiff_t>(y) * stride;
        // Every pixel's bin is occupied, so each lookup finds a colour set in the loop above.
        for (int x = 0; x < width; ++x) *dst++ = nearest[binOf(row + 3 * x)];
    }
}

}  // namespace

IndexedPicture fitPalette(const std::uint8_t* rgb, int width, int height, int stride) {
    IndexedPicture out;
    if (exactPalette(rgb, width, height, stride, out)) return out;
    // The failed exact attempt left colours and indices behind, so the result starts again empty.
    out = IndexedPicture{};
    medianCut(rgb, width, height, stride, out);
    return out;
}

}  // namespace fw::video
