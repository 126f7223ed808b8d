#pragma once
// What every test that touches the disk shares: a temp folder of its own, removed when
// the test ends, and an asset root that is put back when the test ends, so tests run
// alike in any order and any number of them in one process.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/io/Resources.h"

namespace testing_support {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "quillmar-test") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed for " + tmpl);
        path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

// Switches the asset root for the scope's life; the clips cached under either root are
// forgotten both ways.
class AssetRootScope {
public:
    AssetRootScope() : saved_(engine::Resources::root()) {}
    explicit AssetRootScope(const std::filesystem::path& root) : AssetRootScope() { Set(root); }
    ~AssetRootScope() {
        engine::Resources::SetRoot(saved_);
        engine::AudioClip::ClearCache();
    }
    AssetRootScope(const AssetRootScope&) = delete;
    AssetRootScope& operator=(const AssetRootScope&) = delete;

    void Set(const std::filesystem::path& root) {
        engine::Resources::SetRoot(root);
        engine::AudioClip::ClearCache();
    }
    // The root in place before the scope began (the shipped assets, as a rule).
    const std::filesystem::path& saved() const { return saved_; }

private:
    std::filesystem::path saved_;
};

}  // namespace testing_support
