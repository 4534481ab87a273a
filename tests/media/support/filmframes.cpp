// Generated film frames for the encoder tests and benchmark.
#include "support/filmframes.h"

namespace filmframes {

namespace {

// Segments a..g of the digits 0-9 (bit 0 = a, the top bar, clockwise, g the middle).
const unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void fillBox(QByteArray& rgb, int width, int height, int x0, int y0, int w, int h, unsigned char r, unsigned char g,
             unsigned char b)
{
    for (int y = qMax(0, y0); y < qMin(height, y0 + h); ++y) {
        for (int x = qMax(0, x0); x < qMin(width, x0 + w); ++x) {
            char* p = rgb.data() + (qint64(y) * width + x) * 3;
            p[0] = char(r);
            p[1] = char(g);
            p[2] = char(b);
        }
    }
}

// One digit of 24 x 40 pixels with 5-pixel bars, its top-left at (x, y).
void drawDigit(QByteArray& rgb, int width, int height, int x, int y, int digit)
{
    const int W = 24, H = 40, T = 5;
    const unsigned char s = kSegments[digit];
    const auto bar = [&](int bx, int by, int bw, int bh) { fillBox(rgb, width, height, x + bx, y + by, bw, bh, 255, 255, 255); };
    if (s & 0x01) bar(0, 0, W, T);
    if (s & 0x02) bar(W - T, 0, T, H / 2);
    if (s & 0x04) bar(W - T, H / 2, T, H / 2);
    if (s & 0x08) bar(0, H - T, W, T);
    if (s & 0x10) bar(0, H / 2, T, H / 2);
    if (s & 0x20) bar(0, 0, T, H / 2);
    if (s & 0x40) bar(0, (H - T) / 2, W, T);
}

} // namespace

QByteArray frame(int width, int height, int number)
{
    QByteArray rgb(qint64(width) * height * 3, Qt::Uninitialized);
    // Smooth gradients, with a blue level that steps with the frame number.
    const unsigned char blue = static_cast<unsigned char>((number * 5) & 255);
    for (int y = 0; y < height; ++y) {
        char* row = rgb.data() + qint64(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = char(x * 255 / qMax(1, width - 1));
            row[3 * x + 1] = char(y * 255 / qMax(1, height - 1));
            row[3 * x + 2] = char(blue);
        }
    }
    // A square crossing the picture, 8 pixels a frame.
    const int side = qMax(8, height / 8);
    fillBox(rgb, width, height, (number * 8) % qMax(1, width), height / 2, side, side, 255, 220, 0);
    // The frame number, four digits on a black plate.
    fillBox(rgb, width, height, 8, 8, 4 * 32 + 8, 56, 0, 0, 0);
    int value = number;
    for (int d = 3; d >= 0; --d) {
        drawDigit(rgb, width, height, 16 + d * 32, 16, value % 10);
        value /= 10;
    }
    return rgb;
}

} // namespace filmframes
