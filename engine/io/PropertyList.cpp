/*
 * Turns XML property lists into Value trees and back. Reading goes through parse(), which loads a
 * pugixml document, finds the root dictionary and lets Reader walk it by recursion; the first
 * failure unwinds as false with its message in Reader::error, and the caller gets an empty map
 * rather than a partial one. Writing builds a pugixml document with appendDict() and append(),
 * which call each other, and saves it with escaping done here instead of by pugixml. Dates and
 * data come in as plain strings, so they are written back as string elements.
 */
#include "engine/io/PropertyList.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/StringFormat.h"
#include "engine/io/AssetReport.h"
#include "engine/io/DoubleText.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

// pugixml writes the doctype's opening and closing marks itself, so the value holds just what
// stands between them.
constexpr const char* kDoctype =
    "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"";

// ---- reading ----

std::string textOf(pugi::xml_node element) {
    std::string text;
    // A comment or a CDATA section splits an element's text into several nodes, so the pieces are
    // joined: ab, a comment and cd give abcd. Child elements are skipped.
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// The result points into the argument and must not outlive it. A text of nothing but blanks gives
// an empty view, which the integer parser rejects.
std::string_view trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return std::string_view(text).substr(first, text.find_last_not_of(blanks) - first + 1);
}

// std::from_chars takes no leading plus sign, so one is dropped first. The whole text must be used
// up: 12 passes, while 12px stops at the p and fails, as does a number beyond long long.
bool parseNumber(std::string_view text, long long& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool parseNumber(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return parseDouble(text, out);
}

// Turns the element tree into values; the first problem found stops the walk.
class Reader {
public:
    std::string error;

    bool read(pugi::xml_node element, int depth, Value& out) {
        std::string_view name = element.name();
        if (name == "dict" || name == "array") {
            // The root dictionary is entered through readDict() at depth 0 and its values arrive
            // here at 1, so a container at 256 is refused, which also bounds the recursion.
            if (depth >= PropertyList::kMaxDepth) return fail("nested too deeply");
            if (name == "dict") {
                ValueMap entries;
                if (!readDict(element, depth, entries)) return false;
                out = Value(std::move(entries));
            } else {
                ValueVector items;
                if (!readArray(element, depth, items)) return false;
                out = Value(std::move(items));
            }
        } else if (name == "string" || name == "date" || name == "data") {
            out = Value(textOf(element));
        } else if (name == "integer") {
            return readInteger(element, out);
        } else if (name == "real") {
            double real;
            // The temporary string lives until the whole condition is evaluated, so the view
            // trimmed() returns stays valid through the parse.
            if (!parseNumber(trimmed(textOf(element)), real)) return fail("bad real");
            out = Value(real);
        } else if (name == "true" || name == "false") {
            out = Value(name == "true");
        } else {
            return fail("unknown element <" + std::string(name) + ">");
        }
        return true;
    }

    bool readDict(pugi::xml_node element, int depth, ValueMap& out) {
        pugi::xml_node child = element.first_child();
        // Expects key and value elements in turn, passing over blank text between them. The inner
        // loop leaves child on the value, so the outer step then moves on to the next key.
        for (; child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") != 0) return fail("value without a key");
            std::string key = textOf(child);
            do {
                child = child.next_sibling();
            } while (child && child.type() != pugi::node_element);
            if (!child) return fail("key without a value");
            Value value;
            if (!read(child, depth + 1, value)) return false;
            // A repeated key keeps its last value.
            out[key] = std::move(value);
        }
        return true;
    }

private:
    bool readArray(pugi::xml_node element, int depth, ValueVector& out) {
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            Value value;
            if (!read(child, depth + 1, value)) return false;
            out.push_back(std::move(value));
        }
        return true;
    }

    // Tries int first, then double: 42 becomes an Integer, while 3000000000 fits long long but
    // lies past INT_MAX, 2147483647, and becomes a Double. Text beyond long long fails the first
    // parse and goes on to the second.
    bool readInteger(pugi::xml_node element, Value& out) {
        std::string text = textOf(element);
        long long whole;
        double real;
        if (parseNumber(trimmed(text), whole) && whole >= INT_MIN && whole <= INT_MAX) {
            out = Value(static_cast<int>(whole));
        } else if (parseNumber(trimmed(text), real)) {
            // Too large for an int: kept as a real rather than cut.
            out = Value(real);
        } else {
            return fail("bad integer");
        }
        return true;
    }

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
};

// A problem of a file goes where AssetReport sends it; one of a text handed over, to the log.
void problem(const std::string& source, bool isFile, const std::string& line) {
    if (isFile) {
        reportFileProblem(source, "%s", line.c_str());
    } else {
        log("%s", line.c_str());
    }
}

