#pragma once
// The system's geometry is in twips (1/1440 inch); the screen works in pixels.
// Conversions use the primary screen's logical DPI (15 twips to the pixel at
// 96 DPI), or 96 DPI when there is no screen.

#include <Qt>

double TwipsPerPixelX();
double TwipsPerPixelY();
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);
