/*
 * Parses a page with gumbo, owns the resulting tree and answers questions about its nodes. The
 * nodes handed out point into that tree, so they are valid only while their HtmlPage lives. The
 * deep readers go through the tree with an explicit stack of frames instead of recursion, and the
 * text readers share the same rules for blocks, line breaks and nested tables. Rendered text is
 * assembled by a small line builder, which firstLineElementText also reaches through visibleText.
 */
#include "update/html_page.h"

#include <gumbo.h>

#include <cstring>

namespace teshhd::update {

namespace {

// Gumbo gives template nodes a type of their own but stores them in the same element member, so
// both can be read through v.element.
bool isElement(HtmlPage::Node n) {
    return n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE;
}

bool isTagEnum(HtmlPage::Node n, GumboTag tag) {
    return isElement(n) && n->v.element.tag == tag;
}

// n must be the document or an element: v is a union, and for a text node this would read the
// wrong member.
const GumboVector& childrenOf(HtmlPage::Node n) {
    return n->type == GUMBO_NODE_DOCUMENT ? n->v.document.children : n->v.element.children;
}

HtmlPage::Node child(const GumboVector& v, unsigned i) {
    return static_cast<HtmlPage::Node>(v.data[i]);
}

// Testing single bytes is sound in UTF-8, because bytes of multi-byte characters are never ASCII.
// A no-break space is therefore ordinary text here.
bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The element's tag name in lower case; unknown tags as the page wrote them, lower-cased.
std::string tagName(HtmlPage::Node n) {
    const GumboElement& e = n->v.element;
    if (e.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(e.tag);
    // Works on a copy because the gumbo call below narrows the piece in place to the bare name:
    // "<Kos-Box id=1>" becomes "Kos-Box", which the loop then turns into "kos-box".
    GumboStringPiece piece = e.original_tag;
    if (!piece.data || piece.length == 0) return "unknown";
    gumbo_tag_from_original_text(&piece);
    std::string s(piece.data, piece.length);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// TD and TH are missing because neighbouring cells are parted by a space, not a line; BR and TABLE
// are missing because the callers treat them separately.
bool isBlockTag(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
        return true;
    default:
        return false;
    }
}

// Lines of rendered text under construction.
class TextBuilder {
  public:
    // White space is only remembered, and written just before the next visible character. That
    // drops it at both ends of a line and joins runs across calls: " a " followed by " b " gives
    // "a b".
    void text(const char* s) {
        for (; *s; ++s) {
            if (isAsciiSpace(*s)) {
                if (!line_.empty()) pendingSpace_ = true;
                continue;
            }
            if (pendingSpace_) line_.push_back(' ');
            pendingSpace_ = false;
            line_.push_back(*s);
        }
    }
    void space() {
        if (!line_.empty()) pendingSpace_ = true;
    }
    // A <br>: ends the line, even an empty one.
    void lineBreak() { pushLine(); }
    // The edge of a block: ends the line when it holds text.
    void blockEdge() {
        // Edges that meet, such as the end of one block and the start of the next, thus add no
        // empty lines.
        if (!line_.empty()) pushLine();
    }
    // Moves the result out, so it is called once, as the last step.
    std::string finish() {
        blockEdge();
        return std::move(out_);
    }

  private:
    void pushLine() {
        // Counts lines instead of testing out_ for emptiness, because the first line may itself be
        // empty: a break followed by "a" must give CR LF and then "a".
        if (lines_++) out_ += "\r\n";
        out_ += line_;
        line_.clear();
        pendingSpace_ = false;
    }
    std::string out_;
    std::string line_;
    bool pendingSpace_ = false;
    int lines_ = 0;
};

// A node being visited and the index of its next unvisited child.
struct Frame {
    HtmlPage::Node node;
    unsigned next;
};

bool isTextNode(HtmlPage::Node n) {
    return n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE ||
           n->type == GUMBO_NODE_CDATA;
}

bool hasVisibleText(const char* s) {
    for (; *s; ++s)
        if (!isAsciiSpace(*s)) return true;
    return false;
}

} // namespace

// The tree keeps pointers into the parsed bytes, and tagName reads unknown tags from them, so the
// caller's buffer must outlive this object.
HtmlPage::HtmlPage(std::string_view utf8) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // parse errors are not wanted: do not record them
    // An empty view may hold a null pointer, so a real empty string is passed in its place.
    output_ = gumbo_parse_with_options(&options, utf8.empty() ? "" : utf8.data(), utf8.size());
}

HtmlPage::~HtmlPage() {
    // The default options fit here because the constructor changed only max_errors, leaving the
    // allocator pair the same.
    if (output_) gumbo_destroy_output(&kGumboDefaultOptions, output_);
}

HtmlPage::Node HtmlPage::document() const {
    return output_->document;
}

void HtmlPage::walk(Node root, const std::function<void(Node)>& enter,
                    const std::function<void(Node)>& leave) {
    // A null, text or comment root ends the walk with no calls. The document itself is accepted
    // but reported to neither callback.
    if (!root || (root->type != GUMBO_NODE_DOCUMENT && !isElement(root))) return;
    if (isElement(root) && enter) enter(root);
    std::vector<Frame> stack{{root, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const GumboVector& kids = childrenOf(f.node);
        if (f.next < kids.length) {
            // The index advances before the push, so the walk resumes at the next sibling. The
            // push may move the stack's storage, which leaves f dangling; nothing may use f after
            // it.
            Node c = child(kids, f.next++);
            if (!isElement(c)) continue;
            if (enter) enter(c);
            stack.push_back({c, 0});
            continue;
        }
        // Reached once the children are used up, so inner elements are left before the ones around
        // them.
        if (isElement(f.node) && leave) leave(f.node);
        stack.pop_back();
    }
}

std::string HtmlPage::titleText(Node title) {
    if (!isElement(title)) return {};
    std::string raw;
    const GumboVector& kids = title->v.element.children;
    for (unsigned i = 0; i < kids.length; ++i) {
        Node c = child(kids, i);
        if (c->type == GUMBO_NODE_TEXT || c->type == GUMBO_NODE_WHITESPACE) raw += c->v.text.text;
    }
    std::string out;
    bool space = false;
    for (char c : raw) {
        if (isAsciiSpace(c)) {
            // Stays false until some text is out, which drops leading white space; a trailing run
            // is never written, as no character follows it.
            space = !out.empty();
            continue;
        }
        if (space) out.push_back(' ');
        space = false;
        out.push_back(c);
    }
    return out;
}

bool HtmlPage::isTag(Node n, std::string_view lowerName) {
    if (!isElement(n)) return false;
    GumboTag t = gumbo_tagn_enum(lowerName.data(), unsigned(lowerName.size()));
    // For a tag gumbo knows, comparing the enum is enough. Unknown tags share one enum value, so
    // they are told apart by name, and lowerName must then really be lower case.
    if (t != GUMBO_TAG_UNKNOWN) return n->v.element.tag == t;
    return tagName(n) == lowerName;
}

bool HtmlPage::isTable(Node n) {
    return isTagEnum(n, GUMBO_TAG_TABLE);
}

// Matches whole words of the class list, with regard to case: "frq big" holds "frq", while "frqs"
// does not.
bool HtmlPage::hasClassToken(Node n, std::string_view token) {
    if (!isElement(n) || token.empty()) return false;
    const GumboAttribute* a = gumbo_get_attribute(&n->v.element.attributes, "class");
    if (!a || !a->value) return false;
    std::string_view v(a->value);
    size_t i = 0;
    while (i < v.size()) {
        while (i < v.size() && isAsciiSpace(v[i]))
            ++i;
        size_t j = i;
        while (j < v.size() && !isAsciiSpace(v[j]))
            ++j;
        if (j > i && v.substr(i, j - i) == token) return true;
        i = j;
    }
    return false;
}

// Presence is enough, even with an empty value. The name is compared exactly, and the parser
// lower-cases attribute names, so pass it in lower case.
bool HtmlPage::hasAttribute(Node n, std::string_view name) {
    if (!isElement(n)) return false;
    const GumboVector& attrs = n->v.element.attributes;
    for (unsigned i = 0; i < attrs.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(attrs.data[i]);
        if (a->name && name == a->name) return true;
    }
    return false;
}

std::vector<HtmlPage::Node> HtmlPage::rows(Node table) {
    std::vector<Node> head, body, foot;
    if (!isElement(table)) return {};
    const GumboVector& kids = table->v.element.children;
    for (unsigned i = 0; i < kids.length; ++i) {
        Node c = child(kids, i);
        if (!isElement(c)) continue;
        if (c->v.element.tag == GUMBO_TAG_TR) {
            // Rows directly under the table share the list of the body sections, which keeps the
            // two kinds in page order.
            body.push_back(c);
            continue;
        }
        std::vector<Node>* to = c->v.element.tag == GUMBO_TAG_THEAD   ? &head
                                : c->v.element.tag == GUMBO_TAG_TBODY ? &body
                                : c->v.element.tag == GUMBO_TAG_TFOOT ? &foot
                                                                      : nullptr;
        // Captions, column groups and other children hold no rows of this table.
        if (!to) continue;
        const GumboVector& rows = c->v.element.children;
        for (unsigned r = 0; r < rows.length; ++r)
            if (isTagEnum(child(rows, r), GUMBO_TAG_TR)) to->push_back(child(rows, r));
    }
    // A foot section written before the body still ends up last.
    head.insert(head.end(), body.begin(), body.end());
    head.insert(head.end(), foot.begin(), foot.end());
    return head;
}

// A cell that spans several columns counts once, so the size of the result is the number of cells
// written, not of columns shown.
std::vector<HtmlPage::Node> HtmlPage::cells(Node row) {
    std::vector<Node> out;
    if (!isElement(row)) return out;
    const GumboVector& kids = row->v.element.children;
    for (unsigned i = 0; i < kids.length; ++i) {
        Node c = child(kids, i);
        if (isTagEnum(c, GUMBO_TAG_TD) || isTagEnum(c, GUMBO_TAG_TH)) out.push_back(c);
    }
    return out;
}

std::string HtmlPage::visibleText(Node n) {
    TextBuilder b;
    if (!n) return {};
    // A text node gives its own collapsed text; a comment or the document gives an empty string.
    if (!isElement(n)) {
        if (isTextNode(n)) b.text(n->v.text.text);
        return b.finish();
    }
    std::vector<Frame> stack{{n, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const GumboVector& kids = f.node->v.element.children;
        if (f.next < kids.length) {
            Node c = child(kids, f.next++);
            if (isTextNode(c)) {
                b.text(c->v.text.text);
                continue;
            }
            if (!isElement(c)) continue;
            const GumboTag t = c->v.element.tag;
            if (t == GUMBO_TAG_SCRIPT || t == GUMBO_TAG_STYLE) continue;
            if (t == GUMBO_TAG_BR) {
                b.lineBreak();
                continue;
            }
            // The table's content is skipped but still parts the text around it: "a", a table and
            // "b" give two lines. Only tables below n are skipped; when n is a table itself, its
            // content is read.
            if (t == GUMBO_TAG_TABLE) {
                b.blockEdge();
                continue;
            }
            if (isBlockTag(t)) b.blockEdge();
            stack.push_back({c, 0});
            continue;
        }
        const GumboTag t = f.node->v.element.tag;
        // The edges of n itself need no handling, since finish closes the last line.
        if (stack.size() > 1) {
            if (isBlockTag(t))
                b.blockEdge();
            else if (t == GUMBO_TAG_TD || t == GUMBO_TAG_TH)
                b.space();
        }
        stack.pop_back();
    }
    return b.finish();
}

// Looks for the tag while tracking whether the first line has begun. With "81 " before a font
// element the element is found; with "81" and a <br> before it the result is empty.
std::string HtmlPage::firstLineElementText(Node n, std::string_view lowerTag) {
    if (!isElement(n)) return {};
    bool lineHasText = false;
    std::vector<Frame> stack{{n, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const GumboVector& kids = f.node->v.element.children;
        if (f.next < kids.length) {
            Node c = child(kids, f.next++);
            if (isTextNode(c)) {
                lineHasText = lineHasText || hasVisibleText(c->v.text.text);
                continue;
            }
            if (!isElement(c)) continue;
            const GumboTag t = c->v.element.tag;
            if (t == GUMBO_TAG_SCRIPT || t == GUMBO_TAG_STYLE) continue;
            if (t == GUMBO_TAG_BR) return {};
            // A block or table ends the line only once text has been seen, so empty wrappers ahead
            // of the first text do no harm.
            if ((isBlockTag(t) || t == GUMBO_TAG_TABLE) && lineHasText) return {};
            if (t == GUMBO_TAG_TABLE) continue;
            // The first match decides, even when its text is empty. The checks above come first,
            // so asking for "br", "table", "script" or "style" finds nothing.
            if (isTag(c, lowerTag)) return visibleText(c);
            stack.push_back({c, 0});
            continue;
        }
        // Leaving a block that held text ends the first line just as entering one does.
        if (stack.size() > 1 && isBlockTag(f.node->v.element.tag) && lineHasText) return {};
        stack.pop_back();
    }
    return {};
}

unsigned HtmlPage::markupHas(Node n, std::initializer_list<std::string_view> needles) {
    unsigned found = 0;
    // One bit per needle, so the list must be shorter than the number of bits in unsigned. With
    // four needles the full mask is 15.
    const unsigned all = (1u << needles.size()) - 1;
    // Each piece is searched alone and with regard to case, so a needle never matches across two
    // pieces. An attribute value "/zap.gif" sets bit 1, value 2, when "zap.gif" is the second
    // needle.
    auto look = [&](std::string_view piece) {
        unsigned bit = 1;
        for (std::string_view needle : needles) {
            if (!(found & bit) && piece.find(needle) != std::string_view::npos) found |= bit;
            bit <<= 1;
        }
    };
    auto element = [&](Node e) {
        if (e->v.element.tag == GUMBO_TAG_UNKNOWN) look(tagName(e));
        const GumboVector& attrs = e->v.element.attributes;
        for (unsigned i = 0; i < attrs.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(attrs.data[i]);
            if (a->name) look(a->name);
            if (a->value) look(a->value);
        }
    };
    if (!n) return 0;
    if (!isElement(n)) {
        if (isTextNode(n) || n->type == GUMBO_NODE_COMMENT) look(n->v.text.text);
        return found;
    }
    element(n);
    std::vector<Frame> stack{{n, 0}};
    // Stops as soon as every needle has been found, since more markup cannot change the result.
    while (!stack.empty() && found != all) {
        Frame& f = stack.back();
        const GumboVector& kids = f.node->v.element.children;
        if (f.next < kids.length) {
            Node c = child(kids, f.next++);
            if (isTextNode(c) || c->type == GUMBO_NODE_COMMENT) {
                look(c->v.text.text);
                continue;
            }
            // Skips nested tables with their own tags and attributes; n itself was already
            // searched above, even when it is a table.
            if (!isElement(c) || c->v.element.tag == GUMBO_TAG_TABLE) continue;
            element(c);
            stack.push_back({c, 0});
            continue;
        }
        stack.pop_back();
    }
    return found;
}

} // namespace teshhd::update
