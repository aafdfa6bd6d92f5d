// A user-visible text as data: a catalogue label (or a fixed text) and its arguments.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teshhd {

// The text is looked up by `key` in the message catalogue only when it is shown; a key the
// catalogue does not know is the text itself. Each printf-style conversion of the text
// ("%s", "%d", "%05d", ...) takes the next argument, padded to the conversion's width.
struct Message {
    std::string key;
    std::vector<std::string> args; // UTF-8
    std::string lead;              // literal text (UTF-8) shown before the key's text: "3 "
    std::string trail;             // literal text (UTF-8) shown after it: "\n"

    Message() = default;
    Message(std::string k) : key(std::move(k)) {}
    Message(const char* k) : key(k) {}
    Message(std::string k, std::vector<std::string> a) : key(std::move(k)), args(std::move(a)) {}

    bool empty() const { return key.empty(); }
    bool operator==(const Message&) const = default;
};

// Looks a key up; no value when the catalogue has no such label.
using MessageLookup = std::function<std::optional<std::string>(std::string_view key)>;

// The shown text: the looked-up (or literal) text with the arguments put in. "%%" is one
// "%"; a conversion without an argument left stays as it is.
std::string renderMessage(const Message& m, const MessageLookup& lookup = {});

// Substitutes the arguments into a printf-style text as renderMessage does.
std::string formatMessageText(std::string_view text, const std::vector<std::string>& args);

// A refused command or file: the message and the title of its box. Nothing was changed.
struct Refusal {
    Message message;
    Message title;
    bool operator==(const Refusal&) const = default;
};

} // namespace teshhd
