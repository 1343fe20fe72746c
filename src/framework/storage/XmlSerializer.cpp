#include "src/framework/storage/XmlSerializer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "src/framework/serialization/InvariantText.h"
#include "src/framework/serialization/StringBuffer.h"
#include "src/framework/serialization/TokenReader.h"

namespace Game::Shapes::Engine::StorageEx::Serialization {

using Game::Shapes::Engine::Serialization::IWriter;
using Game::Shapes::Engine::Serialization::StringBuffer;
using Game::Shapes::Engine::Serialization::TokenReader;

namespace {

void LogFailure(const std::exception& e) {
    // The engine keeps no stack traces of exceptions; the message says what failed.
    engine::Debug::LogError(engine::Format("{0}\n Stack: \n{1}", e.what(), ""));
}

// The text form of a token buffer (StringBuffer::ToString).
std::string JoinedTokens(const StringBuffer& buffer) { return buffer.ToString(); }

// Token writes appended straight to the value of the attribute being written, joined by ";"
// as StringBuffer::ToString joins them. Numbers and dates need no escaping; other texts are
// escaped as they go. A text XML cannot hold is only reported once the attribute turns out to
// be written, as a buffered value would have been.
class AttributeValueWriter final : public IWriter {
public:
    explicit AttributeValueWriter(std::string& theOutput) : mOut(theOutput) {}

    void Start() {
        mCount = 0;
        mRefusal.clear();
    }
    int Count() const { return mCount; }
    const std::string& Refusal() const { return mRefusal; }

    using IWriter::Write;
    bool Write(bool v) override { return Plain(v ? "1" : "0"); }
    bool Write(std::uint8_t v) override { return Integer(v); }
    bool Write(std::int8_t v) override { return Integer(v); }
    bool Write(std::int16_t v) override { return Integer(v); }
    bool Write(std::uint16_t v) override { return Integer(v); }
    bool Write(std::int32_t v) override { return Integer(v); }
    bool Write(std::uint32_t v) override { return Integer(v); }
    bool Write(std::int64_t v) override { return Integer(v); }
    bool Write(std::uint64_t v) override { return Integer(v); }
    bool Write(char16_t v) override { return Text(Game::Shapes::Engine::Serialization::FormatTokenChar(v)); }
    bool Write(double v) override {
        char text[Game::Shapes::Engine::Serialization::kNumberTextSize];
        return Plain({text, Game::Shapes::Engine::Serialization::FormatDouble(text, v)});
    }
    bool Write(float v) override {
        char text[Game::Shapes::Engine::Serialization::kNumberTextSize];
        return Plain({text, Game::Shapes::Engine::Serialization::FormatFloat(text, v)});
    }
    bool Write(std::string_view v) override { return Text(v); }
    bool Write(const ::DateTime& v) override { return Plain(Game::Shapes::Engine::Serialization::FormatTokenDate(v)); }

private:
    void Separate() {
        if (mCount++ > 0) mOut.push_back(';');
    }
    bool Plain(std::string_view text) {
        Separate();
        mOut.append(text);
        return true;
    }
    template <class T>
    bool Integer(T value) {
        char text[24];
        return Plain({text, std::to_chars(text, text + sizeof text, value).ptr});
    }
    bool Text(std::string_view text) {
        Separate();
        try {
            engine::XmlWriter::AppendEscapedAttribute(mOut, text);
        } catch (const engine::XmlError& e) {
            if (mRefusal.empty()) mRefusal = e.what();
        }
        return true;
    }

