#pragma once
// A document's nodes as lines of text, read two ways: by engine::XmlReader, and from the tree
// pugixml builds of it (walked as the reader walks a document). Differential tests compare them.
//
// Lines: "E name depth [empty] [a=v ...]", "/ name depth", "T depth value"; a thrown XmlError
// ends the walk with "!".

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Xml.h"

namespace engine::test {

std::vector<std::string> ReaderWalk(std::string_view doc, XmlLimits limits = {});
std::vector<std::string> PugixmlWalk(std::string_view doc, XmlLimits limits = {});

// Whether pugixml detects the encoding UTF-8 for the bytes (they hold no UTF-16 or UTF-32
// byte order mark or '<', and no declaration of ISO-8859-1). Other encodings are transcoded by
// each side in its own way for characters the encoding cannot hold.
bool ReadsAsUtf8(std::string_view doc);

// "" when the reader reads the document as pugixml does: the same lines when pugixml accepts
// it, a failure when pugixml refuses it (the lines before a fault may differ). Otherwise what
// differs.
std::string DifferenceFromPugixml(std::string_view doc, XmlLimits limits = {});

} // namespace engine::test
