/*
 * Checks the XML writer against an exact expected document and the pull reader against expected
 * node lists and against pugixml. A reader is driven by calling Read until it returns false, and
 * name, value, depth and attributes describe the node it stands on. Malformed input, or input past
 * a limit, ends in an XmlError instead. The comparisons with pugixml return an empty string when
 * both agree, so a mismatch explains itself in the test output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Xml.h"
#include "tests/engine/text/XmlWalk.h"

namespace {

using engine::XmlError;
using engine::XmlReader;
using engine::XmlWriter;

// "E name depth" / "/ name depth" / "T text" per node.
std::vector<std::string> Walk(std::string_view doc, engine::XmlLimits limits = {}) {
    std::vector<std::string> out;
    XmlReader r(doc, limits);
    // An XmlError from Read passes straight through, which lets the limit tests below wrap a whole
    // Walk in EXPECT_THROW.
    while (r.Read()) {
        switch (r.nodeType()) {
        case XmlReader::NodeType::Element:
            // An empty element gets the "empty" suffix and no closing entry of its own, so code
            // that pairs starts with ends must look at isEmptyElement.
            out.push_back("E " + std::string(r.name()) + " " + std::to_string(r.depth()) + (r.isEmptyElement() ? " empty" : ""));
            break;
        case XmlReader::NodeType::EndElement:
            out.push_back("/ " + std::string(r.name()) + " " + std::to_string(r.depth()));
            break;
        default: out.push_back("T " + std::string(r.value()));
        }
    }
    return out;
}

TEST(XmlWriterTest, ExactDocumentForm) {
    std::string out;
    XmlWriter w(out);
    w.WriteStartDocument();
    w.WriteStartElement("Levels");
    w.WriteAttributeString("Name", "a<b>&\"c\"\t\n");
    w.WriteStartElement("Level");
    w.WriteAttributeString("Id", "1");
    w.WriteStartElement("Shape");
    w.WriteAttributeString("Position", "1.5;2");
    w.WriteEndElement();
    w.WriteEndElement();
    w.WriteStartElement("Empty");
    w.WriteEndElement();
    w.WriteEndDocument();
    // Tab and newline are written as character references because an XML parser turns raw ones
    // inside an attribute into spaces, and the value would not read back. The form also fixes the
    // byte order mark, two spaces of indent per level and no newline after the root.
    EXPECT_EQ(out,
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Levels Name=\"a&lt;b&gt;&amp;&quot;c&quot;&#x9;&#xA;\">\n"
              "  <Level Id=\"1\">\n"
              "    <Shape Position=\"1.5;2\" />\n"
              "  </Level>\n"
              "  <Empty />\n"
              "</Levels>");
}

TEST(XmlWriterTest, RefusesWhatWouldNotReadBack) {
    std::string out;
    XmlWriter noRoot(out);
    noRoot.WriteStartDocument();
    EXPECT_THROW(noRoot.WriteEndDocument(), XmlError);
    XmlWriter w(out);
    // The same writer goes on to write "ok", so a refused call must leave it usable. The later
    // refusals are a name starting with a digit, a control character that XML 1.0 does not allow,
    // and a second root.
    EXPECT_THROW(w.WriteStartElement("bad name"), XmlError);
    w.WriteStartElement("ok");
    EXPECT_THROW(w.WriteAttributeString("1x", "v"), XmlError);
    EXPECT_THROW(w.WriteAttributeString("x", std::string("\x01", 1)), XmlError);
    w.WriteEndElement();
    EXPECT_THROW(w.WriteStartElement("second"), XmlError);
}

TEST(XmlReaderTest, WalksElementsWithDepthAndSkipsTheRest) {
    const char* doc = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- note --><a x='1'>\n  <?pi data?><b/>\n"
                      "  <c y=\"&lt;&amp;&#65;&#x42;\"><d></d>text</c></a>";
    // An element with nothing between its tags, such as d, is reported like a self-closed one. The
    // whitespace between elements, the comment and the processing instructions give no nodes.
    EXPECT_EQ(Walk(doc), (std::vector<std::string>{"E a 0", "E b 1 empty", "E c 1", "E d 2 empty", "T text", "/ c 1",
                                                   "/ a 0"}));
    XmlReader r(doc);
    ASSERT_TRUE(r.Read());
    ASSERT_NE(r.GetAttribute("x"), nullptr);
    EXPECT_EQ(*r.GetAttribute("x"), "1");
    // Two reads step from a over b to c, whose value mixes named, decimal and hexadecimal
    // references: &#65; is A and &#x42; is B.
    r.Read();
    r.Read();
    EXPECT_EQ(*r.GetAttribute("y"), "<&AB");
}

TEST(XmlReaderTest, AttributeCursorWalksWhatTheListHolds) {
    XmlReader r("<a x='1' y='&amp;2' z=''><b/>text<c k='v'/></a>");
    // Per node: the attributes as the cursor walks them and as the list holds them.
    std::vector<std::string> walked, listed;
    while (r.Read()) {
        std::string seen = "|";
        XmlReader::AttributeCursor cursor;
        for (bool more = r.FirstAttribute(cursor); more; more = r.NextAttribute(cursor))
            seen += std::string(cursor.name) + "=" + std::string(cursor.value) + "|";
        walked.push_back(seen);
        seen = "|";
        for (const XmlReader::Attribute& a : r.attributes())
            seen += std::string(a.name) + "=" + std::string(a.value) + "|";
        listed.push_back(seen);
        // Asking again past the last attribute must keep returning false. This also runs for nodes
        // without attributes, such as text and end tags, where the walk above gives a bare "|".
        EXPECT_FALSE(r.NextAttribute(cursor)); // stays at the end
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"|x=1|y=&2|z=|", "|", "|", "|k=v|", "|"}));
    EXPECT_EQ(walked, listed);
}

TEST(XmlReaderTest, OtherEncodings) {
    // The length is passed because the text holds zero bytes, and a string built from the bare
    // literal would stop at the first one. The same goes for the other literals with lengths
    // below.
    const std::string utf16("\xFF\xFE<\0a\0/\0>\0", 10);
    EXPECT_EQ(Walk(utf16), (std::vector<std::string>{"E a 0 empty"}));
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"\xE9\"/>";
    XmlReader r(latin1);
    ASSERT_TRUE(r.Read());
    // Values come out as UTF-8 whatever the document's encoding: the single Latin-1 byte E9
    // becomes the two bytes C3 A9.
    EXPECT_EQ(*r.GetAttribute("v"), "\xC3\xA9");
    // Documents of every encoding read as pugixml reads them: by byte order mark, by how the
    // first '<' is written, or by the declaration; a surrogate pair is one character.
    const std::vector<std::string> docs = {
        std::string("\xFE\xFF\0<\0a\0 \0v\0=\0'\0\xE9\0'\0/\0>", 22),
        std::string("<\0a\0>\0=\xD8\x00\xDE<\0/\0a\0>\0", 18),
        std::string("\0<\0a\0/\0>", 8),
        std::string("\xFF\xFE\0\0<\0\0\0a\0\0\0/\0\0\0>\0\0\0", 20),
        std::string("\0\0\0<\0\0\0a\0\0\0/\0\0\0>", 16),
        std::string("<\0\0\0a\0\0\0>\0\0\0\xE9\0\0\0<\0\0\0/\0\0\0a\0\0\0>\0\0\0", 32),
        "<?xml version='1.0' encoding='latin1'?><a>\xFF</a>",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xC3\xA9</a>",
    };
    for (const std::string& doc : docs) EXPECT_EQ(engine::test::DifferenceFromPugixml(doc), "") << doc;
    // Units no character stands for read as U+FFFD: a lone surrogate, a value past U+10FFFF.
    EXPECT_EQ(Walk(std::string("<\0a\0>\0\x00\xD8<\0/\0a\0>\0", 16)), (std::vector<std::string>{"E a 0", "T \xEF\xBF\xBD", "/ a 0"}));
    // In four-byte little-endian units the bytes 00 00 11 00 make 0x110000, one past the last code
    // point, and the reader substitutes a character instead of throwing.
    EXPECT_EQ(Walk(std::string("<\0\0\0a\0\0\0>\0\0\0\0\0\x11\0<\0\0\0/\0\0\0a\0\0\0>\0\0\0", 32)),
              (std::vector<std::string>{"E a 0", "T \xEF\xBF\xBD", "/ a 0"}));
}

TEST(XmlReaderTest, HostileDocumentsAreRefused) {
    struct Case {
        std::string doc;
        // An upper bound, not an exact count: the reader may report an error earlier, but must not
        // hand out more nodes than this.
        int nodesBeforeError;
    };
    // Both documents with a DOCTYPE allow zero nodes, so they are refused before the root is
    // returned and no entity they declare can reach a caller.
    const std::vector<Case> cases = {
        {"<!DOCTYPE a [<!ENTITY x \"boom\">]><a>&x;</a>", 0},
        {"<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", 0},
        {"", 0},
        {"<a><b>", 3},  // the elements cut off by the fault read as closed there
        {"<a><b></a>", 3},
        {"not xml", 0},
        {std::string(300, '<'), 0},
        {std::string("<a\0b/>", 6), 1},
    };
    for (const Case& c : cases) {
        XmlReader r(c.doc);
        // Declared outside the EXPECT_THROW block so that the count survives the exception.
        int nodes = 0;
        EXPECT_THROW(
            {
                while (r.Read()) ++nodes;
            },
            XmlError)
            << c.doc;
        EXPECT_LE(nodes, c.nodesBeforeError) << c.doc;
        // After an error the reader counts as finished: Read returns false from then on and does
        // not throw again, so a caller that catches the error cannot loop forever.
        EXPECT_TRUE(r.eof());
        EXPECT_FALSE(r.Read());
    }
    // Unknown entities are never expanded.
    XmlReader unknown("<a v=\"&ext;\"/>");
    ASSERT_TRUE(unknown.Read());
    // The reference stays in the value as literal text, and meeting one is not an error.
    EXPECT_EQ(*unknown.GetAttribute("v"), "&ext;");

    std::string deep;
    for (int i = 0; i < 50; ++i) deep += "<n>";
    for (int i = 0; i < 50; ++i) deep += "</n>";
    EXPECT_NO_THROW(Walk(deep));
    // The limits are the document size and the nesting depth. Fifty levels pass under the defaults
    // and fail with a depth of 10; below, the 4 bytes of "<a/>" exceed a size limit of 3.
    EXPECT_THROW(Walk(deep, {1u << 20, 10}), XmlError);
    EXPECT_THROW(Walk("<a/>", {3, 256}), XmlError);
}

// The reader accepts and reads what pugixml accepts and reads, quirks included: text outside
// the root passed over, several roots, '<' in values, character references written as UTF-8
// even past U+10FFFF, and a reference to NUL ending its value.
TEST(XmlReaderTest, ReadsDocumentsAsPugixmlDoes) {
    const std::vector<std::string> docs = {
        // accepted
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Board>\n  <Group Id=\"1\">\n    <Piece Id=\"2\" />\n  </Group>\n</Board>",
        "abc<a/>def", "<a/><b/>", "<a x=\"1<2\" y='\"' z=\"'\"/>", "<a x=\"1\" x=\"2\"/>", "<a v=\"a&b\">a&b c&lt</a>",
        "<a v=\"&#0;x\" w=\"y&#0;\">&#0;</a>", "<a v=\"&#xFFFFFFFF;&#x10FFFF;&#x110000;&#xD800;&#128;&#2048;\"/>",
        "<a v=\"&#;&#x;&#65&#X41;&#x4a;&#0065;\"/>", "<a v=\"a\tb\nc\r\nd\re\r\r\n\"/>", "<a>a\r\nb\rc\r</a>",
        "<a><![CDATA[x]]><![CDATA[ ]]><![CDATA[a\r\nb\rc]]></a>", "<![CDATA[x\r\ny]]><a/>", "<a>  t  </a>",
        "<a>t1<b/>t2</a>", "<a><!-- x -- y --><!----></a>", "<a><?xml v?><?x?><?x!y?></a>", "<a b = \"1\" />",
        "<a\tb=\"1\"\n/>", "<a b=\n\"1\"/>", "<a >x</a >", "<a><b></b  ></a>", "<a>]]></a>", "<a>&apos;&quot;&gt;&amp;lt;</a>",
        "<:a/>", "<_a-b.c:d/>", "<a></a>x", "<a>\n  \n</a>", "<a> <b/> </a>", "<a>x<!--c-->y</a>", "<a>\r\r\n</a>",
        "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/><?xml version=\"1.0\"?>", "<a>&#32;</a>", "<a>\xC3\xA9</a>",
        "<a><b/><!-- c --> </a>", "<a> <!-- c --> <?p?> </a>", "<a>\n  <b>\n  </b>\n</a>",
        // refused
        "", "  ", "<a><!-- x</a>", "</a>", "<a b=\"1\"c=\"2\"/>", "<a/><!DOCTYPE a>", "<!DOCTYPE a><a/>", "<a b/>",
        "<a b=/>", "<1a/>", "<a></b>", "<a></a  x>", "<? x?><a/>", "<?1?><a/>", "<a/><?x", "<a/><?x?", "<a><!DOCTYPE x></a>",
        "<a/><b>", "<a><!x></a>", "<a><![CDAT[x]]></a>", "<a><![CDATA[x]></a>", "<!- c --><a/>", "<a/><!-- c", "<a/>  </a>",
        "<a v=\"x\" / >", "<a/ >", "<a b=\"1\"", "<a", "<a b", "<a></a", "<a></", "<a><", "<a><b", "<a><!---></a>",
        "<a><?\?></a>", "<![CDATA[x]]>", "<a><b>", "<a><b></a>", std::string("<a\0b/>", 6), std::string("<a>x\0</a>", 9),
    };
    for (const std::string& doc : docs) EXPECT_EQ(engine::test::DifferenceFromPugixml(doc), "") << doc;
    // Both under the same limits.
    EXPECT_EQ(engine::test::DifferenceFromPugixml("<a><b><c/></b></a>", {1u << 20, 1}), "");
    // Depth counts from 0 at the root, so c in the document above is at depth 2, beyond the limit
    // of 1, while here the deepest element is b at depth 1 with just text inside it.
    EXPECT_EQ(engine::test::DifferenceFromPugixml("<a><b>t</b></a>", {1u << 20, 1}), "");
}

} // namespace
