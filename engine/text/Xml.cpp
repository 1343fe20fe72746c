#include "engine/text/Xml.h"

#include <pugixml.hpp>

namespace engine {

// ---- writer ----

namespace {

constexpr bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80; }
constexpr bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Character classes by byte, looked up once per character of every name and value written.
struct CharTable {
    bool nameChar[256] = {};
    bool escaped[256] = {}; // needs an entity in an attribute value, or is refused
    constexpr CharTable() {
        for (int c = 0; c < 256; ++c) {
            nameChar[c] = IsNameChar(static_cast<unsigned char>(c));
            escaped[c] = c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"';
        }
    }
};
constexpr CharTable kChars;

} // namespace

bool XmlWriter::IsValidName(std::string_view name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!kChars.nameChar[static_cast<unsigned char>(c)]) return false;
    return true;
}

void XmlWriter::AppendEscapedAttribute(std::string& out, std::string_view value) {
    std::size_t first = 0;
    while (first < value.size() && !kChars.escaped[static_cast<unsigned char>(value[first])]) ++first;
    if (first == value.size()) { // the usual case: nothing to escape
        out.append(value);
        return;
    }
    std::size_t plain = 0;
    for (std::size_t i = first; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        const char* entity = nullptr;
        switch (c) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\t': entity = "&#x9;"; break;
        case '\n': entity = "&#xA;"; break;
        case '\r': entity = "&#xD;"; break;
        default:
            if (c < 0x20) throw XmlError("character " + std::to_string(c) + " cannot be written in XML");
            continue;
        }
        out.append(value.data() + plain, i - plain);
        out.append(entity);
        plain = i + 1;
    }
    out.append(value.data() + plain, value.size() - plain);
}

