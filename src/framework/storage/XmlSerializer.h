#pragma once
// Writes entity trees as XML documents and reads them back.
//
// Written: UTF-8 with byte order mark and declaration, two-space indent, one element per entity
// named by its type name, attributes in index order (left out when default, refused or empty of
// tokens), then free attributes, then the children. A container with no children, attributes or
// free attributes is not written at all.
// Read: element and attribute names match without regard to letter case (or an element's
// "type" attribute names the type exactly); unknown elements are passed over with their inner
// elements offered to the enclosing container; unknown attributes are ignored or kept as free
// attributes. Documents with a DOCTYPE are refused; failures are logged and give false, keeping
// what was read before them.

#include "engine/text/Xml.h"
#include "src/framework/io/Stream.h"
#include "src/framework/storage/Entity.h"

namespace Game::Shapes::Engine::StorageEx::Serialization {

class XmlSerializer {
public:
    // The parent arguments are not used.
    static bool Serialize(IO::Stream* theStream, IEntity* theParent, IEntity* theEntity);
    static bool Deserialize(IO::Stream* theStream, IEntity* theParent, IEntity* theEntity);

    // Limits applied to documents being read (tests lower them).
    static engine::XmlLimits& Limits();

    static bool WriteEntity(engine::XmlWriter& theWriter, IEntity* theEntity);
    static void WriteAttributes(engine::XmlWriter& theWriter, IEntity* theEntity);
    static void WriteContainer(engine::XmlWriter& theWriter, IEntity* theEntity);
    // The reader is on an element; reads it whole when it matches.
    static bool ReadEntity(engine::XmlReader& theReader, IEntity* theEntity);
    static bool ReadAttributes(engine::XmlReader& theReader, IEntity* theEntity);
    static bool ReadContainer(engine::XmlReader& theReader, IContainer* theContainer);
};

} // namespace Game::Shapes::Engine::StorageEx::Serialization
