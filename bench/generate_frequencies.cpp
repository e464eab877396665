// Writes N lines of realistic frequency records in the sequential format:
//   kelv_bench_generate N OUT.TXT
// The same N always gives the same file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Xorshift generator. The state must never be zero, or next() would return zero forever. Each of
// the three steps can be undone, so a nonzero seed never gets there.
struct Random {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  // Gives 0 to n - 1, so n must not be zero.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  // N is deduced from the array, so a list can grow without a count to keep in step.
  template <std::size_t N>
  const char* pick(const char* const (&from)[N]) { return from[below(N)]; }
};

const char* const kPlaces[] = {"Springfield", "Riverton", "Fairview", "Lakewood", "Georgetown",
                               "Madison", "Clinton", "Salem", "Franklin", "Greenville",
                               "Bristol", "Dover", "Ashland", "Milford", "Newport", "Oxford"};
const char* const kAgencies[] = {"Fire Dept", "Police Dept", "Sheriff", "EMS", "Public Works",
                                 "Highway Dept", "School Buses", "Airport Tower", "Hospital",
                                 "Water Authority", "State Police", "Civil Defense", "Transit"};
const char* const kCounties[] = {"Washington", "Jefferson", "Franklin", "Lincoln", "Jackson",
                                 "Madison", "Monroe", "Marion", "Union", "Wayne"};
const char* const kStates[] = {"NY", "PA", "OH", "NJ", "CT", "MA", "VT", "NH", "ME", "MD"};
const char* const kGroups[] = {"FIRE", "POLICE", "EMS", "PUBLIC WORKS", "AIR", "RAIL", "MARINE",
                               "BUSINESS", "FEDERAL", "HAM"};
// The empty text stands three times among ten entries, so about three records in ten carry no
// note.
const char* const kNotes[] = {"", "", "", "dispatch", "tactical", "fireground", "repeater output",
                              "car to car", "mutual aid", "simplex, heard at night"};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kelv_bench_generate N OUT.TXT\n");
    return 2;
  }
  // Text that is not a number counts as 0, and the file is then left empty.
  const long n = std::atol(argv[1]);
  // Binary mode, so that the CR LF written below reaches the file unchanged on every platform.
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  Random r;
  char line[512];
  for (long i = 0; i < n; ++i) {
    const char* place = r.pick(kPlaces);
    // 30 to 899 before the point and 000 to 995 in steps of 5 after it: draws of 125 and 1 give
    // 155.005.
    const unsigned mhz = 30 + static_cast<unsigned>(r.below(870));
    const unsigned khz = static_cast<unsigned>(r.below(200)) * 5;
    // The place serves twice, at the head of the name and as the city. The buffer is far longer
    // than the longest line the lists can make, so len is the number of bytes really in it.
    const int len = std::snprintf(
        line, sizeof line, "\"%s %s\",\"%u.%03u\",\"%c%c%c%u\",\"%s\",\"%s\",\"%s\",\"%s\",\"%s\"\r\n",
        place, r.pick(kAgencies), mhz, khz, "KWN"[r.below(3)], 'A' + static_cast<char>(r.below(26)),
        'A' + static_cast<char>(r.below(26)), static_cast<unsigned>(r.below(1000)), place,
        r.pick(kCounties), r.pick(kStates), r.pick(kGroups), r.pick(kNotes));
    std::fwrite(line, 1, static_cast<std::size_t>(len), out);
  }
  // fclose writes out what is still buffered, so a failure of that last write shows in the exit
  // status.
  return std::fclose(out) == 0 ? 0 : 1;
}
