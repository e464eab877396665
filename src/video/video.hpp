#pragma once
// The display hardware library: the functions the procedures call. Each takes the
// library state and the arguments the procedure passed, and gives the result it sets
// (Empty when it sets none).

#include "video/call_args.hpp"
#include "video/video_state.hpp"

namespace kelv::video {

// Sets display mode args[0] and gives the mode in force before (200 in Hercules
// graphics); -1 only asks. -90 unless exactly one argument, -93 unless it is a number.
Result SWSETVMODE(VideoState& v, const Args& args);

// Each detects the card afresh; true for a VGA, EGA, CGA or monochrome card (MDA or
// Hercules) respectively. Arguments are ignored.
Result ISVGA(VideoState& v, const Args& args);
Result ISEGA(VideoState& v, const Args& args);
Result ISCGA(VideoState& v, const Args& args);
Result ISMONO(VideoState& v, const Args& args);

// "off" blanks the screen and keeps the cursor, "on" restores both (any case). Any other
// call does nothing. Sets no result.
Result VIDEO(VideoState& v, const Args& args);

// No argument: true when the cursor of the active page is visible. One text, a keyword
// ("std", "off", "half", "full", any case): sets that shape for the current mode. Two
// numbers: sets start and end line from their low bytes. Anything else does nothing.
Result CURSOR(VideoState& v, const Args& args);

// Shows the PCX picture in file args[0], with the 256-colour palette from the last 768
// bytes of file args[1] when exactly two texts are passed. 0 when shown; -90 for fewer
// than one or more than three arguments; -93 for a first argument that is not text or a
// second of two that is not text; -87 when the file cannot be opened, is shorter than
// 128 bytes or is not PCX; -96 when memory is short; -199 when no mode fits.
Result SWPOPSLIDE(VideoState& v, const Args& args);

// The current DOS drive as "C:". Arguments are ignored.
Result GETDRIVE(VideoState& v, const Args& args);
// The current directory of the current drive: "\" for the root, else "\DIR\SUB"; "" when
// DOS fails. Arguments are ignored.
Result GETPATH(VideoState& v, const Args& args);

}  // namespace kelv::video
