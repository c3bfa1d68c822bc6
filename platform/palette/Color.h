// Colour values as the program stores them: RGB with red in the low byte, system colour roles, none.
#pragma once

#include <cstdint>

namespace platform {

// A colour as stored with a highlighter attribute: RGB with red in the lowest
// byte, a system colour role (high bit set, role number in the low byte), or
// clNone for "no colour of its own".
using TColor = std::int32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clSystemColor = TColor(0x80000000u);
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;

constexpr TColor rgbColor(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr TColor clBlack = rgbColor(0, 0, 0);
constexpr TColor clMaroon = rgbColor(0x80, 0, 0);
constexpr TColor clGreen = rgbColor(0, 0x80, 0);
constexpr TColor clOlive = rgbColor(0x80, 0x80, 0);
constexpr TColor clNavy = rgbColor(0, 0, 0x80);
constexpr TColor clPurple = rgbColor(0x80, 0, 0x80);
constexpr TColor clTeal = rgbColor(0, 0x80, 0x80);
constexpr TColor clGray = rgbColor(0x80, 0x80, 0x80);
constexpr TColor clSilver = rgbColor(0xC0, 0xC0, 0xC0);
constexpr TColor clRed = rgbColor(0xFF, 0, 0);
constexpr TColor clLime = rgbColor(0, 0xFF, 0);
constexpr TColor clYellow = rgbColor(0xFF, 0xFF, 0);
constexpr TColor clBlue = rgbColor(0, 0, 0xFF);
constexpr TColor clFuchsia = rgbColor(0xFF, 0, 0xFF);
constexpr TColor clAqua = rgbColor(0, 0xFF, 0xFF);
constexpr TColor clWhite = rgbColor(0xFF, 0xFF, 0xFF);

constexpr bool isSystemColor(TColor c) { return (std::uint32_t(c) & 0xFF000000u) == 0x80000000u; }

}  // namespace platform
