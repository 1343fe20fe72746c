#pragma once
// XML reading and writing for stored documents.
//
// XmlWriter writes UTF-8 with a byte order mark, the declaration (version "1.0", encoding
// "utf-8"), one element per line indented by two spaces, LF line ends, attributes in call order
// with standard escaping, and the short form `<Name a="1" />` for elements without children. It
// refuses invalid names and characters, and ending a document without a root element.
//
// XmlReader walks a document node by node (on pugixml): start and end elements and text, with
// name, depth, emptiness and attributes. Whitespace, comments and processing instructions are
// skipped; the encoding is taken from the byte order mark or the declaration. For safety it
// refuses any DOCTYPE, expands only the predefined entities and character references (nothing
// outside the document is ever read), and caps the document's size and nesting depth. A
// malformed document yields the nodes before the fault (elements cut off by it end there), then
// an XmlError.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct XmlLimits {
    std::size_t maxBytes = 64u << 20;
    int maxDepth = 256;
};

class XmlWriter {
public:
    explicit XmlWriter(std::string& output) : out_(output) {}

    void WriteStartDocument();
    void WriteStartElement(std::string_view name);
    void WriteAttributeString(std::string_view name, std::string_view value);
    // An attribute whose value the caller appends to output() in pieces, escaped with
    // AppendEscapedAttribute, then closes with EndAttribute or takes back out with
    // DiscardAttribute. `nameChecked` skips the name check for names the caller has checked.
    void StartAttribute(std::string_view name, bool nameChecked = false);
    void EndAttribute() { out_.push_back('"'); }
    void DiscardAttribute() { out_.resize(attributeStart_); }
    std::string& output() { return out_; }
    void WriteEndElement();
    // Closes open elements; throws XmlError when the document has no root element.
    void WriteEndDocument();

    static bool IsValidName(std::string_view name);
    // Appends `value` escaped for a double-quoted attribute; throws on characters XML forbids.
    static void AppendEscapedAttribute(std::string& out, std::string_view value);

private:
    void CloseStartTag();

    std::string& out_;
    std::vector<std::string> open_;
    std::string checkedName_; // the last element name found valid
    std::size_t attributeStart_ = 0;
    bool startTagOpen_ = false;
    bool hasRoot_ = false;
    bool declared_ = false;
};

class XmlReader {
public:
    enum class NodeType { None, Element, EndElement, Text };
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };
    // One attribute while walking them in place (FirstAttribute, NextAttribute): name and value
    // are NUL-terminated and stay valid while the document is read.
    struct AttributeCursor {
        const char* name = nullptr;
        const char* value = nullptr;
        void* handle = nullptr;
    };

    explicit XmlReader(std::string_view bytes, XmlLimits limits = {});
    // Takes the first `size` bytes of the buffer over and parses them in place, without a copy.
    XmlReader(std::unique_ptr<char[]> bytes, std::size_t size, XmlLimits limits = {});
    explicit XmlReader(const char* bytes, XmlLimits limits = {}) : XmlReader(std::string_view(bytes), limits) {}
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Advances to the next node; false at the end of the document. Throws XmlError for a
    // refused or malformed document (after the nodes before the fault).
    bool Read();
    bool eof() const { return eof_; }

    NodeType nodeType() const { return type_; }
    std::string_view name() const;
    std::string_view value() const; // text nodes
    int depth() const { return depth_; }
    // An element without content (it has no end element node).
    bool isEmptyElement() const;
    // Attributes of the current element, in document order.
    const std::vector<Attribute>& attributes() const;
    // The current element's attributes one by one, without collecting them: false past the last.
    bool FirstAttribute(AttributeCursor& cursor) const;
    bool NextAttribute(AttributeCursor& cursor) const;
    // The value of the current element's attribute, or null when absent.
    const std::string_view* GetAttribute(std::string_view name) const;

private:
    struct Impl;
    void Enter();
    std::unique_ptr<Impl> impl_;
    NodeType type_ = NodeType::None;
    int depth_ = 0;
    bool eof_ = false;
    // Collected on first use: most elements are read through the cursor alone.
    mutable std::vector<Attribute> attributes_;
    mutable bool attributesCollected_ = false;
};

} // namespace engine