ValueMap parse(const void* data, size_t size, const std::string& source, bool isFile) {
    pugi::xml_document document;
    // Keep strings that are nothing but spaces.
    pugi::xml_parse_result parsed =
        document.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        problem(source, isFile,
                formatString("plist %s is malformed: %s at offset %lld", source.c_str(), parsed.description(),
                             static_cast<long long>(parsed.offset)));
        return {};
    }
    pugi::xml_node root = document.document_element();
    // A dict standing at the top without a plist around it is accepted too. With no element inside
    // plist the node is null, its name is empty, and the check below reports it.
    if (std::strcmp(root.name(), "plist") == 0)
        root = root.find_child([](pugi::xml_node node) { return node.type() == pugi::node_element; });
    if (std::strcmp(root.name(), "dict") != 0) {
        problem(source, isFile, formatString("plist %s has no dictionary at its root", source.c_str()));
        return {};
    }
    Reader reader;
    ValueMap entries;
    if (!reader.readDict(root, 0, entries)) {
        problem(source, isFile,
                formatString("plist %s is malformed: %s", source.c_str(), reader.error.c_str()));
        return {};
    }
    return entries;
}

// ---- writing ----

// The document is saved unescaped so that a carriage return can be written as a character
// reference; a raw one would come back as a line feed.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Working byte by byte leaves UTF-8 intact, since the bytes of a multi-byte character are all
    // above 127. Quotes can stay because the result is used as element text, not inside an
    // attribute.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void setText(pugi::xml_node element, const std::string& text) {
    element.text().set(escaped(text).c_str());
}

void append(pugi::xml_node parent, const Value& value);

void appendDict(pugi::xml_node parent, const ValueMap& entries) {
    pugi::xml_node dict = parent.append_child("dict");
    for (const auto& [key, item] : entries) {
        // Skipped before the key is written: a key left without a value would make readDict() take
        // the next key element as its value and fail.
        if (item.isNull()) continue;
        setText(dict.append_child("key"), key);
        append(dict, item);
    }
}

void append(pugi::xml_node parent, const Value& value) {
    switch (value.kind()) {
        // Writes nothing, so a null inside an array shortens it: 1, null, 2 reads back as two
        // items.
        case Value::Kind::Null:
            break;
        case Value::Kind::Bool:
            parent.append_child(value.asBool() ? "true" : "false");
            break;
        case Value::Kind::Integer:
            parent.append_child("integer").text().set(value.asInt());
            break;
        case Value::Kind::Double: {
            // Shortest text that reads back as the same double.
            parent.append_child("real").text().set(shortestDoubleText(value.asDouble()).c_str());
            break;
        }
        case Value::Kind::String:
            setText(parent.append_child("string"), value.asString());
            break;
        case Value::Kind::Vector: {
            pugi::xml_node array = parent.append_child("array");
            for (const Value& item : value.asVector()) append(array, item);
            break;
        }
        case Value::Kind::Map:
            appendDict(parent, value.asMap());
            break;
    }
}

}  // namespace

ValueMap PropertyList::readFile(const std::string& path) {
    const FileUtils& files = FileUtils::shared();
    std::string full = files.fullPath(path);
    if (full.empty()) {
        reportFileProblem(path, "plist %s not found", path.c_str());
        return {};
    }
    std::error_code error;
    auto size = std::filesystem::file_size(full, error);
    // A failed size query is not reported here; the read below then decides. A file of exactly
    // kMaxFileBytes still passes.
    if (!error && size > kMaxFileBytes) {
        reportFileProblem(path, "plist %s is too large (%llu bytes)", path.c_str(),
                          static_cast<unsigned long long>(size));
        return {};
    }
    std::vector<unsigned char> bytes;
    if (!files.readFile(full, bytes)) {
        reportFileProblem(path, "plist %s cannot be read", path.c_str());
        return {};
    }
    return parse(bytes.data(), bytes.size(), path, true);
}

ValueMap PropertyList::readString(const std::string& xml) {
    return parse(xml.data(), xml.size(), "(text)", false);
}

std::string PropertyList::toString(const ValueMap& dict) {
    pugi::xml_document document;
    // pugixml saves top-level nodes in the order they are appended, and XML wants the declaration
    // first, then the doctype, then the root element.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    document.append_child(pugi::node_doctype).set_value(kDoctype);
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    appendDict(plist, dict);
    std::ostringstream out;
    // format_no_escapes goes with escaped(): with pugixml's own escaping on as well, an ampersand
    // would be escaped twice.
    document.save(out, "\t", pugi::format_default | pugi::format_no_escapes, pugi::encoding_utf8);
    return out.str();
}

bool PropertyList::writeFile(const ValueMap& dict, const std::string& path) {
    if (FileUtils::shared().writeFile(path, toString(dict))) return true;
    log("plist %s cannot be written", path.c_str());
    return false;
}

}  // namespace engine
