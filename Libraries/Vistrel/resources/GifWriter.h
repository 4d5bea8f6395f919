#pragma once

// A small GIF89a writer: frames mapped onto a fixed 6 × 6 × 6 colour cube, LZW codes kept at nine
// bits by a clear code every few hundred pixels (larger than a packed file, but simple and exact),
// an optional loop count and a declared screen size that may differ from the frames'.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace JXV::uibase::resources {

struct GifFrame
{
    QImage image;
    int delayMs = 100;
};

struct GifOptions
{
    // Absent: no loop extension (one run); 0: for ever; n: n more runs.
    std::optional<int> loopCount;
    // The logical screen; empty: the first frame's size.
    QSize screen;
};

namespace gifdetail {

inline void put16(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

inline int cubeLevel(int channel) { return (channel * 5 + 127) / 255; }

// Packs nine-bit codes least significant bit first into sub-blocks of at most 255 bytes.
class CodeWriter
{
public:
    void write(int code)
    {
        m_bits |= static_cast<std::uint32_t>(code) << m_count;
        m_count += 9;
        while (m_count >= 8) {
            m_bytes.push_back(static_cast<char>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void finish(QByteArray& out)
    {
        if (m_count > 0)
            m_bytes.push_back(static_cast<char>(m_bits & 0xFF));
        for (std::size_t at = 0; at < m_bytes.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, m_bytes.size() - at);
            out.append(static_cast<char>(length));
            out.append(m_bytes.data() + at, static_cast<int>(length));
        }
        out.append('\0');
    }

private:
    std::vector<char> m_bytes;
    std::uint32_t m_bits = 0;
    int m_count = 0;
};

} // namespace gifdetail

inline QByteArray writeGif(const std::vector<GifFrame>& frames, const GifOptions& options = {})
{
    using namespace gifdetail;
    QByteArray out("GIF89a");
    const QSize screen = options.screen.isValid() ? options.screen
                         : frames.empty()          ? QSize(1, 1)
                                                   : frames.front().image.size();
    put16(out, screen.width());
    put16(out, screen.height());
    out.append(static_cast<char>(0xF7)); // global table of 256 colours
    out.append('\0');
    out.append('\0');
    for (int i = 0; i < 256; ++i) {
        const int index = std::min(i, 215);
        out.append(static_cast<char>((index / 36) * 51));
        out.append(static_cast<char>(((index / 6) % 6) * 51));
        out.append(static_cast<char>((index % 6) * 51));
    }
    if (options.loopCount) {
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
        put16(out, *options.loopCount);
        out.append('\0');
    }
    for (const GifFrame& frame : frames) {
        const QImage image = frame.image.convertToFormat(QImage::Format_RGB32);
        out.append("\x21\xF9\x04\x04", 4); // graphic control: keep the frame, no transparency
        put16(out, std::max(0, frame.delayMs / 10));
        out.append('\0');
        out.append('\0');
        out.append('\x2C');
        put16(out, 0);
        put16(out, 0);
        put16(out, image.width());
        put16(out, image.height());
        out.append('\0');
        out.append('\x08'); // minimum code size
        CodeWriter codes;
        constexpr int clear = 256;
        constexpr int end = 257;
        int sinceClear = 0;
        codes.write(clear);
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (sinceClear == 200) {
                    codes.write(clear);
                    sinceClear = 0;
                }
                const QRgb pixel = line[x];
                codes.write(cubeLevel(qRed(pixel)) * 36 + cubeLevel(qGreen(pixel)) * 6 + cubeLevel(qBlue(pixel)));
                ++sinceClear;
            }
        }
        codes.write(end);
        codes.finish(out);
    }
    out.append('\x3B');
    return out;
}

} // namespace JXV::uibase::resources
