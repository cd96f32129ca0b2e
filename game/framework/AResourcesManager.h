#pragma once
#include "engine/core/Content.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/RecordJson.h"
#include "game/framework/VnBehaviour.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vornik {

// Whether the services configuration switches the loader's informational lines on.
bool ResourceLogsEnabled();

// Base of the resource catalogues: authored content loaded by path ("Maps/Map3").
class AResourcesManager : public VnBehaviour {
public:
    // The template at `path`, or empty when there is no such file.
    engine::TemplateRef Load(const std::string& path) const;
    // path + startIndex, path + (startIndex + 1), ... until one is missing.
    std::vector<engine::TemplateRef> LoadIterator(const std::string& path, int startIndex = 0) const;
    // Every template in the folder, by file name; a later duplicate replaces an earlier one.
    std::map<std::string, engine::TemplateRef> LoadDictionary(const std::string& path) const;
    // A content record read into a T; empty (with a log line) when the file is missing or not a T.
    template <typename T>
    std::optional<T> LoadJson(const std::string& file) const {
        std::string text, error;
        if (!engine::Content::ReadText(world(), file, text, error)) {
            ResourceLog("[JSON]: " + file + " not found !");
            return std::nullopt;
        }
        T out{};
        if (!engine::RecordJson::FromJson(text, out, &error)) {
            ReportBadJson(file, error);
            return std::nullopt;
        }
        return out;
    }
    // Number of consecutive files path + 0, path + 1, ...
    int CountSequence(const std::string& path) const;

    // Asks to release loaded resources no longer referenced, on the next frame.
    void UnloadUnusedAssets() { _needUnload = true; }
    template <typename T>
    void DebugCheckNbResources(const std::string&, int) {}

    void Update() override;

protected:
    // Informational lines of the loader, written only when the services configuration asks for them.
    void ResourceLog(const std::string& text) const;
    void ReportBadJson(const std::string& file, const std::string& error) const;

    bool _needUnload = false;
};

}  // namespace Vornik
