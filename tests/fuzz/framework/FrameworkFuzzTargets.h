#pragma once
// The storage readers under fuzzing. Each target reads arbitrary bytes; a false result or a
// default value is the expected answer to damaged input. Whatever is read must write out, and
// writing must be stable: reading what was written and writing again gives the same bytes.
// Any other failure (crash, sanitizer report, hang, stray exception, unstable output) is a finding.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

class FrameworkFuzzFinding : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

void FuzzTokenText(const std::uint8_t* data, std::size_t size);
void FuzzTextBlock(const std::uint8_t* data, std::size_t size);
void FuzzXmlStorage(const std::uint8_t* data, std::size_t size);
// The XML reader beneath the storage: it must read every document as pugixml does.
void FuzzXmlReader(const std::uint8_t* data, std::size_t size);
