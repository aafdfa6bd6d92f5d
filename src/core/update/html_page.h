// A parsed HTML page: its elements in document order, tables' rows and cells, an element's
// markup and its visible text, the page title.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct GumboInternalNode;
struct GumboInternalOutput;

namespace teshhd::update {

class HtmlPage {
  public:
    using Node = const GumboInternalNode*;

    // One element of the document; its descendants are the elements in (index, end).
    struct Element {
        Node node;
        int end;
    };

    // Parses UTF-8 text as a browser would (any bytes are accepted).
    explicit HtmlPage(std::string_view utf8);
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    // Every element of the document in document order.
    const std::vector<Element>& elements() const { return elements_; }
    // The text of the first title element, white-space runs collapsed, trimmed (UTF-8).
    std::string title() const;

    static bool isTag(Node n, std::string_view lowerName);
    static bool hasClassToken(Node n, std::string_view token);
    static bool hasAttribute(Node n, std::string_view name);
    // The rows of a table as the table's rows collection lists them: the rows of its head
    // sections, then its own rows and those of its body sections, then those of its foot
    // sections; rows of tables nested inside are not among them.
    static std::vector<Node> rows(Node table);
    // The td and th children of a row.
    static std::vector<Node> cells(Node row);
    // The element's markup: tags, attributes (name="value"), text and comments (UTF-8).
    static std::string markup(Node n);
    // The rendered text: white-space runs collapsed to one space, white space at each line's
    // start and end dropped, <br> a line break, block elements on lines of their own, script
    // and style left out; lines joined with CR LF (UTF-8). U+00A0 stays as it is.
    static std::string visibleText(Node n);

  private:
    GumboInternalOutput* output_ = nullptr;
    std::vector<Element> elements_;
};

} // namespace teshhd::update
