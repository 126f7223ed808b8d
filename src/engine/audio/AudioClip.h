#pragma once
// A sound shipped with the game, found by resource name ("Quillmar/sound/DiceFire").
// The audio device decodes it on first play and keeps the samples.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path file) : name_(std::move(name)), file_(std::move(file)) {}
    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    // Resource loader for clips: the file name + ".wav" (or ".ogg") under the asset root.
    // Returns nullptr when there is no such clip. Clips are cached by asset root and name.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    // Forgets every cached clip (clips still held elsewhere stay valid).
    static void ClearCache();

    mutable void* deviceData = nullptr;  // the device's decoded samples

private:
    std::string name_;
    std::filesystem::path file_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
