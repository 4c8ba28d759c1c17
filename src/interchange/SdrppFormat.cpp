/*
 * Reads bookmarks in a single pass over the JSON events and writes them as text put together by
 * hand. In reading, LineCountingIterator raises a counter as the parser advances,
 * BookmarkCollector looks at that counter through a reference when a key arrives, and its stack of
 * frames tells from the path of keys whether a value is a list, a bookmark or a frequency.
 * ReadSdrpp then picks one of the collected lists or refuses the file. Frequencies are Hz in the
 * file and MHz in the rows, converted by shifting a decimal exponent, so the shift loses no
 * digits.
 */
#include "interchange/SdrppFormat.h"

#include <nlohmann/json.hpp>

#include <iterator>
#include <algorithm>
#include <deque>
#include <cstdio>
#include <unordered_set>
#include <utility>

namespace talvinor {

namespace {

// The text as nlohmann's parser walks it, counting the lines it passes, so that each
// bookmark can be reported at the line of its name.
struct LineCountingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    // A pointer, so that copies the parser makes go on counting into the same place.
    int* lines = nullptr;

    reference operator*() const { return *at; }
    LineCountingIterator& operator++() {
        if (*at == '\n') ++*lines;
        ++at;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const LineCountingIterator& other) const { return at == other.at; }
};

struct BookmarkList {
    std::string name;
    std::vector<ListRow> rows;
};

// Walks the JSON events and keeps only what the two layouts hold: no tree is built, so any
// size and shape of document costs only its bookmarks.
class BookmarkCollector : public nlohmann::json_sax<nlohmann::json> {
public:
    // The counter is kept by reference and must outlive the collector.
    explicit BookmarkCollector(const int& line) : line_(line) {}

    std::vector<BookmarkList> lists; // the one list of an export file is named ""
    bool sawLists = false;
    bool sawBookmarks = false;
    std::optional<std::string> selected;
    std::string error;