void XmlWriter::WriteStartDocument() {
    out_.append("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    declared_ = true;
}

void XmlWriter::CloseStartTag() {
    if (startTagOpen_) {
        out_.push_back('>');
        startTagOpen_ = false;
    }
}

void XmlWriter::WriteStartElement(std::string_view name) {
    // Documents repeat a few element names, so the last one found valid is not checked again.
    if (name != checkedName_) {
        if (!IsValidName(name)) throw XmlError("invalid element name '" + std::string(name) + "'");
        checkedName_.assign(name);
    }
    if (open_.empty() && hasRoot_) throw XmlError("a document has one root element");
    CloseStartTag();
    if (declared_ || !open_.empty() || hasRoot_) out_.push_back('\n');
    out_.append(open_.size() * 2, ' ');
    out_.push_back('<');
    out_.append(name);
    open_.emplace_back(name);
    startTagOpen_ = true;
    hasRoot_ = true;
}

void XmlWriter::WriteAttributeString(std::string_view name, std::string_view value) {
    if (!startTagOpen_) throw XmlError("an attribute needs an open start tag");
    if (!IsValidName(name)) throw XmlError("invalid attribute name '" + std::string(name) + "'");
    out_.push_back(' ');
    out_.append(name);
    out_.append("=\"");
    AppendEscapedAttribute(out_, value);
    out_.push_back('"');
}

void XmlWriter::StartAttribute(std::string_view name, bool nameChecked) {
    if (!startTagOpen_) throw XmlError("an attribute needs an open start tag");
    if (!nameChecked && !IsValidName(name)) throw XmlError("invalid attribute name '" + std::string(name) + "'");
    attributeStart_ = out_.size();
    out_.push_back(' ');
    out_.append(name);
    out_.append("=\"");
}

void XmlWriter::WriteEndElement() {
    if (open_.empty()) throw XmlError("no element to end");
    if (startTagOpen_) {
        out_.append(" />");
        startTagOpen_ = false;
    } else {
        out_.push_back('\n');
        out_.append((open_.size() - 1) * 2, ' ');
        out_.append("</");
        out_.append(open_.back());
        out_.push_back('>');
    }
    open_.pop_back();
}

void XmlWriter::WriteEndDocument() {
    while (!open_.empty()) WriteEndElement();
    if (!hasRoot_) throw XmlError("Document does not have a root element.");
}

// ---- reader ----

struct XmlReader::Impl {
    std::unique_ptr<char[]> owned; // the bytes parsed in place, when taken over
    pugi::xml_document document;
    pugi::xml_parse_result result;
    std::string refusal;       // set when the document is refused before reading
    pugi::xml_node node;       // current node
    pugi::xml_node firstChild; // the current start element's, looked up once
    std::string_view name;     // the current element's
    bool atEnd = false;        // the current node is an element's end
    bool started = false;
    XmlLimits limits;

    bool Fits(std::size_t size) {
        if (size <= limits.maxBytes) return true;
        refusal = "document of " + std::to_string(size) + " bytes is over the limit of " + std::to_string(limits.maxBytes);
        return false;
    }
    // Comments, processing instructions and whitespace-only text are not kept; DOCTYPE is
    // parsed only so that it can be refused.
    static constexpr unsigned kFlags = pugi::parse_default | pugi::parse_doctype;
    void CheckDoctype() {
        for (pugi::xml_node n = document.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_doctype) refusal = "a document type declaration is not accepted";
    }
};

XmlReader::XmlReader(std::string_view bytes, XmlLimits limits) : impl_(std::make_unique<Impl>()) {
    impl_->limits = limits;
    if (!impl_->Fits(bytes.size())) return;
    impl_->result = impl_->document.load_buffer(bytes.data(), bytes.size(), Impl::kFlags, pugi::encoding_auto);
    impl_->CheckDoctype();
}

XmlReader::XmlReader(std::unique_ptr<char[]> bytes, std::size_t size, XmlLimits limits)
    : impl_(std::make_unique<Impl>()) {
    impl_->limits = limits;
    if (!impl_->Fits(size)) return;
    impl_->owned = std::move(bytes);
    impl_->result = impl_->document.load_buffer_inplace(impl_->owned.get(), size, Impl::kFlags, pugi::encoding_auto);
    impl_->CheckDoctype();
}

XmlReader::~XmlReader() = default;


std::string_view XmlReader::name() const {
    return type_ == NodeType::Element || type_ == NodeType::EndElement ? impl_->name : std::string_view();
}

std::string_view XmlReader::value() const {
    return type_ == NodeType::Text ? std::string_view(impl_->node.value()) : std::string_view();
}

bool XmlReader::isEmptyElement() const { return type_ == NodeType::Element && !impl_->firstChild; }

const std::vector<XmlReader::Attribute>& XmlReader::attributes() const {
    if (!attributesCollected_) {
        attributesCollected_ = true;
        if (type_ == NodeType::Element && !impl_->atEnd)
            for (pugi::xml_attribute a = impl_->node.first_attribute(); a; a = a.next_attribute())
                attributes_.push_back({a.name(), a.value()});
    }
    return attributes_;
}

bool XmlReader::FirstAttribute(AttributeCursor& cursor) const {
    pugi::xml_attribute a;
    if (type_ == NodeType::Element && !impl_->atEnd) a = impl_->node.first_attribute();
    cursor.handle = a.internal_object();
    if (!cursor.handle) return false;
    cursor.name = a.name();
    cursor.value = a.value();
    return true;
}

bool XmlReader::NextAttribute(AttributeCursor& cursor) const {
    if (!cursor.handle) return false;
    const pugi::xml_attribute a =
        pugi::xml_attribute(static_cast<pugi::xml_attribute_struct*>(cursor.handle)).next_attribute();
    cursor.handle = a.internal_object();
    if (!cursor.handle) return false;
    cursor.name = a.name();
    cursor.value = a.value();
    return true;
}

const std::string_view* XmlReader::GetAttribute(std::string_view name) const {
    for (const Attribute& a : attributes())
        if (a.name == name) return &a.value;
    return nullptr;
}

void XmlReader::Enter() {
    attributes_.clear();
    attributesCollected_ = false;
    Impl& m = *impl_;
    const pugi::xml_node n = m.node;
    m.firstChild = pugi::xml_node();
    if (n.type() == pugi::node_element) {
        type_ = m.atEnd ? NodeType::EndElement : NodeType::Element;
        m.name = n.name();
        if (!m.atEnd) m.firstChild = n.first_child();
    } else {
        type_ = NodeType::Text;
    }
}

bool XmlReader::Read() {
    if (eof_) return false;
    Impl& m = *impl_;
    if (!m.refusal.empty()) {
        eof_ = true;
        type_ = NodeType::None;
        throw XmlError(m.refusal);
    }
    auto wanted = [](const pugi::xml_node& n) {
        return n.type() == pugi::node_element || n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
    };
    // Moves to the next node in document order: children first, then siblings, then the
    // parents' ends. Nodes of other kinds are skipped.
    pugi::xml_node next;
    bool nextAtEnd = false;
    int nextDepth = depth_;
    if (!m.started) {
        m.started = true;
        next = m.document.first_child();
        nextDepth = 0;
    } else if (m.firstChild) {
        next = m.firstChild;
        nextDepth = depth_ + 1;
    } else {
        next = m.node.next_sibling();
        if (!next) {
            pugi::xml_node parent = m.node.parent();
            if (parent && parent.type() == pugi::node_element) {
                next = parent;
                nextAtEnd = true;
                nextDepth = depth_ - 1;
            }
        }
    }
    while (next && !nextAtEnd && !wanted(next)) {
        if (pugi::xml_node s = next.next_sibling()) {
            next = s;
        } else {
            pugi::xml_node parent = next.parent();
            if (parent && parent.type() == pugi::node_element) {
                next = parent;
                nextAtEnd = true;
                --nextDepth;
            } else {
                next = pugi::xml_node();
            }
        }
    }
    if (!next) {
        eof_ = true;
        type_ = NodeType::None;
        attributes_.clear();
        if (!m.result) throw XmlError(std::string(m.result.description()) + " at offset " + std::to_string(m.result.offset));
        if (!m.document.document_element()) throw XmlError("Root element is missing.");
        return false;
    }
    if (nextDepth > m.limits.maxDepth) {
        eof_ = true;
        type_ = NodeType::None;
        attributes_.clear();
        throw XmlError("document nesting is deeper than " + std::to_string(m.limits.maxDepth));
    }
    m.node = next;
    m.atEnd = nextAtEnd;
    depth_ = nextDepth;
    Enter();
    return true;
}

} // namespace engine
