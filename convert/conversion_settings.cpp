/*
 * Preset frame-size texts for the settings window's list and for parsing, indexed by the saved Res
 * Index.
 */
#include "convert/conversion_settings.h"

namespace fw::convert {

const char* const kFrameSizes[kFrameSizeCount] = {
    "80 x 60",   "96 x 72",   "128 x 96",  "160 x 120", "176 x 120", "176 x 144",
    "192 x 144", "240 x 180", "320 x 200", "320 x 240", "352 x 240", "352 x 288",
    "720 x 480", "720 x 576", "Custom...", "As Source"};

}  // namespace fw::convert
