#pragma once

// Rendering an SVG file the way a user's viewer would, with the renderer of
// Debian's librsvg2-bin (rsvg-convert), and reading the pixels of the PNG it
// makes with libpng.

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {

// A picture as 8-bit RGBA pixels, row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    struct Colour {
        int r = 0, g = 0, b = 0, a = 0;
    };
    Colour at(int x, int y) const {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x));
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Whether a pixel is close to a colour given as "#rrggbb" (each channel
// within `tolerance`), so that the smoothing of edges does not count.
inline bool close_to(const Picture::Colour& pixel, const std::string& hex, int tolerance = 40) {
    const long value = std::strtol(hex.c_str() + 1, nullptr, 16);
    const int r = static_cast<int>((value >> 16) & 0xff);
    const int g = static_cast<int>((value >> 8) & 0xff);
    const int b = static_cast<int>(value & 0xff);
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
           std::abs(pixel.b - b) <= tolerance && pixel.a > 200;
}

// Reads a PNG file; an empty picture when it cannot be read.
inline Picture read_png(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

// Renders `svg` into `png` at its own size; returns rsvg-convert's messages,
// empty when it succeeded. A missing renderer is a failure, never a skip: the
// pictures must be checked as a user would see them.
inline std::string render_svg(const std::filesystem::path& svg, const std::filesystem::path& png) {
    const std::filesystem::path messages = png.string() + ".messages";
    const std::string command = "rsvg-convert --format=png --output='" + png.string() + "' '" + svg.string() +
                                "' 2>'" + messages.string() + "'";
    const int status = std::system(command.c_str());
    std::string text;
    if (std::FILE* file = std::fopen(messages.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
        std::fclose(file);
    }
    std::filesystem::remove(messages);
    if (status == 0) return "";
    return "rsvg-convert (Debian package librsvg2-bin) failed with status " + std::to_string(status) + ": " +
           (text.empty() ? "no message; is it installed?" : text);
}

}  // namespace velmora::testing
