/*
 * Static helpers that turn the reader interface's out-parameter reads into returned values, and
 * move whole vectors through a reader or writer one element at a time. The position lives in the
 * reader passed in, so calls must come in the order the values were written. A vector read runs
 * until a read fails, so a collection must either come last or be followed by a token that does
 * not parse as its element type. Vectors of unsupported element types still compile and throw
 * std::logic_error when the call runs.
 */
#pragma once
// Whole values, enums and collections over the token readers and writers.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "src/framework/core/EnumNames.h"
#include "src/framework/serialization/IReader.h"

namespace Game::Shapes::Engine::Serialization {

// Stateless. The single-value functions drop the success flag, so a failed read and a stored zero
// look the same to the caller; use the reader directly where the difference matters.
class Reader {
public:
    // The value read, or the type's default when the read failed.
    template <class T>
    static T ReadValue(IReader& theBuffer) {
        T value{};
        theBuffer.Read(value);
        return value;
    }
    static bool ReadBoolean(IReader& b) { return ReadValue<bool>(b); }
    static std::uint8_t ReadByte(IReader& b) { return ReadValue<std::uint8_t>(b); }
    static std::int8_t ReadSByte(IReader& b) { return ReadValue<std::int8_t>(b); }
    static std::int16_t ReadInt16(IReader& b) { return ReadValue<std::int16_t>(b); }
    static std::uint16_t ReadUInt16(IReader& b) { return ReadValue<std::uint16_t>(b); }
    static std::int32_t ReadInt32(IReader& b) { return ReadValue<std::int32_t>(b); }
    static std::uint32_t ReadUInt32(IReader& b) { return ReadValue<std::uint32_t>(b); }
    static std::int64_t ReadInt64(IReader& b) { return ReadValue<std::int64_t>(b); }
    static std::uint64_t ReadUInt64(IReader& b) { return ReadValue<std::uint64_t>(b); }
    static char16_t ReadChar(IReader& b) { return ReadValue<char16_t>(b); }
    static float ReadSingle(IReader& b) { return ReadValue<float>(b); }
    static double ReadDouble(IReader& b) { return ReadValue<double>(b); }
    static std::string ReadString(IReader& b) { return ReadValue<std::string>(b); }
    static ::DateTime ReadDateTime(IReader& b) { return ReadValue<::DateTime>(b); }

    // String tokens until a read fails, joined with the separator.
    static std::string ReadAllStrings(IReader& theBuffer, char theSeparator) {
        std::string joined, token;
        bool first = true;
        while (theBuffer.Read(token)) {
            // A flag rather than a test for empty text, because the first token may itself be
            // empty: "" and "a" joined with ',' must give ",a".
            if (!first) joined.push_back(theSeparator);
            joined += token;
            first = false;
        }
        return joined;
    }

    // False (zero value) at the end; true with the zero value for a name that is no member.
    template <class TEnum>
    static bool TryReadEnum(IReader& theBuffer, TEnum& theValue) {
        theValue = TEnum{};
        std::string storage;
        std::string_view token;
        // The reader may build the token inside storage, so storage must stay alive for as long as
        // token is used.
        if (!theBuffer.ReadText(token, storage)) return false;
        // Zeroed again so the result does not depend on what a failed parse leaves behind. The
        // return stays true, which lets a caller's loop skip an unknown name and still stop at the
        // end.
        if (!Common::TryParseEnum(token, true, theValue)) theValue = TEnum{};
        return true;
    }

    // Clears the collection and adds values until a read fails (the failing token is consumed).
    template <class T>
    static bool Read(IReader* theBuffer, std::vector<T>* theCollection) {
        constexpr bool supported =
            std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t> ||
            std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::int32_t> ||
            std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t> ||
            std::is_same_v<T, char16_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
            std::is_same_v<T, std::string> || std::is_same_v<T, ::DateTime>;
        // The branch is chosen at compile time, so a vector of another type needs no matching Read
        // overload.
        if constexpr (!supported) {
            throw std::logic_error("Error. Serializer. Reader. Collection is trying to read unsupported type!");
        } else {
            if (!theBuffer || !theCollection) return false;
            theCollection->clear();
            // The end of the data and an unparsable token both stop the loop, and both return
            // true. Reading "1;2;x;3" as integers gives 1 and 2, and the next read then starts at
            // 3.
            T value{};
            while (theBuffer->Read(value)) theCollection->push_back(value);
            return true;
        }
    }
};

class Writer {
public:
    // Writes each element in order; no count. True whatever the single writes returned.
    template <class T>
    static bool Write(IWriter* theBuffer, const std::vector<T>* theCollection) {
        // This list is shorter than the one for reading: a vector of double or std::int64_t can be
        // read but throws here.
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, std::uint8_t> ||
                      std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, char16_t>) {
            if (!theBuffer || !theCollection) return false;
            for (const T& v : *theCollection) theBuffer->Write(v);
            return true;
        } else if constexpr (std::is_convertible_v<const T&, const ISerializable&> ||
                             std::is_convertible_v<T, const ISerializable*>) {
            if (!theBuffer || !theCollection) return false;
            for (const T& v : *theCollection) {
                // Elements held by pointer are followed and null ones skipped. A skipped element
                // leaves nothing in the output, so a reader gets fewer elements than the vector
                // had.
                if constexpr (std::is_pointer_v<T> || requires { v.get(); }) {
                    if (v) v->Serialize(*theBuffer);
                } else {
                    v.Serialize(*theBuffer);
                }
            }
            return true;
        } else {
            throw std::logic_error("Error. Serialization. Collection is trying to write unsupported type!");
        }
    }
    // A std::shared_ptr converts to neither form tested above, so without this more specialized
    // overload such vectors would reach the throw. Pointers to types not derived from
    // ISerializable still go to the general template.
    template <class T>
    static bool Write(IWriter* theBuffer, const std::vector<std::shared_ptr<T>>* theCollection)
        requires std::is_base_of_v<ISerializable, T>
    {
        if (!theBuffer || !theCollection) return false;
        for (const auto& v : *theCollection)
            if (v) v->Serialize(*theBuffer);
        return true;
    }
};

} // namespace Game::Shapes::Engine::Serialization
