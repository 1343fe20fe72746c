#include "engine/text/Xml.h"

#include <cstdint>
#include <cstring>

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

namespace {

// Byte classes of the reader.
enum : std::uint8_t {
    kSpace = 1,        // ' ', tab, LF, CR
    kNameStart = 2,    // letters, '_', ':' and the bytes of multi-byte characters
    kNameRest = 4,     // the above, digits, '-' and '.'
    kTextPlain = 8,    // text read as it stands: not '<', '&', CR or NUL
    kQuotedPlain = 16, // attribute value bytes read as they stand: not a quote, '&', tab, LF, CR or NUL
};

struct ReadTable {
    std::uint8_t cls[256] = {};
    constexpr ReadTable() {
        for (int c = 0; c < 256; ++c) {
            std::uint8_t v = 0;
            const auto u = static_cast<unsigned char>(c);
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') v |= kSpace;
            if (IsNameStart(u)) v |= kNameStart;
            if (IsNameChar(u)) v |= kNameRest;
            if (c != '<' && c != '&' && c != '\r' && c != 0) v |= kTextPlain;
            if (c != '"' && c != '\'' && c != '&' && c != '\t' && c != '\n' && c != '\r' && c != 0) v |= kQuotedPlain;
            cls[c] = v;
        }
    }
    bool Is(char c, std::uint8_t mask) const { return (cls[static_cast<unsigned char>(c)] & mask) != 0; }
};
constexpr ReadTable kRead;

enum class Encoding { Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Latin1 };

bool SameIgnoringAsciiCase(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// The encoding named by a leading `<?xml ... encoding="..." ... ?>`, or "" when none is named.
std::string_view DeclaredEncoding(std::string_view doc) {
    if (doc.substr(0, 5) != "<?xml") return {};
    const std::size_t close = doc.find("?>");
    const std::string_view head = doc.substr(0, close);
    std::size_t at = head.find("encoding");
    if (at == std::string_view::npos) return {};
    at += 8;
    auto skipSpaces = [&] {
        while (at < head.size() && kRead.Is(head[at], kSpace)) ++at;
    };
    skipSpaces();
    if (at >= head.size() || head[at] != '=') return {};
    ++at;
    skipSpaces();
    if (at >= head.size() || (head[at] != '"' && head[at] != '\'')) return {};
    const std::size_t end = head.find(head[at], at + 1);
    if (end == std::string_view::npos) return {};
    return head.substr(at + 1, end - at - 1);
}

// By the byte order mark, then by how the first '<' is written, then by the declaration.
Encoding DetectEncoding(std::string_view doc) {
    if (doc.size() < 4) return Encoding::Utf8;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(doc[i]); };
    if (b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF) return Encoding::Utf32Be;
    if (b(0) == 0xFF && b(1) == 0xFE && b(2) == 0 && b(3) == 0) return Encoding::Utf32Le;
    if (b(0) == 0xFE && b(1) == 0xFF) return Encoding::Utf16Be;
    if (b(0) == 0xFF && b(1) == 0xFE) return Encoding::Utf16Le;
    if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return Encoding::Utf8;
    if (b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) == '<') return Encoding::Utf32Be;
    if (b(0) == '<' && b(1) == 0 && b(2) == 0 && b(3) == 0) return Encoding::Utf32Le;
    if (b(0) == 0 && b(1) == '<') return Encoding::Utf16Be;
    if (b(0) == '<' && b(1) == 0) return Encoding::Utf16Le;
    const std::string_view declared = DeclaredEncoding(doc);
    if (SameIgnoringAsciiCase(declared, "iso-8859-1") || SameIgnoringAsciiCase(declared, "latin1")) return Encoding::Latin1;
    return Encoding::Utf8;
}

