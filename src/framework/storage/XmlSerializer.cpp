#include "src/framework/storage/XmlSerializer.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "src/framework/serialization/StringBuffer.h"

namespace Game::Shapes::Engine::StorageEx::Serialization {

using Game::Shapes::Engine::Serialization::StringBuffer;

namespace {

void LogFailure(const std::exception& e) {
    // The engine keeps no stack traces of exceptions; the message says what failed.
    engine::Debug::LogError(engine::Format("{0}\n Stack: \n{1}", e.what(), ""));
}

// One shared token buffer per thread, as the reader and writer reuse one per document.
StringBuffer& SharedBuffer() {
    thread_local StringBuffer buffer(8);
    return buffer;
}

// The buffer's text form (StringBuffer::ToString) in reused storage.
std::string_view JoinedTokens(StringBuffer& buffer) {
    if (buffer.Size() == 1) return buffer.Item(0);
    thread_local std::string text;
    text.clear();
    for (int i = 0; i < buffer.Size(); ++i) {
        if (i) text.push_back(buffer.Separator());
        text += buffer.Item(i);
    }
    return text;
}

} // namespace

engine::XmlLimits& XmlSerializer::Limits() {
    static engine::XmlLimits limits;
    return limits;
}

bool XmlSerializer::Serialize(IO::Stream* theStream, IEntity* /*theParent*/, IEntity* theEntity) {
    if (!theStream) return false;
    std::string text;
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
        StringBuffer& buffer = SharedBuffer();
        const int count = attributes->GetAttributeCount();
        for (int i = 0; i < count; ++i) {
            buffer.Clear();
            if (attributes->IsDefaultAttribute(i)) continue;
            if (!attributes->GetAttribute(i, buffer) || buffer.Size() == 0) continue;
            theWriter.WriteAttributeString(attributes->GetAttributeName(i), JoinedTokens(buffer));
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
        const std::string bytes = theStream->ReadToEnd();
        engine::XmlReader reader(bytes, limits);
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
    auto* user = Common::FastCast<IUserAttributes>(theEntity);
    StringBuffer& buffer = SharedBuffer();
    // The views stay valid while the document is being read; record code copies what it keeps.
    const std::vector<engine::XmlReader::Attribute>& list = theReader.attributes();
    for (const auto& attribute : list) {
        const int index = attributes ? attributes->GetAttributeIndex(attribute.name) : -1;
        if (index >= 0) {
            buffer.Parse(attribute.value);
            attributes->SetAttribute(index, buffer);
        } else if (user) {
            user->SetUserAttribute(attribute.name, attribute.value);
        }
    }
    return !list.empty();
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
