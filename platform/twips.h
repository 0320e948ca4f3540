#pragma once
// Lengths of the original design are twips: 15 to a pixel on the screens
// the system was drawn for.

namespace tavo::platform {

constexpr long kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel. With an odd number of twips
// to the pixel no whole twip falls halfway, so halves never need settling.
constexpr int TwipsToPixels(long twips) {
    long pixels = twips / kTwipsPerPixel;
    long rest = twips % kTwipsPerPixel;
    if (rest < 0) {  // floor division, so the rest is 0..14
        rest += kTwipsPerPixel;
        --pixels;
    }
    if (rest * 2 > kTwipsPerPixel) ++pixels;
    return static_cast<int>(pixels);
}

// The twips a length keeps when it is shown as `pixels`: the twips it was
// given while it still shows as they did, else the pixels' own twips. A
// window nobody moved is written back as it was read.
constexpr long KeptTwips(long twips, int pixels) {
    return TwipsToPixels(twips) == pixels ? twips : pixels * kTwipsPerPixel;
}

}  // namespace tavo::platform
