#pragma once

// The bodies of the fuzz targets: each takes arbitrary bytes, drives one part
// of the program with them and checks what must hold for any input. They are
// shared by the libFuzzer harnesses (fuzz/*_fuzzer.cpp) and by the replay of
// the kept inputs in the ordinary test suite (tests/fuzz).
//
// A crash, a sanitizer report or a hang shows by itself. A broken property
// that does not crash (a read that consumes nothing, a saved value that does
// not read back, an exception other than model::Error leaving a reader, a
// temporary file left behind) throws Finding, whose message says what broke.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::fuzz {

class Finding : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Free-form reading of arbitrary text. The first byte chooses the items of
// every read (their count and which are integers or reals); the rest is read
// record by record until the input ends, once more as a data file reads it
// (null values refused: a read that succeeds gave every item a value), then
// as answer characters.
int free_form_reader(const std::uint8_t* data, std::size_t size);

// Free-form writing and reading back: the input is taken as single-precision
// bit patterns, every finite one is written as a data file writes it and must
// read back to the same bits.
int free_form_round_trip(const std::uint8_t* data, std::size_t size);

// The data file readers: the input becomes PROPERTY, FSTRS.DAT or LAMINATE in
// a scratch folder and is loaded into a fresh case (FSTRS.DAT once for every
// material count the case can hold). Behind a UTF-8 byte-order mark it must
// load the same; a file that loads is saved again, which must give printable
// records that load back to the same case.
int property_file_reader(const std::uint8_t* data, std::size_t size);
int strength_file_reader(const std::uint8_t* data, std::size_t size);
int laminate_file_reader(const std::uint8_t* data, std::size_t size);

// The whole program in memory. The input is split at the file separator byte
// (0x1C) into the keyboard input and, in this order, PROPERTY, FSTRS.DAT and
// LAMINATE; a file whose part is missing or empty is absent, a separator after
// the third file belongs to LAMINATE. The program runs in an emptied scratch
// folder; a data file it saves must be printable records.
inline constexpr char FILE_SEPARATOR = '\x1c';
int whole_program(const std::uint8_t* data, std::size_t size);

// The targets by name, as the harnesses, the corpus folders and the kept
// inputs under tests/data/fuzz/ call them.
using Target = int (*)(const std::uint8_t* data, std::size_t size);
struct NamedTarget {
    std::string_view name;
    Target run;
};
inline constexpr NamedTarget TARGETS[] = {
    {"free_form_reader", free_form_reader},         {"free_form_round_trip", free_form_round_trip},
    {"property_file_reader", property_file_reader}, {"strength_file_reader", strength_file_reader},
    {"laminate_file_reader", laminate_file_reader}, {"whole_program", whole_program},
};

}  // namespace velmora::fuzz
