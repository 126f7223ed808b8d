// Editing a focused text field: the caret, the selection, the character limit and the
// input method's composition, fed through the same input queue the window fills.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Builds a canvas with one focused field that already holds "Player", its caret at the end. Keys
// and Type queue input and then run one frame, since the field takes in nothing until a frame
// drains the queue; a test that queues by hand has to call Frame itself.
class InputFieldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform::AddStretch(canvas);
        auto* box = GameObject::Create("Name", canvas);
        RectTransform::AddAt(box, {0.5f, 0.5f}, {600, 100}, {0, 0});
        box->AddComponent<Image>();
        field = box->AddComponent<InputField>();
        auto* labelObj = GameObject::Create("Label", box);
        RectTransform::AddStretch(labelObj);
        label = labelObj->AddComponent<Text>();
        label->fontSize = 40;
        label->alignment = Text::Alignment::MiddleLeft;
        field->textComponent = label;
        field->characterLimit = 12;
        field->SetText("Player");
        field->ActivateInputField();
    }
    void TearDown() override {
        // The base TearDown resets the engine and the scene registry; the event system needs a
        // reset of its own, done before the world is emptied.
        EventSystem::Reset();
        EngineTest::TearDown();
    }
    // All the keys land in one frame, each pressed and released in turn, so a list such as
    // Backspace, Delete also checks that several edits in a frame apply in order. `shift` holds
    // for the whole list.
    void Keys(std::initializer_list<KeyCode> keys, bool shift = false) {
        for (KeyCode k : keys) {
            Input::QueueKey(k, true, shift);
            Input::QueueKey(k, false, shift);
        }
        Frame();
    }
    void Type(const std::string& s) {
        Input::QueueText(s);
        Frame();
    }
    // For use while nothing is selected: the span of a bare caret has no width, so both ends must
    // agree.
    float CaretX() {
        float x0 = 0, x1 = 0;
        EXPECT_TRUE(field->CaretSpan(&x0, &x1));
        EXPECT_EQ(x0, x1);
        return x0;
    }

    InputField* field = nullptr;
    Text* label = nullptr;
};

TEST_F(InputFieldTest, CaretAndSelectionEditWhereTheyStand) {
    EXPECT_EQ(field->caretPosition(), 6);
    Keys({KeyCode::Home});
    Type("小");
    EXPECT_EQ(field->text(), "小Player");
    // "小" is one step for the caret though three bytes in UTF-8: from 1, two steps right give 3,
    // between "l" and "a".
    Keys({KeyCode::Right, KeyCode::Right});
    Keys({KeyCode::Right, KeyCode::Right}, true);  // "ay" selected
    EXPECT_EQ(field->caretPosition(), 5);
    EXPECT_EQ(field->selectionAnchor(), 3);
    float x0 = 0, x1 = 0;
    ASSERT_TRUE(field->CaretSpan(&x0, &x1));
    EXPECT_GT(x1, x0 + 20);  // two characters lit
    Type("i");  // replaces the selection
    EXPECT_EQ(field->text(), "小Plier");
    // The caret is at 4, after "i": Backspace takes the "i" and Delete the "e", which leaves it at
    // 3.
    Keys({KeyCode::Backspace, KeyCode::Delete});
    EXPECT_EQ(field->text(), "小Plr");
    EXPECT_EQ(field->caretPosition(), 3);
    Keys({KeyCode::End});
    Keys({KeyCode::Left}, true);
    Keys({KeyCode::Left});  // without Shift the selection collapses to its left end
    EXPECT_EQ(field->caretPosition(), 3);
    EXPECT_FALSE(field->hasSelection());
    Keys({KeyCode::SelectAll});
    Keys({KeyCode::Delete});
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->caretPosition(), 0);
}

TEST_F(InputFieldTest, TypingPastTheLimitKeepsWhatFitsAtTheCaret) {
    Keys({KeyCode::Home});
    Type("ABCDEFGHIJ");  // 6 + 10 characters: only 6 fit
    EXPECT_EQ(field->text(), "ABCDEFPlayer");
    EXPECT_EQ(field->caretPosition(), 6);
    Keys({KeyCode::SelectAll});
    // The field is full at 12, so the selection has to go before the limit is counted, or none of
    // these would fit.
    Type("王小明");
    EXPECT_EQ(field->text(), "王小明");
}

TEST_F(InputFieldTest, TheCaretFollowsTheText) {
    Keys({KeyCode::Home});
    const float atStart = CaretX();
    Keys({KeyCode::End});
    const float atEnd = CaretX();
    EXPECT_GT(atEnd, atStart + 60);  // six characters of a 40-pixel font
    EXPECT_LE(atStart, label->rectTransform()->rect().xMin() + 1);
}

TEST_F(InputFieldTest, TheInputMethodComposesAtTheCaretUntilItTypes) {
    // Compared whole at the end, so a Return that ended the edit during composition would show as
    // an extra entry.
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Keys({KeyCode::Home});
    Input::QueueComposition("wang", 4);
    Frame();
    EXPECT_EQ(field->text(), "Player");  // not typed yet
    EXPECT_EQ(label->text, "wangPlayer");
    // Keys belong to the input method while it composes: Return picks, not ends.
    Keys({KeyCode::Backspace, KeyCode::Return});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "Player");
    // The composition is cleared and its result typed within one frame, after which the label must
    // show "王" with no trace of "wang".
    Input::QueueComposition("", 0);
    Input::QueueText("王");
    Frame();
    EXPECT_EQ(field->text(), "王Player");
    EXPECT_EQ(label->text, "王Player");
    EXPECT_EQ(field->caretPosition(), 1);
    Keys({KeyCode::Return});
    EXPECT_EQ(ended, std::vector<std::string>{"王Player"});
}

}  // namespace
