// A parsed HTML page (gumbo's tree) and the reads the page extraction makes of it: elements in
// document order, tables' rows and cells, a cell's rendered text and the words of its markup.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct GumboInternalNode;
struct GumboInternalOutput;

namespace teshhd::update {

class HtmlPage {
  public:
    using Node = const GumboInternalNode*;

    // Parses UTF-8 text as a browser would (any bytes are accepted).
    explicit HtmlPage(std::string_view utf8);
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    // The document node, the root of every walk over the whole page.
    Node document() const;

    // Visits the elements under `root` (root included when it is one) in document order:
    // `enter` when an element starts, `leave` when its content has been visited. Each is
    // visited once; the walk keeps its own stack, so any nesting depth is safe.
    static void walk(Node root, const std::function<void(Node)>& enter,
                     const std::function<void(Node)>& leave = {});

    static bool isTag(Node n, std::string_view lowerName);
    static bool isTable(Node n);
    static bool hasClassToken(Node n, std::string_view token);
    static bool hasAttribute(Node n, std::string_view name);
    // The rows of a table as the table's rows collection lists them: the rows of its head
    // sections, then its own rows and those of its body sections, then those of its foot
    // sections; rows of tables nested inside are not among them.
    static std::vector<Node> rows(Node table);
    // The td and th children of a row.
    static std::vector<Node> cells(Node row);

    // The text children of a title element, white-space runs collapsed, trimmed (UTF-8).
    static std::string titleText(Node title);
    // The rendered text: white-space runs collapsed to one space, white space at each line's
    // start and end dropped, <br> a line break, block elements on lines of their own, script
    // and style left out; lines joined with CR LF (UTF-8). U+00A0 stays as it is. Tables
    // inside the element are left out (a line of their own, empty): they are read as tables
    // of their own, and leaving them out keeps every text of the page read once.
    static std::string visibleText(Node n);
    // The visible text of the first `tag` element that comes before the element's first line
    // break (<br> or a block element); empty when there is none.
    static std::string firstLineElementText(Node n, std::string_view lowerTag);
    // Bit i is set when needles[i] occurs in the element's markup (its tag and attribute
    // names, attribute values, texts and comments, the element's own tag included), tables
    // inside it left out. Needles hold no blank, quote, "=", "<" or ">".
    static unsigned markupHas(Node n, std::initializer_list<std::string_view> needles);

  private:
    GumboInternalOutput* output_ = nullptr;
};

} // namespace teshhd::update
