#pragma once

#include <QtGlobal>

#include <span>

// One square picture of the window icon: size × size pixels, line by line, each 0xAARRGGBB with
// the colour not multiplied by alpha.
struct WindowIconPicture
{
    int size;
    const quint32* argb;
};

// The icon's pictures, smallest first; the source is written at build time.
std::span<const WindowIconPicture> windowIconPictures();
