#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Xml.h"

namespace {

using engine::XmlError;
using engine::XmlReader;
using engine::XmlWriter;

// "E name depth" / "/ name depth" / "T text" per node.
std::vector<std::string> Walk(std::string_view doc, engine::XmlLimits limits = {}) {
    std::vector<std::string> out;
    XmlReader r(doc, limits);
    while (r.Read()) {
        switch (r.nodeType()) {
        case XmlReader::NodeType::Element:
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
    EXPECT_EQ(Walk(doc), (std::vector<std::string>{"E a 0", "E b 1 empty", "E c 1", "E d 2 empty", "T text", "/ c 1",
                                                   "/ a 0"}));
    XmlReader r(doc);
    ASSERT_TRUE(r.Read());
    ASSERT_NE(r.GetAttribute("x"), nullptr);
    EXPECT_EQ(*r.GetAttribute("x"), "1");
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
            seen += std::string(cursor.name) + "=" + cursor.value + "|";
        walked.push_back(seen);
        seen = "|";
        for (const XmlReader::Attribute& a : r.attributes())
            seen += std::string(a.name) + "=" + std::string(a.value) + "|";
        listed.push_back(seen);
        EXPECT_FALSE(r.NextAttribute(cursor)); // stays at the end
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"|x=1|y=&2|z=|", "|", "|", "|k=v|", "|"}));
    EXPECT_EQ(walked, listed);
}

TEST(XmlReaderTest, OtherEncodings) {
    const std::string utf16("\xFF\xFE<\0a\0/\0>\0", 10);
    EXPECT_EQ(Walk(utf16), (std::vector<std::string>{"E a 0 empty"}));
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"\xE9\"/>";
    XmlReader r(latin1);
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(*r.GetAttribute("v"), "\xC3\xA9");
}

TEST(XmlReaderTest, HostileDocumentsAreRefused) {
    struct Case {
        std::string doc;
        int nodesBeforeError;
    };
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
        int nodes = 0;
        EXPECT_THROW(
            {
                while (r.Read()) ++nodes;
            },
            XmlError)
            << c.doc;
        EXPECT_LE(nodes, c.nodesBeforeError) << c.doc;
        EXPECT_TRUE(r.eof());
        EXPECT_FALSE(r.Read());
    }
    // Unknown entities are never expanded.
    XmlReader unknown("<a v=\"&ext;\"/>");
    ASSERT_TRUE(unknown.Read());
    EXPECT_EQ(*unknown.GetAttribute("v"), "&ext;");

    std::string deep;
    for (int i = 0; i < 50; ++i) deep += "<n>";
    for (int i = 0; i < 50; ++i) deep += "</n>";
    EXPECT_NO_THROW(Walk(deep));
    EXPECT_THROW(Walk(deep, {1u << 20, 10}), XmlError);
    EXPECT_THROW(Walk("<a/>", {3, 256}), XmlError);
}

} // namespace
