#pragma once
// The system's geometry is in twips (1/1440 inch); the screen works in pixels.
// Conversions use the primary screen's logical DPI (15 twips to the pixel at
// 96 DPI), or 96 DPI when there is no screen.

#include <QRect>
#include <Qt>
#include <cstdint>

double TwipsPerPixelX();
double TwipsPerPixelY();
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);

// A control's place in twips, as the program sets it and reads it back; its
// widget is put there in pixels (TwipsToPixels).
struct TwipsRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TwipsRect&) const = default;
};
QRect TwipsToPixels(const TwipsRect& r);
