// MainMenu: the title screen every other screen returns to. Over the title picture three buttons
// grow in (puzzle selection, tutorial, settings) and a ball rolls in from the right, settles and
// releases the bubble character; the ball hops when tapped. Every entry asks the host for an
// interstitial ad and starts the menu music. The back key closes the settings popup, or ends the
// program when none is open.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/ui/MenuItemSprite.h"

class MainMenu : public engine::Layer {
public:
    // The settings popup, while open.
    static constexpr int kSettingTag = 1001;
    static constexpr int kSettingZ = 14;
    static constexpr int kMenuZ = 12;
    static constexpr int kTitleZ = 10;
    static constexpr int kVersionZ = 10000;

    static MainMenu* create() { return engine::createAutoreleased<MainMenu>(); }
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "MainMenu"; }

    // A button showing the frames "<name>.png" and, pressed, "<name>_a.png", placed at
    // `position` and at scale 0 until something grows it. nullptr when the frame is missing.
    template <typename T, typename M>
    static engine::MenuItemSprite* createMi(const std::string& name, const engine::Vec2& position, T* target,
                                            void (M::*callback)(engine::Ref*)) {
        return createMi(name, position, engine::MenuCallback(target, callback));
    }
    static engine::MenuItemSprite* createMi(const std::string& name, const engine::Vec2& position,
                                            const engine::MenuCallback& callback);

    // ---- buttons ----
    void onPuzzle(engine::Ref* sender);
    void onTutorial(engine::Ref* sender);
    void onSetting(engine::Ref* sender);
    // Hops three times in place once the ball is still; taps while it moves are ignored.
    void onBall(engine::Ref* sender);
    // Switches to the scene whose number `object` holds (a RefInteger); anything else is ignored.
    void goScene(engine::Node* sender, engine::Ref* object);

    // The end of the ball's roll-in: the ball lets go of its pressed look and the bubble appears.
    void ballActionComplete(engine::Node* ball);
    void quitApp();

    void onEnter() override;
    void onBackKey() override;

private:
    // Plays "click" and, when `sender` is a node, its press animation, then (for a scene number
    // of 0 or more) switches to that scene.
    void press(engine::Ref* sender, int scene);
};
