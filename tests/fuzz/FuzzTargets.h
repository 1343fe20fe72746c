#pragma once
// The decoders under fuzzing. Each target decodes arbitrary bytes; decode errors are the expected answer
// to damaged input. Whatever decodes must re-encode, and the re-encoding must be stable: decoding and
// encoding it again gives the same bytes. Any other failure (crash, sanitizer report, stray exception,
// unstable re-encoding) is a finding.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// Thrown when a target's property does not hold.
class FuzzFinding : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

void FuzzBinMsg(const std::uint8_t* data, std::size_t size);
void FuzzBOR(const std::uint8_t* data, std::size_t size);
void FuzzPlist(const std::uint8_t* data, std::size_t size);
void FuzzCBOR(const std::uint8_t* data, std::size_t size);
