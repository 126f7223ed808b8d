#pragma once
// A message that must be read before the program goes on: a card over the whole window
// with a title, a text that wraps, and one button. It closes on the button, on Back
// (Escape), or, for runs with nobody at the window, by itself after `autoCloseAfter`
// seconds. It knows nothing of what it says: the caller gives every text in its own
// language.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class Text;

class MessagePanel : public Behaviour {
public:
    // Creates the panel on a new object, above every other canvas.
    static MessagePanel* Create(const std::string& title, const std::string& body, const std::string& detail,
                                const std::string& button);

    // 0: only the player closes it.
    float autoCloseAfter = 0;

    void Close() { closed_ = true; }
    bool closed() const { return closed_; }

    const Text* titleText() const { return title_; }
    const Text* bodyText() const { return body_; }
    const Text* detailText() const { return detail_; }

    void Update() override;

private:
    void Build(const std::string& title, const std::string& body, const std::string& detail,
               const std::string& button);

    Text* title_ = nullptr;
    Text* body_ = nullptr;
    Text* detail_ = nullptr;
    float shown_ = 0;
    bool closed_ = false;
};

}  // namespace engine