// Writes a code point the way character references are expanded: in the UTF-8 pattern for its
// size, also for values UTF-8 has no character for (as pugixml does).
char* PutCodePoint(char* w, std::uint32_t code) {
    auto put = [&](std::uint32_t v) { *w++ = static_cast<char>(static_cast<std::uint8_t>(v)); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
    return w;
}

// A decoded character of another encoding: one UTF-8 cannot hold becomes U+FFFD.
char* PutCharacter(char* w, std::uint32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    return PutCodePoint(w, code);
}

// The document in UTF-8: `out` holds at least twice its size plus one byte. Returns the size.
std::size_t Transcode(std::string_view doc, Encoding encoding, char* out) {
    const auto* d = reinterpret_cast<const unsigned char*>(doc.data());
    const std::size_t n = doc.size();
    char* w = out;
    switch (encoding) {
    case Encoding::Utf8: break;
    case Encoding::Latin1:
        for (std::size_t i = 0; i < n; ++i) w = PutCodePoint(w, d[i]);
        break;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        const bool le = encoding == Encoding::Utf16Le;
        auto unit = [&](std::size_t i) -> std::uint32_t { return le ? d[i] | d[i + 1] << 8 : d[i] << 8 | d[i + 1]; };
        for (std::size_t i = 0; i + 1 < n; i += 2) {
            std::uint32_t code = unit(i);
            if (code >= 0xD800 && code <= 0xDBFF && i + 3 < n) {
                const std::uint32_t low = unit(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            w = PutCharacter(w, code);
        }
        break;
    }
    case Encoding::Utf32Le:
    case Encoding::Utf32Be: {
        const bool le = encoding == Encoding::Utf32Le;
        for (std::size_t i = 0; i + 3 < n; i += 4) {
            const std::uint32_t code = le ? d[i] | d[i + 1] << 8 | d[i + 2] << 16 | static_cast<std::uint32_t>(d[i + 3]) << 24
                                          : static_cast<std::uint32_t>(d[i]) << 24 | d[i + 1] << 16 | d[i + 2] << 8 | d[i + 3];
            w = PutCharacter(w, code);
        }
        break;
    }
    }
    return static_cast<std::size_t>(w - out);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expands the reference at `q` (on its '&') into `w`; a '&' that starts none stays as it is.
// Returns the byte after what was read. The first character reference to NUL marks `cut`:
// the value ends there.
char* ExpandReference(char* q, char*& w, char*& cut) {
    char* s = q + 1;
    switch (*s) {
    case '#': {
        std::uint32_t code = 0;
        char* d = s + 1;
        if (*d == 'x') {
            ++d;
            char* first = d;
            for (int v; (v = HexDigit(*d)) >= 0; ++d) code = code * 16 + static_cast<std::uint32_t>(v);
            if (d == first || *d != ';') break;
        } else {
            char* first = d;
            for (; *d >= '0' && *d <= '9'; ++d) code = code * 10 + static_cast<std::uint32_t>(*d - '0');
            if (d == first || *d != ';') break;
        }
        if (code == 0 && !cut) cut = w;
        w = PutCodePoint(w, code);
        return d + 1;
    }
    case 'a':
        if (s[1] == 'm' && s[2] == 'p' && s[3] == ';') {
            *w++ = '&';
            return s + 4;
        }
        if (s[1] == 'p' && s[2] == 'o' && s[3] == 's' && s[4] == ';') {
            *w++ = '\'';
            return s + 5;
        }
        break;
    case 'g':
        if (s[1] == 't' && s[2] == ';') {
            *w++ = '>';
            return s + 3;
        }
        break;
    case 'l':
        if (s[1] == 't' && s[2] == ';') {
            *w++ = '<';
            return s + 3;
        }
        break;
    case 'q':
        if (s[1] == 'u' && s[2] == 'o' && s[3] == 't' && s[4] == ';') {
            *w++ = '"';
            return s + 5;
        }
        break;
    default: break;
    }
    *w++ = '&';
    return q + 1;
}

// Expands references and line ends in place from `q` up to `stop` or the end of the document,
// writing at `w`: text keeps line ends as LF, attribute values read tabs and line ends as
// spaces. Returns where it stopped.
template <bool kAttributeValue>
char* ExpandUntil(char* q, char stop, char*& w, char*& cut) {
    for (char c; (c = *q) != stop && c != '\0';) {
        if (c == '&') {
            q = ExpandReference(q, w, cut);
        } else if (c == '\r') {
            *w++ = kAttributeValue ? ' ' : '\n';
            if (*++q == '\n') ++q;
        } else {
            *w++ = kAttributeValue && (c == '\t' || c == '\n') ? ' ' : c;
            ++q;
        }
    }
    return q;
}

// Past the comment starting at `t` ("<!--"), or null when it does not end.
char* SkipComment(char* t, const char* end) {
    for (char* c = t + 4; c < end; ++c) {
        c = static_cast<char*>(std::memchr(c, '-', static_cast<std::size_t>(end - c)));
        if (!c) return nullptr;
        if (c[1] == '-' && c[2] == '>') return c + 3;
    }
    return nullptr;
}

// Past the processing instruction (or declaration) starting at `t` ("<?"), or null when it has
// no target name or does not end.
char* SkipInstruction(char* t, const char* end) {
    if (!kRead.Is(t[2], kNameStart)) return nullptr;
    for (char* q = t + 3; q < end; ++q) {
        q = static_cast<char*>(std::memchr(q, '?', static_cast<std::size_t>(end - q)));
        if (!q) return nullptr;
        if (q[1] == '>') return q + 2;
    }
    return nullptr;
}

// Line ends of CDATA read as LF; returns the new end.
char* NormalizeLineEnds(char* s, char* e) {
    char* w = s;
    for (char* q = s; q < e; ++q) {
        if (*q == '\r') {
            *w++ = '\n';
            if (q + 1 < e && q[1] == '\n') ++q;
        } else {
            *w++ = *q;
        }
    }
    return w;
}

} // namespace

struct XmlReader::Impl {
    std::unique_ptr<char[]> buffer; // the document in UTF-8, decoded in place as it is read
    char* begin = nullptr;
    char* p = nullptr;   // the next byte to read
    char* end = nullptr; // holds a NUL
    XmlLimits limits;
    std::string refusal;                // the whole document is refused (by the first Read)
    std::string fault;                  // thrown once the elements open at the fault have ended
    std::vector<std::string_view> open; // the elements around `p`
    bool sawElement = false;
    bool endTagNext = false;   // the current element is empty and its end tag is at `p`
    std::string faultNext;     // the current element is cut off by this fault, met next
    const char* faultNextAt = nullptr;
    bool unwinding = false;

    bool Fits(std::size_t size) {
        if (size <= limits.maxBytes) return true;
        refusal = "document of " + std::to_string(size) + " bytes is over the limit of " + std::to_string(limits.maxBytes);
        return false;
    }

    // `own`, when given, holds `doc` with a spare byte after it.
    void Load(std::string_view doc, std::unique_ptr<char[]> own) {
        const Encoding encoding = DetectEncoding(doc);
        std::size_t size = doc.size();
        if (encoding == Encoding::Utf8 && own) {
            buffer = std::move(own);
        } else if (encoding == Encoding::Utf8) {
            buffer = std::make_unique_for_overwrite<char[]>(size + 1);
            std::memcpy(buffer.get(), doc.data(), size);
        } else {
            buffer = std::make_unique_for_overwrite<char[]>(size * 2 + 1);
            size = Transcode(doc, encoding, buffer.get());
        }
        begin = buffer.get();
        begin[size] = '\0';
        // As in pugixml, a NUL ends the document.
        if (const void* nul = std::memchr(begin, 0, size)) size = static_cast<std::size_t>(static_cast<const char*>(nul) - begin);
        end = begin + size;
        p = begin;
        if (size >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF') p += 3;
    }

    // Past the end tag at `s` ("</") of the element `name`, or null.
    char* EndTag(char* s, std::string_view name, const char*& problem) {
        char* q = s + 2;
        for (char c : name)
            if (*q++ != c) {
                problem = "start and end tags do not match";
                return nullptr;
            }
        if (kRead.Is(*q, kNameRest)) {
            problem = "start and end tags do not match";
            return nullptr;
        }
        while (kRead.Is(*q, kSpace)) ++q;
        if (*q != '>') {
            problem = "malformed end tag";
            return nullptr;
        }
        return q + 1;
    }

    // Text from `s` up to the next tag, expanded in place; moves `p` past it.
    std::string_view Text(char* s) {
        char* q = s;
        while (kRead.Is(*q, kTextPlain)) ++q;
        if (*q == '<' || q == end) {
            p = q;
            return {s, static_cast<std::size_t>(q - s)};
        }
        char* w = q;
        char* cut = nullptr;
        p = ExpandUntil<false>(q, '<', w, cut);
        return {s, static_cast<std::size_t>((cut ? cut : w) - s)};
    }

    // The attribute value starting at `q` (past its opening quote), expanded in place; returns
    // the byte past its closing quote, or null when it does not close.
    char* AttributeValue(char* q, char quote, std::string_view& value) {
        char* s = q;
        while (kRead.Is(*q, kQuotedPlain)) ++q;
        if (*q == quote) {
            value = {s, static_cast<std::size_t>(q - s)};
            return q + 1;
        }
        char* w = q;
        char* cut = nullptr;
        q = ExpandUntil<true>(q, quote, w, cut);
        if (*q != quote) return nullptr;
        value = {s, static_cast<std::size_t>((cut ? cut : w) - s)};
        return q + 1;
    }

    // Past whitespace, comments and processing instructions that come before anything else.
    char* SkipIgnorable(char* q) {
        for (;;) {
            char* t = q;
            while (kRead.Is(*t, kSpace)) ++t;
            if (*t != '<') return t == end ? t : q; // text starts at q, with its leading whitespace
            char* after = nullptr;
            if (t[1] == '!' && t[2] == '-' && t[3] == '-') after = SkipComment(t, end);
            else if (t[1] == '?') after = SkipInstruction(t, end);
            if (!after) return t;
            q = after;
        }
    }
};

XmlReader::XmlReader(std::string_view bytes, XmlLimits limits) : impl_(std::make_unique<Impl>()) {
    impl_->limits = limits;
    if (impl_->Fits(bytes.size())) impl_->Load(bytes, nullptr);
}

XmlReader::XmlReader(std::unique_ptr<char[]> bytes, std::size_t size, std::size_t capacity, XmlLimits limits)
    : impl_(std::make_unique<Impl>()) {
    impl_->limits = limits;
    if (!impl_->Fits(size)) return;
    const std::string_view doc(bytes.get(), size);
    impl_->Load(doc, capacity > size ? std::move(bytes) : nullptr);
}

XmlReader::~XmlReader() = default;

const std::string_view* XmlReader::GetAttribute(std::string_view name) const {
    for (const Attribute& a : attributes_)
        if (a.name == name) return &a.value;
    return nullptr;
}

bool XmlReader::Emit(NodeType type, int depth) {
    if (depth > impl_->limits.maxDepth) {
        eof_ = true;
        type_ = NodeType::None;
        attributes_.clear();
        throw XmlError("document nesting is deeper than " + std::to_string(impl_->limits.maxDepth));
    }
    type_ = type;
    depth_ = depth;
    return true;
}

bool XmlReader::Fail(std::string message, const char* at) {
    Impl& m = *impl_;
    m.fault = std::move(message) + " at offset " + std::to_string(at - m.begin);
    m.unwinding = true;
    m.endTagNext = false;
    m.faultNext.clear();
    return Unwind();
}

// The elements open at a fault end one by one; then the fault is thrown.
bool XmlReader::Unwind() {
    Impl& m = *impl_;
    attributes_.clear();
    if (!m.open.empty()) {
        name_ = m.open.back();
        m.open.pop_back();
        type_ = NodeType::EndElement;
        depth_ = static_cast<int>(m.open.size());
        return true;
    }
    eof_ = true;
    type_ = NodeType::None;
    throw XmlError(m.fault);
}

// A start tag broken off by a fault gives its element as read so far, empty; the fault comes next.
bool XmlReader::CutOff(const char* problem, const char* at) {
    Impl& m = *impl_;
    m.faultNext = problem;
    m.faultNextAt = at;
    m.sawElement = true;
    empty_ = true;
    return Emit(NodeType::Element, static_cast<int>(m.open.size()));
}

bool XmlReader::ParseStartTag(char* s) {
    Impl& m = *impl_;
    attributes_.clear();
    char* q = s + 2;
    while (kRead.Is(*q, kNameRest)) ++q;
    name_ = {s + 1, static_cast<std::size_t>(q - s - 1)};
    bool selfClosing = false;
    for (;;) {
        // Just past the name or an attribute's value.
        if (*q == '>') {
            ++q;
            break;
        }
        if (*q == '/') {
            if (q[1] != '>') return CutOff("malformed start tag", q);
            q += 2;
            selfClosing = true;
            break;
        }
        if (!kRead.Is(*q, kSpace)) return CutOff("malformed start tag", q);
        do ++q;
        while (kRead.Is(*q, kSpace));
        if (!kRead.Is(*q, kNameStart)) continue;
        char* name = q;
        while (kRead.Is(*++q, kNameRest)) {
        }
        const std::string_view attributeName(name, static_cast<std::size_t>(q - name));
        while (kRead.Is(*q, kSpace)) ++q;
        if (*q != '=') return CutOff("malformed attribute", q);
        do ++q;
        while (kRead.Is(*q, kSpace));
        const char quote = *q;
        if (quote != '"' && quote != '\'') return CutOff("malformed attribute", q);
        std::string_view value;
        char* after = m.AttributeValue(q + 1, quote, value);
        if (!after) return CutOff("attribute value is not closed", q);
        attributes_.push_back({attributeName, value});
        q = after;
    }
    m.sawElement = true;
    const int depth = static_cast<int>(m.open.size());
    empty_ = true;
    if (!selfClosing) {
        // An element holding only whitespace, comments and instructions is empty.
        q = m.SkipIgnorable(q);
        if (q[0] == '<' && q[1] == '/') {
            m.endTagNext = true;
        } else if (q == m.end) {
            m.faultNext = "element <" + std::string(name_) + "> is not closed";
            m.faultNextAt = q;
        } else {
            empty_ = false;
            m.open.push_back(name_);
        }
    }
    m.p = q;
    return Emit(NodeType::Element, depth);
}

bool XmlReader::Read() {
    if (eof_) return false;
    Impl& m = *impl_;
    if (!m.refusal.empty()) {
        eof_ = true;
        type_ = NodeType::None;
        throw XmlError(m.refusal);
    }
    if (m.unwinding) return Unwind();
    const char* problem = nullptr;
    if (!m.faultNext.empty()) return Fail(m.faultNext, m.faultNextAt);
    if (m.endTagNext) {
        m.endTagNext = false;
        char* after = m.EndTag(m.p, name_, problem);
        if (!after) return Fail(problem, m.p);
        m.p = after;
    }
    for (;;) {
        char* s = m.p;
        if (*s != '<') {
            if (s == m.end) {
                if (!m.open.empty()) return Fail("element <" + std::string(m.open.back()) + "> is not closed", s);
                eof_ = true;
                type_ = NodeType::None;
                attributes_.clear();
                if (!m.sawElement) throw XmlError("the document has no root element");
                return false;
            }
            if (m.open.empty()) { // text outside the root element is passed over
                char* next = static_cast<char*>(std::memchr(s, '<', static_cast<std::size_t>(m.end - s)));
                m.p = next ? next : m.end;
                continue;
            }
            char* t = s;
            while (kRead.Is(*t, kSpace)) ++t;
            if (*t == '<' || t == m.end) {
                m.p = t;
                continue;
            }
            text_ = m.Text(s);
            attributes_.clear();
            return Emit(NodeType::Text, static_cast<int>(m.open.size()));
        }
        switch (s[1]) {
        case '/': {
            if (m.open.empty()) return Fail("end tag without a start tag", s);
            char* after = m.EndTag(s, m.open.back(), problem);
            if (!after) return Fail(problem, s);
            name_ = m.open.back();
            m.open.pop_back();
            m.p = after;
            attributes_.clear();
            return Emit(NodeType::EndElement, static_cast<int>(m.open.size()));
        }
        case '?': {
            char* after = SkipInstruction(s, m.end);
            if (!after) return Fail("malformed processing instruction", s);
            m.p = after;
            continue;
        }
        case '!': {
            if (s[2] == '-' && s[3] == '-') {
                char* after = SkipComment(s, m.end);
                if (!after) return Fail("comment does not end", s);
                m.p = after;
                continue;
            }
            if (std::string_view(s, static_cast<std::size_t>(m.end - s)).starts_with("<![CDATA[")) {
                char* text = s + 9;
                char* close = text;
                while ((close = static_cast<char*>(std::memchr(close, ']', static_cast<std::size_t>(m.end - close)))) &&
                       !(close[1] == ']' && close[2] == '>'))
                    ++close;
                if (!close) return Fail("CDATA section does not end", s);
                m.p = close + 3;
                text_ = {text, static_cast<std::size_t>(NormalizeLineEnds(text, close) - text)};
                attributes_.clear();
                return Emit(NodeType::Text, static_cast<int>(m.open.size()));
            }
            if (std::string_view(s, static_cast<std::size_t>(m.end - s)).starts_with("<!DOCTYPE"))
                return Fail("a document type declaration is not accepted", s);
            return Fail("unknown markup", s);
        }
        default:
            if (!kRead.Is(s[1], kNameStart)) return Fail("unknown markup", s);
            return ParseStartTag(s);
        }
    }
}

} // namespace engine