    bool null() override { return Value(Kind::Other, {}); }
    bool boolean(bool) override { return Value(Kind::Other, {}); }
    bool number_integer(number_integer_t v) override { return Value(Kind::Number, std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(Kind::Number, std::to_string(v)); }
    // The source text is used, not the double, so that a fraction keeps its digits; an integer too
    // long for 64 bits arrives here too.
    bool number_float(number_float_t, const string_t& text) override { return Value(Kind::Number, text); }
    bool string(string_t& s) override { return Value(Kind::String, s); }
    bool binary(binary_t&) override { return Value(Kind::Other, {}); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& k) override {
        frames_.back().key = k;
        // Kept for the row, since a bookmark's object may open some lines below its name.
        keyLine_ = line_;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        // Drops the library's tag in front, as in "[json.exception.parse_error.101] parse error at
        // ...".
        size_t bracket = what.find("] ");
        error = "not valid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
        return false;
    }

private:
    enum class Kind { Object, Number, String, Other };
    // One open object or array. An object's key is the last one read in it, so the keys from the
    // bottom up spell the path to the current value; an array's stays empty.
    struct Frame {
        bool object;
        std::string key;
    };
    static constexpr size_t DeepestNesting = 64;

    const int& line_;
    int keyLine_ = 1;
    std::vector<Frame> frames_;

    std::string_view KeyAt(size_t depth) const {
        return frames_[depth].object ? std::string_view(frames_[depth].key) : std::string_view();
    }
    bool ObjectsDown(size_t depth) const {
        for (size_t k = 0; k < depth; ++k)
            if (!frames_[k].object) return false;
        return true;
    }

    // The list whose bookmarks are the keys of the object at `depth`, if that is what it is.
    BookmarkList* ListAt(size_t depth) {
        if (lists.empty()) return nullptr;
        // The names are keys of frame 1 in an export file (bookmarks, NAME) and of frame 3 in a
        // configuration (lists, LIST, bookmarks, NAME).
        if (depth == 1 && KeyAt(0) == "bookmarks" && !sawLists) return &lists.back();
        if (depth == 3 && KeyAt(0) == "lists" && KeyAt(2) == "bookmarks" && lists.back().name == KeyAt(1))
            return &lists.back();
        return nullptr;
    }

    bool Open(bool object) {
        if (frames_.size() >= DeepestNesting) {
            error = "nested deeper than any SDR++ file";
            return false;
        }
        if (frames_.empty() && !object) {
            error = "not a JSON object";
            return false;
        }
        // The parent hears of the new value before the push, while the top frame still holds its
        // key. The outermost object has no parent to tell.
        if (!frames_.empty()) Value(object ? Kind::Object : Kind::Other, {});
        frames_.push_back({object, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }

    bool Value(Kind kind, std::string_view text) {
        if (frames_.empty()) {
            error = "not a JSON object";
            return false;
        }
        // Whatever lies inside an array, at any depth, is passed over.
        if (!ObjectsDown(frames_.size())) return true;
        const size_t depth = frames_.size();
        if (depth == 1) {
            std::string_view key = KeyAt(0);
            if (key == "selectedList" && kind == Kind::String) selected = std::string(text);
            if (key == "lists" && kind == Kind::Object) sawLists = true;
            if (key == "bookmarks" && kind == Kind::Object && !sawLists) {
                sawBookmarks = true;
                if (lists.empty()) lists.push_back({"", {}});
            }
            return true;
        }
        if (depth == 2 && KeyAt(0) == "lists" && kind == Kind::Object) {
            lists.push_back({std::string(KeyAt(1)), {}});
            return true;
        }
        // A bookmark: its name is its key.
        if (BookmarkList* list = ListAt(depth - 1)) {
            ListRow row;
            row.line = keyLine_;
            row.description = frames_.back().key;
            // A row starts out refused, and a readable frequency further on clears that; a
            // bookmark without one keeps this reason.
            row.refusal = kind == Kind::Object ? "no frequency" : "not a bookmark (an object) but some other value";
            list->rows.push_back(std::move(row));
            return true;
        }
        // A bookmark's frequency.
        if (frames_.back().key == "frequency") {
            // Two frames up, as the path now ends in NAME, frequency. A bookmark that is itself
            // named frequency has already returned above.
            BookmarkList* list = ListAt(depth - 2);
            if (list && !list->rows.empty() && list->rows.back().description == KeyAt(depth - 2)) {
                ListRow& row = list->rows.back();
                row.frequencyField = std::string(text);
                // A repeated frequency key replaces the earlier one, even if the new value cannot
                // be read.
                row.mhz.reset();
                auto hz = kind == Kind::Number ? ParseDecimal(text, true) : std::nullopt;
                if (!hz) {
                    row.refusal = "the frequency is not a number";
                } else {
                    row.refusal.reset();
                    // Hz to MHz: 146520000 is 14652 x 10^4, and the shift makes it 14652 x 10^-2,
                    // or 146.52.
                    row.mhz = Shifted(*hz, -6);
                }
            }
        }
        return true;
    }
};

// A JSON string of valid UTF-8: only the quote, the backslash and controls need escapes.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        // Without the cast, a signed char would put the bytes of UTF-8 letters beyond ASCII below
        // 0x20.
        return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
    });
    if (plain) {
        out += text;
        out += '"';
        return;
    }
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string ListNames(const std::vector<BookmarkList>& lists) {
    std::string names;
    for (const auto& list : lists) names += (names.empty() ? "" : ", ") + nlohmann::json(list.name).dump();
    return names;
}

} // namespace

ListRows ReadSdrpp(std::string_view text, const std::optional<std::string>& listName) {
    int lines = 0;
    BookmarkCollector collector(lines);
    LineCountingIterator first{text.data(), &lines};
    LineCountingIterator last{text.data() + text.size(), &lines};
    // Lines count from 1; the collector sees this through its reference.
    lines = 1;
    const bool parsed = nlohmann::json::sax_parse(first, last, &collector);
    if (!parsed) return RefusedFile(collector.error.empty() ? "not valid JSON" : collector.error);

    if (!collector.sawLists) {
        if (!collector.sawBookmarks) return RefusedFile("no \"bookmarks\" and no \"lists\": not an SDR++ list");
        if (listName) return RefusedFile("--list is for a whole SDR++ configuration; this file is one list");
        // sawBookmarks is set together with the unnamed list, so front() exists.
        return ListRows{std::move(collector.lists.front().rows), std::nullopt};
    }
    std::vector<BookmarkList>& lists = collector.lists;
    if (lists.empty()) return RefusedFile("the configuration holds no lists");
    const std::optional<std::string>& wanted = listName ? listName : collector.selected;
    for (BookmarkList& list : lists)
        if (wanted && list.name == *wanted) return ListRows{std::move(list.rows), std::nullopt};
    // A list asked for by name must exist, while a selectedList that matches nothing falls through
    // to the sole list, if there is just one.
    if (listName) return RefusedFile("no list named " + nlohmann::json(*listName).dump() + " (there are " + ListNames(lists) + ")");
    if (lists.size() == 1) return ListRows{std::move(lists.front().rows), std::nullopt};
    return RefusedFile("the configuration holds " + std::to_string(lists.size()) + " lists and none is selected: name one with --list (" +
                       ListNames(lists) + ")");
}

std::string WriteSdrpp(const std::vector<ExportRow>& rows, ExportNotices& notices) {
    std::string out = "{\n    \"bookmarks\": {";
    out.reserve(150 * (rows.size() + 1));
    // The names in use point into the rows, or into `renamed` for those made unique.
    std::unordered_set<std::string_view> taken;
    taken.reserve(rows.size() * 2);
    // A deque, as adding to its end leaves the earlier strings where they are; a vector could move
    // them and leave the views in `taken` dangling.
    std::deque<std::string> renamed;
    bool first = true;
    for (const ExportRow& row : rows) {
        // The name is the bookmark's key: a second one of the same name would replace the first.
        std::string_view name = row.name;
        if (taken.contains(name)) {
            const std::string base = row.name + (row.name.empty() ? "" : " ") + PlainText(row.mhz);
            std::string unique = base;
            // Three rows named Tower at 118.1 MHz become Tower, Tower 118.1 and Tower 118.1 (2). A
            // second row with an empty name gets the bare frequency.
            for (int k = 2; taken.contains(unique); ++k) unique = base + " (" + std::to_string(k) + ")";
            name = renamed.emplace_back(std::move(unique));
            std::string quoted;
            AppendJsonString(quoted, name);
            notices.push_back({row.entry, "named " + quoted + ", since the name is taken"});
        }
        // Made-up names count as taken too, so a later row that really has that name is renamed in
        // its turn.
        taken.insert(name);
        out += first ? "\n" : ",\n";
        first = false;
        out += "        ";
        AppendJsonString(out, name);
        out += ": {\n            \"bandwidth\": ";
        out += std::to_string(row.mode.bandwidthHz);
        out += ",\n            \"frequency\": ";
        out += PlainText(Shifted(row.mhz, 6));
        out += ",\n            \"mode\": ";
        out += std::to_string(SdrppMode(row.mode.mode));
        out += "\n        }";
    }
    // With no rows the brace closes on the same line, giving an empty object.
    out += first ? "}\n}\n" : "\n    }\n}\n";
    return out;
}

} // namespace talvinor
