#pragma once
#include <string>
#include <vector>

namespace fuzz {

// Each target feeds one input to a reader of the game and checks what must hold whatever the input:
// no crash, no exception, and an answer of the documented shape. The fuzz tests feed mutated seeds;
// the corpus tests feed the inputs that once broke a reader.

// Saved records: every record type the game stores, read the way the game reads it.
void FeedRecord(const std::string& text);
std::vector<std::string> RecordSeeds();

// A store export given to `store import`: refused whole or stored whole.
class ImportTarget {
public:
    ImportTarget();
    ~ImportTarget();
    void Feed(const std::string& text);
    static std::vector<std::string> Seeds();

private:
    struct State;
    State* _s;
};

// One line to the driver of a running game: one JSON reply line, never the end of the session.
class DriverTarget {
public:
    DriverTarget();
    ~DriverTarget();
    bool Started() const;
    void Feed(const std::string& line);
    static std::vector<std::string> Seeds();

private:
    struct State;
    State* _s;
};

// One content file replaced by `text` in a copy of the shipped content, then checked by the reader
// of its kind (templates, the scene, merge records, strings, configuration, shapes, animators).
class ContentTarget {
public:
    ContentTarget();
    ~ContentTarget();
    // The content files the target knows, as paths without ".json".
    const std::vector<std::string>& Files() const;
    const std::string& Original(size_t file) const;
    // The number of errors the reader reported.
    size_t Feed(size_t file, const std::string& text);

private:
    struct State;
    State* _s;
};

}  // namespace fuzz
