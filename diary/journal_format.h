// The save journal's bytes: "ZJNL", format 1, the payload's length (8 bytes) and CRC-32, then
// the payload (the day image: person, date, and per record its texts, numbers and memo, each
// text length-prefixed, numbers as IEEE doubles, all little-endian).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diary/day_image.h"

namespace zelko::diary {

std::string EncodeJournal(const DayImage& image);
// The image, or nothing when the bytes do not begin with one whole journal (short, damaged,
// foreign). Bytes after the journal are left alone: a journal file is rewritten in place and may
// hold the end of a longer earlier one.
std::optional<DayImage> DecodeJournal(std::string_view bytes);

}  // namespace zelko::diary
