#pragma once
// Errors of the binary codecs: damaged or hostile input when decoding, values the format cannot
// hold when encoding. Both reach the caller; nothing is written or returned half-done.

#include <stdexcept>
#include <string>

class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DecodeError : public CodecError {
public:
    using CodecError::CodecError;
};

class EncodeError : public CodecError {
public:
    using CodecError::CodecError;
};
