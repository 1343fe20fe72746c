/*
 * Renders a document as lines of text twice, once by pulling nodes from XmlReader and once by
 * recursing over the tree pugixml builds, and compares the two lists. DifferenceFromPugixml drives
 * both walks with the same limits and treats pugixml's result as the reference. PugixmlWalk
 * enforces the size limit, the depth limit and the ban on document types itself, so that its
 * refusals are comparable with the reader's. Both walks mark a failure with a last line of "!",
 * which is all the comparison looks at once the reference has failed.
 */
#include "tests/engine/text/XmlWalk.h"

#include <pugixml.hpp>

namespace engine::test {

namespace {

std::string AttributesText(const std::vector<XmlReader::Attribute>& attributes) {
    std::string text;
    for (const XmlReader::Attribute& a : attributes) text += " " + std::string(a.name) + "=" + std::string(a.value);
    return text;
}

// Once tooDeep is set, the loops at all levels of the recursion stop, and lines keeps what was
// gathered up to then.
struct TreeWalk {
    XmlLimits limits;
    std::vector<std::string> lines;
    bool tooDeep = false;

    void Children(pugi::xml_node parent, int depth) {
        for (pugi::xml_node n = parent.first_child(); n && !tooDeep; n = n.next_sibling()) {
            const pugi::xml_node_type type = n.type();
            if (type != pugi::node_element && type != pugi::node_pcdata && type != pugi::node_cdata) continue;
            // Text counts against the limit as elements do. Top-level nodes have depth 0, so with
            // maxDepth 2 a node at depth 2 is listed and one at depth 3 stops the walk.
            if (depth > limits.maxDepth) {
                tooDeep = true;
                return;
            }
            if (type != pugi::node_element) {
                lines.push_back("T " + std::to_string(depth) + " " + n.value());
                continue;
            }
            std::string line = "E " + std::string(n.name()) + " " + std::to_string(depth);
            // The tree holds no difference between <a/> and <a></a>: both have no child, give
            // "empty" and get no closing line.
            if (!n.first_child()) line += " empty";
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                line += " " + std::string(a.name()) + "=" + a.value();
            lines.push_back(line);
            if (!n.first_child()) continue;
            Children(n, depth + 1);
            // Skipped while unwinding from a node that was too deep, so that "!" directly follows
            // the last node reached.
            if (!tooDeep) lines.push_back("/ " + std::string(n.name()) + " " + std::to_string(depth));
        }
    }
};

} // namespace

std::vector<std::string> ReaderWalk(std::string_view doc, XmlLimits limits) {
    std::vector<std::string> lines;
    XmlReader r(doc, limits);
    try {
        while (r.Read()) {
            switch (r.nodeType()) {
            case XmlReader::NodeType::Element:
                lines.push_back("E " + std::string(r.name()) + " " + std::to_string(r.depth()) +
                                (r.isEmptyElement() ? " empty" : "") + AttributesText(r.attributes()));
                break;
            case XmlReader::NodeType::EndElement:
                lines.push_back("/ " + std::string(r.name()) + " " + std::to_string(r.depth()));
                break;
            default: lines.push_back("T " + std::to_string(r.depth()) + " " + std::string(r.value()));
            }
        }
    } catch (const XmlError&) {
        // The lines read before the throw stay in the list.
        lines.push_back("!");
    }
    return lines;
}

std::vector<std::string> PugixmlWalk(std::string_view doc, XmlLimits limits) {
    if (doc.size() > limits.maxBytes) return {"!"};
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(doc.data(), doc.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_auto);
    // The reader refuses a document type declaration.
    for (pugi::xml_node n = document.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype) return {"!"};
    TreeWalk walk{limits, {}};
    walk.Children(document, 0);
    // A failed parse can leave a partial tree, so the walk has already listed that part before "!"
    // is added. A document without a root element counts as failed too.
    if (walk.tooDeep || !result || !document.document_element()) walk.lines.push_back("!");
    return walk.lines;
}

bool ReadsAsUtf8(std::string_view doc) {
    if (doc.size() < 4) return true;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(doc[i]); };
    // The UTF-32 little-endian mark FF FE 00 00 needs no test of its own, since it begins with FF
    // FE.
    if ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF))
        return false;
    if (b(0) == 0 || b(1) == 0) return false; // a '<' in UTF-16 or UTF-32, or a NUL that ends the document at once
    // Without a "?>" find returns npos, and head becomes a copy of the whole document.
    std::string head(doc.substr(0, doc.find("?>")));
    for (char& c : head)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return !(doc.substr(0, 5) == "<?xml" && (head.find("8859-1") != std::string::npos || head.find("latin1") != std::string::npos));
}

std::string DifferenceFromPugixml(std::string_view doc, XmlLimits limits) {
    const std::vector<std::string> reference = PugixmlWalk(doc, limits);
    const std::vector<std::string> read = ReaderWalk(doc, limits);
    // No other line can equal "!", because the rest start with "E ", "T " or "/ ".
    const bool refused = !reference.empty() && reference.back() == "!";
    if (refused ? !read.empty() && read.back() == "!" : read == reference) return {};
    auto join = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    };
    return "pugixml:\n" + join(reference) + "reader:\n" + join(read);
}

} // namespace engine::test