    std::string& mOut;
    int mCount = 0;
    std::string mRefusal;
};

// The rest of the stream, read straight into a buffer the reader then parses in place.
// Reading stops once past `limit` (the reader refuses such a document).
struct StreamBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::size_t capacity = 0;
};

StreamBytes ReadBytes(IO::Stream& stream, std::int64_t expected, std::size_t limit) {
    StreamBytes bytes;
    // One byte more than the stream's length: the usual read ends without a regrowth, and the
    // reader parses the bytes in place (it needs a byte past the document).
    std::size_t capacity = static_cast<std::size_t>(expected > 0 ? expected : 0) + 1;
    bytes.data = std::make_unique_for_overwrite<char[]>(capacity);
    for (;;) {
        if (bytes.size == capacity) {
            // A stream may hold more than its length said.
            if (bytes.size > limit) break;
            const std::size_t grown = std::min(capacity * 2 + 4096, limit + 2);
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            std::memcpy(larger.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(larger);
            capacity = grown;
        }
        const std::size_t n = stream.Read(bytes.data.get() + bytes.size, capacity - bytes.size);
        if (n == 0) break;
        bytes.size += n;
    }
    bytes.capacity = capacity;
    return bytes;
}

} // namespace

engine::XmlLimits& XmlSerializer::Limits() {
    static engine::XmlLimits limits;
    return limits;
}

namespace {

// The document is built whole before it goes to the stream (a failure leaves only the head
// there). The buffer of the last write is kept for the next one on the thread: a fresh one of
// a megabyte costs more in page faults than the writing itself. Taken out while in use, so a
// write started from record code gets its own.
class DocumentBuffer {
public:
    DocumentBuffer() : mText(std::move(Spare())) { mText.clear(); }
    ~DocumentBuffer() {
        if (mText.capacity() <= kKeptCapacity) Spare() = std::move(mText);
    }
    DocumentBuffer(const DocumentBuffer&) = delete;
    DocumentBuffer& operator=(const DocumentBuffer&) = delete;
    std::string& text() { return mText; }

private:
    static constexpr std::size_t kKeptCapacity = 4u << 20;
    static std::string& Spare() {
        static thread_local std::string spare;
        return spare;
    }
    std::string mText;
};

} // namespace

bool XmlSerializer::Serialize(IO::Stream* theStream, IEntity* /*theParent*/, IEntity* theEntity) {
    if (!theStream) return false;
    DocumentBuffer buffer;
    std::string& text = buffer.text();
    try {
        engine::XmlWriter writer(text);
        writer.WriteStartDocument();
        WriteEntity(writer, theEntity);
        writer.WriteEndDocument();
        theStream->Write(text);
        theStream->Flush();
        return true;
    } catch (const std::exception& e) {
        LogFailure(e);
        // What the writer had accepted before the failure: the byte order mark and declaration.
        try {
            const std::size_t head = text.find("?>");
            if (head != std::string::npos) theStream->Write(std::string_view(text).substr(0, head + 2));
        } catch (const std::exception&) {
        }
        return false;
    }
}

bool XmlSerializer::WriteEntity(engine::XmlWriter& theWriter, IEntity* theEntity) {
    if (!theEntity) return false;
    auto* container = ContainerOf(theEntity);
    auto* attributes = AttributesOf(theEntity);
    auto* user = Common::FastCast<IUserAttributes>(theEntity);
    if (container) {
        const int total = container->Count() + (attributes ? attributes->GetAttributeCount() : 0) +
                          (user ? user->GetUserAttributeCount() : 0);
        if (total == 0) return true;
    }
    theWriter.WriteStartElement(theEntity->GetTypeName());
    WriteAttributes(theWriter, theEntity);
    WriteContainer(theWriter, theEntity);
    theWriter.WriteEndElement();
    return true;
}

void XmlSerializer::WriteAttributes(engine::XmlWriter& theWriter, IEntity* theEntity) {
    if (auto* attributes = AttributesOf(theEntity)) {
        const AttributeNames* table = attributes->GetAttributeNames();
        const int count = attributes->GetAttributeCount();
        AttributeValueWriter values(theWriter.output());
        std::string ownName;
        for (int i = 0; i < count; ++i) {
            if (attributes->IsDefaultAttribute(i)) continue;
            std::string_view name;
            bool writable = false;
            if (table) {
                name = table->GetName(i);
                writable = table->IsWritableName(i);
            } else {
                ownName = attributes->GetAttributeName(i);
                name = ownName;
                writable = engine::XmlWriter::IsValidName(name);
            }
            if (!writable) {
                // Refused by the writer, but only if there is a value to write.
                StringBuffer buffer;
                if (attributes->GetAttribute(i, buffer) && buffer.Size() > 0)
                    theWriter.WriteAttributeString(name, JoinedTokens(buffer));
                continue;
            }
            // The value goes straight into the document, and comes out again when there is none.
            theWriter.StartAttribute(name, true);
            values.Start();
            if (!attributes->GetAttribute(i, values) || values.Count() == 0) {
                theWriter.DiscardAttribute();
                continue;
            }
            if (!values.Refusal().empty()) throw engine::XmlError(values.Refusal());
            theWriter.EndAttribute();
        }
    }
    if (auto* user = Common::FastCast<IUserAttributes>(theEntity)) {
        std::string value;
        for (const std::string& name : user->GetUserAttributeEnumerator())
            if (user->TryGetUserAttribute(name, value)) theWriter.WriteAttributeString(name, value);
    }
}

void XmlSerializer::WriteContainer(engine::XmlWriter& theWriter, IEntity* theEntity) {
    auto* container = ContainerOf(theEntity);
    if (!container) return;
    for (const EntityPtr& item : container->GetEnumerator())
        if (item) WriteEntity(theWriter, item.get());
}

bool XmlSerializer::Deserialize(IO::Stream* theStream, IEntity* /*theParent*/, IEntity* theEntity) {
    if (!theStream || !theEntity) return false;
    try {
        const engine::XmlLimits& limits = Limits();
        const std::int64_t length = theStream->Length() - theStream->Position();
        if (length > static_cast<std::int64_t>(limits.maxBytes))
            throw engine::XmlError("document of " + std::to_string(length) + " bytes is over the limit");
        StreamBytes bytes = ReadBytes(*theStream, length, limits.maxBytes);
        engine::XmlReader reader(std::move(bytes.data), bytes.size, bytes.capacity, limits);
        bool read = reader.Read();
        while (read) {
            if (reader.nodeType() == engine::XmlReader::NodeType::Element && ReadEntity(reader, theEntity)) {
                // Read whole: go on after its end.
                if (!reader.isEmptyElement() && reader.nodeType() == engine::XmlReader::NodeType::Element) {
                    const int depth = reader.depth();
                    while ((read = reader.Read()) && reader.depth() > depth) {
                    }
                }
            }
            read = reader.Read();
        }
        return true;
    } catch (const std::exception& e) {
        LogFailure(e);
        return false;
    }
}

bool XmlSerializer::ReadEntity(engine::XmlReader& theReader, IEntity* theEntity) {
    if (!theEntity) return false;
    const std::string typeName = theEntity->GetTypeName();
    bool matches = SameNameIgnoringCase(theReader.name(), typeName);
    if (!matches) {
        const std::string_view* type = theReader.GetAttribute("type");
        matches = type && !type->empty() && *type == typeName;
    }
    if (!matches) return false;
    ReadAttributes(theReader, theEntity);
    if (!theReader.isEmptyElement())
        if (auto* container = ContainerOf(theEntity)) ReadContainer(theReader, container);
    return true;
}

bool XmlSerializer::ReadAttributes(engine::XmlReader& theReader, IEntity* theEntity) {
    auto* attributes = AttributesOf(theEntity);
    const AttributeNames* table = attributes ? attributes->GetAttributeNames() : nullptr;
    auto* user = Common::FastCast<IUserAttributes>(theEntity);
    // Tokens are read straight from the attribute values, which stay valid while the document
    // is being read; record code copies what it keeps.
    TokenReader tokens;
    engine::XmlReader::AttributeCursor attribute;
    if (!theReader.FirstAttribute(attribute)) return false;
    int next = 0;
    do {
        const int index = table ? table->GetIndex(attribute.name, next)
                                : attributes ? attributes->GetAttributeIndex(attribute.name) : -1;
        if (index >= 0) {
            next = index + 1;
            tokens.Reset(attribute.value);
            attributes->SetAttribute(index, tokens);
        } else if (user) {
            user->SetUserAttribute(attribute.name, attribute.value);
        }
    } while (theReader.NextAttribute(attribute));
    return true;
}

bool XmlSerializer::ReadContainer(engine::XmlReader& theReader, IContainer* theContainer) {
    if (!theContainer) return false;
    theContainer->Clear();
    const int depth = theReader.depth();
    while (theReader.Read() && theReader.depth() > depth) {
        if (theReader.nodeType() != engine::XmlReader::NodeType::Element) continue;
        EntityPtr entity = theContainer->Allocate(theReader.name());
        if (!entity) {
            const std::string_view* type = theReader.GetAttribute("type");
            if (type && !type->empty()) entity = theContainer->Allocate(*type);
        }
        if (!entity) continue; // its inner elements are met by this loop
        if (ReadEntity(theReader, entity.get())) {
            theContainer->Add(entity);
        } else if (auto* resettable = Common::FastCast<Common::IResettable>(entity.get())) {
            resettable->Dispose();
        }
    }
    return true;
}

} // namespace Game::Shapes::Engine::StorageEx::Serialization
