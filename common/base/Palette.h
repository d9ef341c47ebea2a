// The program's colours, as 0xRRGGBB: the classic desktop system colours its
// windows are drawn in, and the few colours of its own.
#pragma once

#include <cstdint>

namespace veltora::colors {

inline constexpr std::uint32_t Window = 0xFFFFFF;       // the system's window colour
inline constexpr std::uint32_t ButtonFace = 0xF0F0F0;   // classic fixed cells, dialog background
inline constexpr std::uint32_t Menu = 0xF0F0F0;         // the system's menu colour: the main window's setting boxes
inline constexpr std::uint32_t Light3D = 0xE3E3E3;      // the light three-dimensional colour of row bands
inline constexpr std::uint32_t Highlight3D = 0xFFFFFF;  // lit edges of a raised heading cell
inline constexpr std::uint32_t Shadow3D = 0xA0A0A0;     // shaded edges of a raised heading cell
inline constexpr std::uint32_t GrayText = 0x808080;     // the system's grey text: box frames, the disclaimer
inline constexpr std::uint32_t MoneyGreen = 0xC0DCC0;   // heading cells of the current cell
inline constexpr std::uint32_t GridLine = 0xC0C0C0;
inline constexpr std::uint32_t Text = 0x000000;
inline constexpr std::uint32_t Link = 0x0000FF;          // hyperlink texts
inline constexpr std::uint32_t SplashShadow = 0x999999;  // the splash screen's shadow

}  // namespace veltora::colors
