/*
 * Sets up a minimal UI world for tests and gives them short ways to place elements and drive the
 * pointer. Elements go under the canvas unless a parent is given, and clicks are fed straight to
 * the event system instead of coming from input.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace qv::test {

// An engine with an 800 x 600 screen (one pixel per canvas unit), a screen-space canvas and
// an event system.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() : engine(Options()) {
        Screen::SetSize(800, 600);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        events->readInput = false;
    }

    static EngineOptions Options() {
        EngineOptions options;
        options.logToStderr = false;
        options.readEnvironment = false;
        return options;
    }

    GameObject* Element(const std::string& name, Rect rect, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent ? parent : canvasObject);
        object->AddComponent<RectTransform>()->SetRect(rect);
        return object;
    }
    UiImage* ImageAt(const std::string& name, Rect rect, GameObject* parent = nullptr) {
        return Element(name, rect, parent)->AddComponent<UiImage>();
    }
    Button* ButtonAt(const std::string& name, Rect rect, int* clicks = nullptr) {
        GameObject* object = Element(name, rect);
        object->AddComponent<UiImage>();
        Button* button = object->AddComponent<Button>();
        // The handler keeps the raw pointer, so the counter must live as long as the button can
        // still be clicked.
        if (clicks) button->onClick.Add([clicks] { ++*clicks; });
        return button;
    }
    void Click(Vec2 at, int pointer = EventSystem::kMousePointer) {
        // Press and release are handled back to back at one point, with no engine frame between
        // them.
        events->ProcessPointer({pointer, at, true});
        events->ProcessPointer({pointer, at, false});
    }

    // Members are built before the constructor's body runs, so the engine already exists when the
    // body creates objects. The fixture does not delete the objects behind the pointers below.
    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

} // namespace qv::test
