#pragma once
// XML reading and writing for stored documents.
//
// XmlWriter writes UTF-8 with a byte order mark, the declaration (version "1.0", encoding
// "utf-8"), one element per line indented by two spaces, LF line ends, attributes in call order
// with standard escaping, and the short form `<Name a="1" />` for elements without children. It
// refuses invalid names and characters, and ending a document without a root element.
//
// XmlReader walks a document node by node as it parses it: start and end elements and text,
// with name, depth, emptiness and attributes. Whitespace-only text, comments and processing
// instructions are skipped; the encoding is taken from the byte order mark, the first
// characters or the declaration (UTF-8, UTF-16, UTF-32, ISO-8859-1), and the rest is read as
// UTF-8. Line ends read as LF in text, and tabs and line ends as spaces in attribute values. For
// safety it refuses any DOCTYPE, expands only the predefined entities and character references
// (nothing outside the document is ever read), and caps the document's size and nesting depth.
// A malformed document yields the nodes before the fault (elements cut off by it end there),
// then an XmlError. It accepts what pugixml accepts and reads it the same way, which a
// differential test checks.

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
    // One attribute while walking them in place (FirstAttribute, NextAttribute). Name and value
    // stay valid while the document is read.
    struct AttributeCursor {
        std::string_view name;
        std::string_view value;
        std::size_t index = 0;
    };

    explicit XmlReader(std::string_view bytes, XmlLimits limits = {});
    // Takes over a buffer of `capacity` bytes whose first `size` hold the document. With a spare
    // byte past the document (capacity > size) a UTF-8 document is parsed in place, without a copy.
    XmlReader(std::unique_ptr<char[]> bytes, std::size_t size, std::size_t capacity, XmlLimits limits = {});
    explicit XmlReader(const char* bytes, XmlLimits limits = {}) : XmlReader(std::string_view(bytes), limits) {}
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Advances to the next node; false at the end of the document. Throws XmlError for a
    // refused or malformed document (after the nodes before the fault).
    bool Read();
    bool eof() const { return eof_; }

    NodeType nodeType() const { return type_; }
    std::string_view name() const { return type_ == NodeType::Element || type_ == NodeType::EndElement ? name_ : std::string_view(); }
    std::string_view value() const { return type_ == NodeType::Text ? text_ : std::string_view(); } // text nodes
    int depth() const { return depth_; }
    // An element without content (it has no end element node).
    bool isEmptyElement() const { return type_ == NodeType::Element && empty_; }
    // Attributes of the current element, in document order.
    const std::vector<Attribute>& attributes() const { return attributes_; }
    // The current element's attributes one by one: false past the last.
    bool FirstAttribute(AttributeCursor& cursor) const { return Seek(cursor, 0); }
    bool NextAttribute(AttributeCursor& cursor) const {
        return cursor.index < attributes_.size() && Seek(cursor, cursor.index + 1);
    }
    // The value of the current element's attribute, or null when absent.
    const std::string_view* GetAttribute(std::string_view name) const;

private:
    struct Impl;
    bool Seek(AttributeCursor& cursor, std::size_t index) const {
        cursor.index = index;
        if (index >= attributes_.size()) return false;
        cursor.name = attributes_[index].name;
        cursor.value = attributes_[index].value;
        return true;
    }
    bool Emit(NodeType type, int depth);
    bool Fail(std::string message, const char* at);
    bool Unwind();
    bool ParseStartTag(char* s);
    bool CutOff(const char* problem, const char* at);
    std::unique_ptr<Impl> impl_;
    NodeType type_ = NodeType::None;
    int depth_ = 0;
    bool eof_ = false;
    bool empty_ = false;
    std::string_view name_;
    std::string_view text_;
    std::vector<Attribute> attributes_;
};

} // namespace engine
